/*
 * Shows either the best score or the running one. Create finds the label, keeps its colour as the
 * resting colour of the flash and writes the first value; UpdateScore then rereads the scores from
 * the data manager on each call.
 */
#include "ui/ZuUINaviBestScoreContainer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "ui/ZuUIText.h"
#include "ui/ZuUITrace.h"

void ZuUINaviBestScoreContainer::Create() {
    if (engine::GameObject* s = gameObject().Find("Score"))
        scoreText = s->GetComponent<ZuUIText>();
    if (scoreText && scoreText->label())
        bestScoreDefaultColor = scoreText->label()->color;
    UpdateScore(false);
}

void ZuUINaviBestScoreContainer::Write(int64_t value) {
    if (!scoreText)
        return;
    scoreText->SetValue(value);
    if (scoreText->label())
        ZuUITrace::Text(engine(), scoreText->gameObject(), scoreText->label()->text());
}

void ZuUINaviBestScoreContainer::UpdateScore(bool withAni) {
    const ZuDataManager* data = ZuDataManager::Instance;
    if (!data)
        return;
    currScore = data->GetCurrentScore();
    bestScore = std::max(data->GetBestScore(), data->leaderboardLocalUserDataAllTime.score);
    // A tie still counts as the old best, so it does not flash.
    if (bestScore >= currScore) {
        Write(bestScore);
        return;
    }
    Write(currScore);
    const double now = engine().time().time;
    // A flash started at 5 s blocks new ones until after 6 s; the number is still written
    // meanwhile.
    if (withAni && now > aniEndTime && scoreText) {
        aniEndTime = now + 1.0;
        scoreText->AniColor(bestScoreDefaultColor, bestScoreFocusColor, bestScoreDefaultColor, 1.0f,
                            engine::Ease::Linear);
    }
}
