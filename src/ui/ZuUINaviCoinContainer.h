// ZuUINaviCoinContainer: the coin total on the navigation bar. A change of up to 3 coins shows
// at once; a larger one counts from curr - add to curr in min(|add| x 0.1, 1) s, each new
// count replacing the running one. The icon sits left of the digits, 42 units per character.
// Labels are written from a reused buffer, so counting allocates nothing.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/tween/TweenId.h"

namespace engine {
class RectTransform;
class TextLabel;
}  // namespace engine
class ZuUINaviCoinAddContainer;
class ZuUINaviShopBtn;

class ZuUINaviCoinContainer : public engine::Component,
                              public engine::SingleInstance<ZuUINaviCoinContainer> {
  public:
    static constexpr float CurrCoinFontSize = 42.0f;
    static constexpr float SpaceCoinIconAndText = 20.0f;

    engine::TextLabel* currCoinText = nullptr;
    engine::RectTransform* currCoinIconRectTrans = nullptr;
    glm::vec2 vec2CurrCoinIconAnchoredPos{0.0f};
    ZuUINaviCoinAddContainer* addContainer = nullptr;
    ZuUINaviShopBtn* shopBtn = nullptr;
    engine::TweenId uniqueIdSetCurrCoin;
    engine::TweenId uniqueIdFocusLackCoinCount;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    void Create();
    virtual void SetCoinCount(int currCoinCount, int addCoinCount);
    virtual void FocusAniCurrentCoinLack();
    void StartPlayBeginState();
    void StartResultBeginState();

  private:
    void WriteCoin(int value);
    int writtenCoin_ = -1;
};
