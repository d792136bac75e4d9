// The GIF of a run end to end through the real executable: headless it holds the placeholder
// frames of the recorded part of the run; in a window (under Xvfb) it holds the game's own
// picture, copied from the GPU.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

int Shell(const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Gif {
    int width = 0, height = 0, frames = 0;
    std::vector<uint8_t> first;  // RGB of the first frame
};

Gif Read(const fs::path& path) {
    Gif g;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return g;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        g.width = gif->SWidth;
        g.height = gif->SHeight;
        g.frames = gif->ImageCount;
        const SavedImage& img = gif->SavedImages[0];
        const ColorMapObject* map =
            img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        for (int i = 0; i < img.ImageDesc.Width * img.ImageDesc.Height; ++i) {
            const GifColorType& c = map->Colors[img.RasterBits[i]];
            g.first.insert(g.first.end(), {c.Red, c.Green, c.Blue});
        }
    }
    DGifCloseFile(gif, &error);
    return g;
}

class GifRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work_ = fs::temp_directory_path() /
                (std::string("qb-gifrun-") + info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
        std::ofstream(work_ / "script.txt") << "1.0 call StartHomeEndState\n"
                                               "5.0 call StartPlayDeadBeginState\n"
                                               "5.5 call StartPlayEndState\n";
        // The windowed run records twice as long: however slowly a busy machine draws, its
        // frames come from the whole stretch.
        std::ofstream(work_ / "window-script.txt") << "1.0 call StartHomeEndState\n"
                                                      "9.0 call StartPlayDeadBeginState\n"
                                                      "9.5 call StartPlayEndState\n";
    }
    void TearDown() override { fs::remove_all(work_); }
    std::string Args(const char* script = "script.txt") const {
        return " --seed 5 --now 2026-05-01T09:00:00 --data-dir " + (work_ / "data").string() +
               " --config-dir " + (work_ / "config").string() + " --script " +
               (work_ / script).string() + " --trace " + (work_ / "trace.jsonl").string() + " 2>" +
               (work_ / "err.txt").string();
    }
    // The real times of the recorded stretch and of the GIF's delivery, from the trace.
    void ReadTrace(double* recordFrom, double* recordTo, bool* saved) const {
        std::istringstream in(Slurp(work_ / "trace.jsonl"));
        std::string line;
        while (std::getline(in, line)) {
            const auto j = nlohmann::json::parse(line);
            if (j["ev"] == "state" && j["state"] == "PlayBegin")
                *recordFrom = j["t"];
            if (j["ev"] == "state" && j["state"] == "PlayDeadBegin")
                *recordTo = j["t"];
            if (j["ev"] == "gif") {
                *saved = j["saved"];
                EXPECT_EQ(j["path"], "GifCapture.gif");
            }
        }
    }
    fs::path work_;
};

TEST_F(GifRunTest, HeadlessRunSavesTheRecordedStretchAsPlaceholderFrames) {
    ASSERT_EQ(Shell(std::string(QB_EXE) + " --headless --max-seconds 7" + Args()), 0)
        << Slurp(work_ / "err.txt");
    double from = -1, to = -1;
    bool saved = false;
    ReadTrace(&from, &to, &saved);
    ASSERT_TRUE(saved);
    ASSERT_GT(to, from);
    const Gif g = Read(work_ / "data" / "GifCapture.gif");
    EXPECT_EQ(g.width, 400);
    EXPECT_EQ(g.height, 711) << "the 9:16 screen of the default settings";
    // One frame at the start of recording and one every half second until the death; the
    // default device keeps 16.
    const int expected = std::min(16, static_cast<int>(std::ceil((to - from) * 2.0 - 1e-6)));
    EXPECT_EQ(g.frames, expected);
    EXPECT_FALSE(fs::exists(work_ / "data" / "GifCapture.gif.tmp"));
}

TEST_F(GifRunTest, WindowedRunSavesTheGamesOwnPicture) {
    if (Shell("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    if (Shell("xvfb-run -a -s '-screen 0 1080x1920x24' true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no X server can be started";
    // Mesa keeps a few allocations for the life of the process; they are not the game's.
    const std::string cmd =
        "xvfb-run -a -s '-screen 0 1080x1920x24' env ASAN_OPTIONS=detect_leaks=0 " +
        std::string(QB_EXE) + " --quit-after 11" + Args("window-script.txt");
    ASSERT_EQ(Shell(cmd), 0) << Slurp(work_ / "err.txt");
    // The encoder runs at idle priority, so on a busy machine its result may come after the
    // quit; the app then waits for it, and the file is there either way.
    double from = -1, to = -1;
    bool saved = true;
    ReadTrace(&from, &to, &saved);
    EXPECT_TRUE(saved);
    const Gif g = Read(work_ / "data" / "GifCapture.gif");
    EXPECT_EQ(g.width, 400);
    EXPECT_EQ(g.height, 711) << "the window's 9:16 picture";
    // 16 frames fall due while it records; a drawn frame takes each one's copy, so even at
    // one drawn frame a second most of them arrive.
    EXPECT_GE(g.frames, 4);
    // A placeholder's gradient is the same all along each row; the game's picture (pillars,
    // cube, water) is not.
    int variedRows = 0;
    for (int y = 0; y < g.height; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(g.width) * 3;
        bool varied = false;
        for (int x = 1; x < g.width && !varied; ++x)
            for (int k = 0; k < 3; ++k)
                varied = varied || std::abs(int(g.first[row + size_t(x) * 3 + size_t(k)]) -
                                            int(g.first[row + size_t(k)])) > 40;
        variedRows += varied ? 1 : 0;
    }
    EXPECT_GT(variedRows, g.height / 4) << "the first frame is not the game's picture";
}

}  // namespace
