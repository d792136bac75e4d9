// CharacterGame: a whole headless game on its home screen with the character panel open, a
// recording analytics stand-in and, when asked, a recording share sheet. Helpers reach the
// panel's parts as a finger would (their OnClick) and read what the cube and the arc wear.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/services/ShareSheet.h"
#include "progression/ZuUICharacterBuyConfirmContentContainer.h"
#include "progression/ZuUICharacterBuyConfirmPanel.h"
#include "progression/ZuUICharacterBuyConfirmYesBtn.h"
#include "progression/ZuUICharacterItemBtn.h"
#include "progression/ZuUICharacterPanel.h"
#include "progression/ZuUICharacterScrollView.h"
#include "progression/ZuUICharacterTab.h"
#include "progression/ZuUICharacterUnlockSharePanel.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "support/GameHarness.h"
#include "ui/ZuUIBtmMenuCharacterBtn.h"
#include "ui/ZuUIContainer.h"
#include "world/player/ZuTDCharacter.h"
#include "world/player/ZuTDJumpDistanceBar.h"
#include "world/player/ZuTDUserContainer.h"

// Starts a game through GameHarness, drives the character panel and reads back what is worn,
// traced and reported. StartGame comes first, because the static accessors dereference Instance
// pointers; tests then call OpenPanel, OpenTab and Tap in that order. These helpers run the game
// for a moment after the click, so fades have time to pass before a test looks. The two recorders
// keep what the game hands them in call order, and the fixture gives tests direct access to both.
struct RecordingAnalytics : ZuAnalyticsManager {
    std::vector<std::string> calls;
    void SubtractVirtualCurrency(const std::string& currency, float resultAmount,
                                 float subtractAmount, ZuAnalyticsSubtractVirtualCurrencyType type,
                                 const std::string& productName) override {
        // Amounts are cut to whole numbers and the type is written as its number, so a purchase
        // reads like "Subtract Coin 50 200 1 name": 50 left, 200 taken, type 1.
        calls.push_back("Subtract " + currency + " " + std::to_string(int(resultAmount)) + " " +
                        std::to_string(int(subtractAmount)) + " " +
                        std::to_string(static_cast<int>(type)) + " " + productName);
    }
    void BuyCharacter(const std::string& productName) override {
        calls.push_back("Buy " + productName);
    }
    // Shares join the same list as purchases, so one comparison checks both content and order.
    void Share(const std::string& shareType) override { calls.push_back("Share " + shareType); }
};

struct RecordingShareSheet : platform::ShareSheet {
    std::vector<platform::ShareRequest> requests;
    // The answer is given before Share returns, so a test can check the report right after the
    // click.
    void Share(const platform::ShareRequest& request, std::function<void(bool)> done) override {
        requests.push_back(request);
        done(false);  // a cancelled share is still reported
    }
};

class CharacterGame : public ::testing::Test {
  protected:
    // Leaves the game on its home screen with the panel still closed. A test may call it again
    // after game.reset() to play a relaunch on the same dataDir.
    void StartGame(int screenWidth = 1080, int screenHeight = 1920, bool withShareSheet = false) {
        GameHarness::Options o;
        o.dataDir = dataDir;
        // The harness calls this with its engine. It captures this to fill analytics, and the
        // screen size by value.
        o.beforeBuild = [this, screenWidth, screenHeight](engine::Engine& e) {
            e.device().screenWidth = screenWidth;
            e.device().screenHeight = screenHeight;
            // The component belongs to the engine's object, so the pointer is good while this game
            // lives; the next StartGame sets it anew.
            analytics = &e.CreateObject("Analytics Stand-in").AddComponent<RecordingAnalytics>();
        };
        game = std::make_unique<GameHarness>(o);
        ASSERT_TRUE(game->RunUntil(ZuGameState::Home));
        ASSERT_TRUE(game->RunSeconds(0.5));  // the home panel's fade-in
        // The app's own desktop share sheet is swapped for the recording one, or taken away.
        ZuGameManager::Instance->platform().shareSheet = withShareSheet ? &shareSheet : nullptr;
    }

    // Starts from the bottom menu's button, so that button must exist in the scene. The half
    // second lets the panel fade in.
    void OpenPanel() {
        engine::GameObject* btn = game->engine().Find("UI Container/Bottom Menu/Character Btn");
        ASSERT_NE(btn, nullptr);
        btn->GetComponent<ZuUIBtmMenuCharacterBtn>()->OnClick();
        ASSERT_TRUE(game->RunSeconds(0.5));
    }

