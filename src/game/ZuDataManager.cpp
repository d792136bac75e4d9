/*
 * Keeps the player's progress in memory and writes changes through to three stores: the save file,
 * the plain store and the protected store. Create must run first: it fetches the stores from the
 * game manager's platform and loads the values, bringing older ones over to the save file. During
 * a game the Start...State methods reset the counters, then settle the best score and report the
 * result. A store may be null; reads then give defaults and writes are skipped.
 */
#include "game/ZuDataManager.h"

#include <limits>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "game/ZuGameManager.h"
#include "platform/anticheat/TamperDetector.h"
#include "platform/settings/Settings.h"
#include "platform/store/PlainStore.h"
#include "platform/store/ProtectedStore.h"
#include "platform/store/SaveFile.h"
#include "progression/ZuDailyChallengeManager.h"
#include "services/ads/ZuADBannerManager.h"
#include "services/ads/ZuADInterstitialManager.h"
#include "services/gameservices/ZuGameServiceManager.h"
#include "ui/ZuUINavigationBar.h"

namespace {
bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

void ZuDataManager::Awake() {
    // Nothing is loaded here; the stores stay unread until Create runs.
    RegisterInstance(this);
}

void ZuDataManager::OnApplicationPause(bool paused) {
    // Acts only on the way into a pause; coming back needs no write.
    if (paused)
        Save();
}

void ZuDataManager::Create() {
    // With no game manager all the stores become null and the steps below fall back to defaults.
    platform::Platform* p =
        ZuGameManager::Instance ? &ZuGameManager::Instance->platform() : nullptr;
    save_ = p ? p->saveFile : nullptr;
    plain_ = p ? p->plainStore : nullptr;
    protected_ = p ? p->protectedStore : nullptr;

    // 1. Keys of the protected numbers, from the settings.
    if (p && p->settings) {
        // The keys and the detector are put in place before step 7 sets the first coin value.
        const platform::Settings& s = *p->settings;
        currCoinObscured_.SetKey(static_cast<int32_t>(s.GetInt("obscured.intKey").value_or(0)));
        currScoreObscured_.SetKey(s.GetInt("obscured.longKey").value_or(0));
    }
    // 2. Tamper detection.
    if (p && p->tamperDetector) {
        p->tamperDetector->Start();
        currCoinObscured_.SetDetector(p->tamperDetector);
        currScoreObscured_.SetDetector(p->tamperDetector);
    }
    // 3.
    playCountThisSession_ = 0;
    // 4. Play count, moved once from the plain store.
    if (save_ && save_->KeyExists(strPlayCountAllTime)) {
        playCountAllTime_ = save_->Load<int32_t>(strPlayCountAllTime, 0);
    } else {
        // The old value is copied and left where it was. Once the save file has the key, the plain
        // store is no longer consulted, so a stale count there cannot replace a newer one.
        playCountAllTime_ = plain_ ? plain_->GetInt(strPlayCountAllTime, 0) : 0;
        if (save_)
            save_->Save<int32_t>(strPlayCountAllTime, playCountAllTime_);
    }
    // 5. Best score, moved once from the protected store.
    if (save_ && save_->KeyExists(strBestScoreAllTime)) {
        bestScore_ = save_->Load<int64_t>(strBestScoreAllTime, 0);
    } else {
        // With no value in either store a best score of 0 is written, which also ends the search
        // in the protected store.
        bestScore_ = protected_ ? protected_->GetLong(strBestScoreAllTime, 0) : 0;
        if (save_)
            save_->Save<int64_t>(strBestScoreAllTime, bestScore_);
    }
    // 6.
    isLastPlayScoreBest_ = false;
    // 7. Coins.
    currCoinObscured_.Set(protected_ ? protected_->GetInt(strCoinObscured, 0) : 0);
    // 8. The default character and pole are always owned.
    if (save_) {
        // Written on each Create, so the defaults come back after a reset as well.
        save_->Save<bool>(strCharacterNameDefault, true);
        save_->Save<bool>(strPoleNameDefault, true);
    }
    // 9. The ad managers live on "AD".
    engine::GameObject* ad = gameObject().Find("AD");
    if (!ad)
        ad = &gameObject().CreateChild("AD");
    // Each manager is added only while no instance of it exists, so running Create again does not
    // add a second one.
    if (!ZuADBannerManager::Instance)
        ad->AddComponent<ZuADBannerManager>();
    if (!ZuADInterstitialManager::Instance)
        ad->AddComponent<ZuADInterstitialManager>();
    // 10. Sound volume, moved once from the plain store.
    if (save_ && save_->KeyExists(strSoundVolume)) {
        soundVolume_ = save_->Load<float>(strSoundVolume, 1.0f);
    } else {
        soundVolume_ = plain_ ? plain_->GetFloat(strSoundVolume, 1.0f) : 1.0f;
        if (save_)
            save_->Save<float>(strSoundVolume, soundVolume_);
    }
    // 11. The player's own leaderboard entry.
    leaderboardLocalUserDataAllTime = emptyLeaderboardUserData;
    if (save_) {
        if (auto j = save_->LoadRecord(strLeaderboardLocalUserAllTime,
                                       ZuLeaderboardUserData::kTypeName)) {
            // A missing record leaves the empty entry without a word; a record that cannot be read
            // leaves it too, but is logged.
            if (auto d = ZuLeaderboardUserData::FromJson(*j)) {
                leaderboardLocalUserDataAllTime = *d;
            } else {
                engine().log().Warning("Saved \"{}\" is not a leaderboard entry; using none",
                                       strLeaderboardLocalUserAllTime);
            }
        }
    }
    lLeaderboardGlobalTopUserDataWeekly.clear();
    lLeaderboardGlobalTopUserDataWeekly.reserve(MaxLeaderboardUserDataCount);
}

// ---------------------------------------------------------------------------------------------
// Session

void ZuDataManager::StartHomeEndState() {
    // The score and best flag of the last play stay readable until this point, where the next
    // round wipes them.
    currScoreObscured_.Set(0);
    isLastPlayScoreBest_ = false;
    playCountThisSession_ += 1;
    playCountAllTime_ += 1;
    // Only the all-time count is stored; the session count starts from 0 in each Create.
    if (save_)
        save_->Save<int32_t>(strPlayCountAllTime, playCountAllTime_);
}

void ZuDataManager::StartPlayBeginState() {
    // AddCoin raises this count during the play that begins here.
    playAddCoinCount_ = 0;
}

void ZuDataManager::StartPlayEndState() {
    const int64_t score = GetCurrentScore();
    // Equalling the best score is not a new best.
    if (score > bestScore_) {
        isLastPlayScoreBest_ = true;
        // Set before the navigation bar is told, so the new best is already in place when it
        // updates.
        SetBestScore(score);
        if (ZuUINavigationBar::Instance)
            ZuUINavigationBar::Instance->UpdateScore(true);
    }
    // A score of 0 is not reported, but the play count below is submitted for every finished play.
    if (score > 0 && ZuGameServiceManager::Instance) {
        ZuGameServiceManager::Instance->ReportScore(score);
        ZuGameServiceManager::Instance->SubmitAchievementScorePoints(score);
    }
    if (ZuGameServiceManager::Instance) {
        ZuGameServiceManager::Instance->SubmitAchievementPlayCount(playCountAllTime_);
    }
    Save();
}

// Runs on a pause, at the end of a play and after each accepted coin change.
void ZuDataManager::Save() {
    // A change whose write failed (a full disk) waits for the next write of its file, which may
    // never come: a pause can be the last moment before the app is ended. What was bought goes
    // down before the coins that paid for it.
    if (save_)
        save_->WriteUnwritten();
    if (plain_)
        plain_->WriteUnwritten();
    if (protected_)
        protected_->Save();
}

// ---------------------------------------------------------------------------------------------
// Score and coins

void ZuDataManager::AddCurrentScore(int addScore, ZuScoreReason reason) {
    // Added in 64 bits. The running score lives in memory only; StartPlayEndState stores it if it
    // beats the best.
    const int64_t value = currScoreObscured_.Get() + addScore;
    currScoreObscured_.Set(value);
    engine()
        .trace()
        .Event("score")
        .Int("value", value)
        .Int("add", addScore)
        .Str("reason", ZuScoreReasonName(reason));
}

int64_t ZuDataManager::GetCurrentScore() const {
    return currScoreObscured_.Get();
}

void ZuDataManager::SetBestScore(int64_t newScore) {
    // Overwrites without comparing, so a lower score would replace a higher one; StartPlayEndState
    // makes the comparison.
    bestScore_ = newScore;
    if (save_)
        save_->Save<int64_t>(strBestScoreAllTime, bestScore_);
}

// Spending passes a negative value. Nothing here stops the balance at zero, so checking that the
// player can pay is up to the caller, as ContinueByUsingCoin does.
void ZuDataManager::AddCoin(int value) {
    // A sum beyond an int's range would wrap: refused, and nothing changes.
    const int64_t sum = int64_t{currCoinObscured_.Get()} + value;
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max()) {
        engine().log().Warning("ZuDataManager/AddCoin({}) refused: {} coins would overflow", value,
                               currCoinObscured_.Get());
        return;
    }
    const int coins = static_cast<int>(sum);
    currCoinObscured_.Set(coins);
    if (protected_)
        protected_->SetInt(strCoinObscured, coins);
    // Reads the balance back, so it must come after Set.
    TraceCoins(value);
    const ZuGameState state =
        ZuGameManager::Instance ? ZuGameManager::Instance->currGameState : ZuGameState::None;
    // In other states, or without a game manager, the balance changes but neither the count for
    // this play nor the daily challenge does.
    if (state == ZuGameState::PlayBegin || state == ZuGameState::Play ||
        state == ZuGameState::PlayDeadBegin || state == ZuGameState::PlayEnd) {
        playAddCoinCount_ += value;
        if (ZuDailyChallengeManager::Instance)
            ZuDailyChallengeManager::Instance->UpdatePlayCoin(value);
    }
    // Comes after SetInt, so the new balance is part of what the protected store saves.
    Save();
}

