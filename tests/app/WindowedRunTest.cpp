// The game on screen: a scripted windowed run under a virtual X
// server whose screenshots must show the scene (a sky gradient, the row's coloured pillars,
// the white cube). Skips when no X server can be started.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    bool Load(const fs::path& file) {
        int n = 0;
        unsigned char* p = stbi_load(file.string().c_str(), &w, &h, &n, 3);
        if (!p)
            return false;
        rgb.assign(p, p + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
        stbi_image_free(p);
        return true;
    }
    // x and y as fractions of the size, y from the top.
    const unsigned char* At(double fx, double fy) const {
        const int x = std::clamp(static_cast<int>(fx * w), 0, w - 1);
        const int y = std::clamp(static_cast<int>(fy * h), 0, h - 1);
        return &rgb[static_cast<size_t>(y * w + x) * 3];
    }
    // True when some pixel of the region passes.
    template <typename F>
    bool Any(double x0, double y0, double x1, double y1, F f) const {
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y) {
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
                if (f(&rgb[static_cast<size_t>(y * w + x) * 3]))
                    return true;
            }
        }
        return false;
    }
    // Pixel pairs three apart along a row, in the region, where a bright one is much brighter
    // than the other: the edges of drawn shapes, which soft gradients do not make.
    int SharpSteps(double x0, double y0, double x1, double y1) const {
        const auto sum = [this](int x, int y) {
            const unsigned char* q = &rgb[static_cast<size_t>(y * w + x) * 3];
            return q[0] + q[1] + q[2];
        };
        int steps = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y) {
            for (int x = static_cast<int>(x0 * w); x + 3 < static_cast<int>(x1 * w); ++x) {
                const int a = sum(x, y), b = sum(x + 3, y);
                steps += (std::max(a, b) >= 660 && std::abs(a - b) >= 180) ? 1 : 0;
            }
        }
        return steps;
    }
};

