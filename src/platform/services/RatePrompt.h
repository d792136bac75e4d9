// RatePrompt: the rate-the-app prompt of the native services. It decides when asking is
// allowed (hours since first use, hours and launches since the last prompt, never again once
// the player rated or declined) and shows the prompt when told. Its own counters live in the
// plain store under "ratePrompt." keys. The dialog itself is a backend's; headless runs and
// tests see the request through the listener.
#pragma once

#include <functional>
#include <string>

#include "engine/time/DateTime.h"

namespace platform {

class PlainStore;

struct RatePromptSettings {
    std::string title;
    std::string message;
    std::string rateButton;
    std::string remindButton;
    std::string declineButton;
    double hoursUntilFirstPrompt = 120.0;
    double hoursBetweenPrompts = 48.0;
    int launchesBetweenPrompts = 10;
};

enum class RatePromptAnswer { Rate, RemindLater, DontAsk };

class RatePrompt {
  public:
    using ShowListener = std::function<void(const RatePromptSettings&)>;

    explicit RatePrompt(PlainStore& store) : store_(store) {}

    RatePromptSettings& settings() { return settings_; }
    // Counts one launch of the app; called once at start-up.
    void RecordLaunch(engine::DateTime now);
    bool CanAskNow(engine::DateTime now) const;
    // Shows the prompt at once, whatever CanAskNow says.
    void ShowNow(engine::DateTime now);
    void Answer(RatePromptAnswer answer);
    void SetShowListener(ShowListener listener) { listener_ = std::move(listener); }

  private:
    PlainStore& store_;
    RatePromptSettings settings_;
    ShowListener listener_;
};

}  // namespace platform
