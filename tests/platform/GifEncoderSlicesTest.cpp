// The encoder without threads: a job runs one small step per poll, the file comes out byte
// for byte as the one-go encoding writes it, and Wait finishes what is left at once.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/gif/GifEncoder.h"
#include "support/TempDir.h"

namespace {
using platform::GifEncodeJob;
using platform::GifEncoder;
using platform::test::TempDir;

constexpr int kW = 96, kH = 170, kFrames = 5;

// Red and blue follow the row and stay within a byte: red runs from 40 to 209, blue from 200 down
// to 116. Green moves by 17 a frame, so at x = 0 it is 0, 17, 34, 51 and 68 and no two frames are
// alike.
std::vector<std::vector<uint8_t>> Frames() {
    std::vector<std::vector<uint8_t>> frames(kFrames);
    for (int f = 0; f < kFrames; ++f) {
        frames[f].resize(static_cast<size_t>(kW) * kH * 4);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint8_t* p = &frames[f][(static_cast<size_t>(y) * kW + x) * 4];
                p[0] = static_cast<uint8_t>(40 + y);
                p[1] = static_cast<uint8_t>((x * 2 + f * 17) & 0xFF);
                p[2] = static_cast<uint8_t>(200 - y / 2);
                p[3] = 255;
            }
    }
    return frames;
}

// The job holds bare pointers into the caller's frames, so those vectors must stay alive and
// unchanged until the encoding is over.
GifEncodeJob Job(const std::vector<std::vector<uint8_t>>& frames, const std::string& path) {
    GifEncodeJob job;
    for (const auto& f : frames)
        job.frames.push_back(f.data());
    job.width = kW;
    job.height = kH;
    job.path = path;
    return job;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GifEncoderSlicesTest, OneStepPerPollAndTheSameFileAsAtOnce) {
    TempDir dir;
    const auto frames = Frames();
    const auto whole = GifEncoder::EncodeNow(Job(frames, dir.File("whole.gif")));
    ASSERT_TRUE(whole.ok) << whole.error;

    GifEncoder encoder(GifEncoder::Mode::Slices);
    ASSERT_TRUE(encoder.Start(Job(frames, dir.File("sliced.gif"))));
    // The refused job must also leave the open one undisturbed, which the byte comparison at the
    // end confirms.
    EXPECT_FALSE(encoder.Start(Job(frames, dir.File("other.gif")))) << "one at a time";
    // Each frame's histogram, the palette, each frame's mapping: then the file.
    int polls = 0;
    std::optional<platform::GifEncodeResult> r;
    // TakeResult does the work itself and stays empty until the file is written. Only empty
    // answers are counted: 5 + 1 + 5 = 11, and the twelfth call brings the result. The limit of
    // 100 ends the loop if no result ever comes.
    while (!(r = encoder.TakeResult()) && polls < 100)
        ++polls;
    EXPECT_EQ(polls, 2 * kFrames + 1);
    ASSERT_TRUE(r && r->ok) << (r ? r->error : "no result");
    EXPECT_FALSE(encoder.busy());
    EXPECT_EQ(Slurp(r->path), Slurp(whole.path));
}

TEST(GifEncoderSlicesTest, WaitFinishesTheRemainingSteps) {
    TempDir dir;
    const auto frames = Frames();
    GifEncoder encoder(GifEncoder::Mode::Slices);
    ASSERT_TRUE(encoder.Start(Job(frames, dir.File("a.gif"))));
    // This poll uses up one step, so Wait has to carry on from a job already under way.
    EXPECT_FALSE(encoder.TakeResult());
    const auto r = encoder.Wait();
    ASSERT_TRUE(r && r->ok);
    EXPECT_FALSE(encoder.busy());
    EXPECT_GT(r->bytes, 0u);
}

}  // namespace
