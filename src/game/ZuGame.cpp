/*
 * Fills an engine with one game's objects in a fixed order. The component classes go into the
 * registry first, because the object templates loaded later rely on it. Then come an inactive
 * manager object, the screen tree and the play world, and waking the manager at the end sets off
 * the start-up of the other managers. A part whose single instance already exists is left as it
 * is, so a caller can put its own in place beforehand. A checked variant runs the same build while
 * listening to the log, and turns the first resource error into a failed start.
 */
#include "game/ZuGame.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/ZuGameManager.h"
#include "platform/analytics/AttributionTracker.h"
#include "progression/ZuNotificationManager.h"
#include "progression/ZuUIBtmMenuDailyChallengeBtn.h"
#include "progression/ZuUIBtmMenuDailyRewardBtn.h"
#include "progression/ZuUICharacterBuyConfirmContentContainer.h"
#include "progression/ZuUICharacterBuyConfirmPanel.h"
#include "progression/ZuUICharacterBuyConfirmYesBtn.h"
#include "progression/ZuUICharacterItemBtn.h"
#include "progression/ZuUICharacterPanel.h"
#include "progression/ZuUICharacterScrollView.h"
#include "progression/ZuUICharacterTab.h"
#include "progression/ZuUICharacterUnlockShareContentContainer.h"
#include "progression/ZuUICharacterUnlockShareFBBtn.h"
#include "progression/ZuUICharacterUnlockSharePanel.h"
#include "progression/ZuUICharacterUnlockShareSheetBtn.h"
#include "progression/ZuUICharacterUnlockShareTWBtn.h"
#include "progression/ZuUIDailyChallengeContentContainer.h"
#include "progression/ZuUIDailyChallengeContentItem.h"
#include "progression/ZuUIDailyChallengeContentItemProgress.h"
#include "progression/ZuUIDailyChallengeItemRewardBtn.h"
#include "progression/ZuUIDailyChallengeNextContainer.h"
#include "progression/ZuUIDailyChallengePanel.h"
#include "progression/ZuUIDailyRewardContentBtn.h"
#include "progression/ZuUIDailyRewardContentContainer.h"
#include "progression/ZuUIDailyRewardContentItem.h"
#include "progression/ZuUIDailyRewardContentItemNotiBtn.h"
#include "progression/ZuUIDailyRewardNotiYesBtn.h"
#include "progression/ZuUIDailyRewardPanel.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "services/ads/ZuAndroidPermissionManager.h"
#include "services/gameservices/ZuGameServiceManager.h"
#include "ui/ZuUIAchievementBtn.h"
#include "ui/ZuUIBtmMenuCharacterBtn.h"
#include "ui/ZuUIBtmMenuContainer.h"
#include "ui/ZuUICCLicenseBtn.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUIFbLikeBtn.h"
#include "ui/ZuUIFocusEffectBg.h"
#include "ui/ZuUIGameServiceSignOutBtn.h"
#include "ui/ZuUIHomePanel.h"
#include "ui/ZuUIHomeToPlayBtn.h"
#include "ui/ZuUILeaderboardBtn.h"
#include "ui/ZuUILocalizedText.h"
#include "ui/ZuUIMusicianSiteBtn.h"
#include "ui/ZuUINaviBackBtn.h"
#include "ui/ZuUINaviBestScoreContainer.h"
#include "ui/ZuUINaviCoinAddContainer.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUINaviContainer.h"
#include "ui/ZuUINaviRankContainer.h"
#include "ui/ZuUINaviShopBtn.h"
#include "ui/ZuUIRateUsBtn.h"
#include "ui/ZuUIResultContinueCoinBtn.h"
#include "ui/ZuUIResultContinueContainer.h"
#include "ui/ZuUIResultContinueTitleBar.h"
#include "ui/ZuUIResultContinueVideoADBtn.h"
#include "ui/ZuUIResultCurrScoreContainer.h"
#include "ui/ZuUIResultGIFShareContainerBtn.h"
#include "ui/ZuUIResultGIFShareIconBtn.h"
#include "ui/ZuUIResultLeaderboardContainer.h"
#include "ui/ZuUIResultLeaderboardItem.h"
#include "ui/ZuUIResultLeaderboardTitleBar.h"
#include "ui/ZuUIResultPanel.h"
#include "ui/ZuUIResultToHomeBtn.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUISettingsBtn.h"
#include "ui/ZuUISettingsPanel.h"
#include "ui/ZuUIShareBtn.h"
#include "ui/ZuUIShopBuyCoinContainer.h"
#include "ui/ZuUIShopCoinRewardVideoBtn.h"
#include "ui/ZuUIShopPanel.h"
#include "ui/ZuUISoundBtn.h"
#include "ui/ZuUISplashPanel.h"
#include "ui/ZuUISuddenRewardAdContentContainer.h"
#include "ui/ZuUISuddenRewardAdPanel.h"
#include "ui/ZuUISuddenRewardAdVideoBtn.h"
#include "ui/ZuUIText.h"
#include "ui/ZuUIZUKLARSiteBtn.h"
#include "ui/ZuUIZUKLARStoreBtn.h"
#include "world/platform/ZuTDCoin.h"
#include "world/platform/ZuTDCoinContainer.h"
#include "world/platform/ZuTDObstacle.h"
#include "world/platform/ZuTDObstacleContainer.h"
#include "world/platform/ZuTDPlatformBrick.h"
#include "world/platform/ZuTDPlatformColumn.h"
#include "world/platform/ZuTDPlatformContainer.h"
#include "world/player/ZuTDCharacter.h"
#include "world/player/ZuTDJumpDistanceBar.h"
#include "world/player/ZuTDUserContainer.h"
#include "world/player/ZuTDUserFootprint.h"
#include "world/player/ZuUIPlayPanel.h"
#include "world/player/ZuUIPlayPauseContainer.h"
#include "world/player/ZuUIPlayScreenBtn.h"
#include "world/scenery/ZuTDBgPS.h"
#include "world/scenery/ZuTDBgPSContainer.h"
#include "world/scenery/ZuTDCamera.h"
#include "world/scenery/ZuTDCanvas.h"
#include "world/scenery/ZuTDCanvasPlayCurrScore.h"
#include "world/scenery/ZuTDContainer.h"
#include "world/scenery/ZuTDPS.h"
#include "world/scenery/ZuTDSkybox.h"
#include "world/scenery/ZuTDWater.h"

