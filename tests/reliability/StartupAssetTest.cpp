// Missing or unusable data at start-up stops the run with exit code 2 and names the file,
// rather than playing half-built; a bad command line says what is wrong.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameProcess.h"
#include "RunFiles.h"

namespace reliability {
namespace {

// One way to spoil an asset tree. The name also goes into the name of the case's work directory,
// so rows need different names that fit a path. The last field is matched as a substring, so
// Scenes/World is found whether or not the message adds .json.
struct Broken {
    const char* name;
    const char* file;      // under assets/
    const char* contents;  // nullptr: the file is removed
    const char* named;     // what the message must name
};

// A file that is gone and a file that does not parse are separate rows for both the scene and the
// settings. The last row breaks off inside an array, so a parser meets the end of the input before
// the object closes.
const Broken kBroken[] = {
    {"WorldSceneMissing", "Scenes/World.json", nullptr, "Scenes/World"},
    {"PlayPanelMissing", "Prefabs/UI/Play Panel.json", nullptr, "Prefabs/UI/Play Panel"},
    {"NestedTemplateMissing", "Prefabs/TD/Obstacle.json", nullptr, "Prefabs/TD/Obstacle"},
    {"WorldSceneNotJson", "Scenes/World.json", "{ not json", "Scenes/World"},
    {"SettingsMissing", "settings.json", nullptr, "settings.json"},
    {"SettingsNotJson", "settings.json", "{\"app\": [", "settings.json"},
};

TEST(StartupAssetTest, BrokenDataFailsTheRunNamingTheFile) {
    for (const Broken& b : kBroken) {
        SCOPED_TRACE(b.name);
        const fs::path work = FreshDir(std::string("assets-") + b.name);
        // Each case damages its own copy, so the shared test assets stay whole for the other rows
        // and tests.
        fs::copy(QB_TEST_ASSETS_DIR, work / "assets", fs::copy_options::recursive);
        if (b.contents)
            WriteText(work / "assets" / b.file, b.contents);
        else
            fs::remove(work / "assets" / b.file);
        auto args = HeadlessArgs(work / "data", work, 1, 5.0);
        args.insert(args.end(), {"--assets-dir", (work / "assets").string()});
        GameProcess game(QB_EXE, args, (work / "out.txt").string());
        // The code must be exactly 2: a crash or another failure code must not pass for the
        // deliberate refusal.
        EXPECT_EQ(game.Wait(), 2);
        const std::string out = ReadText(work / "out.txt");
        EXPECT_NE(out.find(b.named), std::string::npos) << out;
    }
}

// The control for the test above: the same copy and the same option, undamaged, must end with 0.
// Without it, an asset copy that could not be used at all would satisfy the exit code check of
// each broken row.
TEST(StartupAssetTest, IntactDataStillStarts) {
    const fs::path work = FreshDir("assets-intact");
    fs::copy(QB_TEST_ASSETS_DIR, work / "assets", fs::copy_options::recursive);
    auto args = HeadlessArgs(work / "data", work, 1, 2.0);
    args.insert(args.end(), {"--assets-dir", (work / "assets").string()});
    GameProcess game(QB_EXE, args, (work / "out.txt").string());
    EXPECT_EQ(game.Wait(), 0) << ReadText(work / "out.txt");
}

struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    const char* named;
};

TEST(StartupAssetTest, BadArgumentsAreRefusedWithTheReason) {
    // The nan rows are needed beside the out-of-range ones because NaN makes every ordered
    // comparison false: a check written as "below the minimum or above the maximum" lets it
    // through.
    const std::vector<BadArgs> cases = {
        {"UnknownOption", {"--headless", "--frobnicate"}, "--frobnicate"},
        {"NotANumber", {"--headless", "--seed", "many"}, "--seed"},
        {"NegativeSeconds", {"--headless", "--max-seconds", "-4"}, "--max-seconds"},
        {"SkillOutOfRange", {"--headless", "--skill", "3"}, "--skill"},
        {"MissingScript", {"--headless", "--script", "/nonexistent/script.txt"}, "script"},
        {"BadNow", {"--headless", "--now", "yesterday", "--max-seconds", "1"}, "--now"},
        {"NanSeconds", {"--headless", "--max-seconds", "nan"}, "--max-seconds"},
        {"NanSkill",
         {"--headless", "--autoplay", "--skill", "nan", "--max-seconds", "1"},
         "--skill"},
        {"SoundIntoMissingFolder",
         {"--headless", "--max-seconds", "1", "--audio-out", "/nonexistent/x.wav"},
         "--audio-out"},
        {"TraceIntoMissingFolder",
         {"--headless", "--max-seconds", "1", "--trace", "/nonexistent/t.jsonl"},
         "/nonexistent/t.jsonl"},
    };
    for (const BadArgs& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path work = FreshDir(std::string("args-") + c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", (work / "data").string(), "--config-dir",
                                 (work / "config").string()});
        // The row that tests --trace brings its own path. A default is added only where there is
        // none, so the path under test has no rival.
        if (std::find(args.begin(), args.end(), "--trace") == args.end())
            args.insert(args.end(), {"--trace", (work / "trace.jsonl").string()});
        GameProcess game(QB_EXE, args, (work / "out.txt").string());
        const int code = game.Wait();
        EXPECT_NE(code, 0);
        // By the usual convention a process killed by a signal is reported as 128 plus the signal
        // number, for example 139 for SIGSEGV. Here a refusal may use any code from 1 to 127, not
        // just 2.
        EXPECT_LT(code, 128) << "it crashed instead of refusing";
        const std::string out = ReadText(work / "out.txt");
        EXPECT_NE(out.find(c.named), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace reliability
