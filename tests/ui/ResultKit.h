// ResultKit: a headless game on its way to the result screen, with stand-ins for the world
// (no cube to die on its own), the rewarded video and analytics, taps through the UI's event
// system as a finger would, and the trace's label texts read back by path.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "support/Fakes.h"
#include "support/GameHarness.h"
#include "ui/ZuUIResultPanel.h"

struct RecordingVideo : ZuADRewardVideoManager {
    bool ready = true;
    int shows = 0;
    ZuAdRewardType shownType = ZuAdRewardType::None;
    bool HasAd() const override { return ready; }
    bool ShowAd(bool, ZuAdRewardType type) override {
        ++shows;
        shownType = type;
        return true;
    }
};

struct RecordingAnalytics : ZuAnalyticsManager {
    std::vector<std::string> calls;
    void AddVirtualCurrency(const std::string& currency, float result, float add,
                            ZuAnalyticsAddVirtualCurrencyType type, const std::string&) override {
        calls.push_back("Add " + currency + " " + std::to_string(static_cast<int>(result)) + " " +
                        std::to_string(static_cast<int>(add)) + " " +
                        std::to_string(static_cast<int>(type)));
    }
    void SubtractVirtualCurrency(const std::string& currency, float result, float sub,
                                 ZuAnalyticsSubtractVirtualCurrencyType type,
                                 const std::string&) override {
        calls.push_back("Subtract " + currency + " " + std::to_string(static_cast<int>(result)) +
                        " " + std::to_string(static_cast<int>(sub)) + " " +
                        std::to_string(static_cast<int>(type)));
    }
    void ShareGIF(const std::string& type) override { calls.push_back("ShareGIF " + type); }
};

class ResultGame : public ::testing::Test {
  protected:
    void SetUp() override {
        game.reset();
        GameHarness::Options o;
        o.beforeBuild = [this](engine::Engine& e) {
            Install<FakeWorld>(e, "TD Container");
            if (!realVideo)
                video = &Install<RecordingVideo>(e, "Video");
            analytics = &Install<RecordingAnalytics>(e, "Analytics");
        };
        game = std::make_unique<GameHarness>(o);
        ASSERT_TRUE(game->RunUntil(ZuGameState::Home));
    }
    void TearDown() override { game.reset(); }

    ZuGameManager& GM() { return *ZuGameManager::Instance; }
    ZuDataManager& DM() { return *ZuDataManager::Instance; }
    ZuUIResultPanel& Panel() { return *ZuUIResultPanel::Instance; }
    engine::Engine& E() { return game->engine(); }

    // From home (or a continue's play) through a run of `score` points to the result state.
    void RunToResult(int score) {
        if (GM().currGameState == ZuGameState::Home)
            GM().StartHomeEndState();
        ASSERT_TRUE(game->RunUntil(ZuGameState::Play));
        if (score > 0)
            DM().AddCurrentScore(score, ZuScoreReason::Wall);
        GM().StartPlayDeadBeginState();
        GM().StartPlayEndState();
        ASSERT_TRUE(game->RunUntil(ZuGameState::ResultBegin));
    }

    // A finger's tap at the centre of `o`, through the event system.
    void Tap(engine::GameObject& o) {
        engine::EventSystem* es = engine::EventSystem::Current(E());
        ASSERT_NE(es, nullptr);
        engine::PointerEvent ev;
        ev.position = engine::RectTransform::CanvasRect(o).center();
        ev.phase = engine::PointerPhase::Down;
        es->OnPointer(ev);
        ev.phase = engine::PointerPhase::Up;
        es->OnPointer(ev);
    }
    engine::GameObject& Child(const char* path) {
        engine::GameObject* o = Panel().gameObject().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    // The texts traced for labels whose path ends with `suffix`, in order.
    std::vector<std::string> Texts(const std::string& suffix) {
        std::vector<std::string> out;
        for (const auto& j : game->Events("text")) {
            const std::string path = j.value("path", "");
            if (path.size() >= suffix.size() &&
                path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(j.value("value", ""));
        }
        return out;
    }
    std::vector<std::string> Clicks() {
        std::vector<std::string> out;
        for (const auto& j : game->Events("click"))
            out.push_back(j.value("kind", ""));
        return out;
    }

    std::unique_ptr<GameHarness> game;
    // Set in a fixture's constructor: the game's own video manager instead of the stand-in.
    bool realVideo = false;
    RecordingVideo* video = nullptr;
    RecordingAnalytics* analytics = nullptr;
};