// Build calls this before its first Instantiate, so a component class used in a template has to be
// listed here by then. Classes that Build or the game manager adds directly with AddComponent,
// such as ZuGameManager or ZuNotificationManager, need no entry. ZuUIContainer is added directly
// too but is listed all the same. The grouping is for the reader: each call stands alone and
// depends on no other.
void ZuGame::RegisterComponents(engine::ComponentRegistry& r) {
    // Play world: player, row, scenery.
    r.Register<ZuTDUserContainer>();
    r.Register<ZuTDCharacter>();
    r.Register<ZuTDJumpDistanceBar>();
    r.Register<ZuTDUserFootprint>();
    r.Register<ZuTDPlatformContainer>();
    r.Register<ZuTDPlatformColumn>();
    r.Register<ZuTDPlatformBrick>();
    r.Register<ZuTDObstacleContainer>();
    r.Register<ZuTDObstacle>();
    r.Register<ZuTDCoinContainer>();
    r.Register<ZuTDCoin>();
    r.Register<ZuTDContainer>();
    r.Register<ZuTDCamera>();
    r.Register<ZuTDCanvas>();
    r.Register<ZuTDCanvasPlayCurrScore>();
    r.Register<ZuTDBgPSContainer>();
    r.Register<ZuTDBgPS>();
    r.Register<ZuTDPS>();
    r.Register<ZuTDSkybox>();
    r.Register<ZuTDWater>();
    // Screens.
    r.Register<ZuUIContainer>();
    r.Register<ZuUIPlayPanel>();
    r.Register<ZuUIPlayScreenBtn>();
    r.Register<ZuUIPlayPauseContainer>();
    r.Register<ZuUIText>();
    r.Register<ZuUIScreenBlockBtn>();
    r.Register<ZuUISplashPanel>();
    r.Register<ZuUIHomePanel>();
    r.Register<ZuUIHomeToPlayBtn>();
    r.Register<ZuUIBtmMenuContainer>();
    r.Register<ZuUIBtmMenuCharacterBtn>();
    r.Register<ZuUINaviContainer>();
    r.Register<ZuUINaviCoinContainer>();
    r.Register<ZuUINaviCoinAddContainer>();
    r.Register<ZuUINaviShopBtn>();
    r.Register<ZuUINaviBestScoreContainer>();
    r.Register<ZuUINaviRankContainer>();
    r.Register<ZuUINaviBackBtn>();
    r.Register<ZuUISettingsBtn>();
    r.Register<ZuUISettingsPanel>();
    r.Register<ZuUISoundBtn>();
    r.Register<ZuUIShopPanel>();
    r.Register<ZuUISuddenRewardAdPanel>();
    r.Register<ZuUIRateUsBtn>();
    r.Register<ZuUIShareBtn>();
    r.Register<ZuUIFbLikeBtn>();
    r.Register<ZuUICCLicenseBtn>();
    r.Register<ZuUIMusicianSiteBtn>();
    r.Register<ZuUIZUKLARSiteBtn>();
    r.Register<ZuUIZUKLARStoreBtn>();
    r.Register<ZuUIAchievementBtn>();
    r.Register<ZuUILeaderboardBtn>();
    r.Register<ZuUIGameServiceSignOutBtn>();
    r.Register<ZuUIShopBuyCoinContainer>();
    r.Register<ZuUIShopCoinRewardVideoBtn>();
    r.Register<ZuUISuddenRewardAdContentContainer>();
    r.Register<ZuUISuddenRewardAdVideoBtn>();
    r.Register<ZuUIFocusEffectBg>();
    r.Register<ZuUILocalizedText>();
    // Daily rewards.
    r.Register<ZuUIDailyRewardPanel>();
    r.Register<ZuUIDailyRewardContentContainer>();
    r.Register<ZuUIDailyRewardContentItem>();
    r.Register<ZuUIDailyRewardContentBtn>();
    r.Register<ZuUIDailyRewardContentItemNotiBtn>();
    r.Register<ZuUIDailyRewardNotiYesBtn>();
    r.Register<ZuUIBtmMenuDailyRewardBtn>();
    // Daily challenges: registered so their layout loads, never built while switched off.
    r.Register<ZuUIDailyChallengePanel>();
    r.Register<ZuUIDailyChallengeContentContainer>();
    r.Register<ZuUIDailyChallengeContentItem>();
    r.Register<ZuUIDailyChallengeContentItemProgress>();
    r.Register<ZuUIDailyChallengeItemRewardBtn>();
    r.Register<ZuUIDailyChallengeNextContainer>();
    r.Register<ZuUIBtmMenuDailyChallengeBtn>();
    // The result screen's classes start here; the note on the daily challenges above does not
    // reach this far.
    r.Register<ZuUIResultPanel>();
    r.Register<ZuUIResultCurrScoreContainer>();
    r.Register<ZuUIResultContinueContainer>();
    r.Register<ZuUIResultContinueTitleBar>();
    r.Register<ZuUIResultContinueCoinBtn>();
    r.Register<ZuUIResultContinueVideoADBtn>();
    r.Register<ZuUIResultToHomeBtn>();
    r.Register<ZuUIResultLeaderboardContainer>();
    r.Register<ZuUIResultLeaderboardItem>();
    r.Register<ZuUIResultLeaderboardTitleBar>();
    r.Register<ZuUIResultGIFShareContainerBtn>();
    r.Register<ZuUIResultGIFShareIconBtn>();
    // Characters.
    r.Register<ZuUICharacterPanel>();
    r.Register<ZuUICharacterTab>();
    r.Register<ZuUICharacterScrollView>();
    r.Register<ZuUICharacterItemBtn>();
    r.Register<ZuUICharacterBuyConfirmPanel>();
    r.Register<ZuUICharacterBuyConfirmContentContainer>();
    r.Register<ZuUICharacterBuyConfirmYesBtn>();
    r.Register<ZuUICharacterUnlockSharePanel>();
    r.Register<ZuUICharacterUnlockShareContentContainer>();
    r.Register<ZuUICharacterUnlockShareFBBtn>();
    r.Register<ZuUICharacterUnlockShareTWBtn>();
    r.Register<ZuUICharacterUnlockShareSheetBtn>();
}

