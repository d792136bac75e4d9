/*
 * Passes the game's UI steps on to the panels' single instances, skipping any that are absent, and
 * keeps the list of shown scene panels. The back of that list is the panel added last, and it is
 * the one that ShowLastShownScenePanel and HideLastShownScenePanel act on. The list holds plain
 * pointers and does not own the panels, so a panel has to be removed before it is destroyed.
 */
#include "ui/ZuUIContainer.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "progression/ZuUICharacterPanel.h"
#include "progression/ZuUIDailyRewardPanel.h"
#include "ui/ZuUIBtmMenuContainer.h"
#include "ui/ZuUIHomePanel.h"
#include "ui/ZuUINaviContainer.h"
#include "ui/ZuUIResultPanel.h"
#include "ui/ZuUIScenePanel.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUISettingsPanel.h"
#include "ui/ZuUIShopPanel.h"
#include "ui/ZuUISuddenRewardAdPanel.h"
#include "world/player/ZuUIPlayPanel.h"

#if __has_include("world/scenery/ZuTDSkybox.h")
#include "world/scenery/ZuTDSkybox.h"
#define QB_UI_HAS_SKY 1
#endif

void ZuUIContainer::Create() {
    // A physical 0.2 cm on every screen.
    if (engine::EventSystem* es = engine::EventSystem::Current(engine()))
        es->dragThreshold = static_cast<int>(engine().device().dpi * 0.2f / 2.54f);
    if (ZuUIScreenBlockBtn::Instance)
        ZuUIScreenBlockBtn::Instance->Create();
    if (ZuUIHomePanel::Instance)
        ZuUIHomePanel::Instance->Create();
    if (ZuUIPlayPanel::Instance)
        ZuUIPlayPanel::Instance->Create();
    if (ZuUIResultPanel::Instance)
        ZuUIResultPanel::Instance->Create();
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->Create();
    if (ZuUIBtmMenuContainer::Instance)
        ZuUIBtmMenuContainer::Instance->Create();
    if (ZuUICharacterPanel::Instance)
        ZuUICharacterPanel::Instance->Create();
    if (ZuUIShopPanel::Instance)
        ZuUIShopPanel::Instance->Create();
    if (ZuUISettingsPanel::Instance)
        ZuUISettingsPanel::Instance->Create();
    if (ZuUIDailyRewardPanel::Instance)
        ZuUIDailyRewardPanel::Instance->Create();
    if (ZuUISuddenRewardAdPanel::Instance)
        ZuUISuddenRewardAdPanel::Instance->Create();
}

void ZuUIContainer::StartHomeBeginState() {
    if (ZuUIHomePanel::Instance)
        ZuUIHomePanel::Instance->StartHomeBeginState();
    if (ZuUIBtmMenuContainer::Instance)
        ZuUIBtmMenuContainer::Instance->Show();
    if (ZuUIDailyRewardPanel::Instance)
        ZuUIDailyRewardPanel::Instance->StartHomeBeginState();
}

// The daily reward panel is told when home begins but not when it ends.
void ZuUIContainer::StartHomeEndState() {
    if (ZuUIHomePanel::Instance)
        ZuUIHomePanel::Instance->StartHomeEndState();
    if (ZuUIBtmMenuContainer::Instance)
        ZuUIBtmMenuContainer::Instance->Hide();
}

// The navigation container hears of the beginning of play and of the result, but not of their
// ends.
void ZuUIContainer::StartPlayBeginState() {
    if (ZuUIPlayPanel::Instance)
        ZuUIPlayPanel::Instance->StartPlayBeginState();
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->StartPlayBeginState();
}

void ZuUIContainer::StartPlayEndState() {
    if (ZuUIPlayPanel::Instance)
        ZuUIPlayPanel::Instance->StartPlayEndState();
}

void ZuUIContainer::StartResultBeginState() {
    if (ZuUIResultPanel::Instance)
        ZuUIResultPanel::Instance->StartResultBeginState();
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->StartResultBeginState();
}

void ZuUIContainer::StartResultEndState() {
    if (ZuUIResultPanel::Instance)
        ZuUIResultPanel::Instance->StartResultEndState();
}

// Starts from white, which stays when the build has no sky or no sky instance exists. The alpha is
// set last, so it is 0.9 whatever the sky's own alpha: a top colour of (0.2, 0.4, 0.8, 1) gives
// (0.2, 0.4, 0.8, 0.9). The call also stores its result in uiPanelBgColor.
glm::vec4 ZuUIContainer::GetPanelBgColor() {
    glm::vec4 c{1.0f};
#ifdef QB_UI_HAS_SKY
    if (ZuTDSkybox::Instance)
        c = ZuTDSkybox::Instance->currentTopColor;
#endif
    c.a = 0.9f;
    uiPanelBgColor = c;
    return c;
}

// Writes the same uiPanelBgColor as GetPanelBgColor, so the field holds the colour of whichever
// was called last.
glm::vec4 ZuUIContainer::GetSettingsBgColor() {
    uiPanelBgColor = {0.0f, 0.0f, 0.0f, 0.9f};
    return uiPanelBgColor;
}

// A panel already in the list keeps its place: adding A to [A, B] leaves B as the last one.
void ZuUIContainer::AddShownScenePanel(ZuUIScenePanel* panel) {
    if (!panel || ContainsShownScenePanel(panel))
        return;
    llShownScenePanel.push_back(panel);
}

// Takes the panel out wherever it stands, not only at the back; one that is not listed changes
// nothing.
void ZuUIContainer::RemoveShownScenePanel(ZuUIScenePanel* panel) {
    llShownScenePanel.remove(panel);
}

ZuUIScenePanel* ZuUIContainer::GetLastShownScenePanel() const {
    return llShownScenePanel.empty() ? nullptr : llShownScenePanel.back();
}

bool ZuUIContainer::ContainsShownScenePanel(const ZuUIScenePanel* panel) const {
    return std::find(llShownScenePanel.begin(), llShownScenePanel.end(), panel) !=
           llShownScenePanel.end();
}

void ZuUIContainer::ShowLastShownScenePanel() {
    if (ZuUIScenePanel* p = GetLastShownScenePanel())
        p->Show();
}

// Does not touch the list itself; the flag is only handed to the panel's Hide.
void ZuUIContainer::HideLastShownScenePanel(bool removeShownScenePanelStack) {
    if (ZuUIScenePanel* p = GetLastShownScenePanel())
        p->Hide(removeShownScenePanelStack);
}

// Numbers the panels from 0, the earliest added, and reads each one's object name, so every listed
// pointer must still be valid.
void ZuUIContainer::LogShownScenePanelStacks() {
    std::string msg =
        "********* ZUKLAR - LogShownScenePanelStacks() Start ****** \nllShownScenePanel.Count : ";
    msg += std::to_string(llShownScenePanel.size());
    int i = 0;
    for (const ZuUIScenePanel* p : llShownScenePanel) {
        msg += '\n';
        msg += std::to_string(i++);
        msg += " : ";
        msg += p->gameObject().name();
    }
    msg += "\n********* ZUKLAR - LogShownScenePanelStacks() End ******";
    // The text goes in as an argument, so braces in an object's name are not read as placeholders.
    engine().log().Warning("{}", msg);
}
