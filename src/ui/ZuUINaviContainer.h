// ZuUINaviContainer: the navigation bar over every screen: coins with the shop button, the best
// score, the rank, and one button that is the settings button on main screens and the back
// button on sub-screens. The swap shrinks the leaving button away in 0.3 s and springs the
// arriving one in over the next 0.3 s, on real time so it works while the game is paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine
class ZuUINaviRankContainer;
class ZuUINaviBestScoreContainer;

class ZuUINaviContainer : public engine::Component,
                          public engine::SingleInstance<ZuUINaviContainer> {
  public:
    static constexpr float BannerAdHeight = 172.8f;

    engine::CanvasGroup* canvasGroup = nullptr;
    ZuUINaviRankContainer* rankContainer = nullptr;
    ZuUINaviBestScoreContainer* bestScoreContainer = nullptr;
    float noBannerAdPosY = 0.0f;
    float bannerAdPosY = 0.0f;
    engine::GameObject* settingBtnObj = nullptr;
    engine::GameObject* backBtnObj = nullptr;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    void Create();
    void StartPlayBeginState();
    void StartResultBeginState();
    void ShowSettingsBtn();
    void ShowBackBtn();
    // Both move the bar in 0.3 s (easeInOutQuad): below the banner while one is shown, back to
    // its laid-out height when none is, so no empty strip is left above it.
    void MoveToBannerAdPos();
    void MoveToNoBannerAdPos();
    // The best score display after a run or a leaderboard refresh.
    virtual void UpdateScore(bool withAni);

  private:
    void Swap(engine::GameObject* arriving, engine::GameObject* leaving);
};
