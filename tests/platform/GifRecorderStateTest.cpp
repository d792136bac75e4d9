// The GIF recorder's state rules and its buffer length by device.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gif/GifRecorder.h"

namespace {
using platform::GifRecorder;
using platform::GifRecorderState;
using platform::GifSettings;

// A recorder whose save stays open until the test finishes it, as a worker thread would.
struct SlowRecorder : GifRecorder {
    // The empty override keeps Save from completing, so the state stays PreProcessing until Finish
    // is called. Without an override the save fails at once, as the test without a backend shows.
    void BeginSave(const std::string&) override {}
    void Finish(bool ok) { FinishSave(ok, ok ? "GifCapture.gif" : ""); }
};

enum class Call { Toggle, Reset, Save, Finish };

TEST(GifRecorderTest, TransitionsAndRefusals) {
    using S = GifRecorderState;
    // The calls in before are played first, call is the one request under test, and expected is
    // the state after it. An empty before means a new recorder, which is paused.
    const struct {
        const char* name;
        std::vector<Call> before;
        Call call;
        S expected;
    } kCases[] = {
        {"starts paused, toggle records", {}, Call::Toggle, S::Recording},
        {"toggle pauses a recording", {Call::Toggle}, Call::Toggle, S::Paused},
        {"reset leaves a recording paused", {Call::Toggle}, Call::Reset, S::Paused},
        {"reset of a paused recorder stays paused", {}, Call::Reset, S::Paused},
        {"save encodes", {Call::Toggle, Call::Toggle}, Call::Save, S::PreProcessing},
        {"save while recording encodes too", {Call::Toggle}, Call::Save, S::PreProcessing},
        {"toggle refused while encoding", {Call::Save}, Call::Toggle, S::PreProcessing},
        {"second toggle refused too", {Call::Save, Call::Toggle}, Call::Toggle, S::PreProcessing},
        {"reset does not end encoding", {Call::Save}, Call::Reset, S::PreProcessing},
        {"second save refused", {Call::Save}, Call::Save, S::PreProcessing},
        {"finished save pauses", {Call::Toggle, Call::Save}, Call::Finish, S::Paused},
        {"records again after a save", {Call::Save, Call::Finish}, Call::Toggle, S::Recording},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SlowRecorder r;
        std::vector<S> heard;
        auto apply = [&r](Call call) {
            switch (call) {
                case Call::Toggle:
                    r.Toggle();
                    break;
                case Call::Reset:
                    r.Reset();
                    break;
                case Call::Save:
                    r.Save("GifCapture");
                    break;
                case Call::Finish:
                    r.Finish(true);
                    break;
            }
        };
        for (Call call : c.before)
            apply(call);
        const S before = r.state();
        // Attached after the preparation, so heard counts only what the tested request changes. A
        // second save goes from PreProcessing to PreProcessing and expects no call; a finished
        // save goes on to Paused and expects one.
        r.SetStateListener([&heard](S s) { heard.push_back(s); });
        apply(c.call);
        EXPECT_EQ(r.state(), c.expected);
        // The listener hears changes only, never a refused request.
        EXPECT_EQ(heard.size(), before == c.expected ? 0u : 1u);
    }
}

TEST(GifRecorderTest, ARefusedSaveAnswersAtOnceAndTheOpenOneStillCompletes) {
    SlowRecorder r;
    // The second save's flags start at the opposite of what is expected, so its callback has to
    // run to set them.
    bool firstOk = false, secondCalled = false, secondOk = true;
    r.Save("GifCapture", [&](bool ok, const std::string&) { firstOk = ok; });
    r.Save("GifCapture", [&](bool ok, const std::string&) {
        secondCalled = true;
        secondOk = ok;
    });
    EXPECT_TRUE(secondCalled);
    EXPECT_FALSE(secondOk);
    // The refused request must not have replaced the first one's callback, so finishing still
    // reaches firstOk and stores the path.
    r.Finish(true);
    EXPECT_TRUE(firstOk);
    EXPECT_EQ(r.savedPath(), "GifCapture.gif");
}

TEST(GifRecorderTest, WithoutABackendASaveFailsHonestly) {
    GifRecorder r;
    bool ok = true;
    // Nothing polls here, so the failure has to be answered inside Save, and the recorder must be
    // back in Paused by then.
    r.Save("GifCapture", [&](bool result, const std::string&) { ok = result; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.state(), GifRecorderState::Paused);
    EXPECT_TRUE(r.savedPath().empty());
}

TEST(GifRecorderTest, BufferLengthByDeviceAtItsEdges) {
    // The weaker of memory and processors decides. Up to 2048 MB or 2 processors gives 4 seconds,
    // up to 3072 MB or 4 processors gives 6, and more of both gives 8. So 8192 MB with 2
    // processors still gets only 4.
    const struct {
        int memoryMB, processors;
        float seconds;
        int frames;
    } kCases[] = {
        {2048, 8, 4, 8},  {2049, 8, 6, 12}, {8192, 2, 4, 8},  {8192, 3, 6, 12},
        {3072, 8, 6, 12}, {3073, 8, 8, 16}, {8192, 4, 6, 12}, {8192, 5, 8, 16},
        {3073, 5, 8, 16}, {2049, 3, 6, 12}, {1024, 1, 4, 8},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.memoryMB << " MB, " << c.processors << " cores");
        GifSettings s;
        s.bufferSeconds = GifSettings::BufferSecondsFor(c.memoryMB, c.processors);
        EXPECT_FLOAT_EQ(s.bufferSeconds, c.seconds);
        // The default settings take 2 frames a second, so 6 seconds hold 12 frames and 8 seconds
        // hold 16.
        EXPECT_EQ(s.MaxFrames(), c.frames);
    }
}

}  // namespace
