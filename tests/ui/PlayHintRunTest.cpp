// The first plays' hint under the settings panel, driven as a player would: its 5 s of game
// time carry on when the play screen comes back, rather than stopping for the rest of the play.
#include <gtest/gtest.h>

#include <string>

#include "support/GameHarness.h"

namespace {

TEST(PlayHintRunTest, TheHintGoesFiveGameSecondsIntoThePlayAcrossTheSettings) {
    struct Case {
        const char* name;
        const char* tapAt;  // real seconds of the tap on the hint
        bool shown;
    } kCases[] = {
        // The play begins at about 2.3 s; settings stand still from 3.0 to about 4.0 s.
        {"before its five game seconds", "6.0", true},
        {"after them", "10.0", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameHarness::Options o;
        o.script = std::string(
                       "2.0 tap Home Panel/Play Btn\n"
                       "3.0 tap Navigation Bar/Settings Btn\n"
                       "4.0 back\n") +
                   c.tapAt + " tap Tuto Container\n";
        GameHarness g(o);
        ASSERT_TRUE(g.RunSeconds(11.0));
        const auto taps = g.Events("tap");
        ASSERT_EQ(taps.size(), 3u);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_TRUE(taps[i].value("accepted", false)) << taps[i].dump();
        // A hidden hint matches no object, so the tap on it is refused.
        EXPECT_EQ(taps[2].value("accepted", false), c.shown) << taps[2].dump();
    }
}

}  // namespace
