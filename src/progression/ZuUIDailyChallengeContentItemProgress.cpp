/*
 * Draws one challenge's progress with two labels and a fill bar. The goal label is written from
 * the manager's value, the state picks the colours, and the ongoing value sets the left label and
 * the fill. InitChallengeValues has to precede a Success state, which reads the goal back from its
 * label.
 */
#include "progression/ZuUIDailyChallengeContentItemProgress.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "progression/ZuDailyChallengeManager.h"
#include "progression/ZuUILabelText.h"

namespace {
// Turns channel values of 0 to 255 into an opaque colour of 0 to 1: 112 becomes about 0.439.
glm::vec4 Rgb(float r, float g, float b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}
}  // namespace

void ZuUIDailyChallengeContentItemProgress::Create() {
    if (engine::GameObject* o = gameObject().Find("Bar"))
        barImg = o->GetComponent<engine::Image>();
    if (engine::GameObject* o = gameObject().Find("Ongoing Value"))
        ongoingValueText = o->GetComponent<engine::TextLabel>();
    if (engine::GameObject* o = gameObject().Find("Target Value"))
        targetValueText = o->GetComponent<engine::TextLabel>();
}

void ZuUIDailyChallengeContentItemProgress::InitChallengeValues(ZuChallengeType type) {
    // Without a manager the goal label reads 0.
    const int goal = ZuDailyChallengeManager::Instance
                         ? ZuDailyChallengeManager::Instance->GetChallengeGoalValue(type)
                         : 0;
    SetChallengeGoalValue(goal);
}

void ZuUIDailyChallengeContentItemProgress::SetChallengeState(ZuChallengeState state) {
    glm::vec4 textColor, barColor;
    switch (state) {
        case ZuChallengeState::Ongoing:
            textColor = glm::vec4(1.0f);
            barColor = Rgb(0, 112, 224);
            break;
        case ZuChallengeState::Success:
            textColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
            barColor = Rgb(255, 240, 128);
            // The goal label's text is reused as the progress, so "50" on the right gives "50 / "
            // on the left without asking the manager again.
            if (ongoingValueText && targetValueText)
                ZuUILabelText::Set(engine(), ongoingValueText, targetValueText->text() + " / ");
            break;
        case ZuChallengeState::End:
            textColor = glm::vec4(1.0f);
            barColor = Rgb(0, 160, 32);
            break;
        // A state with no colours of its own, such as None, leaves labels and bar as they were;
        // returning here also keeps the two unassigned colours from being used.
        default:
            return;
    }
    if (ongoingValueText)
        ongoingValueText->color = textColor;
    if (targetValueText)
        targetValueText->color = textColor;
    if (barImg)
        barImg->color = barColor;
}

void ZuUIDailyChallengeContentItemProgress::SetChallengeOngoingValue(int ongoingValue,
                                                                     int goalValue) {
    ZuUILabelText::Set(engine(), ongoingValueText, std::to_string(ongoingValue) + " / ");
    // Both values become floats before the division, since whole numbers would give 0 until the
    // goal is reached: 12 of 50 fills 0.24. The test on the goal also avoids dividing by zero.
    if (barImg)
        barImg->fillAmount =
            goalValue > 0 ? static_cast<float>(ongoingValue) / static_cast<float>(goalValue) : 0.0f;
}

void ZuUIDailyChallengeContentItemProgress::SetChallengeGoalValue(int goalValue) {
    ZuUILabelText::Set(engine(), targetValueText, std::to_string(goalValue));
}
