/*
 * Fills the leaderboard and achievement screens from data the caller has already loaded, and runs
 * a separate queue of completion notices. Both Show methods go through Open, which closes the
 * current screen and stores the new callback; Close hands that callback back. Notices use their
 * own object and a routine that empties pendingNotices_, so they are independent of which screen
 * is open. That routine works on this object's members, so the destructor stops it.
 */
#include "platform/gameservices/GameServicesScreens.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/Waits.h"
#include "platform/localization/Localization.h"
#include "platform/ui/OverlayScreen.h"

namespace platform {

namespace {
// Together with the owner pointer this name identifies the routine, which lets AnnounceCompleted
// see whether one is already running.
constexpr const char* kNoticeRoutine = "Notices";

// Digits in groups of three, as the game writes numbers.
std::string Grouped(int64_t value, char separator) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits left are a multiple of three: 1234567 gets one
        // before the 2 (six left) and one before the 5 (three left), giving 1,234,567. The sign is
        // added afterwards, so it never counts as a digit.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(separator);
        out.push_back(digits[i]);
    }
    return value < 0 ? "-" + out : out;
}
}  // namespace

GameServicesScreens::~GameServicesScreens() {
    // The engine may already have taken the objects down; only forget them.
    screen_ = nullptr;
    notice_ = nullptr;
    engine_.routines().StopAll(this);
}

// Without a localization the key itself is shown.
std::string GameServicesScreens::Term(const char* term) const {
    return localization_ ? localization_->Get(term) : std::string(term);
}

std::string GameServicesScreens::AchievementName(const std::string& id) const {
    // The service's name for it when the texts have one, else its id.
    const std::string term = "Achievement/" + id;
    return localization_ && localization_->HasTerm(term) ? localization_->Get(term) : id;
}

// The old screen's callback runs before the new one is stored, so each callback belongs to its own
// screen. If the template is missing, the new callback has already run when this returns, and
// callers must test screen_ before filling anything in.
void GameServicesScreens::Open(const char* path, std::function<void()> closed) {
    Close();
    screen_ = OverlayScreen::Open(engine_, path);
    closed_ = std::move(closed);
    if (!screen_) {
        // No template: the screen "closes" at once, so the caller is not left waiting.
        if (auto done = std::exchange(closed_, nullptr))
            done();
        return;
    }
    OverlayScreen::SetText(*screen_, "Close Btn/Text", Term("GameServices/Close"));
    OverlayScreen::OnClick(*screen_, "Close Btn", [this] { Close(); });
}

// Does nothing when no screen is open and no callback is stored. screen_ and closed_ are both
// cleared before the callback runs, so isOpen() is already false inside it and a nested Close
// cannot run it twice.
void GameServicesScreens::Close() {
    if (screen_) {
        OverlayScreen::Close(*screen_);
        screen_ = nullptr;
    }
    if (auto done = std::exchange(closed_, nullptr))
        done();
}

void GameServicesScreens::ShowLeaderboard(LeaderboardTimeScope scope,
                                          const LeaderboardLoadResult& top,
                                          std::function<void()> closed) {
    Open(kLeaderboardTemplate, std::move(closed));
    if (!screen_)
        return;
    engine::GameObject& s = *screen_;
    OverlayScreen::SetText(s, "Title", Term("GameServices/Leaderboard"));
    OverlayScreen::SetText(s, "Scope",
                           Term(scope == LeaderboardTimeScope::Week ? "GameServices/This Week"
                                                                    : "GameServices/All Time"));
    // A failed load has no list and counts as zero rows, so it shows the same No Scores text as an
    // empty board.
    const size_t count = top.scores ? top.scores->size() : 0;
    const char separator = localization_ ? localization_->GroupSeparator() : ',';
    for (int i = 0; i < kLeaderboardRows; ++i) {
        const std::string row = fmt::format("Rows/Row {}", i);
        const bool used = static_cast<size_t>(i) < count;
        // The rows are fixed in number: three scores switch on rows 0 to 2 and switch off 3 to 9,
        // and scores past the tenth are not shown.
        OverlayScreen::SetActive(s, row, used);
        if (!used)
            continue;
        const LeaderboardScore& e = (*top.scores)[static_cast<size_t>(i)];
        OverlayScreen::SetText(s, row + "/Rank", Grouped(e.rank, separator));
        OverlayScreen::SetText(s, row + "/Name", e.player.alias);
        OverlayScreen::SetText(s, row + "/Score", Grouped(e.value, separator));
    }
    OverlayScreen::SetText(s, "Empty", count == 0 ? Term("GameServices/No Scores") : "");
    if (top.localPlayerScore) {
        OverlayScreen::SetText(s, "Own/Rank", Grouped(top.localPlayerScore->rank, separator));
        OverlayScreen::SetText(s, "Own/Name", top.localPlayerScore->player.alias);
        OverlayScreen::SetText(s, "Own/Score", Grouped(top.localPlayerScore->value, separator));
    } else {
        // Covers a failed load as well as a player without a score in this scope.
        OverlayScreen::SetActive(s, "Own", false);
    }
}

