// --window-size takes "WxH" with whole sides in range, and nothing else.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "app/AppOptions.h"

namespace {

// Runs a table of texts through AppOptions::ParseWindowSize and compares each result with a pair
// of sides or with no value. The rows pin both limits from either side: 90 and 16384 are accepted,
// 89 and 16385 refused.
TEST(WindowSizeOptionTest, ReadsWidthByHeightAndRefusesTheRest) {
    using Size = std::optional<std::pair<int, int>>;
    const struct {
        const char* text;
        Size expected;
    } kCases[] = {
        {"540x960", std::make_pair(540, 960)},
        {"1080X2400", std::make_pair(1080, 2400)},
        {"960x540", std::make_pair(960, 540)},
        {"90x90", std::make_pair(90, 90)},
        {"16384x16384", std::make_pair(16384, 16384)},
        {"89x960", std::nullopt},
        {"540x16385", std::nullopt},
        {"540", std::nullopt},
        {"x960", std::nullopt},
        {"540x", std::nullopt},
        {"540x960x2", std::nullopt},
        {"-540x960", std::nullopt},
        {"540 x 960", std::nullopt},
        {"540.5x960", std::nullopt},
        {"99999999999x960", std::nullopt},
        {"", std::nullopt},
    };
    // The trace puts the text into the failure message, since the rows share one expectation line.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppOptions::ParseWindowSize(c.text), c.expected);
    }
}

}  // namespace
