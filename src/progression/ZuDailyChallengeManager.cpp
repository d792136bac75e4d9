/*
 * Picks the day's challenges, works out their goals from the player's level and keeps state, goal
 * and progress both in maps and in the plain store. Two checks tell whether the saved set can
 * still be used: one by date, one by the saved order. CreateNewChallenges replaces the set, while
 * LoadChallengeGoals reads it back. The order check is also what refills arrTodayChallengeType
 * from the store, so it has to run before loaded challenges are used.
 */
#include "progression/ZuDailyChallengeManager.h"

#include <vector>

#include "engine/core/Engine.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/store/PlainStore.h"
#include "progression/ZuChallengeDate.h"
#include "progression/ZuUIDailyChallengeContentContainer.h"
#include "services/analytics/ZuAnalyticsManager.h"

namespace {
// End doubles as the count, which holds because the kinds are numbered from 0 without gaps.
constexpr int kTypeCount = static_cast<int>(ZuChallengeType::End);
constexpr int kCompletePercent = 100;

bool IsChallengeType(int v) {
    return v >= 0 && v < kTypeCount;
}
}  // namespace

ZuDailyChallengeManager::ZuDailyChallengeManager() {
    dicChallengeTypeState.reserve(kTypeCount);
    dicChallengeTypeGoal.reserve(kTypeCount);
    dicChallengeTypeOngoing.reserve(kTypeCount);
}

// Null when there is no game manager or it has no store; callers then work in memory alone.
platform::PlainStore* ZuDailyChallengeManager::Store() const {
    return ZuGameManager::Instance ? ZuGameManager::Instance->platform().plainStore : nullptr;
}

std::string ZuDailyChallengeManager::Key(const char* prefix, ZuChallengeType type) {
    return std::string(prefix) + ZuChallengeTypeName(type);
}

void ZuDailyChallengeManager::SetChallengeState(ZuChallengeType type, ZuChallengeState state) {
    dicChallengeTypeState[static_cast<int>(type)] = state;
    if (platform::PlainStore* s = Store())
        s->SetInt(Key(strStatePrefix, type), static_cast<int32_t>(state));
}

ZuChallengeState ZuDailyChallengeManager::GetChallengeState(ZuChallengeType type) const {
    auto it = dicChallengeTypeState.find(static_cast<int>(type));
    return it == dicChallengeTypeState.end() ? ZuChallengeState::None : it->second;
}

int ZuDailyChallengeManager::GetChallengeGoalValue(ZuChallengeType type) const {
    auto it = dicChallengeTypeGoal.find(static_cast<int>(type));
    return it == dicChallengeTypeGoal.end() ? 0 : it->second;
}

int ZuDailyChallengeManager::GetChallengeOngoingValue(ZuChallengeType type) const {
    auto it = dicChallengeTypeOngoing.find(static_cast<int>(type));
    return it == dicChallengeTypeOngoing.end() ? 0 : it->second;
}

// One level per 5 points: 54 gives 10, and from 55 on the level stays at MaxBestScoreUserLevel. A
// negative score counts as level 0.
int ZuDailyChallengeManager::BestScoreUserLevelFor(int32_t bestScore) {
    if (bestScore < 0)
        return 0;
    return bestScore < 55 ? bestScore / 5 : MaxBestScoreUserLevel;
}

// One level per 50 plays: 549 gives 10, and 550 or more gives MaxPlayCountLevel.
int ZuDailyChallengeManager::PlayCountUserLevelFor(int32_t playCount) {
    if (playCount < 0)
        return 0;
    return playCount < 550 ? playCount / 50 : MaxPlayCountLevel;
}