// Each part is guarded by its own Instance check, so parts can be replaced one by one. The checks
// for the screens and the world cover whole subtrees: if ZuUIContainer exists, none of the panel
// layouts are loaded either.
engine::GameObject& ZuGame::Build(engine::Engine& engine, const platform::Platform& platform) {
    RegisterComponents(engine.componentRegistry());
    // The game manager's object is built inactive and woken last, so every single instance of
    // the screens and the world registers before its start-up creates the managers in order.
    engine::GameObject& manager = engine.CreateObject("Game Manager");
    // This has to come before the first AddComponent. On an active object the game manager would
    // wake as soon as it was added, and its start-up would run with no screens or world in place.
    manager.SetActive(false);
    // The platform is handed over here because the game manager's Awake already needs it, for the
    // GIF recorder, the rate prompt, the settings and the advertising id.
    manager.AddComponent<ZuGameManager>(platform);
    if (!ZuNotificationManager::Instance)
        manager.AddComponent<ZuNotificationManager>();
    // On its own child: a duplicate (a test's stand-in came first) takes only that object down.
    if (!ZuGameServiceManager::Instance)
        engine.CreateObject("Game Services", &manager)
            .AddComponent<ZuGameServiceManager>(platform.gameServices);
    // Canvas and event system go onto the same object as the container, and the layouts below
    // become its children in list order. That order is the drawing order, so a new panel belongs
    // at the depth where it should appear, not simply at the end.
    if (!ZuUIContainer::Instance) {
        engine::GameObject& ui = engine.CreateObject("UI Container");
        ui.AddComponent<engine::Canvas>();
        ui.AddComponent<engine::EventSystem>();
        ui.AddComponent<ZuUIContainer>();
        // Back to front: panels, menus, the navigation bar, the screen block, the splash.
        for (const char* layout :
             {"Prefabs/UI/Home Panel", "Prefabs/UI/Play Panel", "Prefabs/UI/Result Panel",
              "Prefabs/UI/Shop Panel", "Prefabs/UI/Settings Panel", "Prefabs/UI/Daily Reward Panel",
              "Prefabs/UI/Sudden Reward Ad Panel", "Prefabs/UI/Character Panel",
              "Prefabs/UI/Character Buy Confirm Panel", "Prefabs/UI/Character Unlock Share Panel",
              "Prefabs/UI/Bottom Menu", "Prefabs/UI/Navigation Bar", "Prefabs/UI/Screen Block",
              "Prefabs/UI/Splash"})
            engine.resources().Instantiate(layout, &ui);
    }
    // The world is a root of its own, with no parent given. Like the screens it has to exist
    // before the manager wakes.
    if (!ZuTDContainer::Instance)
        engine.resources().Instantiate("Scenes/World");
    // Here ZuGameManager::Awake runs and calls Create, which makes the analytics, data, daily
    // challenge, play and sound managers. What follows can count on them; what stands above
    // cannot.
    manager.SetActive(true);
    // Rewarded videos share "AD" (and its adapter) with the banner and interstitials.
    if (engine::GameObject* ad = manager.Find("AD"); ad && !ZuADRewardVideoManager::Instance)
        ad->AddComponent<ZuADRewardVideoManager>();
    // Added to an object that is already active, so it wakes at once and after the managers made
    // in Create.
    if (!ZuAndroidPermissionManager::Instance)
        manager.AddComponent<ZuAndroidPermissionManager>();
    // Attribution gets an object of its own, apart from the manager, and is the last thing built.
    // It has no Instance check, so each Build adds one.
    engine.CreateObject("Attribution")
        .AddComponent<platform::AttributionTracker>(platform.settings);
    // The manager's object is the handle callers get; the screens, the world and the attribution
    // object are separate roots and are not reached through it.
    return manager;
}

