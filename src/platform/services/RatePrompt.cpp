/*
 * Decides from running time and launch counts whether a rating prompt may appear, and records when
 * one does. Usage adds up in memory and reaches the store in batches. ShowNow stores the marks
 * that CanAskNow later measures from, and Answer can end the asking for good.
 */
#include "platform/services/RatePrompt.h"

#include <cstdlib>

#include "platform/store/PlainStore.h"

namespace platform {

namespace {
constexpr const char* kFirstUse = "ratePrompt.firstUse";
constexpr const char* kLastAsked = "ratePrompt.lastAsked";
constexpr const char* kLaunchesSinceAsk = "ratePrompt.launchesSinceAsk";
constexpr const char* kNeverAgain = "ratePrompt.neverAgain";
// Seconds of use, kept as text: a float would lose whole minutes after a few hundred hours.
constexpr const char* kUsage = "ratePrompt.usageSeconds";
constexpr const char* kUsageAtAsk = "ratePrompt.usageSecondsAtAsk";

// Text that is missing, does not start with a number or is not above zero reads as 0.
double ReadSeconds(const PlainStore& store, const char* key) {
    const std::string text = store.GetString(key, "");
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return (end != text.c_str() && v > 0.0) ? v : 0.0;
}

std::string SecondsText(double s) {
    return std::to_string(s);
}
}  // namespace

RatePrompt::RatePrompt(PlainStore& store) : store_(store) {
    usageSeconds_ = savedUsageSeconds_ = ReadSeconds(store_, kUsage);
}

void RatePrompt::RecordLaunch(engine::DateTime now) {
    if (!store_.HasKey(kFirstUse))
        store_.SetString(kFirstUse, now.ToIso());
    store_.SetInt(kLaunchesSinceAsk, store_.GetInt(kLaunchesSinceAsk, 0) + 1);
}

int RatePrompt::LaunchesSinceAsked() const {
    return store_.GetInt(kLaunchesSinceAsk, 0);
}

void RatePrompt::AddUsage(double seconds) {
    // Written as a negation so that NaN is refused too; once added, it would stay in the sum.
    if (!(seconds > 0.0))
        return;
    usageSeconds_ += seconds;
    if (usageSeconds_ - savedUsageSeconds_ >= kUsageSaveInterval)
        SaveUsage();
}

void RatePrompt::SaveUsage() {
    if (usageSeconds_ == savedUsageSeconds_)
        return;
    store_.SetString(kUsage, SecondsText(usageSeconds_));
    savedUsageSeconds_ = usageSeconds_;
}

bool RatePrompt::CanAskNow(engine::DateTime /*now*/) const {
    if (store_.GetInt(kNeverAgain, 0) != 0)
        return false;
    // Before the first prompt only usage counts: the default 120 hours are 432000 seconds.
    if (!store_.HasKey(kLastAsked))
        return usageSeconds_ >= settings_.hoursUntilFirstPrompt * 3600.0;
    // With the defaults, a prompt shown at 432000 seconds allows the next from 604800 on, 48 hours
    // later, if 10 launches were recorded as well.
    const double sinceAsked = usageSeconds_ - ReadSeconds(store_, kUsageAtAsk);
    return sinceAsked >= settings_.hoursBetweenPrompts * 3600.0 &&
           LaunchesSinceAsked() >= settings_.launchesBetweenPrompts;
}

void RatePrompt::ShowNow(engine::DateTime now) {
    SaveUsage();
    store_.SetString(kLastAsked, now.ToIso());
    store_.SetString(kUsageAtAsk, SecondsText(usageSeconds_));
    store_.SetInt(kLaunchesSinceAsk, 0);
    if (listener_)
        listener_(settings_);
}

void RatePrompt::Answer(RatePromptAnswer answer) {
    // RemindLater stores nothing, since ShowNow has already restarted both counts.
    if (answer != RatePromptAnswer::RemindLater)
        store_.SetInt(kNeverAgain, 1);
}

}  // namespace platform
