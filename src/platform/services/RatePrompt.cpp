#include "platform/services/RatePrompt.h"

#include "platform/store/PlainStore.h"

namespace platform {

namespace {
constexpr const char* kFirstUse = "ratePrompt.firstUse";
constexpr const char* kLastAsked = "ratePrompt.lastAsked";
constexpr const char* kLaunchesSinceAsk = "ratePrompt.launchesSinceAsk";
constexpr const char* kNeverAgain = "ratePrompt.neverAgain";

std::optional<engine::DateTime> ReadDate(const PlainStore& store, const char* key) {
    if (!store.HasKey(key))
        return std::nullopt;
    return engine::DateTime::Parse(store.GetString(key, ""));
}
}  // namespace

void RatePrompt::RecordLaunch(engine::DateTime now) {
    if (!ReadDate(store_, kFirstUse))
        store_.SetString(kFirstUse, now.ToIso());
    store_.SetInt(kLaunchesSinceAsk, store_.GetInt(kLaunchesSinceAsk, 0) + 1);
}

bool RatePrompt::CanAskNow(engine::DateTime now) const {
    if (store_.GetInt(kNeverAgain, 0) != 0)
        return false;
    const auto lastAsked = ReadDate(store_, kLastAsked);
    if (!lastAsked) {
        const auto firstUse = ReadDate(store_, kFirstUse);
        return firstUse && now.SecondsSince(*firstUse) >= settings_.hoursUntilFirstPrompt * 3600.0;
    }
    return now.SecondsSince(*lastAsked) >= settings_.hoursBetweenPrompts * 3600.0 &&
           store_.GetInt(kLaunchesSinceAsk, 0) >= settings_.launchesBetweenPrompts;
}

void RatePrompt::ShowNow(engine::DateTime now) {
    store_.SetString(kLastAsked, now.ToIso());
    store_.SetInt(kLaunchesSinceAsk, 0);
    if (listener_)
        listener_(settings_);
}

void RatePrompt::Answer(RatePromptAnswer answer) {
    if (answer != RatePromptAnswer::RemindLater)
        store_.SetInt(kNeverAgain, 1);
}

}  // namespace platform
