// The screen UI kept in a layer looks as the UI drawn whole each frame: the same changing
// screen (text, turning, moving, fading, a dynamic texture, a veil for two frames) drawn both
// ways in a window under a virtual X server must end in the same picture, to within rounding.
// Skips when no X server can be started.
#include <stb/stb_image.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Picture {
    int w = 0, h = 0;
    unsigned char* rgb = nullptr;
    explicit Picture(const fs::path& file) {
        int n = 0;
        rgb = stbi_load(file.string().c_str(), &w, &h, &n, 3);
    }
    ~Picture() { stbi_image_free(rgb); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
};

TEST(UiLayerWindowedTest, LayerAndDirectDrawingEndInTheSamePicture) {
    const fs::path work = fs::temp_directory_path() / ("qb-ui-layer-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    if (std::system("xvfb-run -a -s '-screen 0 1080x1920x24' true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no X server can be started";
    const fs::path layer = work / "layer.png", direct = work / "direct.png";
    // The window system's own libraries leak at exit; the sanitizer's leak check is not ours.
    const std::string run =
        "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1080x1920x24' "
        "env ASAN_OPTIONS=detect_leaks=0 " +
        std::string(QB_UI_LAYER_CHECK) + " ";
    ASSERT_EQ(std::system((run + layer.string() + " 2>" + (work / "a.txt").string()).c_str()), 0);
    ASSERT_EQ(
        std::system((run + direct.string() + " --direct 2>" + (work / "b.txt").string()).c_str()),
        0);
    const Picture a(layer), b(direct);
    ASSERT_TRUE(a.rgb && b.rgb);
    ASSERT_EQ(a.w, b.w);
    ASSERT_EQ(a.h, b.h);
    int worst = 0;
    long off = 0;
    for (long i = 0; i < static_cast<long>(a.w) * a.h * 3; ++i) {
        const int d = std::abs(a.rgb[i] - b.rgb[i]);
        worst = std::max(worst, d);
        off += d > 1 ? 1 : 0;
    }
    // The layer keeps premultiplied colour in 8 bits: a level or two of rounding, in few pixels.
    EXPECT_LE(worst, 4);
    EXPECT_LE(off, static_cast<long>(a.w) * a.h / 200);
    fs::remove_all(work);
}

}  // namespace
