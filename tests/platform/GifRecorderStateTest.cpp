// The GIF recorder's state rules and its buffer length by device.
#include <gtest/gtest.h>

#include "platform/gif/GifRecorder.h"

namespace {
using platform::GifRecorder;
using platform::GifRecorderState;
using platform::GifSettings;

// A recorder whose save stays open until the test finishes it, as a worker thread would.
struct SlowRecorder : GifRecorder {
    void BeginSave(const std::string&) override {}
    void Finish(bool ok) { FinishSave(ok, ok ? "GifCapture.gif" : ""); }
};

TEST(GifRecorderTest, ToggleAndResetFollowTheRules) {
    SlowRecorder r;
    EXPECT_EQ(r.state(), GifRecorderState::Paused);
    r.Toggle();
    EXPECT_EQ(r.state(), GifRecorderState::Recording);
    r.Reset();
    EXPECT_EQ(r.state(), GifRecorderState::Paused) << "reset leaves it paused";
    r.Toggle();
    bool done = false, saved = false;
    r.Save("GifCapture", [&](bool ok, const std::string&) {
        done = true;
        saved = ok;
    });
    EXPECT_EQ(r.state(), GifRecorderState::PreProcessing);
    r.Toggle();
    EXPECT_EQ(r.state(), GifRecorderState::PreProcessing) << "no pause while encoding";
    r.Finish(true);
    EXPECT_TRUE(done);
    EXPECT_TRUE(saved);
    EXPECT_EQ(r.state(), GifRecorderState::Paused);
}

TEST(GifRecorderTest, WithoutABackendASaveFailsHonestly) {
    GifRecorder r;
    bool ok = true;
    r.Save("GifCapture", [&](bool result, const std::string&) { ok = result; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.state(), GifRecorderState::Paused);
}

TEST(GifRecorderTest, BufferLengthByDevice) {
    const struct {
        int memoryMB, processors;
        float seconds;
        int frames;
    } kCases[] = {
        {2048, 8, 4, 8}, {4096, 2, 4, 8}, {3072, 8, 6, 12}, {8192, 4, 6, 12}, {3073, 5, 8, 16},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.memoryMB << " MB, " << c.processors << " cores");
        GifSettings s;
        s.bufferSeconds = GifSettings::BufferSecondsFor(c.memoryMB, c.processors);
        EXPECT_FLOAT_EQ(s.bufferSeconds, c.seconds);
        EXPECT_EQ(s.MaxFrames(), c.frames);
    }
}

}  // namespace
