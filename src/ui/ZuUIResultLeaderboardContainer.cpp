/*
 * Fills three rows from the first three entries of the data manager's weekly list and pops the
 * whole block in with a fade and a scale. Create finds the title bar and the rows by child name
 * and must run before Show and Hide, which use canvasGroup unchecked. IsShowing lets the result
 * panel decide where the GIF preview goes.
 */
#include "ui/ZuUIResultLeaderboardContainer.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ZuDataManager.h"
#include "ui/ZuUIResultLeaderboardItem.h"
#include "ui/ZuUIResultLeaderboardTitleBar.h"

namespace {
// A missing data manager counts as an empty list, so once the count has reached ItemCount the
// caller can use Instance without another check.
size_t WeeklyCount() {
    return ZuDataManager::Instance
               ? ZuDataManager::Instance->lLeaderboardGlobalTopUserDataWeekly.size()
               : 0;
}
}  // namespace

void ZuUIResultLeaderboardContainer::Create() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    canvasGroup->alpha = 0.0f;
    if (engine::GameObject* t = gameObject().Find("Title Bar")) {
        titleBar_ = t->GetComponent<ZuUIResultLeaderboardTitleBar>();
        if (titleBar_)
            titleBar_->Create();
    }
    for (int i = 0; i < ItemCount; ++i) {
        const std::string name = "Item " + std::to_string(i);
        engine::GameObject* o = gameObject().Find(name);
        // A missing row leaves null in its slot and the others keep their index: without "Item 1",
        // rows 0 and 2 still show entries 0 and 2.
        arrLeaderboardItem[i] = o ? o->GetComponent<ZuUIResultLeaderboardItem>() : nullptr;
        if (arrLeaderboardItem[i])
            arrLeaderboardItem[i]->Create();
        else
            engine().log().Warning("Leaderboard Container: no \"{}\" row", name);
    }
}

void ZuUIResultLeaderboardContainer::Show() {
    if (WeeklyCount() < static_cast<size_t>(ItemCount))
        return;
    showing_ = true;
    UpdateItemData();
    engine::TweenManager& tw = engine().tweens();
    canvasGroup->alpha = 0.0f;
    tw.Fade(*canvasGroup, 1.0f, ShowDuration).SetFrom(0.0f);
    // Starts a tenth too wide and twice as tall; OutBack carries the scale slightly below 1 before
    // it settles there.
    transform().SetLocalScale({1.1f, 2.0f, 1.0f});
    tw.Scale(transform(), glm::vec3(1.0f), ShowDuration).SetEase(engine::Ease::OutBack);
}

void ZuUIResultLeaderboardContainer::Hide() {
    // Cancelled before the reset, since a fade still running would raise the alpha again.
    engine().tweens().CancelAll(&gameObject());
    canvasGroup->alpha = 0.0f;
    showing_ = false;
}

void ZuUIResultLeaderboardContainer::UpdateItemData() {
    const size_t count = WeeklyCount();
    if (count < static_cast<size_t>(ItemCount)) {
        engine().log().Warning("Leaderboard Container: {} weekly entries, {} rows need filling",
                               count, ItemCount);
        return;
    }
    const auto& list = ZuDataManager::Instance->lLeaderboardGlobalTopUserDataWeekly;
    for (int i = 0; i < ItemCount; ++i) {
        if (arrLeaderboardItem[i])
            arrLeaderboardItem[i]->SetUserData(list[static_cast<size_t>(i)]);
    }
}
