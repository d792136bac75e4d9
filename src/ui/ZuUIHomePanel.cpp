/*
 * Builds the home panel's music credit and keeps the surrounding menus in step with the panel.
 * Create caches the label and icon and reads the musician's name, which SetBGMTitle later joins to
 * the track title, so Create has to run first. Show and Hide run the base panel's step before
 * touching the menus.
 */
#include "ui/ZuUIHomePanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuGameManager.h"
#include "platform/localization/Localization.h"
#include "platform/settings/Settings.h"
#include "ui/ZuUIBtmMenuContainer.h"
#include "ui/ZuUINaviContainer.h"
#include "ui/ZuUITrace.h"

void ZuUIHomePanel::Create() {
    ZuUIScenePanel::Create();
    if (engine::GameObject* t = gameObject().Find("BGM Title")) {
        bgmTitleRectTrans = t->GetComponent<engine::RectTransform>();
        bgmTitleText = t->GetComponent<engine::TextLabel>();
    }
    // The icon hangs on the title's right end (anchored there), so its X counts from the end
    // of the text, and the title area's left edge lies at -width x pivot.
    engine::GameObject* icon = gameObject().Find("BGM Title/BGM Icon");
    // The icon may also sit outside the title object, so a second path is tried.
    if (!icon)
        icon = gameObject().Find("BGM Icon");
    if (engine::GameObject* i = icon) {
        bgmIconRectTrans = i->GetComponent<engine::RectTransform>();
        if (bgmIconRectTrans)
            vec2BGMIconAnchoredPos = bgmIconRectTrans->anchoredPosition();
    }
    if (ZuGameManager::Instance && ZuGameManager::Instance->platform().settings) {
        if (auto name = ZuGameManager::Instance->platform().settings->GetString("app.musicianName"))
            musicianName = *name;
    }
}

void ZuUIHomePanel::Show() {
    ZuUIScenePanel::Show();
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->ShowSettingsBtn();
    if (ZuUIBtmMenuContainer::Instance)
        ZuUIBtmMenuContainer::Instance->Show();
}

void ZuUIHomePanel::Hide(bool removeShownScenePanelStack) {
    ZuUIScenePanel::Hide(removeShownScenePanelStack);
    if (ZuUIBtmMenuContainer::Instance)
        ZuUIBtmMenuContainer::Instance->Hide();
}

void ZuUIHomePanel::SetBGMTitle(std::string_view title) {
    if (!bgmTitleText)
        return;
    const platform::Localization* loc =
        ZuGameManager::Instance ? ZuGameManager::Instance->platform().localization : nullptr;
    std::string label = "[";
    label += title;
    label += "] ";
    // HasTerm is asked first because a lookup of a missing term would give back the key itself
    // instead of a word.
    label += loc && loc->HasTerm(strMusicByTerm) ? loc->Get(strMusicByTerm) : std::string("by");
    label += ' ';
    label += musicianName;
    bgmTitleText->SetText(label);
    ZuUITrace::Text(engine(), bgmTitleText->gameObject(), label);
    if (!bgmIconRectTrans)
        return;
    // Characters, not bytes: a credit may hold letters beyond ASCII.
    size_t chars = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    for (unsigned char c : label)
        chars += (c & 0xC0) != 0x80;
    // 28 characters give -(28 x 12.3 + 10) = -354.4; with a title area 300 wide and pivot 1 the
    // left edge is -300, so the icon stops at -310.
    float iconX = -(static_cast<float>(chars) * BGMTitleCharWidth + BGMIconSpace);
    if (bgmTitleRectTrans) {
        const float leftEdge = -bgmTitleRectTrans->sizeDelta.x * bgmTitleRectTrans->pivot.x;
        if (iconX < leftEdge)
            iconX = leftEdge - BGMIconSpace;
    }
    bgmIconRectTrans->SetAnchoredPosition({iconX, vec2BGMIconAnchoredPos.y});
}