void GameServicesScreens::ShowAchievements(const std::vector<Achievement>& achievements,
                                           std::function<void()> closed) {
    Open(kAchievementsTemplate, std::move(closed));
    if (!screen_)
        return;
    engine::GameObject& s = *screen_;
    OverlayScreen::SetText(s, "Title", Term("GameServices/Achievements"));
    for (int i = 0; i < kAchievementRows; ++i) {
        const std::string row = fmt::format("Rows/Row {}", i);
        // As on the leaderboard, entries beyond the last row are left out.
        const bool used = static_cast<size_t>(i) < achievements.size();
        OverlayScreen::SetActive(s, row, used);
        if (!used)
            continue;
        const Achievement& a = achievements[static_cast<size_t>(i)];
        OverlayScreen::SetText(s, row + "/Name", AchievementName(a.id));
        // The completed flag, not the percentage, decides the wording. Rounding down shows 99.9 as
        // 99 %, so unfinished progress is not overstated.
        OverlayScreen::SetText(
            s, row + "/Progress",
            a.completed ? Term("GameServices/Completed")
                        : fmt::format("{} %", static_cast<int>(std::floor(a.percentComplete))));
    }
}

// An id that is on show or already waiting is dropped. Once its notice has gone, the same id can
// be announced again.
void GameServicesScreens::AnnounceCompleted(const std::string& id) {
    if (id == noticeId_ ||
        std::find(pendingNotices_.begin(), pendingNotices_.end(), id) != pendingNotices_.end())
        return;
    pendingNotices_.push_back(id);
    // A running routine picks up the new entry in its own loop. A second one would fight over the
    // single notice object.
    if (!engine_.routines().IsRunning(this, kNoticeRoutine))
        engine_.routines().Start(this, kNoticeRoutine, RunNotices());
}

// Real time throughout: the notices leave on time while the game is paused or slowed.
engine::Routine GameServicesScreens::RunNotices() {
    while (!pendingNotices_.empty()) {
        // The wait comes before the id is taken, so held notices stay queued and still count as
        // duplicates.
        while (Held())
            co_await engine::WaitForRealSeconds(kHoldCheckSeconds);
        if (!notice_)
            notice_ = OverlayScreen::Open(engine_, kNoticeTemplate);
        if (!notice_) {
            pendingNotices_.clear();  // no template: nothing to show
            co_return;
        }
        // The id moves from the queue to noticeId_ with no wait in between, so AnnounceCompleted
        // finds it in one place or the other.
        noticeId_ = pendingNotices_.front();
        pendingNotices_.pop_front();
        OverlayScreen::SetText(*notice_, "Title", Term("GameServices/Achievement Unlocked"));
        OverlayScreen::SetText(*notice_, "Name", AchievementName(noticeId_));
        // The notice stays for thirty waits of 0.1 seconds, and the hold is checked before each.
        // The small tolerance absorbs rounding in the sum, which could otherwise add a
        // thirty-first wait.
        notice_->SetActive(true);
        // An ad opening over it cuts it short.
        for (double shown = 0.0; shown < kNoticeSeconds - 1e-9 && !Held();
             shown += kHoldCheckSeconds)
            co_await engine::WaitForRealSeconds(kHoldCheckSeconds);
        // Hidden, not closed, so the next notice can reuse the object. A notice cut short is not
        // shown again, as its id has already left the queue.
        notice_->SetActive(false);
        noticeId_.clear();
    }
}

}  // namespace platform
