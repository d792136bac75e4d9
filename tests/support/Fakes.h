// Stand-ins for managers whose real versions are not under test: each records the calls it
// gets into one shared list, so a test sees the order of a broadcast.
#pragma once

#include <string>
#include <vector>

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"
#include "services/ads/ZuADInterstitialManager.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "services/gameservices/ZuGameServiceManager.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUIHomePanel.h"
#include "ui/ZuUISuddenRewardPanel.h"
#include "world/player/ZuUIPlayPauseContainer.h"
#include "world/scenery/ZuTDContainer.h"

using CallLog = std::vector<std::string>;

// Notes go to `log` under the prefix "UI.", so HomeBegin here and in FakeWorld stay apart as
// "UI.HomeBegin" and "TD.HomeBegin" in one shared list. While `log` is null the calls are accepted
// and leave no entry.
struct FakeUI : ZuUIContainer {
    CallLog* log = nullptr;
    // The count handed to callers. HideLastShownScenePanel lowers it, but ShowLastShownScenePanel
    // leaves it alone, so a test that needs it raised again must set it.
    int shown = 1;
    void Note(const char* s) {
        if (log)
            log->push_back(std::string("UI.") + s);
    }
    void StartHomeBeginState() override { Note("HomeBegin"); }
    void StartHomeEndState() override { Note("HomeEnd"); }
    void StartPlayBeginState() override { Note("PlayBegin"); }
    void StartPlayEndState() override { Note("PlayEnd"); }
    void StartResultBeginState() override { Note("ResultBegin"); }
    void StartResultEndState() override { Note("ResultEnd"); }
    int GetShownScenePanelCount() const override { return shown; }
    // The call is noted before the count is looked at, so hides at zero are logged too: from 1,
    // two calls give two "UI.HideLast" entries and a count of 0, not -1.
    void HideLastShownScenePanel(bool) override {
        Note("HideLast");
        if (shown > 0)
            --shown;
    }
    void ShowLastShownScenePanel() override { Note("ShowLast"); }
};

struct FakeWorld : ZuTDContainer {
    CallLog* log = nullptr;
    void Note(const char* s) {
        if (log)
            log->push_back(std::string("TD.") + s);
    }
    void StartHomeBeginState() override { Note("HomeBegin"); }
    void StartHomeEndState() override { Note("HomeEnd"); }
    void StartPlayBeginState() override { Note("PlayBegin"); }
    void StartPlayDeadBeginState() override { Note("PlayDeadBegin"); }
    void StartPlayEndState() override { Note("PlayEnd"); }
    void StartResultBeginState() override { Note("ResultBegin"); }
    void StartResultEndState() override { Note("ResultEnd"); }
    void StartPlayWaveBeginState() override { Note("WaveBegin"); }
};

// Only the three begin states and PlaySoundFX are replaced; any other call still runs
// ZuSoundManager's own code.
struct FakeSound : ZuSoundManager {
    CallLog* log = nullptr;
    void Note(const char* s) {
        if (log)
            log->push_back(std::string("Sound.") + s);
    }
    void StartHomeBeginState() override { Note("HomeBegin"); }
    void StartPlayBeginState() override { Note("PlayBegin"); }
    void StartResultBeginState() override { Note("ResultBegin"); }
    // Any effect is logged as "Sound.Click", whichever clip is passed, so the log tells when a
    // sound was played but not which one.
    void PlaySoundFX(const engine::AudioClip*, float) override { Note("Click"); }
};

struct FakeVideo : ZuADRewardVideoManager {
    bool ready = true;
    bool HasAd() const override { return ready; }
};

struct FakeInterstitial : ZuADInterstitialManager {
    int offers = 0;
    void ShowIfAvailable() override { ++offers; }
};

// Show does not call the base version, so the real panel's opening work is left out and just the
// count changes.
struct FakeSuddenPanel : ZuUISuddenRewardPanel {
    int shows = 0;
    void Show() override { ++shows; }
};

struct FakeHomePanel : ZuUIHomePanel {
    int hides = 0;
    // Counts the covering hides only; the home state's end hides it from the stack too.
    void Hide(bool removeFromStack) override {
        if (!removeFromStack)
            ++hides;
        // Set by both kinds of hide, unlike the count: Hide(false) followed by Hide(true) leaves
        // `hides` at 1 and `lastRemove` true.
        lastRemove = removeFromStack;
    }
    // Starts true, so finding it false shows that the latest call was Hide(false).
    bool lastRemove = true;
};

struct FakePause : ZuUIPlayPauseContainer {
    bool visible = false;
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
};

struct FakeServices : ZuGameServiceManager {
    CallLog* log = nullptr;
    void ReportScore(int64_t s) override {
        if (log)
            log->push_back("GS.ReportScore " + std::to_string(s));
    }
    // The cast drops the fraction, so 12.9 is logged as "GS.ScorePoints 12" and tests can compare
    // whole strings.
    void SubmitAchievementScorePoints(double s) override {
        if (log)
            log->push_back("GS.ScorePoints " + std::to_string(static_cast<int64_t>(s)));
    }
    void SubmitAchievementPlayCount(double c) override {
        if (log)
            log->push_back("GS.PlayCount " + std::to_string(static_cast<int>(c)));
    }
};

struct FakeAnalytics : ZuAnalyticsManager {
    CallLog* log = nullptr;
    // Score first, then continues: PlayScore(500, 2) gives "Analytics.PlayScore 500 2".
    void PlayScore(int64_t score, int continues) override {
        if (log)
            log->push_back("Analytics.PlayScore " + std::to_string(score) + " " +
                           std::to_string(continues));
    }
};

// Puts `T` on a new object named after it and returns it.
template <typename T>
T& Install(engine::Engine& e, const char* name) {
    // The component is made without arguments, so a fake's `log` is still null on return. The
    // caller has to set it before the first call it wants recorded.
    return e.CreateObject(name).AddComponent<T>();
}