// userLevel is the sum of the score and play-count levels. Integer ranges leave out their upper
// bound, so at level 4 ScoreDailyTotal runs from 10 * 4 + 50 = 90 to 19 * 4 + 50 = 126.
int ZuDailyChallengeManager::ChallengeGoalFor(ZuChallengeType type, int32_t bestScore,
                                              int userLevel, engine::Random& random) {
    const int32_t L = userLevel;
    switch (type) {
        case ZuChallengeType::ScoreDailyTotal:
            return random.Range(10, 20) * L + 50;
        case ZuChallengeType::ScoreDailyBest: {
            const float f = random.Range(0.6f, 0.9f);
            // With a best score of 20, a factor of 0.75 and level 14 this gives 15 + 7 = 22, which
            // the cap lowers to 21, one above the best.
            int32_t goal = static_cast<int32_t>(static_cast<float>(bestScore) * f) + L / 2;
            if (goal > bestScore + 1)
                goal = bestScore + 1;
            // The floor comes after the cap and wins over it: a new player with a best score of 0
            // gets 7, not 1.
            if (goal <= 6)
                goal = 7;
            return goal;
        }
        case ZuChallengeType::CoinPlayTotal:
            return random.Range(2, 6) * L + 10;
        case ZuChallengeType::ContinueDailyTotal: {
            const int32_t r = random.Range(3, 6);
            // The cap keeps low levels easy: level 0 always gets 1, level 2 at most 3.
            return r > L + 1 ? L + 1 : r;
        }
        case ZuChallengeType::StepDailyTotal:
            return random.Range(10, 25) * L + 500;
        case ZuChallengeType::PortalDailyTotal:
            // Whole-number division, so the goal is never below 5; level 9 divided by 2 gives 4 +
            // 5 = 9.
            return L / random.Range(2, 10) + 5;
        default:
            return 1;
    }
}

bool ZuDailyChallengeManager::NeedCreateNewChallengesByDate() {
    platform::PlainStore* s = Store();
    if (!s || !s->HasKey(strDate))
        return true;
    const auto binary = ZuChallengeDate::ParseDecimal(s->GetString(strDate, "0"));
    // Unreadable text becomes 0, which decodes to year 1 and so counts as an old day. A date saved
    // today equals today's midnight and is not less than it.
    const engine::DateTime saved = ZuChallengeDate::Decode(binary.value_or(0), utcOffsetSeconds);
    return saved < ZuChallengeDate::Midnight(engine().clock().Now());
}

bool ZuDailyChallengeManager::NeedCreateNewChallengesBySavedOrder() {
    platform::PlainStore* s = Store();
    const std::string order = s ? s->GetString(strTodayOrder, "") : std::string();
    if (order.empty())
        return true;
    // The parts are views into `order`, which must stay unchanged while they are used. An empty
    // part, as in "1,,3", is kept and later refused by ParseDecimal.
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        const size_t comma = order.find(',', from);
        parts.emplace_back(order.data() + from,
                           (comma == std::string::npos ? order.size() : comma) - from);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    if (parts.size() != arrTodayChallengeType.size())
        return true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto v = ZuChallengeDate::ParseDecimal(parts[i]);
        // The last test catches numbers that only look valid once narrowed: 4294967296 becomes 0
        // as an int but differs from the parsed value.
        if (!v || !IsChallengeType(static_cast<int>(*v)) || *v != static_cast<int>(*v))
            return true;
        // A later bad part may leave the array half filled; CreateNewChallenges then overwrites
        // every slot.
        arrTodayChallengeType[i] = static_cast<ZuChallengeType>(*v);
    }
    return false;
}

