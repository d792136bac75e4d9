// Reading other players' scores: good lines are kept, each bad line is named with its reason,
// in line order, and a reason quotes its field so that it can never harm the terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/gameservices/ScoreImportFile.h"
#include "support/TempDir.h"

namespace {

// One sample file passes through Parse so that kept lines, skipped lines and all kinds of reasons
// meet in one result. Comment and blank lines give neither a score nor an error, yet they still
// count towards the line numbers.
TEST(ScoreImportFileTest, KeepsGoodLinesAndNamesEachBadOne) {
    // The first score ends in CRLF, so the carriage return must be dropped before the time is
    // matched against its fixed shape. The last line has no newline at its end and must still be
    // read.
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
    // An ASSERT rather than an EXPECT, because the checks below index into the vector and must not
    // run when it is shorter.
    ASSERT_EQ(r.scores.size(), 3u);
    EXPECT_EQ(r.scores[0].playerId, "p:ada");
    EXPECT_EQ(r.scores[0].value, 1520);
    EXPECT_EQ(r.scores[0].date.ToIso(), "2026-03-02T18:04:11");
    EXPECT_EQ(r.scores[1].alias, "Bö Ünal");
    EXPECT_EQ(r.scores[2].line, 14);
    const std::vector<std::string> expected = {
        "scores.tsv:5: score \"12x\" is not a whole number",
        "scores.tsv:6: score \"-4\" is negative",
        "scores.tsv:7: time \"03/03/2026\" is not YYYY-MM-DDTHH:MM:SS",
        "scores.tsv:8: expected 5 tab-separated fields (leaderboard, player id, name, score, "
        "time), found 4",
        "scores.tsv:9: player id \"local:abc\" is reserved for this device's player",
        "scores.tsv:10: the player id \"p cy\" may hold only letters, digits and . _ - :",
        "scores.tsv:11: the name is empty",
        "scores.tsv:12: the name \"C\\x01y\" holds a control character",
        "scores.tsv:13: score \"99999999999999999999\" is out of range (0 to "
        "9223372036854775807)",
    };
    // Comparing whole vectors pins the number and the order of the reasons as well as their
    // wording, so an extra or repeated reason fails too.
    EXPECT_EQ(r.errors, expected);
}

// One field of an otherwise good line, and what the line's reason must say.
struct FieldCase {
    // Becomes the last part of the generated test's name, so GoogleTest needs it unique in the
    // table and free of spaces and punctuation.
    const char* name;
    // Used unchecked as an index into the five fields of the sample line, so it must stay within 0
    // to 4.
    int field;  // 0 leaderboard, 1 player id, 2 name, 3 score, 4 time
    std::string value;
    // Written without the file and line prefix, which the test adds itself.
    std::string reason;  // empty: the line is good
};

// Many rows sit on either side of a limit, such as 9223372036854775807 and the number one above
// it. Times fail in two ways: a wrong shape, or a right shape that names no real moment, like 29
// February 2100, since a century is a leap year only when divisible by 400. Some rows fix which
// rule speaks first: a negative number too large for 64 bits is called negative, not out of range,
// and a reserved id with a bad character gets the character reason.
const FieldCase kFieldCases[] = {
    {"LargestScore", 3, "9223372036854775807", ""},
    {"ScoreOneAboveLargest", 3, "9223372036854775808",
     "score \"9223372036854775808\" is out of range (0 to 9223372036854775807)"},
    {"ScoreWithPlus", 3, "+5", "score \"+5\" is not a whole number"},
    {"ScoreWithSpace", 3, " 5", "score \" 5\" is not a whole number"},
    {"ScoreFraction", 3, "5.0", "score \"5.0\" is not a whole number"},
    {"HugeNegativeScore", 3, "-99999999999999999999",
     "score \"-99999999999999999999\" is negative"},
    {"LeapDay", 4, "2024-02-29T09:00:00", ""},
    {"LastSecondOfTheYear", 4, "2026-12-31T23:59:59", ""},
    {"NoLeapDayInACommonYear", 4, "2026-02-29T09:00:00",
     "time \"2026-02-29T09:00:00\" is not a date and time of the calendar"},
    {"NoLeapDayInACentury", 4, "2100-02-29T09:00:00",
     "time \"2100-02-29T09:00:00\" is not a date and time of the calendar"},
    {"FebruaryThirtieth", 4, "2026-02-30T09:00:00",
     "time \"2026-02-30T09:00:00\" is not a date and time of the calendar"},
    {"AprilThirtyFirst", 4, "2026-04-31T09:00:00",
     "time \"2026-04-31T09:00:00\" is not a date and time of the calendar"},
    {"MonthZero", 4, "2026-00-10T09:00:00",
     "time \"2026-00-10T09:00:00\" is not a date and time of the calendar"},
    {"MonthThirteen", 4, "2026-13-10T09:00:00",
     "time \"2026-13-10T09:00:00\" is not a date and time of the calendar"},
    {"DayZero", 4, "2026-03-00T09:00:00",
     "time \"2026-03-00T09:00:00\" is not a date and time of the calendar"},
    {"Hour24", 4, "2026-03-01T24:00:00",
     "time \"2026-03-01T24:00:00\" is not a date and time of the calendar"},
    {"Minute60", 4, "2026-03-01T09:60:00",
     "time \"2026-03-01T09:60:00\" is not a date and time of the calendar"},
    {"Second60", 4, "2026-03-01T09:00:60",
     "time \"2026-03-01T09:00:60\" is not a date and time of the calendar"},
    {"TimeWithFraction", 4, "2026-03-01T09:00:00.5",
     "time \"2026-03-01T09:00:00.5\" is not YYYY-MM-DDTHH:MM:SS"},
    {"TimeWithSpaceInside", 4, "2026-03-01 09:00:00",
     "time \"2026-03-01 09:00:00\" is not YYYY-MM-DDTHH:MM:SS"},
    {"TimeWithTrailingSpace", 4, "2026-03-01T09:00:00 ",
     "time \"2026-03-01T09:00:00 \" is not YYYY-MM-DDTHH:MM:SS"},
    {"TimeWithLeadingSpace", 4, " 2026-03-01T09:00:00",
     "time \" 2026-03-01T09:00:00\" is not YYYY-MM-DDTHH:MM:SS"},
    {"TimeWithSignedField", 4, "2026-03-+1T09:00:00",
     "time \"2026-03-+1T09:00:00\" is not YYYY-MM-DDTHH:MM:SS"},
    {"NameAtLength", 2, std::string(64, 'a'), ""},
    {"NameOfSixtyFourTwoByteCharacters", 2,
     [] {
         // The two bytes form one character, so 64 of them take 128 bytes. The row is good only if
         // the length limit counts characters and not bytes.
         std::string s;
         for (int i = 0; i < 64; ++i)
             s += "\xc3\xa9";
         return s;
     }(),
     ""},
    {"NameOfFourByteCharacter", 2, "\xf0\x9f\x98\x80", ""},
    {"OverlongNul", 2, "A\xc0\x80", "the name \"A\\xC0\\x80\" is not UTF-8 text"},
    {"Surrogate", 2, "A\xed\xa0\x80", "the name \"A\\xED\\xA0\\x80\" is not UTF-8 text"},
    {"AboveUnicode", 2, "A\xf4\x90\x80\x80",
     "the name \"A\\xF4\\x90\\x80\\x80\" is not UTF-8 text"},
    {"TruncatedSequence", 2, "A\xe2\x82", "the name \"A\\xE2\\x82\" is not UTF-8 text"},
    {"C1Control", 2, "A\xc2\x85", "the name \"A\\u0085\" holds a control character"},
    {"LastC1Control", 2, "A\xc2\x9f", "the name \"A\\u009F\" holds a control character"},
    {"FirstAfterC1", 2, "A\xc2\xa0", ""},
    {"Delete", 2, "A\x7f", "the name \"A\\x7F\" holds a control character"},
    {"EscapeSequence", 2, "\x1b[2J\x1b]0;owned\x07",
     "the name \"\\x1B[2J\\x1B]0;owned\\x07\" holds a control character"},
    {"QuotesAndBackslashes", 3, "\"1\\2\"", "score \"\\\"1\\\\2\\\"\" is not a whole number"},
    {"LongIdIsCut", 1, std::string(100, 'x'),
     "the player id \"" + std::string(40, 'x') + "...\" is longer than 64 characters"},
    {"LongNameIsCutByCharacters", 2,
     [] {
         // 65 characters, one more than the limit allows.
         std::string s;
         for (int i = 0; i < 65; ++i)
             s += "\xc3\xa9";
         return s;
     }(),
     [] {
         // The quote keeps 40 whole characters, here 80 bytes. A cut after 40 bytes would show
         // only 20 of them, and a cut at an odd byte would split one and leave invalid UTF-8 in
         // the message.
         std::string s = "the name \"";
         for (int i = 0; i < 40; ++i)
             s += "\xc3\xa9";
         return s + "...\" is longer than 64 characters";
     }()},
    {"ReservedIdQuotedSafely", 1, "local:\x1b",
     "the player id \"local:\\x1B\" may hold only "
     "letters, digits and . _ - :"},
};

// Holds no state of its own; it only ties the table's row type to the parameterised test.
class ScoreImportFieldTest : public testing::TestWithParam<FieldCase> {};

// Puts the row's value into a line that is otherwise good, so whatever Parse reports can come only
// from that one field.
TEST_P(ScoreImportFieldTest, ChecksTheField) {
    const FieldCase& c = GetParam();
    std::vector<std::string> f = {"quillbop.score", "p:ada", "Ada", "1520", "2026-03-02T18:04:11"};
    f[static_cast<size_t>(c.field)] = c.value;
    // The values hold no tab or newline; one that did would change the field count or the line
    // number instead of testing its field.
    const std::string line = f[0] + "\t" + f[1] + "\t" + f[2] + "\t" + f[3] + "\t" + f[4] + "\n";
    // The leading comment line puts the tested line second, which is why the expected prefix below
    // says 2.
    const auto r = platform::ScoreImportFile::Parse("# scores\n" + line, "s.tsv");
    if (c.reason.empty()) {
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(r.errors.empty()) << r.errors.front();
        ASSERT_EQ(r.scores.size(), 1u);
        // The name must come back byte for byte. For rows that change another field this is still
        // the default name.
        EXPECT_EQ(r.scores[0].alias, f[2]);
        return;
    }
    EXPECT_TRUE(r.scores.empty());
    // A bad line must give this one reason and no second one.
    EXPECT_EQ(r.errors, std::vector<std::string>{"s.tsv:2: " + c.reason});
}

// The generator names each test after its row, so a failure reads like ChecksTheField/LeapDay
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Table, ScoreImportFieldTest, testing::ValuesIn(kFieldCases),
                         [](const testing::TestParamInfo<FieldCase>& i) { return i.param.name; });