    static ZuDataManager& DM() { return *ZuDataManager::Instance; }
    static ZuUICharacterPanel& Panel() { return *ZuUICharacterPanel::Instance; }
    static ZuUICharacterScrollView& Grid() { return *ZuUICharacterScrollView::Instance; }

    static ZuUICharacterTab* Tab(ZuCharacterTextureType type) {
        switch (type) {
            case ZuCharacterTextureType::Face:
                return Panel().faceTab;
            case ZuCharacterTextureType::Flag:
                return Panel().flagTab;
            case ZuCharacterTextureType::Pole:
                return Panel().poleTab;
            // Pattern lands here, as does a kind without a case above.
            default:
                return Panel().patternTab;
        }
    }
    void OpenTab(ZuCharacterTextureType type) {
        Tab(type)->OnClick();
        ASSERT_TRUE(game->RunSeconds(0.1));
    }
    // The grid's button for `name` in the opened tab.
    static ZuUICharacterItemBtn* Button(const std::string& name) {
        // The array also holds inactive buttons, so the active check keeps a leftover name from
        // matching. A skin of another tab gives null.
        for (ZuUICharacterItemBtn* b : Grid().arrItemBtn) {
            if (b->gameObject().activeSelf() && b->GetCharacterName() == name)
                return b;
        }
        return nullptr;
    }
    // The skin's tab must be open already. Half a second then runs, enough for a confirmation
    // panel to be up when this returns.
    void Tap(const std::string& name) {
        ZuUICharacterItemBtn* b = Button(name);
        ASSERT_NE(b, nullptr) << name;
        b->OnClick();
        ASSERT_TRUE(game->RunSeconds(0.5));
    }
    // No game time passes here, so a test can press yes twice within one fade. The caller runs the
    // game on afterwards.
    void ConfirmYes() {
        ZuUICharacterBuyConfirmPanel::Instance->contentContainer->buyConfirmYesBtn->OnClick();
    }

    static ZuTDCharacter& Cube() { return *ZuTDUserContainer::Instance->character(); }
    // A missing renderer, material or texture gives an empty string, so a comparison with a real
    // path fails instead of crashing.
    static std::string CubeTexture() {
        const auto* r = Cube().gameObject().GetComponent<engine::MeshRenderer>();
        const engine::Texture* t =
            r && r->sharedMaterial ? r->sharedMaterial->GetTexture("_MainTex") : nullptr;
        return t ? t->path : std::string();
    }
    // Compares mesh addresses: faces and flags put the character's own faceCubeMesh on the cube,
    // patterns do not. A missing mesh filter also gives false.
    static bool CubeWearsFrontOnly() {
        const auto* f = Cube().gameObject().GetComponent<engine::MeshFilter>();
        return f && f->mesh == &Cube().faceCubeMesh();
    }
    // The arc is drawn by the line renderer on the jump distance bar, so its pole is read from
    // there.
    static std::string ArcTexture() {
        const auto* line = ZuTDUserContainer::Instance->jumpDistanceBar()
                               ->gameObject()
                               .GetComponent<engine::LineRenderer>();
        const engine::Texture* t =
            line && line->sharedMaterial ? line->sharedMaterial->GetTexture("_MainTex") : nullptr;
        return t ? t->path : std::string();
    }
    // Values of the trace lines of `kind` that carry `key`.
    std::vector<std::string> TraceValues(const std::string& kind, const std::string& key) {
        // Strings come out without quotes and other values as JSON text, so a number -200 becomes
        // "-200". Lines without the key are skipped.
        std::vector<std::string> out;
        for (const auto& j : game->Events(kind))
            if (j.contains(key))
                out.push_back(j[key].is_string() ? j[key].get<std::string>() : j[key].dump());
        return out;
    }
    // Later matches overwrite earlier ones, so this is the newest text whose path ends in the
    // suffix, or empty when none does.
    std::string LastText(const std::string& pathSuffix) {
        std::string last;
        for (const auto& j : game->Events("text")) {
            const std::string path = j.value("path", "");
            // The size check comes first because the subtraction is unsigned: a path of 5
            // characters against a suffix of 19 would wrap to a huge offset.
            if (path.size() >= pathSuffix.size() &&
                path.compare(path.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0)
                last = j.value("value", "");
        }
        return last;
    }

    std::filesystem::path dataDir;   // empty: a fresh one per game
    // Members are destroyed in reverse order, so this has to stay declared above game.
    RecordingShareSheet shareSheet;  // outlives the game that may call it
    std::unique_ptr<GameHarness> game;
    RecordingAnalytics* analytics = nullptr;
};
