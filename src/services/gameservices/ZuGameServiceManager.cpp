/*
 * Runs the exchange with the game service, in which each answer decides the next call. A
 * successful sign-in creates the leaderboard object and starts two chained loads on it: the
 * all-time answer feeds ZuDataManager and the navigation bar, and the weekly answer fills the list
 * behind the result screen. Both loads share isLoadingLeaderboardData, which sign-in and score
 * reports test before they start a chain. Achievements are kept by id in dicAchievement, filled by
 * the load and by submissions, so that completed ones can be skipped.
 */
#include "services/gameservices/ZuGameServiceManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Waits.h"
#include "game/ZuDataManager.h"
#include "services/ads/ZuADBannerManager.h"
#include "ui/ZuUINaviContainer.h"
#include "ui/ZuUINaviRankContainer.h"
#include "ui/ZuUIResultLeaderboardContainer.h"

namespace {
// Stop and Start in SubmitAchievement must use the same name, or a pending wait would not be
// replaced.
constexpr const char* kShowBannerRoutine = "EnuShowBanner";

// Takes the minimum in 64 bits before narrowing, so a rank too large for an int cannot wrap:
// 5,000,000,000 becomes 999999. There is no lower limit.
int CapRank(int64_t rank) {
    return static_cast<int>(std::min<int64_t>(rank, ZuGameServiceManager::MaxRank));
}

void SetNaviRank(int rank) {
    if (ZuUINaviContainer::Instance && ZuUINaviContainer::Instance->rankContainer)
        ZuUINaviContainer::Instance->rankContainer->SetRank(rank);
}

void UpdateNaviScore() {
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->UpdateScore(false);
}

// A board answer the game can use: a list with something in it and the player's own entry.
bool IsUsable(const platform::LeaderboardLoadResult& r) {
    return r.scores && !r.scores->empty() && r.localPlayerScore;
}

// A failed load is a warning; a board without the player's score yet (a new player, an empty
// week) is the normal start of every player and only noted.
void NoteUnusable(engine::Log& log, const char* what, const platform::LeaderboardLoadResult& r) {
    // A missing list counts as a failure even when the error text is empty.
    if (!r.error.empty() || !r.scores)
        log.Warning("Error. {} :{}", what, r.error);
    else
        log.Info("{} : no score of the local player yet", what);
}
}  // namespace

void ZuGameServiceManager::Start() {
    SignIn();
}

// Passes as soon as the service is available, even without a signed-in player; IsAuthenticated is
// the stricter test. A true result also proves that services_ is not null, which the submitting
// methods rely on.
bool ZuGameServiceManager::IsAvailable() const {
    return services_ && (services_->IsAvailable() || services_->IsSignedIn());
}

bool ZuGameServiceManager::IsAuthenticated() const {
    return services_ && services_->IsSignedIn();
}

void ZuGameServiceManager::SignIn() {
    if (!services_)
        return;
    services_->Authenticate(Guard([this](bool success, const std::string&) {
        if (!success)
            return;
        // Has to come before LoadUserBestScore, which returns at once while leaderboardScore is
        // empty.
        leaderboardScore = services_->CreateLeaderboard(leaderboardIDScore);
        if (!isLoadingLeaderboardData)
            LoadUserBestScore();
        LoadAchievements();
    }));
}

void ZuGameServiceManager::LoadUserBestScore() {
    if (!services_ || !leaderboardScore)
        return;
    // One row is enough here: the answer only has to be non-empty, since the player's own entry
    // arrives separately in localPlayerScore.
    leaderboardScore->maxResults = AllTimeMaxResults;
    leaderboardScore->userScope = platform::LeaderboardUserScope::Global;
    leaderboardScore->timeScope = platform::LeaderboardTimeScope::AllTime;
    services_->LoadScores(*leaderboardScore,
                          Guard([this](const platform::LeaderboardLoadResult& r) {
                              OnLoadGlobalTopScoresFinished(r);
                          }));
    isLoadingLeaderboardData = true;
}

void ZuGameServiceManager::TraceLoad(const char* scope,
                                     const platform::LeaderboardLoadResult& result) {
    auto line = engine().trace().Event("leaderboard");
    line.Str("action", "load").Str("id", leaderboardIDScore).Str("scope", scope);
    // A count of -1 marks an answer without a list, as opposed to 0 for an empty one.
    line.Int("count", result.scores ? static_cast<int64_t>(result.scores->size()) : -1);
    if (result.localPlayerScore)
        line.Int("score", result.localPlayerScore->value)
            .Int("rank", result.localPlayerScore->rank);
    else
        line.Null("score");
    if (!result.error.empty())
        line.Str("error", result.error);
}