void ZuDailyChallengeManager::CreateNewChallenges() {
    std::vector<ZuChallengeType> pool;
    for (int t = 0; t < kTypeCount; ++t) {
        pool.push_back(static_cast<ZuChallengeType>(t));
        // Clearing every kind first keeps yesterday's challenges from still counting as Ongoing in
        // the goal loop below.
        SetChallengeState(static_cast<ZuChallengeType>(t), ZuChallengeState::None);
    }
    std::string order;
    engine::Random& random = engine().random();
    for (size_t i = 0; i < arrTodayChallengeType.size(); ++i) {
        // The size is an exclusive bound, so `at` is a valid index. Drawn kinds leave the pool, so
        // no kind comes twice; the array must not have more slots than there are kinds.
        const int at = random.Range(0, static_cast<int>(pool.size()));
        const ZuChallengeType type = pool[static_cast<size_t>(at)];
        arrTodayChallengeType[i] = type;
        pool.erase(pool.begin() + at);
        if (i > 0)
            order += ',';
        order += std::to_string(static_cast<int>(type));
        SetChallengeState(type, ZuChallengeState::Ongoing);
    }
    platform::PlainStore* s = Store();
    if (s)
        s->SetString(strTodayOrder, order);

    const ZuDataManager* data = ZuDataManager::Instance;
    const int32_t B = data ? static_cast<int32_t>(data->GetBestScore()) : 0;
    const int32_t P = data ? data->playCountAllTime() : 0;
    bestScoreUserLevel = BestScoreUserLevelFor(B);
    playCountUserLevel = PlayCountUserLevelFor(P);
    if (s) {
        s->SetInt(strBestScoreUserLevel, bestScoreUserLevel);
        s->SetInt(strPlayCountUserLevel, playCountUserLevel);
    }
    const int L = bestScoreUserLevel + playCountUserLevel;
    engine().log().Info("Daily Challenge User Lv. : {}", L);

    for (int t = 0; t < kTypeCount; ++t) {
        const auto type = static_cast<ZuChallengeType>(t);
        // Only the kinds just drawn get a goal and zero progress; the others keep their old stored
        // values, and their state None marks them as not in play.
        if (GetChallengeState(type) != ZuChallengeState::Ongoing)
            continue;
        const int32_t goal = ChallengeGoalFor(type, B, L, random);
        dicChallengeTypeGoal[t] = goal;
        dicChallengeTypeOngoing[t] = 0;
        if (s) {
            s->SetInt(Key(strGoalPrefix, type), goal);
            s->SetInt(Key(strOngoingPrefix, type), 0);
        }
    }
    if (s) {
        // The date is written last: if the work stops earlier, the previous date stays in the
        // store and an outdated set is still seen as outdated.
        const int64_t today = ZuChallengeDate::EncodeLocal(
            ZuChallengeDate::Midnight(engine().clock().Now()), utcOffsetSeconds);
        s->SetString(strDate, std::to_string(today));
    }
}

// The levels are read back, not computed again, so they remain those the goals were made with even
// if the player has improved since.
void ZuDailyChallengeManager::LoadChallengeGoals() {
    platform::PlainStore* s = Store();
    bestScoreUserLevel = s ? s->GetInt(strBestScoreUserLevel, 0) : 0;
    playCountUserLevel = s ? s->GetInt(strPlayCountUserLevel, 0) : 0;
    for (int t = 0; t < kTypeCount; ++t) {
        const auto type = static_cast<ZuChallengeType>(t);
        const int32_t state = s ? s->GetInt(Key(strStatePrefix, type), -1) : -1;
        // A stored number outside the enum's range is taken as None, so a damaged value cannot put
        // a challenge in play.
        dicChallengeTypeState[t] = state >= -1 && state <= static_cast<int>(ZuChallengeState::End)
                                       ? static_cast<ZuChallengeState>(state)
                                       : ZuChallengeState::None;
        dicChallengeTypeGoal[t] = s ? s->GetInt(Key(strGoalPrefix, type), 1) : 1;
        dicChallengeTypeOngoing[t] = s ? s->GetInt(Key(strOngoingPrefix, type), 0) : 0;
    }
}

// The state is stored before the screen and analytics are told, and either of those may be absent.
// The current state is not looked at, so every call reports a completion; call it once, when the
// goal is reached.
void ZuDailyChallengeManager::SetStateSuccess(ZuChallengeType type) {
    SetChallengeState(type, ZuChallengeState::Success);
    if (ZuUIDailyChallengeContentContainer::Instance)
        ZuUIDailyChallengeContentContainer::Instance->SetChallengeState(type,
                                                                        ZuChallengeState::Success);
    if (ZuAnalyticsManager::Instance)
        ZuAnalyticsManager::Instance->Progress(ZuAnalyticsProgressStatus::Complete, type,
                                               bestScoreUserLevel, playCountUserLevel,
                                               kCompletePercent);
}
