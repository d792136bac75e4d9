/*
 * Writes one leaderboard entry into three labels found by child name. Create must run first: a
 * label that is still null, or whose child is missing, is skipped without a message. Each text
 * written is also passed to ZuUITrace.
 */
#include "ui/ZuUIResultLeaderboardItem.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuGameManager.h"
#include "game/ZuGlobalFunctions.h"
#include "game/ZuLeaderboardUserData.h"
#include "platform/localization/Localization.h"
#include "ui/ZuUIText.h"
#include "ui/ZuUITrace.h"

namespace {
engine::TextLabel* LabelOf(engine::GameObject& root, const char* name) {
    engine::GameObject* o = root.Find(name);
    return o ? o->GetComponent<engine::TextLabel>() : nullptr;
}
}  // namespace

void ZuUIResultLeaderboardItem::Create() {
    rankText = LabelOf(gameObject(), "Rank");
    nameText = LabelOf(gameObject(), "Name");
    scoreText = LabelOf(gameObject(), "Score");
}

void ZuUIResultLeaderboardItem::SetUserData(const ZuLeaderboardUserData& userData) {
    auto write = [this](engine::TextLabel* label, const std::string& text) {
        if (!label)
            return;
        label->SetText(text);
        ZuUITrace::Text(engine(), label->gameObject(), text);
    };
    const char separator = ZuUIText::GroupSeparator();
    write(rankText, ZuGlobalFunctions::GetModifiedNumberText(userData.rank, separator));
    // An entry without a name writes an empty text, so the name of an earlier entry does not stay
    // in the row.
    write(nameText, userData.name.value_or(std::string()));
    const platform::Localization* loc =
        ZuGameManager::Instance ? ZuGameManager::Instance->platform().localization : nullptr;
    const std::string number = ZuGlobalFunctions::GetModifiedNumberText(userData.score, separator);
    std::string score;
    // The line term lets a language put the number where it belongs. Only the first "{0}" is
    // replaced, 3 being its length; a pattern without one is shown as it stands.
    if (loc && loc->HasTerm(strBestScoreLineTerm)) {
        score = loc->Get(strBestScoreLineTerm);
        if (const size_t at = score.find("{0}"); at != std::string::npos)
            score.replace(at, 3, number);
    } else {
        // Without the line term the text is joined from label, " : " and number. With no
        // localization at all, the term's own key serves as the label.
        score = loc ? loc->Get(strBestScoreTerm) : std::string(strBestScoreTerm);
        score += " : ";
        score += number;
    }
    write(scoreText, score);
}