void ZuGameServiceManager::OnLoadGlobalTopScoresFinished(
    const platform::LeaderboardLoadResult& result) {
    // Cleared before any early return, so that a failed or unusable answer does not block later
    // loads.
    isLoadingLeaderboardData = false;
    TraceLoad("allTime", result);
    if (!IsUsable(result)) {
        NoteUnusable(engine().log(), "OnLoadGlobalTopScoresFinished", result);
        return;
    }
    // Signing out while the load was under way empties leaderboardScore, and then no weekly load
    // follows. Otherwise the same object is switched to the weekly scope, and the request goes out
    // before the data manager is looked up, so it does not depend on one.
    if (leaderboardScore) {
        leaderboardScore->maxResults = WeeklyMaxResults;
        leaderboardScore->userScope = platform::LeaderboardUserScope::Global;
        leaderboardScore->timeScope = platform::LeaderboardTimeScope::Week;
        services_->LoadScores(*leaderboardScore,
                              Guard([this](const platform::LeaderboardLoadResult& r) {
                                  OnLoadGlobalPlayerCenteredScoresFinished(r);
                              }));
        isLoadingLeaderboardData = true;
    }
    ZuDataManager* data = ZuDataManager::Instance;
    if (!data)
        return;
    const platform::LeaderboardScore& own = *result.localPlayerScore;
    // A best score made on another device comes back from the board.
    if (own.value > data->GetBestScore())
        data->SetBestScore(own.value);
    // Equality counts, because the rank can change while the score stays: a saved 120 at rank 50
    // becomes 120 at rank 80 if the board says so. A lower score from the board leaves the saved
    // entry and the bar alone.
    if (own.value >= data->leaderboardLocalUserDataAllTime.score) {
        data->leaderboardLocalUserDataAllTime =
            ZuLeaderboardUserData(own.player.id, own.player.alias, CapRank(own.rank), own.value);
        data->SaveLeaderboardLocalUserDataAllTime();
        // The bar shows the rank as reported; it has its own reading of large ranks.
        SetNaviRank(static_cast<int>(std::min<int64_t>(own.rank, INT32_MAX)));
        UpdateNaviScore();
    }
}

void ZuGameServiceManager::OnLoadGlobalPlayerCenteredScoresFinished(
    const platform::LeaderboardLoadResult& result) {
    isLoadingLeaderboardData = false;
    TraceLoad("week", result);
    if (!IsUsable(result)) {
        NoteUnusable(engine().log(), "OnLoadGlobalPlayerCenteredScoresFinished", result);
        return;
    }
    constexpr size_t kShown = 3;
    // With fewer than three rows the previous weekly list and the result block stay as they are,
    // so the list is never refilled with only one or two entries.
    if (result.scores->size() < kShown)
        return;
    ZuDataManager* data = ZuDataManager::Instance;
    if (!data)
        return;
    // Takes the first three rows in the order of the answer; clearing first makes a repeated load
    // replace the list instead of extending it.
    auto& list = data->lLeaderboardGlobalTopUserDataWeekly;
    list.clear();
    for (size_t i = 0; i < kShown; ++i) {
        const platform::LeaderboardScore& s = (*result.scores)[i];
        list.emplace_back(s.player.id, s.player.alias, CapRank(s.rank), s.value);
    }
    UpdateResultLeaderboard();
}

void ZuGameServiceManager::UpdateResultLeaderboard() {
    // The result screen's block, wherever the screen keeps it; absent before the screen exists.
    ZuUIResultLeaderboardContainer* block = nullptr;
    engine().ForEachObject([&block](engine::GameObject& o) {
        // The walk is not cut short, so this test keeps the first block found.
        if (!block)
            block = o.GetComponent<ZuUIResultLeaderboardContainer>();
    });
    if (block)
        block->UpdateItemData();
}

// Reports the score with the engine clock's current time; the player's entry is loaded again only
// after the service has accepted it.
void ZuGameServiceManager::ReportScore(int64_t score) {
    if (!IsAvailable())
        return;
    engine()
        .trace()
        .Event("leaderboard")
        .Str("action", "report")
        .Str("id", leaderboardIDScore)
        .Int("score", score);
    services_->ReportScore(leaderboardIDScore, score, engine().clock().Now(),
                           Guard([this](bool success, const std::string& error) {
                               if (!success) {
                                   engine().log().Warning("Error= {}.", error);
                                   return;
                               }
                               // A load already under way is left to finish, and nothing is queued
                               // behind it.
                               if (!isLoadingLeaderboardData)
                                   LoadUserBestScore();
                           }));
}

// When the service is not available this only starts a sign-in; the view does not open by itself
// afterwards, so the player has to ask again.
void ZuGameServiceManager::ShowLeaderboardScore() {
    if (!IsAvailable()) {
        SignIn();
        return;
    }
    services_->ShowLeaderboard(leaderboardIDScore, platform::LeaderboardTimeScope::AllTime,
                               Guard([this] { engine().log().Info("Closed leaderboard UI."); }));
}

void ZuGameServiceManager::ShowAchievements(std::function<void()> closed) {
    if (!IsAvailable()) {
        SignIn();
        return;
    }
    // `closed` may be empty, as it is by default, and calling an empty std::function would throw.
    services_->ShowAchievements(Guard([closed = std::move(closed)] {
        if (closed)
            closed();
    }));
}

