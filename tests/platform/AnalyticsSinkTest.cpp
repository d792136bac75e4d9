// The local analytics sink: one typed JSON line per event in the file and one trace line,
// events held until collection is enabled, and the dependency fix answering on a later frame.
#include "platform/analytics/AnalyticsSink.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/TempDir.h"
#include "support/TraceCapture.h"

namespace {

using platform::AnalyticsDependencyStatus;
using platform::AnalyticsParam;
using platform::AnalyticsSink;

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
    TraceCapture trace{engine};
};

TEST_F(AnalyticsSinkTest, EachEventIsOneTypedLineInOrderAndOneTraceLine) {
    AnalyticsSink sink(engine, dir.File(AnalyticsSink::kFileName));
    ASSERT_EQ(sink.CheckDependencies(), AnalyticsDependencyStatus::Available);
    sink.SetCollectionEnabled(true);
    sink.LogEvent("PlayScore", {AnalyticsParam("Score", int64_t{9000000000}),
                                AnalyticsParam("Ratio", 0.25), AnalyticsParam("Who", "a\"b")});
    sink.LogEvent("LaunchWith", {AnalyticsParam("NotiType", "Local")});

    const auto lines = Lines(sink.file());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "PlayScore");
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
        std::ofstream(path) << R"({"name":"Earlier","params":[]})"
                            << "\n";
    }
    AnalyticsSink sink(engine, path);
    sink.LogEvent("Share", {AnalyticsParam("ShareType", "Native")});
    EXPECT_EQ(Lines(path).size(), 1u) << "written before collection was enabled";
    sink.SetCollectionEnabled(true);
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "Earlier") << "the file is appended to";
    EXPECT_EQ(lines[1]["name"], "Share");
}

TEST_F(AnalyticsSinkTest, DependencyFixAnswersOnALaterFrame) {
    const std::filesystem::path path =
        std::filesystem::path(dir.Path()) / "not-yet" / AnalyticsSink::kFileName;
    AnalyticsSink sink(engine, path);
    EXPECT_EQ(sink.CheckDependencies(), AnalyticsDependencyStatus::UnavailableMissing);
    bool answered = false;
    AnalyticsDependencyStatus status = AnalyticsDependencyStatus::UnavailableOther;
    sink.FixDependenciesAsync([&](AnalyticsDependencyStatus s) {
        answered = true;
        status = s;
    });
    EXPECT_FALSE(answered);
    engine.Tick(0.02);
    EXPECT_TRUE(answered);
    EXPECT_EQ(status, AnalyticsDependencyStatus::Available);
}

}  // namespace