// Checks values and not just acceptance: a score passed through a double would round
// 9223372036854775807 up to 9223372036854775808.
TEST(ScoreImportFileTest, ALargestScoreAndACalendarTimeAreReadExactly) {
    const auto r = platform::ScoreImportFile::Parse(
        "quillbop.score\tp:ada\tAda\t9223372036854775807\t2024-02-29T23:59:59\n", "s.tsv");
    ASSERT_EQ(r.scores.size(), 1u);
    EXPECT_EQ(r.scores[0].value, INT64_MAX);
    EXPECT_EQ(r.scores[0].date.ToIso(), "2024-02-29T23:59:59");
}

// Board errors and field errors must share one list in line order: 1, 2, 4. Checking the boards in
// a separate pass and appending its errors would give 2, 1, 4.
TEST(ScoreImportFileTest, UnknownBoardsAreReportedInLineOrder) {
    const std::string text =
        "other.board\tp:ada\tAda\t1\t2026-03-02T18:04:11\n"
        "quillbop.score\tp:bo\tBo\tx\t2026-03-02T18:04:11\n"
        "quillbop.score\tp:cy\tCy\t3\t2026-03-02T18:04:11\n"
        "other.board\tp:dee\tDee\t4\t2026-03-02T18:04:11\n";
    // The predicate receives the leaderboard field and answers whether that board exists; a false
    // answer rejects the line.
    const auto r = platform::ScoreImportFile::Parse(
        text, "s.tsv", [](std::string_view board) { return board == "quillbop.score"; });
    ASSERT_EQ(r.scores.size(), 1u);
    EXPECT_EQ(r.scores[0].playerId, "p:cy");
    const std::vector<std::string> expected = {
        "s.tsv:1: no leaderboard \"other.board\"",
        "s.tsv:2: score \"x\" is not a whole number",
        "s.tsv:4: no leaderboard \"other.board\"",
    };
    EXPECT_EQ(r.errors, expected);
}

