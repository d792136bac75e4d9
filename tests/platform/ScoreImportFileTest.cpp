// Reading other players' scores: good lines are kept, each bad line is named with its reason.
#include <gtest/gtest.h>

#include "platform/gameservices/ScoreImportFile.h"

namespace {

TEST(ScoreImportFileTest, KeepsGoodLinesAndNamesEachBadOne) {
    const std::string text =
        "# other players\n"
        "quillbop.score\tp:ada\tAda\t1520\t2026-03-02T18:04:11\r\n"
        "\n"
        "quillbop.score\tp:bo\tBö Ünal\t0\t2026-03-03T07:00:00\n"
        "quillbop.score\tp:cy\tCy\t12x\t2026-03-03T07:00:00\n"
        "quillbop.score\tp:cy\tCy\t-4\t2026-03-03T07:00:00\n"
        "quillbop.score\tp:cy\tCy\t12\t03/03/2026\n"
        "quillbop.score\tp:cy\tCy\t12\n"
        "quillbop.score\tlocal:abc\tMe\t12\t2026-03-03T07:00:00\n"
        "quillbop.score\tp cy\tCy\t12\t2026-03-03T07:00:00\n"
        "quillbop.score\tp:cy\t\t12\t2026-03-03T07:00:00\n"
        "quillbop.score\tp:cy\tC\x01y\t12\t2026-03-03T07:00:00\n"
        "quillbop.score\tp:cy\tCy\t99999999999999999999\t2026-03-03T07:00:00\n"
        "quillbop.score\tp:dee\tDee\t7\t2026-03-04T07:00:00";
    const auto r = platform::ScoreImportFile::Parse(text, "scores.tsv");
    ASSERT_EQ(r.scores.size(), 3u);
    EXPECT_EQ(r.scores[0].playerId, "p:ada");
    EXPECT_EQ(r.scores[0].value, 1520);
    EXPECT_EQ(r.scores[0].date.ToIso(), "2026-03-02T18:04:11");
    EXPECT_EQ(r.scores[1].alias, "Bö Ünal");
    EXPECT_EQ(r.scores[2].line, 14);
    const std::vector<std::string> expected = {
        "scores.tsv:5: score \"12x\" is not a whole number",
        "scores.tsv:6: score -4 is negative",
        "scores.tsv:7: time \"03/03/2026\" is not YYYY-MM-DDTHH:MM:SS",
        "scores.tsv:8: expected 5 tab-separated fields (leaderboard, player id, name, score, "
        "time), found 4",
        "scores.tsv:9: player id \"local:abc\" is reserved for this device's player",
        "scores.tsv:10: the player id may hold only letters, digits and . _ - :",
        "scores.tsv:11: the name is empty",
        "scores.tsv:12: the name is not UTF-8 text without control characters",
        "scores.tsv:13: score \"99999999999999999999\" is not a whole number",
    };
    EXPECT_EQ(r.errors, expected);
}

TEST(ScoreImportFileTest, AMissingFileIsUnreadable) {
    const auto r = platform::ScoreImportFile::Read("/nonexistent/scores.tsv");
    EXPECT_FALSE(r.readable);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "/nonexistent/scores.tsv: cannot read the file");
}

}  // namespace
