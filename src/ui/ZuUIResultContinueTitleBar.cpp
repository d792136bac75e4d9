/*
 * Writes the two numbers of the continue count. Create fills in the limit, which is a constant,
 * and keeps the label for the count; Show reads the count from the game manager afresh, or takes 0
 * without one. Both pass the written text to ZuUITrace as well.
 */
#include "ui/ZuUIResultContinueTitleBar.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuGameManager.h"
#include "ui/ZuUITrace.h"

void ZuUIResultContinueTitleBar::Create() {
    if (engine::GameObject* m = gameObject().Find("Continue Count/Max")) {
        if (auto* maxText = m->GetComponent<engine::TextLabel>()) {
            const std::string limit = std::to_string(ZuGameManager::MaxContinueCount);
            maxText->SetText(limit);
            ZuUITrace::Text(engine(), *m, limit);
        }
    }
    if (engine::GameObject* c = gameObject().Find("Continue Count/Curr"))
        currContinueCountText = c->GetComponent<engine::TextLabel>();
}

void ZuUIResultContinueTitleBar::Show() {
    if (!currContinueCountText)
        return;
    const int count = ZuGameManager::Instance ? ZuGameManager::Instance->continueCount : 0;
    const std::string text = std::to_string(count);
    currContinueCountText->SetText(text);
    ZuUITrace::Text(engine(), currContinueCountText->gameObject(), text);
}
