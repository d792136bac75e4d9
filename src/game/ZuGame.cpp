#include "game/ZuGame.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/ZuGameManager.h"
#include "services/gameservices/ZuGameServiceManager.h"
#include "ui/ZuUIBtmMenuContainer.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUIHomePanel.h"
#include "ui/ZuUIHomeToPlayBtn.h"
#include "ui/ZuUINaviBackBtn.h"
#include "ui/ZuUINaviBestScoreContainer.h"
#include "ui/ZuUINaviCoinAddContainer.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUINaviContainer.h"
#include "ui/ZuUINaviRankContainer.h"
#include "ui/ZuUINaviShopBtn.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUISettingsBtn.h"
#include "ui/ZuUISettingsPanel.h"
#include "ui/ZuUIShopPanel.h"
#include "ui/ZuUISoundBtn.h"
#include "ui/ZuUISplashPanel.h"
#include "ui/ZuUISuddenRewardAdPanel.h"
#include "ui/ZuUIText.h"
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
}

engine::GameObject& ZuGame::Build(engine::Engine& engine, const platform::Platform& platform) {
    RegisterComponents(engine.componentRegistry());
    // The game manager's object is built inactive and woken last, so every single instance of
    // the screens and the world registers before its start-up creates the managers in order.
    engine::GameObject& manager = engine.CreateObject("Game Manager");
    manager.SetActive(false);
    manager.AddComponent<ZuGameManager>(platform);
    // On its own child: a duplicate (a test's stand-in came first) takes only that object down.
    if (!ZuGameServiceManager::Instance)
        engine.CreateObject("Game Services", &manager)
            .AddComponent<ZuGameServiceManager>(platform.gameServices);
    if (!ZuUIContainer::Instance) {
        engine::GameObject& ui = engine.CreateObject("UI Container");
        ui.AddComponent<engine::Canvas>();
        ui.AddComponent<engine::EventSystem>();
        ui.AddComponent<ZuUIContainer>();
        // Back to front: panels, menus, the navigation bar, the screen block, the splash.
        for (const char* layout :
             {"Prefabs/UI/Home Panel", "Prefabs/UI/Play Panel", "Prefabs/UI/Shop Panel",
              "Prefabs/UI/Settings Panel", "Prefabs/UI/Sudden Reward Ad Panel",
              "Prefabs/UI/Bottom Menu", "Prefabs/UI/Navigation Bar", "Prefabs/UI/Screen Block",
              "Prefabs/UI/Splash"})
            engine.resources().Instantiate(layout, &ui);
    }
    if (!ZuTDContainer::Instance)
        engine.resources().Instantiate("Scenes/World");
    manager.SetActive(true);
    return manager;
}

engine::GameObject* ZuGame::TryBuild(engine::Engine& engine, const platform::Platform& platform,
                                     std::string* error) {
    // Resources reports a bad template (also a nested one) in the log and builds on without
    // it; at start-up that is a broken install, so the first such report fails the build.
    std::string first;
    const int sink = engine.log().Attach([&first](engine::LogLevel level, std::string_view msg) {
        if (level == engine::LogLevel::Error && first.empty() && msg.rfind("Resource ", 0) == 0)
            first = std::string(msg);
    });
    engine::GameObject& manager = Build(engine, platform);
    // The pools load these on their first state, after start-up; check them now.
    for (const char* pooled : {ZuTDObstacleContainer::strObstaclePrefabPath,
                               ZuTDPlatformContainer::strPlatformColPrefabPath,
                               ZuTDPlatformContainer::strPlatformBrickPrefabPath,
                               ZuTDPlatformContainer::strPlatformBrickTopPrefabPath})
        engine.resources().LoadTemplate(pooled);
    engine.log().Detach(sink);
    if (first.empty())
        return &manager;
    if (error)
        *error = "the game's data is incomplete: " + first;
    return nullptr;
}
