/*
 * Keeps the coin total's label, its icon and the shop button in step with coin changes. Create
 * finds the parts and writes the current total; SetCoinCount passes the change to the add
 * container, then writes the total at once or through a tween. Both ways end in WriteCoin, which
 * remembers the last value written.
 */
#include "ui/ZuUINaviCoinContainer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "ui/ZuUINaviCoinAddContainer.h"
#include "ui/ZuUINaviShopBtn.h"
#include "ui/ZuUIText.h"
#include "ui/ZuUITrace.h"

void ZuUINaviCoinContainer::Create() {
    if (engine::GameObject* t = gameObject().Find("Curr Coin Count"))
        currCoinText = t->GetComponent<engine::TextLabel>();
    if (engine::GameObject* i = gameObject().Find("Curr Coin Icon")) {
        currCoinIconRectTrans = i->GetComponent<engine::RectTransform>();
        if (currCoinIconRectTrans)
            vec2CurrCoinIconAnchoredPos = currCoinIconRectTrans->anchoredPosition();
    }
    WriteCoin(ZuDataManager::Instance ? ZuDataManager::Instance->GetCurrCoin() : 0);
    if (engine::GameObject* a = gameObject().Find("Add Container")) {
        addContainer = a->GetComponent<ZuUINaviCoinAddContainer>();
        if (addContainer)
            addContainer->Create();
    }
    if (engine::GameObject* s = gameObject().Find("Shop Btn"))
        shopBtn = s->GetComponent<ZuUINaviShopBtn>();
}

void ZuUINaviCoinContainer::WriteCoin(int value) {
    // Many tween steps truncate to the same integer, and these repeats are skipped. The check for
    // empty text lets a first write through even when the value equals the initial -1.
    if (value == writtenCoin_ && currCoinText && !currCoinText->text().empty())
        return;
    writtenCoin_ = value;
    char buf[32];
    const size_t n = ZuUIText::FormatNumber(value, buf, sizeof buf);
    if (currCoinText) {
        currCoinText->SetText(std::string_view(buf, n));
        ZuUITrace::Text(engine(), currCoinText->gameObject(), std::string_view(buf, n));
    }
    if (currCoinIconRectTrans) {
        // The icon follows the text length: 4 characters give -(4 x 42 + 20) = -188.
        const float x = -(static_cast<float>(n) * CurrCoinFontSize + SpaceCoinIconAndText);
        currCoinIconRectTrans->SetAnchoredPosition({x, vec2CurrCoinIconAnchoredPos.y});
    }
}

void ZuUINaviCoinContainer::SetCoinCount(int currCoinCount, int addCoinCount) {
    // Returning before the cancel lets a count already running go on.
    if (addCoinCount == 0)
        return;
    engine::TweenManager& tw = engine().tweens();
    // An older count must stop even when the new change is small, or it would keep overwriting the
    // new total.
    tw.Cancel(uniqueIdSetCurrCoin);
    if (addContainer)
        addContainer->AddCoin(addCoinCount);
    if (std::abs(addCoinCount) <= 3) {
        WriteCoin(currCoinCount);
        return;
    }
    // 5 coins take 0.5 s, 10 or more take 1 s.
    const float duration = std::min(static_cast<float>(std::abs(addCoinCount)) * 0.1f, 1.0f);
    // `currCoinCount` is the total after the change, so 120 with +20 counts from 100. The
    // completion step writes the integer itself, because a float holds every whole number exactly
    // only up to 16777216.
    uniqueIdSetCurrCoin = tw.Value(&gameObject(), static_cast<float>(currCoinCount - addCoinCount),
                                   static_cast<float>(currCoinCount), duration,
                                   [this](float v) { WriteCoin(static_cast<int>(v)); })
                              .SetOnComplete([this, currCoinCount] { WriteCoin(currCoinCount); })
                              .id();
}

void ZuUINaviCoinContainer::FocusAniCurrentCoinLack() {
    engine::TweenManager& tw = engine().tweens();
    // A pulse cancelled part way leaves the label enlarged, so the scale goes back to 1 before the
    // new one starts.
    tw.Cancel(uniqueIdFocusLackCoinCount);
    if (currCoinText) {
        engine::Transform& t = currCoinText->transform();
        t.SetLocalScale(glm::vec3(1.0f));
        // Out and back three times.
        uniqueIdFocusLackCoinCount = tw.Scale(t, {1.3f, 1.3f, 1.0f}, 0.3f)
                                         .SetEase(engine::Ease::OutCubic)
                                         .SetLoops(6, engine::LoopType::PingPong)
                                         .id();
    }
    if (shopBtn)
        shopBtn->FocusAniCurrentCoinLack();
}

void ZuUINaviCoinContainer::StartPlayBeginState() {
    if (shopBtn)
        shopBtn->Hide();
}

void ZuUINaviCoinContainer::StartResultBeginState() {
    if (shopBtn)
        shopBtn->Show();
}
