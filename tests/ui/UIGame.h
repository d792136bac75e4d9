// UIGame: a whole headless game for the screen tests, with stand-ins for the services the
// screens call out to (videos, game services, analytics, the link opener and the share
// sheet), each recording what it was asked; and small readers of labels and the panel stack.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuGameManager.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "services/gameservices/ZuGameServiceManager.h"
#include "support/GameHarness.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUIScenePanel.h"

namespace ui_test {

struct RecordingVideo : ZuADRewardVideoManager {
    bool ready = true;
    std::vector<ZuAdRewardType> shown;
    bool HasAd() const override { return ready; }
    bool ShowAd(bool, ZuAdRewardType type) override {
        shown.push_back(type);
        return true;
    }
};

struct RecordingServices : ZuGameServiceManager {
    // Set by the test alone; SignOut below does not change it.
    bool authenticated = false;
    std::vector<std::string> calls;
    bool IsAuthenticated() const override { return authenticated; }
    void SignOut() override { calls.push_back("SignOut"); }
    void ShowLeaderboardScore() override { calls.push_back("ShowLeaderboardScore"); }
    void ShowAchievements(std::function<void()> closed) override {
        calls.push_back("ShowAchievements");
        achievementsClosed = std::move(closed);
    }
    std::function<void()> achievementsClosed;
};

struct RecordingAnalytics : ZuAnalyticsManager {
    std::vector<std::string> calls;
    void ClickZUKLARSite() override { calls.push_back("ClickZUKLARSite"); }
    void ClickZUKLARStore() override { calls.push_back("ClickZUKLARStore"); }
    // The type is joined to the name, so a share of type Native reads "Share Native" in the list.
    void Share(const std::string& type) override { calls.push_back("Share " + type); }
};

struct RecordingUrlOpener : platform::UrlOpener {
    std::vector<std::string> opened;
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

struct RecordingShareSheet : platform::ShareSheet {
    std::vector<platform::ShareRequest> requests;
    // Holds the callback of the latest request only; a further Share replaces it.
    std::function<void(bool)> pending;
    void Share(const platform::ShareRequest& r, std::function<void(bool)> done) override {
        requests.push_back(r);
        pending = std::move(done);
    }
};

// A game at its home screen with the stand-ins in place.
class UIGame : public ::testing::Test {
  protected:
    void SetUp() override { Start({}); }

    void Start(GameHarness::Options o) {
        // The caller's hook is copied before the field is overwritten and captured by value.
        // Calling o.beforeBuild from inside the new hook would not reach the caller's hook any
        // more.
        auto extra = o.beforeBuild;
        o.beforeBuild = [this, extra](engine::Engine& e) {
            video = &e.CreateObject("Video").AddComponent<RecordingVideo>();
            services = &e.CreateObject("Game Services").AddComponent<RecordingServices>();
            analytics = &e.CreateObject("Analytics").AddComponent<RecordingAnalytics>();
            if (extra)
                extra(e);
        };
        game = std::make_unique<GameHarness>(o);
        // Reached through the game manager's Instance, so this must come after the harness has
        // been built.
        platform::Platform& p = ZuGameManager::Instance->platform();
        p.urlOpener = &urls;
        p.shareSheet = &shares;
        ASSERT_TRUE(game->RunUntil(ZuGameState::Home));
        // Past the home panel's fade-in.
        game->RunSeconds(0.5);
    }

    engine::Engine& E() { return game->engine(); }

    // Searches from the scene root with inactive objects included, so a button can be fetched
    // while its panel is still closed.
    template <typename T>
    T& Get() {
        T* t = E().sceneRoot().GetComponentInChildren<T>(true);
        EXPECT_NE(t, nullptr);
        return *t;
    }

    // The object names of the panel stack, bottom to top.
    static std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (const ZuUIScenePanel* p : ZuUIContainer::Instance->shownScenePanels())
            names.push_back(p->gameObject().name());
        return names;
    }

    // A missing label gives a text that no test expects, so the comparison fails with a readable
    // message instead of a crash.
    static std::string Text(const engine::TextLabel* label) {
        return label ? label->text() : std::string("<no label>");
    }

    // Covers every click since the game started, oldest first. Tests look at the last entry or
    // compare sizes: "normal" is a tap that was taken, "warning" one that was refused.
    std::vector<std::string> ClickKinds() {
        std::vector<std::string> kinds;
        for (const auto& ev : game->Events("click"))
            kinds.push_back(ev["kind"]);
        return kinds;
    }

    RecordingVideo* video = nullptr;
    RecordingServices* services = nullptr;
    RecordingAnalytics* analytics = nullptr;
    RecordingUrlOpener urls;
    RecordingShareSheet shares;
    // Declared last so that it is destroyed first: the platform holds pointers to urls and shares,
    // which must outlive the game.
    std::unique_ptr<GameHarness> game;
};

}  // namespace ui_test
