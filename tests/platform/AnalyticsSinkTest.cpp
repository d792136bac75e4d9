// The local analytics sink: one typed JSON line per event in the file and one trace line,
// events held until collection is enabled, and the dependency fix answering on a later frame.
#include "platform/analytics/AnalyticsSink.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/TempDir.h"
#include "support/TraceCapture.h"

namespace {

using platform::AnalyticsDependencyStatus;
using platform::AnalyticsParam;
using platform::AnalyticsSink;

// Parses the file line by line. A line that is not valid JSON throws and so fails the test, while
// a file that does not exist gives an empty list.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        out.push_back(nlohmann::json::parse(line));
    return out;
}

class AnalyticsSinkTest : public ::testing::Test {
  protected:
    platform::test::TempDir dir;
    engine::Engine engine;
    // Built from the engine, so it has to be declared after it; it is then also destroyed first.
    TraceCapture trace{engine};
};

TEST_F(AnalyticsSinkTest, EachEventIsOneTypedLineInOrderAndOneTraceLine) {
    AnalyticsSink sink(engine, dir.File(AnalyticsSink::kFileName));
    ASSERT_EQ(sink.CheckDependencies(), AnalyticsDependencyStatus::Available);
    sink.SetCollectionEnabled(true);
    // The values are picked to expose losses: 9000000000 does not fit in 32 bits, 0.25 is exact in
    // binary and can be compared for equality, and the quote in a"b breaks the line unless it is
    // escaped.
    sink.LogEvent("PlayScore", {AnalyticsParam("Score", int64_t{9000000000}),
                                AnalyticsParam("Ratio", 0.25), AnalyticsParam("Who", "a\"b")});
    sink.LogEvent("LaunchWith", {AnalyticsParam("NotiType", "Local")});

    const auto lines = Lines(sink.file());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "PlayScore");
    // In the file the parameters are a list that keeps their order and types. The trace line below
    // holds the same values as one object keyed by parameter name.
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"name":"Score","type":"int64","value":9000000000},
        {"name":"Ratio","type":"double","value":0.25},
        {"name":"Who","type":"text","value":"a\"b"}])");
    EXPECT_EQ(lines[0]["params"], expected);
    EXPECT_EQ(lines[1]["name"], "LaunchWith");

    const auto events = trace.Events("analytics");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "PlayScore");
    EXPECT_EQ(events[0]["params"]["Score"], 9000000000LL);
    EXPECT_EQ(events[0]["params"]["Who"], "a\"b");
}

TEST_F(AnalyticsSinkTest, EventsBeforeCollectionWaitAndAreAppendedWhenEnabled) {
    const auto path = dir.File(AnalyticsSink::kFileName);
    {
        // The stream is a temporary that closes at the end of this statement, so the line is on
        // disk before the sink opens the file.
        std::ofstream(path) << R"({"name":"Earlier","params":[]})"
                            << "\n";
    }
    AnalyticsSink sink(engine, path);
    sink.LogEvent("Share", {AnalyticsParam("ShareType", "Native")});
    // The one line is the earlier one; the event just logged is held in memory.
    EXPECT_EQ(Lines(path).size(), 1u) << "written before collection was enabled";
    // Enabling writes the held event at once: the file is read again with no tick in between.
    sink.SetCollectionEnabled(true);
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "Earlier") << "the file is appended to";
    EXPECT_EQ(lines[1]["name"], "Share");
}

TEST_F(AnalyticsSinkTest, DependencyFixAnswersOnALaterFrame) {
    // The parent folder does not exist, which is what makes the check report a missing dependency
    // and gives the fix something to do.
    const std::filesystem::path path =
        std::filesystem::path(dir.Path()) / "not-yet" / AnalyticsSink::kFileName;
    AnalyticsSink sink(engine, path);
    EXPECT_EQ(sink.CheckDependencies(), AnalyticsDependencyStatus::UnavailableMissing);
    bool answered = false;
    // Starts at a value that is not expected, so the final check passes only if the callback
    // really delivered a status.
    AnalyticsDependencyStatus status = AnalyticsDependencyStatus::UnavailableOther;
    sink.FixDependenciesAsync([&](AnalyticsDependencyStatus s) {
        answered = true;
        status = s;
    });
    // The answer must not come inside the call, so a caller can finish its own setup first. One
    // tick is then enough to deliver it.
    EXPECT_FALSE(answered);
    engine.Tick(0.02);
    EXPECT_TRUE(answered);
    EXPECT_EQ(status, AnalyticsDependencyStatus::Available);
}

}  // namespace

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every line of the log parses: no event is ever glued to the remains of another.
void ExpectWholeLines(const std::filesystem::path& file, size_t count) {
    const std::string text = ReadFile(file);
    ASSERT_FALSE(text.empty());
    // Checked apart from the loop, because getline also returns a last line that has no newline
    // and would hide an unfinished end.
    EXPECT_EQ(text.back(), '\n');
    size_t lines = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++lines;
        // With exceptions turned off, parse returns a discarded value for bad input, so the broken
        // line can be printed and the remaining ones are still checked.
        EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
    }
    EXPECT_EQ(lines, count);
}

