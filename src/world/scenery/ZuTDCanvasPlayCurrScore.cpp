/*
 * Copies the scores from the data manager into the text and, for an animated update, runs a colour
 * flash and a scale pop side by side. The number is set on every update, whether or not an
 * animation starts. Without a data manager the last known scores stay in use.
 */
#include "world/scenery/ZuTDCanvasPlayCurrScore.h"

#include "engine/core/Engine.h"
#include "game/ZuDataManager.h"

void ZuTDCanvasPlayCurrScore::StartPlayBeginState() {
    // Opaque white makes it visible again; a continued run shows its running score.
    SetColor(scoreDefaultColor);
    if (ZuDataManager::Instance)
        currScore = ZuDataManager::Instance->GetCurrentScore();
    SetValue(currScore);
}

void ZuTDCanvasPlayCurrScore::StartResultBeginState() {
    Hide(true);
}

void ZuTDCanvasPlayCurrScore::UpdateScore(bool withAni) {
    if (ZuDataManager::Instance) {
        currScore = ZuDataManager::Instance->GetCurrentScore();
        bestScore = ZuDataManager::Instance->GetBestScore();
    }
    SetValue(currScore);
    const double now = engine().time().time;
    // An update at 1.0 s sets the end to 1.3 s, so one at 1.2 s changes the number without a
    // second flash.
    if (!withAni || now <= aniEndTime)
        return;
    aniEndTime = now + FocusAniDuration;
    // Equalling the best still flashes white; it has to be exceeded.
    if (bestScore < currScore) {
        AniColor(ScoreBestFocusAniFromColor, ScoreBestFocusAniToColor, scoreDefaultColor,
                 FocusAniDuration, engine::Ease::OutQuad);
    } else {
        AniColor(ScoreDefaultAniFromColor, scoreDefaultAniToColor, scoreDefaultColor,
                 FocusAniDuration, engine::Ease::OutQuad);
    }
    AniScale(vec3CurrScoreFocusFromScale, vec3CurrScoreFocusToScale, glm::vec3(1.0f),
             FocusAniDuration, engine::Ease::InBack);
}
