// When the rate prompt may ask: hours since first use, then hours and launches since the last
// prompt; never again after a rating or a refusal.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "platform/services/RatePrompt.h"
#include "platform/store/PlainStore.h"

namespace {
using engine::DateTime;

TEST(RatePromptTest, AsksByHoursAndLaunches) {
    engine::Log log;
    platform::test::TempDir dir;
    auto store = platform::PlainStore::Open(dir.Path(), log);
    platform::RatePrompt rate(store);
    const DateTime t0 = *DateTime::Parse("2026-01-01T00:00:00");
    rate.RecordLaunch(t0);
    EXPECT_FALSE(rate.CanAskNow(t0.AddSeconds(119 * 3600.0)));
    EXPECT_TRUE(rate.CanAskNow(t0.AddSeconds(120 * 3600.0)));
    const DateTime asked = t0.AddSeconds(121 * 3600.0);
    rate.ShowNow(asked);
    EXPECT_FALSE(rate.CanAskNow(asked.AddSeconds(49 * 3600.0))) << "no launches since";
    for (int i = 0; i < 10; ++i)
        rate.RecordLaunch(asked.AddSeconds(i * 60.0));
    EXPECT_FALSE(rate.CanAskNow(asked.AddSeconds(47 * 3600.0)));
    EXPECT_TRUE(rate.CanAskNow(asked.AddSeconds(48 * 3600.0)));
    rate.Answer(platform::RatePromptAnswer::RemindLater);
    EXPECT_TRUE(rate.CanAskNow(asked.AddSeconds(48 * 3600.0)));
    rate.Answer(platform::RatePromptAnswer::DontAsk);
    EXPECT_FALSE(rate.CanAskNow(asked.AddSeconds(1000 * 3600.0)));
}

}  // namespace
