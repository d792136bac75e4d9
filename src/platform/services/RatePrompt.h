// RatePrompt: the rate-the-app prompt of the native services. It decides when asking is
// allowed: first after `hoursUntilFirstPrompt` hours of use, then each time both
// `hoursBetweenPrompts` hours of use and `launchesBetweenPrompts` launches have passed since
// the last prompt; never again once the player rated or declined. Hours of use are the time
// the app ran (not the calendar), counted by the app and kept with the launches in the plain
// store under "ratePrompt." keys; usage is written at most once a minute and when the app
// stops. Showing goes to the listener (the dialog of RatePromptDialog in a real run).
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
    // Unsaved usage is written once it reaches this many seconds.
    static constexpr double kUsageSaveInterval = 60.0;

    explicit RatePrompt(PlainStore& store);
    ~RatePrompt() { SaveUsage(); }
    RatePrompt(const RatePrompt&) = delete;
    RatePrompt& operator=(const RatePrompt&) = delete;

    RatePromptSettings& settings() { return settings_; }
    // Counts one launch of the app; called once at start-up.
    void RecordLaunch(engine::DateTime now);
    // Adds time the app ran (real seconds; negative is ignored).
    void AddUsage(double seconds);
    // Writes the usage not yet saved.
    void SaveUsage();
    double UsageHours() const { return usageSeconds_ / 3600.0; }
    int LaunchesSinceAsked() const;

    bool CanAskNow(engine::DateTime now) const;
    // Shows the prompt at once, whatever CanAskNow says.
    void ShowNow(engine::DateTime now);
    void Answer(RatePromptAnswer answer);
    void SetShowListener(ShowListener listener) { listener_ = std::move(listener); }

  private:
    PlainStore& store_;
    RatePromptSettings settings_;
    ShowListener listener_;
    double usageSeconds_ = 0.0;
    double savedUsageSeconds_ = 0.0;
};

}  // namespace platform