TEST(ScoreImportFileTest, AHugeFieldIsQuotedShort) {
    // Five million digits, so a message that repeated the whole field would be megabytes long.
    const std::string huge(5'000'000, '7');
    const auto r = platform::ScoreImportFile::Parse(
        "quillbop.score\tp:ada\tAda\t" + huge + "\t2026-03-02T18:04:11\n", "s.tsv");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_LT(r.errors[0].size(), 200u);
    // A find result of 0 means the message starts with this text. What follows the quote is left
    // open here.
    EXPECT_EQ(r.errors[0].find("s.tsv:1: score \"" + std::string(40, '7') + "...\""), 0u);
}

// A FIFO or a device given as the file is refused at once, never read or waited on.
TEST(ScoreImportFileTest, AFileThatIsNoRegularFileIsRefused) {
    platform::test::TempDir dir;
    // Nothing opens the other end of the FIFO, so a plain blocking open for reading would hang the
    // test. /dev/zero is the opposite case: it opens at once but never reaches an end.
    ASSERT_EQ(::mkfifo(dir.File("fifo.tsv").c_str(), 0644), 0);
    for (const std::string& path : {dir.File("fifo.tsv"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const auto r = platform::ScoreImportFile::Read(path);
        // readable tells a file that could not be read at all from one that was read and had bad
        // lines. Such an error carries the path but no line number.
        EXPECT_FALSE(r.readable);
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0], path + ": cannot read the file: not a regular file");
    }
}

TEST(ScoreImportFileTest, AMissingFileIsUnreadable) {
    const auto r = platform::ScoreImportFile::Read("/nonexistent/scores.tsv");
    EXPECT_FALSE(r.readable);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "/nonexistent/scores.tsv: cannot read the file");
}

}  // namespace
