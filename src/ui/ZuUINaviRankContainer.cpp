#include "ui/ZuUINaviRankContainer.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "ui/ZuUIText.h"
#include "ui/ZuUITrace.h"

void ZuUINaviRankContainer::Create() {
    if (engine::GameObject* o = gameObject().Find("Curr Rank"))
        currRankText = o->GetComponent<ZuUIText>();
    if (engine::GameObject* o = gameObject().Find("Add Rank Text"))
        addRankText = o->GetComponent<engine::TextLabel>();
    if (engine::GameObject* o = gameObject().Find("Add Rank Arrow")) {
        addRankArrow = o->GetComponent<engine::Image>();
        vec3AddRankArrowScale = o->transform().localScale();
    }
    if (addRankArrow)
        addRankArrow->SetEnabled(false);
    if (addRankText)
        addRankText->SetEnabled(false);
    SetRank(ZuDataManager::Instance ? ZuDataManager::Instance->leaderboardLocalUserDataAllTime.rank
                                    : -1);
}

void ZuUINaviRankContainer::SetRank(int newRank) {
    const int shown = (newRank > 0 && newRank < MaxRank) ? newRank : MaxRank;
    if (shown == lastRank)
        return;
    const int previous = lastRank;
    lastRank = shown;
    if (currRankText) {
        currRankText->SetValue(static_cast<int64_t>(shown));
        if (currRankText->label())
            ZuUITrace::Text(engine(), currRankText->gameObject(), currRankText->label()->text());
    }
    // Nothing to compare with only before the first rank; "unranked" (MaxRank) is a rank like
    // any other, so a first real rank after it shows its climb.
    if (previous <= 0)
        return;
    if (addRankArrow)
        addRankArrow->SetEnabled(true);
    if (addRankText)
        addRankText->SetEnabled(true);
    const int change = std::abs(shown - previous);
    char buf[16];
    if (change >= 1000)
        std::snprintf(buf, sizeof buf, "%d+", MaxAddRank);
    else
        std::snprintf(buf, sizeof buf, "%d", change);
    const bool better = shown < previous;
    const glm::vec4& c = better ? rankUpColor : rankDownColor;
    if (currRankText)
        currRankText->AniColor(rankDefaultColor, c, rankDefaultColor, 1.0f, engine::Ease::Linear);
    // The change is a number like the rank above it: white, it reads over every backdrop's
    // colour, where the flash's red stood hardly out from the purple, blue or green screens.
    // The arrow says which way, pointing and in the flash's hue, opaque and lightened toward
    // white so that it too stands out from a dark or coloured sky.
    const glm::vec4 mark = RankMarkColor(c);
    if (addRankText) {
        addRankText->SetText(buf);
        addRankText->color = rankDefaultColor;
        ZuUITrace::Text(engine(), addRankText->gameObject(), buf);
    }
    if (addRankArrow) {
        addRankArrow->color = mark;
        addRankArrow->transform().SetLocalScale(
            {vec3AddRankArrowScale.x, better ? 1.0f : -1.0f, vec3AddRankArrowScale.z});
    }
}