void ZuDataManager::TraceCoins(int add) {
    engine().trace().Event("coins").Int("value", currCoinObscured_.Get()).Int("add", add);
}

int ZuDataManager::GetCurrCoin() const {
    return currCoinObscured_.Get();
}

int ZuDataManager::GetContinueCoinCount() const {
    const ZuGameManager* gm = ZuGameManager::Instance;
    // Continues paid for by a video do not raise the price. After three continues, one of them by
    // video, two count: the price is FirstContinueCoinCount plus twice AddContinueCoinCount.
    const int paid = gm ? gm->continueCount - gm->rewardVideoContinueCount : 0;
    return FirstContinueCoinCount + AddContinueCoinCount * paid;
}

bool ZuDataManager::ContinueByUsingCoin() {
    const int price = GetContinueCoinCount();
    // A balance equal to the price is enough and leaves 0.
    if (GetCurrCoin() < price)
        return false;
    // Only takes the coins; continueCount, which sets the next price, is not raised here.
    AddCoin(-price);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Characters

std::string ZuDataManager::GetNewFormatCharacterNameLimitedForQuillbop(const std::string& name) {
    // The name is tested from its start, so one already converted, such as "PatternDefault", falls
    // through unchanged and converting twice does no harm.
    if (StartsWith(name, "Default"))
        return "Pattern" + name;
    // Swaps the prefix: "geo_Star" becomes "PatternStar".
    if (StartsWith(name, "geo_"))
        return "Pattern" + name.substr(4);
    // Length is the only test for a flag: "abc" becomes "Flagabc".
    if (name.size() == 3)
        return "Flag" + name;
    return name;
}

std::string ZuDataManager::GetOldFormatCharacterNameLimitedForQuillbop(const std::string& name) {
    if (StartsWith(name, "Flag"))
        return name.substr(4);
    // A name with neither prefix has no older form and comes back as it is.
    if (!StartsWith(name, "Pattern"))
        return name;
    // Tested before the general rule, which would otherwise give the default a "geo_" name.
    if (name == strCharacterNameDefault)
        return "Default";
    // Drops the 7 letters of "Pattern": "PatternStar" becomes "geo_Star".
    return "geo_" + name.substr(7);
}

std::string ZuDataManager::GetLastSelectedCharacter() {
    const std::string stored =
        save_ ? save_->Load<std::string>(strLastSelectedCharacter, strCharacterNameDefault)
              : std::string(strCharacterNameDefault);
    const std::string converted = GetNewFormatCharacterNameLimitedForQuillbop(stored);
    // This getter may write: an old name is stored again in its new form, so later calls find
    // nothing to convert.
    if (converted != stored)
        SetLastSelectedCharacter(converted);
    return converted;
}

void ZuDataManager::SetLastSelectedCharacter(const std::string& name) {
    if (save_)
        save_->Save<std::string>(strLastSelectedCharacter, name);
}

std::string ZuDataManager::GetLastSelectedPole() {
    return save_ ? save_->Load<std::string>(strLastSelectedPole, strPoleNameDefault)
                 : std::string(strPoleNameDefault);
}

void ZuDataManager::SetLastSelectedPole(const std::string& name) {
    if (save_)
        save_->Save<std::string>(strLastSelectedPole, name);
}

bool ZuDataManager::IsCharacterPurchased(const std::string& name) {
    // Without a save file nothing counts as owned, not even the default character.
    if (!save_)
        return false;
    if (save_->KeyExists(name))
        return save_->Load<bool>(name, false);
    // For a name without an older form, old equals name. That key was just found missing, so
    // hadOld is false and the delete below cannot remove the key being written.
    const std::string old = GetOldFormatCharacterNameLimitedForQuillbop(name);
    // The new key is written before the old one goes: a kill between the two writes leaves
    // both, and the next launch finds the new one.
    const bool hadOld = save_->KeyExists(old);
    // The save file's old key wins over the plain store, where any number but 0 means owned.
    const bool owned =
        hadOld ? save_->Load<bool>(old, false) : plain_ && plain_->GetInt(old, 0) != 0;
    // The old key goes only once the new one was saved. A "not owned" answer is stored too, so the
    // next query ends at the first lookup.
    if (save_->Save<bool>(name, owned) && hadOld)
        save_->DeleteKey(old);
    return owned;
}

// Checks neither the balance nor whether the character is already owned; the caller must do so
// first.
void ZuDataManager::BuyCharacter(const std::string& name, int price) {
    if (save_)
        save_->Save<bool>(name, true);
    // Ownership is saved first, because AddCoin ends by calling Save for the stores.
    AddCoin(-price);
}

// ---------------------------------------------------------------------------------------------
// Daily rewards and notifications

engine::DateTime ZuDataManager::DefaultDailyRewardDate() const {
    // A start date one year back means that any shorter wait counted from it is already over.
    const engine::DateTime now = engine().clock().Now();
    int y, mo, d, h, mi, s;
    now.ToCivil(y, mo, d, h, mi, s);
    // 29 February has no twin a year earlier; the 28th stands in.
    if (mo == 2 && d == 29)
        d = 28;
    // The remainder of a negative count is negative in C++, so -1 is brought to 999999.
    const int64_t subSecond = now.micros % 1000000;
    return engine::DateTime::FromCivil(
        y - 1, mo, d, h, mi, s, static_cast<int>(subSecond < 0 ? subSecond + 1000000 : subSecond));
}

engine::DateTime ZuDataManager::GetDailyRewardStartDate(const std::string& key) {
    // The fallback is worked out from the clock on each call and is not saved here.
    const engine::DateTime fallback = DefaultDailyRewardDate();
    if (!save_)
        return fallback;
    return engine::DateTime{save_->LoadDateTimeMicros(key, fallback.micros)};
}

void ZuDataManager::SetDailyRewardStartDate(const std::string& key, engine::DateTime date) {
    if (save_)
        save_->SaveDateTimeMicros(key, date.micros);
}

void ZuDataManager::ReduceDailyRewardRemnantTime(const std::string& key, float reduceTime) {
    const engine::DateTime start = GetDailyRewardStartDate(key);
    // Moving the start back shortens the wait: with a reduceTime of 600, a start of 12:00:00
    // becomes 11:50:00. If no date was saved, the fallback is moved and stored.
    SetDailyRewardStartDate(key, start.AddSeconds(-static_cast<double>(reduceTime)));
}

void ZuDataManager::SetTurnOnOffDailyRewardDelay(const std::string& key, bool isOn) {
    if (save_)
        save_->Save<bool>(key, isOn);
}

bool ZuDataManager::IsTurnOnDailyRewardDelay(const std::string& key) {
    // On unless it was switched off: a missing key and a missing store both give true.
    return save_ ? save_->Load<bool>(key, true) : true;
}

void ZuDataManager::SetNotificationPermissionType(ZuNotificationPermissionType type) {
    if (save_)
        save_->Save<int32_t>(strNotiPermissionType, static_cast<int32_t>(type));
}

ZuNotificationPermissionType ZuDataManager::GetNotificationPermissionType() {
    const int v = save_ ? save_->Load<int32_t>(strNotiPermissionType, -1) : -1;
    // Checked before the cast. The value -1, used when nothing is saved, passes, while End itself
    // is refused. A bad value stays in the file, so each call logs it again.
    if (v < -1 || v >= static_cast<int>(ZuNotificationPermissionType::End)) {
        engine().log().Warning("Saved notification permission {} is out of range; not asked yet",
                               v);
        return ZuNotificationPermissionType::None;
    }
    return static_cast<ZuNotificationPermissionType>(v);
}

void ZuDataManager::SetLocalNotificationId(const std::string& key, const std::string& id) {
    if (save_)
        save_->Save<std::string>(key, id);
}

std::optional<std::string> ZuDataManager::GetLocalNotificationId(const std::string& key) {
    // Tells an id that was never saved (nullopt) from one saved as an empty string.
    if (!save_ || !save_->KeyExists(key))
        return std::nullopt;
    return save_->Load<std::string>(key, std::string());
}

// ---------------------------------------------------------------------------------------------
// Sound, leaderboard, reset

void ZuDataManager::SetSoundVolume(float volume) {
    // Kept as given; no range is enforced here.
    soundVolume_ = volume;
    if (save_)
        save_->Save<float>(strSoundVolume, soundVolume_);
}

void ZuDataManager::SaveLeaderboardLocalUserDataAllTime() {
    // Stores whatever the field holds now, so change the field before calling. The type name must
    // match the one Create loads the record with.
    if (save_) {
        save_->SaveRecord(strLeaderboardLocalUserAllTime, ZuLeaderboardUserData::kTypeName,
                          leaderboardLocalUserDataAllTime.ToJson());
    }
}

void ZuDataManager::ResetAllData() {
    // The older stores must be emptied along with the save file, or the next Create would bring
    // their play count, best score and volume back.
    if (plain_)
        plain_->DeleteAll();
    if (protected_) {
        protected_->DeleteAll();
        // Makes the deletion itself reach storage.
        protected_->Save();
    }
    if (save_)
        save_->DeleteFile();
    // Of the values in memory only these two are cleared here; others, such as bestScore_, hold
    // until Create loads them again.
    currScoreObscured_.Set(0);
    currCoinObscured_.Set(0);
}
