// ZuUINaviCoinAddContainer: the floating size of the last coin change (+5, -100) beside the
// total: it fades in, stays 3 s and fades out; a new change refreshes it and restarts the wait.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class TextLabel;
}  // namespace engine

class ZuUINaviCoinAddContainer : public engine::Component {
  public:
    static constexpr float FadeDuraion = 0.3f;
    static constexpr float CurrCoinFontSize = 33.0f;
    static constexpr float SpaceCoinIconAndText = 10.0f;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::TextLabel* countText = nullptr;
    engine::RectTransform* coinIconRectTrans = nullptr;
    glm::vec2 vec2CoinIconAnchoredPos{0.0f};

    void Create();
    void AddCoin(int addValue);
    void Show();
    void Hide();
};
