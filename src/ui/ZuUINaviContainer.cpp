/*
 * Moves the bar between two heights, swaps its two buttons by scale and passes rank, score and
 * coin calls on to the containers that show them. Create has to run first: it finds the children
 * and takes both heights from the layout, and the other methods work from what it stored. The rank
 * and best score containers are looked up as children, while the coin container is reached through
 * its static Instance. A missing child is tolerated, and the calls meant for it are skipped.
 */
#include "ui/ZuUINaviContainer.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/ZuUINaviBestScoreContainer.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUINaviRankContainer.h"

void ZuUINaviContainer::Create() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    // Read before anything moves the bar: a bar laid out at 900 gets 900 and 727.2 (172.8 lower).
    // A second Create after the move would take the lowered height as the new base.
    noBannerAdPosY = transform().localPosition().y;
    bannerAdPosY = noBannerAdPosY - BannerAdHeight;
    settingBtnObj = gameObject().Find("Settings Btn");
    backBtnObj = gameObject().Find("Back Btn");
    // Shrunk away and inactive: a button of no size still sits where the settings button is
    // and would take its taps.
    if (backBtnObj) {
        backBtnObj->transform().SetLocalScale(glm::vec3(0.0f));
        backBtnObj->SetActive(false);
    }
    if (engine::GameObject* r = gameObject().Find("Rank Container")) {
        rankContainer = r->GetComponent<ZuUINaviRankContainer>();
        if (rankContainer)
            rankContainer->Create();
    }
    if (engine::GameObject* b = gameObject().Find("Best Container")) {
        bestScoreContainer = b->GetComponent<ZuUINaviBestScoreContainer>();
        if (bestScoreContainer)
            bestScoreContainer->Create();
    }
    if (ZuUINaviCoinContainer::Instance)
        ZuUINaviCoinContainer::Instance->Create();
    // The bar starts out in the banner position; MoveToNoBannerAdPos has to be called to raise it.
    MoveToBannerAdPos();
}

void ZuUINaviContainer::StartPlayBeginState() {
    if (ZuUINaviCoinContainer::Instance)
        ZuUINaviCoinContainer::Instance->StartPlayBeginState();
}

void ZuUINaviContainer::StartResultBeginState() {
    if (ZuUINaviCoinContainer::Instance)
        ZuUINaviCoinContainer::Instance->StartResultBeginState();
}

void ZuUINaviContainer::MoveToBannerAdPos() {
    engine().tweens().MoveLocalY(transform(), bannerAdPosY, 0.3f).SetEase(engine::Ease::InOutQuad);
}

void ZuUINaviContainer::MoveToNoBannerAdPos() {
    engine()
        .tweens()
        .MoveLocalY(transform(), noBannerAdPosY, 0.3f)
        .SetEase(engine::Ease::InOutQuad);
}

void ZuUINaviContainer::Swap(engine::GameObject* arriving, engine::GameObject* leaving) {
    // A scale of exactly 1 means the button is already in place, so repeated calls don't restart
    // the spring.
    if (!arriving || arriving->transform().localScale().x == 1.0f)
        return;
    engine::TweenManager& tw = engine().tweens();
    arriving->SetActive(true);
    // A shrink still running from the opposite swap would switch this button off when it
    // completes.
    tw.CancelAll(arriving);
    tw.Scale(arriving->transform(), glm::vec3(1.0f), 0.3f)
        .SetEase(engine::Ease::OutElastic)
        .SetDelay(0.3f)
        .SetUseRealTime(true);
    if (!leaving)
        return;
    tw.CancelAll(leaving);
    // Takes up the 0.3 s the arriving button waits, so the two don't overlap; the object is
    // switched off at the end because at scale 0 it would still be active.
    tw.Scale(leaving->transform(), glm::vec3(0.0f), 0.3f)
        .SetEase(engine::Ease::InBack)
        .SetUseRealTime(true)
        .SetOnComplete([leaving] { leaving->SetActive(false); });
}

void ZuUINaviContainer::ShowSettingsBtn() {
    Swap(settingBtnObj, backBtnObj);
}

void ZuUINaviContainer::ShowBackBtn() {
    Swap(backBtnObj, settingBtnObj);
}

void ZuUINaviContainer::UpdateScore(bool withAni) {
    if (bestScoreContainer)
        bestScoreContainer->UpdateScore(withAni);
}