void ZuGameServiceManager::LoadAchievements() {
    if (!services_)
        return;
    // An answer without a list leaves dicAchievement untouched. Otherwise entries are merged by
    // id: known ones are overwritten, and those the answer does not mention stay.
    services_->LoadAchievements(
        Guard([this](const std::optional<std::vector<platform::Achievement>>& list) {
            if (!list)
                return;
            for (const platform::Achievement& a : *list)
                if (!a.id.empty())
                    dicAchievement[a.id] = a;
        }));
}

void ZuGameServiceManager::SubmitAchievementScorePoints(double scorePoints) {
    if (!IsAvailable())
        return;
    // The thresholds must stay in ascending order, since the loop stops at the first one not
    // reached: 250 points submit the 100 and 200 steps and break at 300. Note that they are ten
    // times the numbers in the ids.
    const std::pair<double, const std::string*> steps[] = {{100.0, &achievementID10Points},
                                                           {200.0, &achievementID20Points},
                                                           {300.0, &achievementID30Points},
                                                           {400.0, &achievementID40Points},
                                                           {500.0, &achievementID50Points}};
    for (const auto& [threshold, id] : steps) {
        if (scorePoints < threshold)
            break;
        SubmitOneShotAchievement(*id, 100.0);
    }
}

// Turns the total into a percentage of each step and leaves the filtering to
// SubmitOneShotAchievement. With 75 plays the first steps get 750, 150 and 75 percent, so only
// those for 10 and 50 plays are submitted.
void ZuGameServiceManager::SubmitAchievementPlayCount(double totalPlayCount) {
    if (!IsAvailable())
        return;
    const std::pair<double, const std::string*> steps[] = {
        {10.0, &achievementID10Times},     {50.0, &achievementID50Times},
        {100.0, &achievementID100Times},   {500.0, &achievementID500Times},
        {1000.0, &achievementID1000Times}, {5000.0, &achievementID5000Times}};
    for (const auto& [times, id] : steps)
        SubmitOneShotAchievement(*id, totalPlayCount / times * 100.0);
}

// Partial progress is dropped, and anything above 100 goes out as exactly 100.
void ZuGameServiceManager::SubmitOneShotAchievement(const std::string& id,
                                                    double progressPercentage) {
    if (progressPercentage < 100.0)
        return;
    // An id that is unknown, for instance because the achievements have not been loaded yet,
    // counts as not completed and is submitted.
    const auto it = dicAchievement.find(id);
    if (it != dicAchievement.end() && it->second && it->second->completed)
        return;
    SubmitAchievement(id, 100.0);
}

// Uses services_ without a test, so callers must have passed IsAvailable first.
void ZuGameServiceManager::SubmitAchievement(const std::string& id, double progressPercentage) {
    auto it = dicAchievement.find(id);
    // An entry can exist and still hold no achievement; insert_or_assign fills such an entry,
    // where a plain insert would leave it empty.
    if (it == dicAchievement.end() || !it->second)
        it = dicAchievement.insert_or_assign(id, services_->CreateAchievement(id)).first;
    if (!it->second)
        return;
    platform::Achievement& a = *it->second;
    a.percentComplete = progressPercentage;
    // Reported once: the service has it now, whatever it answers.
    if (progressPercentage >= 100.0)
        a.completed = true;
    engine().trace().Event("achievement").Str("id", id).Num("percent", progressPercentage);
    services_->ReportAchievement(a, {});
    if (progressPercentage >= 100.0 && ZuADBannerManager::Instance) {
        // The service's banner covers the ad's place; the ad comes back later.
        ZuADBannerManager::Instance->HideAd();
        // Stopping the earlier wait restarts the 30 seconds: with achievements at 0 s and 20 s the
        // ad returns at 50 s, not at 30 s.
        engine().routines().Stop(this, kShowBannerRoutine);
        engine().routines().Start(this, kShowBannerRoutine, EnuShowBanner());
    }
}

// Looks the banner manager up again after the wait, as it may have gone in the meantime.
engine::Routine ZuGameServiceManager::EnuShowBanner() {
    co_await engine::WaitForSeconds(BannerHideDuration);
    if (ZuADBannerManager::Instance)
        ZuADBannerManager::Instance->ShowAd();
}

// The saved data is cleared only once the service confirms; a failed sign-out changes nothing
// here.
void ZuGameServiceManager::SignOut() {
    if (!services_)
        return;
    services_->SignOut(Guard([this](bool success, const std::string&) {
        if (success)
            ClearSavedData();
    }));
}

// Dropping leaderboardScore also keeps LoadUserBestScore from doing anything until the next
// successful sign-in creates a new one.
void ZuGameServiceManager::ClearSavedData() {
    leaderboardScore.reset();
    ZuDataManager* data = ZuDataManager::Instance;
    if (data) {
        data->leaderboardLocalUserDataAllTime = data->emptyLeaderboardUserData;
        data->SaveLeaderboardLocalUserDataAllTime();
    }
    SetNaviRank(-1);
    UpdateNaviScore();
    if (data)
        data->ClearAllLeaderboardUserData();
}
