/*
 * Shows a signed coin change with an icon to its left. AddCoin writes the text, places the icon
 * and calls Show, whose completed fade calls Hide. Create must come first, since both fades use
 * the canvas group without a check.
 */
#include "ui/ZuUINaviCoinAddContainer.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ui/ZuUITrace.h"

void ZuUINaviCoinAddContainer::Create() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    canvasGroup->alpha = 0.0f;
    if (engine::GameObject* c = gameObject().Find("Count"))
        countText = c->GetComponent<engine::TextLabel>();
    if (engine::GameObject* i = gameObject().Find("Icon")) {
        coinIconRectTrans = i->GetComponent<engine::RectTransform>();
        if (coinIconRectTrans)
            vec2CoinIconAnchoredPos = coinIconRectTrans->anchoredPosition();
    }
}

void ZuUINaviCoinAddContainer::AddCoin(int addValue) {
    char buf[24];
    // %d prints a minus but no plus, so gains get theirs here; 0 shows without a sign.
    std::snprintf(buf, sizeof buf, addValue >= 1 ? "+%d" : "%d", addValue);
    if (countText) {
        countText->SetText(buf);
        ZuUITrace::Text(engine(), countText->gameObject(), buf);
    }
    if (coinIconRectTrans) {
        // "+5" has two characters: -(2 x 33 + 10) = -76. "-100" has four: -142, moved half a
        // character right to -125.5.
        float x = -(static_cast<float>(std::strlen(buf)) * CurrCoinFontSize + SpaceCoinIconAndText);
        if (addValue < 0)
            x += CurrCoinFontSize * 0.5f;
        coinIconRectTrans->SetAnchoredPosition({x, vec2CoinIconAnchoredPos.y});
    }
    Show();
}

void ZuUINaviCoinAddContainer::Show() {
    engine::TweenManager& tw = engine().tweens();
    const float from = canvasGroup->alpha;
    // A fade that starts part way takes only the rest of the time: from 0.5 it lasts 0.15 s.
    tw.Fade(*canvasGroup, 1.0f, (1.0f - from) * FadeDuraion)
        .SetFrom(from)
        .SetEase(engine::Ease::OutQuad)
        .SetOnComplete([this] { Hide(); });
}

void ZuUINaviCoinAddContainer::Hide() {
    engine()
        .tweens()
        .Fade(*canvasGroup, 0.0f, FadeDuraion)
        .SetFrom(1.0f)
        .SetEase(engine::Ease::InQuad)
        .SetDelay(3.0f);
}
