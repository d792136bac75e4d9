/*
 * Shows one category tab, which rises and takes its bright colours when selected and sinks back
 * when not, and keeps the count of owned skins. The panel calls Create first, since that records
 * the positions and the plate colour later used by Selected and Unselected. A click asks the panel
 * to switch and raises the tab only if the panel accepts.
 */
#include "progression/ZuUICharacterTab.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "progression/ZuUICharacterPanel.h"
#include "ui/ZuUISound.h"
#include "ui/ZuUITrace.h"

void ZuUICharacterTab::Create(ZuCharacterTextureType type) {
    characterTextureType = type;
    plateImg = gameObject().GetComponent<engine::Image>();
    // The plate's initial colour serves as the selected one, so it must be read before Unselected
    // repaints the plate below.
    if (plateImg)
        selectedPlateColor = plateImg->color;
    if (engine::GameObject* icon = gameObject().Find("Icon"))
        iconImg = icon->GetComponent<engine::Image>();
    if (engine::GameObject* count = gameObject().Find("Item Count"))
        itemCountText = count->GetComponent<engine::TextLabel>();
    vec3UnselectedPos = transform().localPosition();
    vec3SelectedPos = vec3UnselectedPos + glm::vec3(0.0f, SelectedRise, 0.0f);
    Unselected(false);
}

void ZuUICharacterTab::SetItemCountText(int purchased, int total) {
    purchasedItemCount = purchased;
    totalItemCount = total;
    WriteItemCountText();
}

// Adds to the count set from the catalogue: after 3 / 40, a value of 1 writes 4 / 40. The number
// is kept even when there is no label.
void ZuUICharacterTab::AddPurchasedItemCountText(int addValue) {
    purchasedItemCount += addValue;
    WriteItemCountText();
}

void ZuUICharacterTab::WriteItemCountText() {
    if (!itemCountText)
        return;
    itemCountText->SetText(fmt::format("{} / {}", purchasedItemCount, totalItemCount));
    ZuUITrace::Text(engine(), itemCountText->gameObject(), itemCountText->text());
}

void ZuUICharacterTab::SetColor(const glm::vec4& color, const glm::vec4& plateColor) {
    if (plateImg)
        plateImg->color = plateColor;
    if (iconImg)
        iconImg->color = color;
    if (itemCountText)
        itemCountText->color = color;
}

void ZuUICharacterTab::MoveTo(const glm::vec3& target, bool withAni, float duration, float delay) {
    // Cancels earlier moves first, so that a tab clicked while still sinking is not pulled towards
    // two heights.
    engine().tweens().CancelAll(&gameObject());
    if (!withAni) {
        transform().SetLocalPosition(target);
        return;
    }
    // Only the height is animated, and OutBack overshoots before settling. The completion step
    // then sets the whole position exactly.
    engine()
        .tweens()
        .MoveLocalY(transform(), target.y, duration)
        .SetEase(engine::Ease::OutBack)
        .SetUseRealTime(true)
        .SetDelay(delay)
        .SetOnComplete([this, target] { transform().SetLocalPosition(target); });
}

void ZuUICharacterTab::Selected(bool withAni, float delay) {
    MoveTo(vec3SelectedPos, withAni, 0.5f, delay);
    SetColor(selectedColor, selectedPlateColor);
}

void ZuUICharacterTab::Unselected(bool withAni) {
    MoveTo(vec3UnselectedPos, withAni, 0.3f, 0.0f);
    SetColor(unselectedColor, unselectedPlateColor);
}

void ZuUICharacterTab::OnClick() {
    // The panel returns false for the tab already open, so clicking it again makes no sound and
    // does not restart the rise.
    if (ZuUICharacterPanel::Instance && ZuUICharacterPanel::Instance->SetOpenedCharacterTab(this)) {
        ZuUISound::ClickNormal(engine());
        Selected(true, 0.0f);
    }
}