int Diff(const unsigned char* a, const unsigned char* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

bool Saturated(const unsigned char* p) {
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    return hi >= 110 && hi - lo >= 60;
}

// The cube's faces: near white, shaded at most to a light neutral grey.
bool White(const unsigned char* p) {
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    return lo >= 170 && hi - lo <= 30;
}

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

class WindowedRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work_ = fs::temp_directory_path() / ("qb-windowed-" + std::to_string(::getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
        if (Shell("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
        if (Shell("xvfb-run -a -s '-screen 0 1080x1920x24' true >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no X server can be started";
    }
    void TearDown() override { fs::remove_all(work_); }
    fs::path work_;
};

TEST_F(WindowedRunTest, ScriptedRunDrawsTheScene) {
    const fs::path script = work_ / "play.txt";
    // The home picture is taken once the splash screen has faded out (by about 1.6 s in a
    // release build, later in a sanitized one on a busy machine).
    std::ofstream(script) << "3.0 call StartHomeEndState\n"
                             "5.0 press\n5.4 release\n6.6 press\n7.1 release\n"
                             "8.5 call StartPlayDeadBeginState\n";
    const fs::path home = work_ / "home.png", play = work_ / "play.png", dead = work_ / "dead.png";
    const fs::path trace = work_ / "trace.jsonl", err = work_ / "err.txt";
    // Another assets folder can be tried with QB_WINDOWED_TEST_ASSETS.
    const char* assets = std::getenv("QB_WINDOWED_TEST_ASSETS");
    const std::string assetsArg = assets ? std::string(" --assets-dir ") + assets : std::string();
    // Mesa keeps a few allocations for the life of the process; they are not the game's.
    const std::string cmd =
        "xvfb-run -a -s '-screen 0 1080x1920x24' env ASAN_OPTIONS=detect_leaks=0 " +
        std::string(QB_EXE) + assetsArg + " --seed 5 --now 2026-05-01T09:00:00 --data-dir " +
        (work_ / "data").string() + " --config-dir " + (work_ / "config").string() + " --script " +
        script.string() + " --trace " + trace.string() + " --screenshot " + home.string() +
        " --screenshot-at 2.9 --screenshot " + play.string() +
        " --screenshot-at 6.0 --screenshot " + dead.string() +
        " --screenshot-at 9.2 --quit-after 9.5 2>" + err.string();
    ASSERT_EQ(Shell(cmd), 0) << Slurp(err);

    const std::string t = Slurp(trace);
    EXPECT_NE(t.find("\"state\":\"Play\""), std::string::npos);
    EXPECT_NE(t.find("\"state\":\"PlayDeadBegin\""), std::string::npos);
    EXPECT_NE(t.find("\"reason\":\"quit-after\""), std::string::npos);

    Image h, p, d;
    ASSERT_TRUE(h.Load(home)) << "no home screenshot";
    ASSERT_TRUE(p.Load(play)) << "no play screenshot";
    ASSERT_TRUE(d.Load(dead)) << "no death screenshot";
    EXPECT_EQ(h.w, 540);
    EXPECT_EQ(h.h, 960);

    // The sky: its top and lower rows differ (a gradient, not a clear colour).
    EXPECT_GE(Diff(h.At(0.5, 0.01), h.At(0.5, 0.14)), 12) << "no sky gradient at the top";
    for (const Image* img : {&h, &p, &d}) {
        // The row of pillars: bright saturated colour from the lower left toward the right.
        EXPECT_TRUE(img->Any(0.05, 0.6, 0.9, 0.85, Saturated)) << "no pillar where the row stands";
    }
    // The cube: white on the row at the lower left, at home and in play.
    EXPECT_TRUE(h.Any(0.1, 0.6, 0.35, 0.72, White)) << "no cube at home";
    EXPECT_TRUE(p.Any(0.1, 0.1, 0.35, 0.72, White)) << "no cube in play (it may be mid-jump)";
    // The running score in the middle of the picture stands out from the horizon's white glow
    // behind it: bright digits sharply beside dark outline, where the glow alone only shades
    // softly. White digits with nothing round them vanished into that glow.
    EXPECT_GE(p.SharpSteps(0.38, 0.40, 0.62, 0.54), 200) << "the running score cannot be read";
    // Play moved something on screen.
    long moved = 0;
    for (size_t i = 0; i < h.rgb.size(); i += 3)
        moved += Diff(&h.rgb[i], &p.rgb[i]) > 30;
    EXPECT_GT(moved, 1000) << "the play picture equals the home picture";
}

// The picture fills a window of any shape edge to edge: no black bars at the top, bottom or
// sides, and the screen UI's top bar sits at the top of the window.
TEST_F(WindowedRunTest, AnyWindowShapeIsFilledEdgeToEdge) {
    const struct {
        const char* name;
        const char* size;
        int w, h;
    } kCases[] = {
        {"tall phone 9:20", "540x1200", 540, 1200},
        {"landscape 16:9", "960x540", 960, 540},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path shot = work_ / (std::string(c.size) + ".png");
        const fs::path err = work_ / "err.txt";
        fs::remove_all(work_ / "data");
        const std::string cmd =
            "xvfb-run -a -s '-screen 0 1920x1920x24' env ASAN_OPTIONS=detect_leaks=0 " +
            std::string(QB_EXE) + " --seed 5 --now 2026-05-01T09:00:00 --window-size " + c.size +
            " --data-dir " + (work_ / "data").string() + " --config-dir " +
            (work_ / "config").string() + " --screenshot " + shot.string() +
            " --screenshot-at 3.5 --quit-after 3.8 2>" + err.string();
        ASSERT_EQ(Shell(cmd), 0) << Slurp(err);
        Image img;
        ASSERT_TRUE(img.Load(shot));
        EXPECT_EQ(img.w, c.w);
        EXPECT_EQ(img.h, c.h);
        const auto lit = [](const unsigned char* p) { return p[0] + p[1] + p[2] > 30; };
        // Rows and columns along every edge show the scene.
        EXPECT_TRUE(img.Any(0.3, 0.0, 0.7, 0.01, lit)) << "a bar at the top";
        EXPECT_TRUE(img.Any(0.3, 0.99, 0.7, 1.0, lit)) << "a bar at the bottom";
        EXPECT_TRUE(img.Any(0.0, 0.3, 0.01, 0.7, lit)) << "a bar at the left";
        EXPECT_TRUE(img.Any(0.99, 0.3, 1.0, 0.7, lit)) << "a bar at the right";
        // The home screen's white title and bar are near the top, not pushed down by a bar.
        EXPECT_TRUE(img.Any(0.0, 0.0, 1.0, 0.35, White)) << "nothing of the screen UI at the top";
    }
}

// On X11 the context comes from GLX, or from EGL when asked for (or when GLX cannot make one):
// both draw the game.
TEST_F(WindowedRunTest, GlxAndEglContextsBothDrawTheGame) {
    for (const char* egl : {"0", "1"}) {
        SCOPED_TRACE(std::string("SDL_VIDEO_X11_FORCE_EGL=") + egl);
        const fs::path shot = work_ / (std::string("home-") + egl + ".png");
        const fs::path err = work_ / "err.txt";
        const std::string cmd =
            "xvfb-run -a -s '-screen 0 1080x1920x24' env ASAN_OPTIONS=detect_leaks=0 "
            "SDL_VIDEO_X11_FORCE_EGL=" +
            std::string(egl) + " " + QB_EXE + " --seed 5 --now 2026-05-01T09:00:00 --data-dir " +
            (work_ / "data").string() + " --config-dir " + (work_ / "config").string() +
            " --screenshot " + shot.string() + " --screenshot-at 2.9 --quit-after 3.2 2>" +
            err.string();
        ASSERT_EQ(Shell(cmd), 0) << Slurp(err);
        Image h;
        ASSERT_TRUE(h.Load(shot));
        EXPECT_GE(Diff(h.At(0.5, 0.01), h.At(0.5, 0.14)), 12) << "no sky gradient at the top";
        EXPECT_TRUE(h.Any(0.05, 0.6, 0.9, 0.85, Saturated)) << "no pillar where the row stands";
    }
}

// A picture asked for that cannot be saved fails the run, after it has played on.
TEST_F(WindowedRunTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const fs::path err = work_ / "err.txt";
    const std::string cmd =
        "xvfb-run -a -s '-screen 0 1080x1920x24' env ASAN_OPTIONS=detect_leaks=0 " +
        std::string(QB_EXE) + " --seed 5 --data-dir " + (work_ / "data").string() +
        " --config-dir " + (work_ / "config").string() + " --trace " +
        (work_ / "trace.jsonl").string() +
        " --screenshot /nonexistent/folder/shot.png --screenshot-at 0.5 --quit-after 1.5 2>" +
        err.string();
    EXPECT_EQ(Shell(cmd), 1) << Slurp(err);
    EXPECT_NE(Slurp(err).find("/nonexistent/folder/shot.png"), std::string::npos) << Slurp(err);
    EXPECT_NE(Slurp(work_ / "trace.jsonl").find("\"reason\":\"quit-after\""), std::string::npos);
}

}  // namespace
