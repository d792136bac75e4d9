/*
 * Joins the description, reward button and progress bar of one challenge and passes type, state
 * and progress on to them. Create has to run first to find the parts, then InitChallengeValues
 * sets type and goal, and the state follows, because the progress part copies the goal label on
 * Success.
 */
#include "progression/ZuUIDailyChallengeContentItem.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuGameManager.h"
#include "platform/localization/Localization.h"
#include "progression/ZuUIDailyChallengeContentItemProgress.h"
#include "progression/ZuUIDailyChallengeItemRewardBtn.h"
#include "progression/ZuUILabelText.h"

void ZuUIDailyChallengeContentItem::Create() {
    if (engine::GameObject* o = gameObject().Find("Desc"))
        descText = o->GetComponent<engine::TextLabel>();
    if (engine::GameObject* o = gameObject().Find("Reward Btn"))
        rewardBtn = o->GetComponent<ZuUIDailyChallengeItemRewardBtn>();
    if (rewardBtn)
        rewardBtn->Create(this);
    if (engine::GameObject* o = gameObject().Find("Progress"))
        challengeProgress = o->GetComponent<ZuUIDailyChallengeContentItemProgress>();
    if (challengeProgress)
        challengeProgress->Create();
}

void ZuUIDailyChallengeContentItem::InitChallengeValues(ZuChallengeType type) {
    challengeType = type;
    if (challengeProgress)
        challengeProgress->InitChallengeValues(type);
    // The term is the prefix followed by the type's name; without a localization service the term
    // itself is shown.
    const std::string term = std::string(strDescTermPrefix) + ZuChallengeTypeName(type);
    platform::Localization* loc =
        ZuGameManager::Instance ? ZuGameManager::Instance->platform().localization : nullptr;
    ZuUILabelText::Set(engine(), descText, loc ? loc->Get(term) : term);
}

void ZuUIDailyChallengeContentItem::SetChallengeState(ZuChallengeState state) {
    // Stored here because the reward button checks this field, not its cover, when it is tapped.
    challengeState = state;
    if (challengeProgress)
        challengeProgress->SetChallengeState(state);
    if (!rewardBtn)
        return;
    // Success alone lifts the cover; Ongoing and End both put it back, so it returns once the
    // reward is paid.
    if (state == ZuChallengeState::Success)
        rewardBtn->Unlock();
    else
        rewardBtn->Lock();
}

void ZuUIDailyChallengeContentItem::SetChallengeOngoingValue(int ongoingValue, int goalValue) {
    if (challengeProgress)
        challengeProgress->SetChallengeOngoingValue(ongoingValue, goalValue);
}
