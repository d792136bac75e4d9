/*
 * Fades and scales the score in, counts it up in a routine and lets a new best pulse. Create has
 * to run before Show, which uses the canvas group unchecked. The entrance runs on the container's
 * own object and the pulse on the score text's object, so Hide has to cancel tweens on both, as
 * well as stop the routine.
 */
#include "ui/ZuUIResultCurrScoreContainer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "ui/ZuUIText.h"
#include "ui/ZuUITrace.h"

namespace {
constexpr const char* kScore = "EnuScore";

engine::CanvasGroup* GroupOf(engine::GameObject& o) {
    engine::CanvasGroup* g = o.GetComponent<engine::CanvasGroup>();
    return g ? g : &o.AddComponent<engine::CanvasGroup>();
}
}  // namespace

void ZuUIResultCurrScoreContainer::Create() {
    canvasGroup = GroupOf(gameObject());
    canvasGroup->alpha = 0.0f;
    if (engine::GameObject* s = gameObject().Find("Score"))
        scoreText = s->GetComponent<ZuUIText>();
}

void ZuUIResultCurrScoreContainer::Show() {
    engine::TweenManager& tw = engine().tweens();
    canvasGroup->alpha = 0.0f;
    tw.Fade(*canvasGroup, 1.0f, ShowDuration).SetFrom(0.0f);
    transform().SetLocalScale({1.5f, 2.0f, 1.0f});
    tw.Scale(transform(), glm::vec3(1.0f), ShowDuration);
    engine().routines().Start(this, kScore, EnuScore(ScoreDelay));
}

void ZuUIResultCurrScoreContainer::Hide() {
    engine::TweenManager& tw = engine().tweens();
    tw.CancelAll(&gameObject());
    if (scoreText) {
        scoreText->CancelAniAll();
        // The pulse loops without end, so nothing else here would stop it.
        tw.CancelAll(&scoreText->gameObject());
    }
    engine().routines().Stop(this, kScore);
}

void ZuUIResultCurrScoreContainer::WriteScore(int64_t value, bool always) {
    if (!scoreText || !scoreText->label())
        return;
    // A copy, taken before SetValue changes the label, so that the old and new text can be
    // compared.
    const std::string before = scoreText->label()->text();
    scoreText->SetValue(value);
    const std::string& now = scoreText->label()->text();
    if (always || now != before)
        ZuUITrace::Text(engine(), scoreText->gameObject(), now);
}

engine::Routine ZuUIResultCurrScoreContainer::EnuScore(float delay) {
    const ZuDataManager* data = ZuDataManager::Instance;
    const bool best = data && data->isLastPlayScoreBest();
    WriteScore(0, true);
    if (scoreText) {
        // A pulse cut off by Hide can leave the text stretched.
        scoreText->transform().SetLocalScale(glm::vec3(1.0f));
        scoreText->SetColor(best ? BestScoreColor : ScoreColor);
    }
    co_await engine::WaitForSeconds(delay);

    // Read after the delay, whereas the best flag that picks the colour was read before it.
    currScore = data ? data->GetCurrentScore() : 0;
    writtenScore = 0;
    // A score of 1000 starts with a step of 50 and shows 50, 101, 153 and so on; the 18th sum,
    // 1053, passes the score, so 1000 is written instead. A score of 10 gives 0 here, raised to 1,
    // and shows 1, 3, 6, 10. A score of 0 ends in the first round.
    int64_t step =
        std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(currScore) * 0.05));
    for (;;) {
        writtenScore += step;
        step += 1;
        if (writtenScore >= currScore) {
            WriteScore(currScore, false);
            break;
        }
        WriteScore(writtenScore, false);
        co_await engine::WaitForSeconds(StepTime);
    }

    if (best && scoreText) {
        engine()
            .tweens()
            .Scale(scoreText->transform(), {1.0f, 1.2f, 1.0f}, PulseDuration)
            .SetEase(engine::Ease::InBack)
            .SetDelay(StepTime)
            .SetLoops(-1, engine::LoopType::PingPong);
    }
}