// Build itself has no return value for failure, so the log is used as the channel: a sink collects
// the first resource error while Build and the template checks run. On failure the objects already
// made stay in the engine, and nullptr tells the caller not to run it.
engine::GameObject* ZuGame::TryBuild(engine::Engine& engine, const platform::Platform& platform,
                                     std::string* error) {
    // Resources reports a bad template (also a nested one) in the log and builds on without
    // it; at start-up that is a broken install, so the first such report fails the build.
    std::string first;
    // The sink holds a reference to the local string, so it may not outlive this function; the
    // number returned by Attach is what Detach needs later.
    const int sink = engine.log().Attach([&first](engine::LogLevel level, std::string_view msg) {
        // Three conditions must hold: the level is Error, nothing has been kept yet, and the text
        // starts with "Resource " (rfind with position 0 is a prefix test). An error "Resource A
        // ..." followed by "Resource B ..." therefore reports A, while a warning with the same
        // text, or an error that has the word further in, is passed over.
        if (level == engine::LogLevel::Error && first.empty() && msg.rfind("Resource ", 0) == 0)
            first = std::string(msg);
    });
    // The sink is already attached, so errors from every layout, from the world and from the
    // managers' start-up are seen.
    engine::GameObject& manager = Build(engine, platform);
    // The pools load these on their first state, after start-up; check them now.
    for (const char* pooled : {ZuTDObstacleContainer::strObstaclePrefabPath,
                               ZuTDPlatformContainer::strPlatformColPrefabPath,
                               ZuTDPlatformContainer::strPlatformBrickPrefabPath,
                               ZuTDPlatformContainer::strPlatformBrickTopPrefabPath})
        engine.resources().LoadTemplate(pooled);
    // Detached after the pool templates are checked, so their errors count too, and before any
    // return, because the sink writes into a local.
    engine.log().Detach(sink);
    // An empty string means no resource error was seen. Other errors in the log do not fail the
    // start.
    if (first.empty())
        return &manager;
    // The caller may pass null when it does not want the text. On success the string is left
    // untouched.
    if (error)
        *error = "the game's data is incomplete: " + first;
    // Only the return value marks the failure, so callers have to test it and not the error text.
    return nullptr;
}
