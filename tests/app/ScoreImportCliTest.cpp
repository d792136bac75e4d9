// `quillbop --import-scores FILE` as a shell runs it: its exit codes and what it prints.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The tests import a score file through the shell and compare the exit code and stderr with exact
// expectations. Import runs the command and splits stderr into lines, so an extra, lost or
// reordered line fails the comparison. Exit code 2 stands for a file that could not be read, 1 for
// an import that skipped bad lines.
fs::path Fresh(const std::string& tag) {
    static int n = 0;
    fs::path d =
        fs::path(::testing::TempDir()) /
        ("qb-import-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

struct ImportRun {
    int exitCode = -1;
    std::vector<std::string> errLines;
};

// Standard output is thrown away, so a message counts only if it went to stderr.
ImportRun Import(const fs::path& work, const fs::path& file) {
    const fs::path err = work / "stderr.txt";
    const std::string cmd = std::string(QB_EXE) + " --headless --data-dir " +
                            (work / "data").string() + " --config-dir " +
                            (work / "config").string() + " --import-scores " + file.string() +
                            " >/dev/null 2>" + err.string();
    ImportRun r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    for (std::string line; std::getline(in, line);)
        r.errLines.push_back(line);
    return r;
}

TEST(ScoreImportCliTest, AMissingFileExitsTwoWithOneLine) {
    const fs::path work = Fresh("missing");
    const ImportRun r = Import(work, work / "nope.tsv");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.errLines,
              std::vector<std::string>{(work / "nope.tsv").string() + ": cannot read the file"});
}

TEST(ScoreImportCliTest, BadLinesAreReportedInLineOrderAndSkipped) {
    const fs::path work = Fresh("bad");
    const fs::path file = work / "scores.tsv";
    std::ofstream(file, std::ios::binary)
        << "quillbop.score\tp:ada\tAda\t1520\t2026-03-02T18:04:11\n"
           "no.such.board\tp:bo\tBo\t5\t2026-03-02T18:04:11\n"
           "quillbop.score\tp:cy\t\x1b]0;x\x07\t5\t2026-03-02T18:04:11\n"
           "quillbop.score\tp:dee\tDee\t5\t2026-02-30T09:00:00\n"
           "no.such.board\tp:eve\tEve\t5\t2026-03-02T18:04:11\n";
    const ImportRun r = Import(work, file);
    EXPECT_EQ(r.exitCode, 1);
    const std::string f = file.string();
    const std::vector<std::string> expected = {
        f + ":2: no leaderboard \"no.such.board\"",
        f + ":3: the name \"\\x1B]0;x\\x07\" holds a control character",
        f + ":4: time \"2026-02-30T09:00:00\" is not a date and time of the calendar",
        f + ":5: no leaderboard \"no.such.board\"",
        "quillbop: imported 1 scores from " + f + "; 4 bad lines skipped",
    };
    EXPECT_EQ(r.errLines, expected);
    for (const std::string& line : r.errLines)
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << "a control character reached stderr";
}

}  // namespace