// A write that fails part way (the disk fills up: here, the process's file-size limit) is cut
// back, so the next event starts a line of its own.
TEST_F(AnalyticsSinkTest, AFailedAppendIsCutBackToTheLastWholeLine) {
    const struct {
        // With 15 bytes of room the write stops inside the line and leaves a stump to remove; with
        // 0 not even the first byte fits.
        const char* name;
        size_t roomAfterFirstLine;
    } kCases[] = {{"cut inside the line", 15}, {"no room at all", 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, otherwise the count of two lines at the end would
        // include those of the case before.
        std::filesystem::remove(dir.File(AnalyticsSink::kFileName));
        AnalyticsSink sink(engine, dir.File(AnalyticsSink::kFileName));
        sink.SetCollectionEnabled(true);
        sink.LogEvent("First", {AnalyticsParam("A", int64_t{1})});
        const auto size = std::filesystem::file_size(sink.file());
        // Past the limit a write fails with EFBIG instead of ending the process.
        struct sigaction ignore {
        }, old{};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &old);
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards.
        rlimit small = before;
        small.rlim_cur = size + c.roomAfterFirstLine;
        ::setrlimit(RLIMIT_FSIZE, &small);
        // The text alone is 200 bytes, far more than the 15 that fit.
        sink.LogEvent("Lost", {AnalyticsParam("Text", std::string(200, 'x'))});
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::sigaction(SIGXFSZ, &old, nullptr);
        // The limit and the signal action belong to the whole process, so both are restored before
        // anything is checked. An equal size shows that the bytes which did reach the disk were
        // cut off again.
        EXPECT_EQ(std::filesystem::file_size(sink.file()), size);
        sink.LogEvent("Third", {AnalyticsParam("A", int64_t{3})});
        // The two lines are "First" and "Third"; the lost event is not written later.
        ExpectWholeLines(sink.file(), 2);
    }
}

TEST_F(AnalyticsSinkTest, ALineCutByAKillIsDroppedBeforeTheNextEvent) {
    const std::string whole = R"({"time":"2026-05-01T09:00:00.000000","name":"A","params":[]})";
    // One whole line is followed by the start of another with no newline, as a process killed in
    // mid-write would leave it. Two lines are expected at the end: "A" and "Next", with the stump
    // gone.
    std::ofstream(dir.File(AnalyticsSink::kFileName), std::ios::binary) << whole << "\n"
                                                                        << R"({"time":"2026-05)";
    AnalyticsSink sink(engine, dir.File(AnalyticsSink::kFileName));
    sink.SetCollectionEnabled(true);
    sink.LogEvent("Next", {});
    ExpectWholeLines(sink.file(), 2);
}

// Years of play do not fill the disk: at its cap the log becomes the one older file.
TEST_F(AnalyticsSinkTest, TheLogStartsANewFileAtItsCap) {
    AnalyticsSink sink(engine, dir.File(AnalyticsSink::kFileName));
    sink.SetCollectionEnabled(true);
    const std::string text(1000, 'y');
    // Enough 1000-byte texts for about two and a half times the cap, and the JSON around them adds
    // more. As neither file may pass the cap, the log has to roll over at least twice, so the
    // second rollover meets an older file already in place.
    const size_t events = AnalyticsSink::kMaxFileBytes / 1000 * 5 / 2;
    for (size_t i = 0; i < events; ++i)
        sink.LogEvent("Big", {AnalyticsParam("Text", text)});
    ASSERT_TRUE(std::filesystem::exists(sink.RotatedPath()));
    EXPECT_LE(std::filesystem::file_size(sink.file()), AnalyticsSink::kMaxFileBytes);
    EXPECT_LE(std::filesystem::file_size(sink.RotatedPath()), AnalyticsSink::kMaxFileBytes);
    // The older file must be more than half full, which rules out a log that rolls over far too
    // early.
    EXPECT_GT(std::filesystem::file_size(sink.RotatedPath()), AnalyticsSink::kMaxFileBytes / 2);
}

// A FIFO in the log's place is refused at once, never waited on.
TEST_F(AnalyticsSinkTest, AFifoInTheLogsPlaceIsRefusedWithoutWaiting) {
    // Opening a FIFO for writing normally blocks until a reader appears, and no reader exists
    // here.
    ASSERT_EQ(::mkfifo(dir.File(AnalyticsSink::kFileName).c_str(), 0644), 0);
    AnalyticsSink sink(engine, dir.File(AnalyticsSink::kFileName));
    EXPECT_NE(sink.CheckDependencies(), AnalyticsDependencyStatus::Available);
    sink.SetCollectionEnabled(true);
    // Nothing is checked after this call: the test passes by getting back from it.
    sink.LogEvent("Lost", {});
}

}  // namespace
