// The app's GIF recorder: its capture schedule, the file a save writes (read back with
// giflib), the encoding off the main thread, the preview and the share.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/ui/Image.h"
#include "platform/gif/GifRingRecorder.h"
#include "support/TempDir.h"

namespace {
using platform::GifRecorder;
using platform::GifRecorderState;
using platform::GifRingRecorder;
using platform::ShareRequest;
using platform::ShareTarget;
using platform::test::TempDir;

struct DecodedGif {
    int width = 0, height = 0, frames = 0;
    std::vector<std::vector<uint8_t>> pictures;  // RGB of each frame as shown
    std::vector<int> delays;                     // centiseconds
    int loopCount = -1;                          // -1: no loop extension
};

DecodedGif Decode(const std::string& path) {
    DecodedGif d;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    // ADD_FAILURE marks the test as failed without stopping it, so the caller gets a result with
    // zero frames and its own checks go on.
    if (!gif) {
        ADD_FAILURE() << "cannot open " << path << ": " << GifErrorString(error);
        return d;
    }
    // DGifSlurp reads the whole file into SavedImages, on which everything below relies. The
    // handle must be closed on this failing way out too.
    if (DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "cannot decode " << path << ": " << GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return d;
    }
    d.width = gif->SWidth;
    d.height = gif->SHeight;
    d.frames = gif->ImageCount;
    // Each frame is drawn over the one before; transparent pixels keep what was there.
    std::vector<uint8_t> canvas(static_cast<size_t>(d.width) * d.height * 3, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock gcb{};
        // A frame without a graphics control block leaves gcb as it is set here. Zeroes alone
        // would make colour 0 transparent. Such a frame also adds no delay, so the list comes out
        // shorter than the frame count.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK)
            d.delays.push_back(gcb.DelayTime);
        const SavedImage& img = gif->SavedImages[i];
        const GifImageDesc& desc = img.ImageDesc;
        EXPECT_TRUE(desc.Left >= 0 && desc.Top >= 0 && desc.Left + desc.Width <= d.width &&
                    desc.Top + desc.Height <= d.height)
            << "frame " << i << " lies inside the picture";
        // The first frame has no earlier picture to show through, so it must cover the whole area;
        // later ones may be smaller rectangles.
        if (i == 0) {
            EXPECT_EQ(desc.Width, d.width);
            EXPECT_EQ(desc.Height, d.height);
        }
        // A frame's own colour table takes precedence over the one shared by the file.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                const int c = img.RasterBits[y * desc.Width + x];
                if (c == gcb.TransparentColor)
                    continue;
                // The raster is indexed within the frame's rectangle, the canvas within the
                // picture. Pixel x 2, y 1 of a frame at Left 10, Top 5 in a picture 40 wide lands
                // at (6 * 40 + 12) * 3 = 756.
                uint8_t* p =
                    &canvas[(static_cast<size_t>(y + desc.Top) * d.width + x + desc.Left) * 3];
                p[0] = map->Colors[c].Red;
                p[1] = map->Colors[c].Green;
                p[2] = map->Colors[c].Blue;
            }
        }
        // A copy is stored and the canvas kept, because the next frame is drawn over it.
        d.pictures.push_back(canvas);
    }
    // The loop count: the application block "NETSCAPE2.0", then a sub-block {1, lo, hi};
    // giflib keeps extensions with the image they precede.
    auto findLoop = [&d](const ExtensionBlock* blocks, int count) {
        // The name block is useful only with a sub-block after it, so the last block is not tried
        // as a name and blocks[i + 1] stays in range.
        for (int i = 0; i + 1 < count; ++i) {
            const ExtensionBlock& app = blocks[i];
            if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
                std::string(reinterpret_cast<char*>(app.Bytes), 11) == "NETSCAPE2.0") {
                const ExtensionBlock& sub = blocks[i + 1];
                // The count is stored low byte first: bytes 1, 4, 1 give 4 + 256 = 260, and 1, 0,
                // 0 give 0, which means repeat without end.
                if (sub.ByteCount == 3 && sub.Bytes[0] == 1)
                    d.loopCount = sub.Bytes[1] | (sub.Bytes[2] << 8);
            }
        }
    };
    // Blocks after the last image hang on the file itself, those before the first frame on image
    // 0, so both places are searched.
    findLoop(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    if (gif->ImageCount > 0)
        findLoop(gif->SavedImages[0].ExtensionBlocks, gif->SavedImages[0].ExtensionBlockCount);
    // Closing frees the images and colour tables, so everything returned has been copied into d by
    // now.
    DGifCloseFile(gif, &error);
    return d;
}

// A small recorder: 40 pixels wide, 2 frames a second, a 2-second ring of 4 frames.
class GifRingRecorderTest : public ::testing::Test {
  protected:
    // With deterministic true, one Poll after Save is enough to deliver; the worker fixture passes
    // false to encode on a thread. The settings are made before any frame is taken, as the ring
    // gets its shape from them. A 9 by 16 source at width 40 gives 40 * 16 / 9 = 71.1, so frames
    // are 71 high.
    explicit GifRingRecorderTest(bool deterministic = true)
        : recorder_(dir_.Path(), deterministic) {
        recorder_.settings().width = 40;
        recorder_.settings().bufferSeconds = 2.0f;
        recorder_.SetSourceSize(9, 16);
    }
    // Records `frames` placeholder frames at the recorder's own schedule from `start`.
    void Record(int frames, double start = 0.0) {
        // Reset drops earlier frames and leaves the recorder paused, so this Toggle is sure to
        // start a recording and the last one to pause it.
        recorder_.Reset();
        recorder_.Toggle();
        double t = start;
        // Time moves in steps of 0.05 seconds and a frame is pushed only when one is due, so at 2
        // frames a second three frames fall near 0, 0.5 and 1.0. The number pushed ends the loop,
        // not the time.
        for (int pushed = 0; pushed < frames; t += 0.05) {
            if (recorder_.TakeFrameDue(t)) {
                recorder_.PushPlaceholderFrame();
                ++pushed;
            }
        }
        // One step past the last frame taken, so that later polls and previews carry on from the
        // recording's time.
        now_ = t;
        recorder_.Toggle();
    }
    bool SaveAndDeliver() {
        // Two flags tell a save that failed from one that never answered; only the latter fails
        // the check here.
        bool ok = false, called = false;
        recorder_.Save("GifCapture", [&](bool result, const std::string&) {
            ok = result;
            called = true;
        });
        recorder_.Poll(now_);
        EXPECT_TRUE(called);
        return ok;
    }
    TempDir dir_;
    GifRingRecorder recorder_;
    double now_ = 0.0;
};

TEST_F(GifRingRecorderTest, FramesAreDueAtTheFrameRateWhileRecordingOnly) {
    EXPECT_FALSE(recorder_.TakeFrameDue(0.0)) << "paused";
    recorder_.Toggle();
    std::vector<double> due;
    for (int i = 0; i <= 30; ++i) {
        const double t = 10.0 + i * 0.1;
        if (recorder_.TakeFrameDue(t))
            due.push_back(t);
    }
    // The times run from 10.0 to 13.0, and 3 seconds at half-second spacing plus the first frame
    // make 7. The beat counts from the first time asked for, not from zero.
    ASSERT_EQ(due.size(), 7u);
    for (size_t i = 0; i < due.size(); ++i)
        EXPECT_NEAR(due[i], 10.0 + 0.5 * static_cast<double>(i), 1e-9);
    // After a pause the beat starts again from the first frame asked for.
    recorder_.Toggle();
    EXPECT_FALSE(recorder_.TakeFrameDue(20.0));
    recorder_.Toggle();
    // The refused call at 20.0 leaves no mark: the beat starts at 20.01, so 20.3 is too early and
    // 20.51 is due again.
    EXPECT_TRUE(recorder_.TakeFrameDue(20.01));
    EXPECT_FALSE(recorder_.TakeFrameDue(20.3));
    EXPECT_TRUE(recorder_.TakeFrameDue(20.51));
}

TEST_F(GifRingRecorderTest, FramesKeepTheScreensAspectAndTheRingItsLength) {
    recorder_.SetSourceSize(1080, 1920);
    recorder_.settings().width = 400;
    recorder_.settings().bufferSeconds = 4.0f;
    // The height is 400 * 1920 / 1080 = 711.1, cut to 711. Four seconds at 2 frames a second give
    // room for 8, so eleven recorded frames leave eight.
    Record(11);
    EXPECT_EQ(recorder_.frameWidth(), 400);
    EXPECT_EQ(recorder_.frameHeight(), 711);
    EXPECT_EQ(recorder_.ring().capacity(), 8);
    EXPECT_EQ(recorder_.frameCount(), 8);
    recorder_.Reset();
    EXPECT_EQ(recorder_.frameCount(), 0);
    EXPECT_EQ(recorder_.state(), GifRecorderState::Paused);
    // A resized window later does not reshape the ring: its frames are scaled into it.
    recorder_.SetSourceSize(1000, 1000);
    Record(1);
    // A square source would ask for a height of 400; 711 shows that the ring kept its shape
    // through the reset and the new recording.
    EXPECT_EQ(recorder_.frameHeight(), 711);
    EXPECT_EQ(recorder_.ring().height(), 711);
}

TEST_F(GifRingRecorderTest, PushedFramesOfAnotherSizeAreScaledIntoTheRing) {
    recorder_.Toggle();
    // Twice the ring's 40 by 71 each way, and all of one value, so scaling it down must still give
    // 200.
    std::vector<uint8_t> big(80 * 142 * 4, 200);
    // No TakeFrameDue comes before this: PushFrame goes by the recording state, not by the
    // schedule.
    recorder_.PushFrame(big.data(), 80, 142);
    ASSERT_EQ(recorder_.frameCount(), 1);
    EXPECT_EQ(recorder_.ring().Frame(0)[0], 200);
    recorder_.Toggle();
    recorder_.PushFrame(big.data(), 80, 142);
    EXPECT_EQ(recorder_.frameCount(), 1) << "paused: no frame taken";
}

TEST_F(GifRingRecorderTest, TheSavedFileIsALoopingAnimationOfTheKeptFrames) {
    const struct {
        const char* name;
        int recorded;
        int fps;
        int expectedFrames;
        int expectedDelay;
    } kCases[] = {
        {"fewer than the ring holds", 3, 2, 3, 50},
        {"the ring's last frames", 9, 2, 4, 50},
        {"another frame rate", 2, 4, 2, 25},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        recorder_.settings().framesPerSecond = c.fps;
        // Dividing by the rate keeps the ring at 4 frames in every row: 2 seconds at 2 frames a
        // second, 1 second at 4. The delay is 100 / fps centiseconds, so 50 and 25.
        recorder_.settings().bufferSeconds = 4.0f / static_cast<float>(c.fps);
        Record(c.recorded);
        ASSERT_TRUE(SaveAndDeliver()) << recorder_.lastError();
        EXPECT_EQ(recorder_.savedPath(), dir_.File("GifCapture.gif"));
        // The temporary name must be gone once the save has succeeded. Each row saves under the
        // same name, so later rows also replace an existing file.
        EXPECT_FALSE(TempDir::Exists(dir_.File("GifCapture.gif.tmp")));
        const DecodedGif d = Decode(recorder_.savedPath());
        EXPECT_EQ(d.width, 40);
        EXPECT_EQ(d.height, 71);
        EXPECT_EQ(d.frames, c.expectedFrames);
        EXPECT_EQ(d.delays,
                  std::vector<int>(static_cast<size_t>(c.expectedFrames), c.expectedDelay));
        EXPECT_EQ(d.loopCount, 0) << "loops forever";
        // What a viewer shows is each kept frame, give or take the dither's grain.
        ASSERT_EQ(d.pictures.size(), static_cast<size_t>(recorder_.ring().count()));
        // The ring still holds its frames after the save, so they serve as the reference. They
        // have four bytes a pixel and the decoded pictures three, hence px * 4 and px * 3.
        for (int i = 0; i < recorder_.ring().count(); ++i) {
            const uint8_t* src = recorder_.ring().Frame(i);
            double sq = 0.0;
            for (size_t px = 0; px < 40u * 71u; ++px) {
                for (int k = 0; k < 3; ++k) {
                    const double e = double(d.pictures[i][px * 3 + k]) - double(src[px * 4 + k]);
                    sq += e * e;
                }
            }
            // The root mean square error over all pixels and channels, in levels of 0 to 255, so
            // scattered dither passes while a wrong or misplaced frame would stand out.
            EXPECT_LT(std::sqrt(sq / (40.0 * 71.0 * 3.0)), 4.0) << "frame " << i;
        }
        EXPECT_EQ(recorder_.state(), GifRecorderState::Paused);
    }
}

TEST_F(GifRingRecorderTest, NothingRecordedOrNoWritableDirectoryFailsTheSave) {
    EXPECT_FALSE(SaveAndDeliver());
    EXPECT_EQ(recorder_.lastError(), "no frames recorded");
    // Nobody creates missing/dir, so this recorder has a frame to save but no place to write it,
    // and the error must name the full target path.
    GifRingRecorder elsewhere(dir_.File("missing/dir"), true);
    elsewhere.settings().width = 8;
    elsewhere.Toggle();
    ASSERT_TRUE(elsewhere.TakeFrameDue(0.0));
    elsewhere.PushPlaceholderFrame();
    // Starts at true, so only a callback that really ran can turn it false.
    bool ok = true;
    elsewhere.Save("GifCapture", [&ok](bool r, const std::string&) { ok = r; });
    elsewhere.Poll(1.0);
    EXPECT_FALSE(ok);
    EXPECT_NE(elsewhere.lastError().find("missing/dir/GifCapture.gif"), std::string::npos)
        << elsewhere.lastError();
    EXPECT_TRUE(elsewhere.savedPath().empty());
}

TEST_F(GifRingRecorderTest, ThePreviewPlaysTheFramesInMemoryByRealTime) {
    engine::Image image;
    recorder_.SetPreviewImage(&image);
    Record(3);
    EXPECT_FALSE(image.hasPicture()) << "nothing to show before the save";
    EXPECT_FALSE(recorder_.PreviewFrameAt(now_));
    ASSERT_TRUE(SaveAndDeliver());
    EXPECT_EQ(image.texture, GifRecorder::kPreviewTexture);
    std::vector<int> shown;
    uint64_t lastSerial = 0;
    for (int step = 0; step < 7; ++step) {
        // Play starts at now_, the time of the Poll that delivered the save. Half-second steps
        // match the frame rate, and the extra 0.01 keeps each sample clear of the moment a frame
        // changes. Three frames therefore come round again at the fourth step.
        const platform::GifPreviewFrame f = recorder_.PreviewFrameAt(now_ + 0.5 * step + 0.01);
        ASSERT_TRUE(f);
        EXPECT_EQ(f.rgba, recorder_.ring().Frame(f.index)) << "the ring itself, not a copy";
        // Each step shows another frame and must bring another serial than the step before, also
        // when the play wraps round to frame 0. As lastSerial starts at 0, the first serial may
        // not be 0 either.
        EXPECT_NE(f.serial, lastSerial);
        lastSerial = f.serial;
        shown.push_back(f.index);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    // The next play's reset takes the picture away.
    recorder_.Reset();
    EXPECT_FALSE(image.hasPicture());
    EXPECT_FALSE(recorder_.PreviewFrameAt(now_));
}

TEST_F(GifRingRecorderTest, AnImageHandedOverLateShowsAtOnceAndOwnPicturesStay) {
    engine::Image own;
    own.texture = "Textures/UI/Placeholder";
    recorder_.SetPreviewImage(&own);
    Record(2);
    EXPECT_EQ(own.texture, "Textures/UI/Placeholder") << "a reset takes only its own picture";
    ASSERT_TRUE(SaveAndDeliver());
    engine::Image late;
    // The save is already over and no Poll follows, so the picture has to be set inside this call.
    recorder_.SetPreviewImage(&late);
    EXPECT_EQ(late.texture, GifRecorder::kPreviewTexture);
}

// Answers inside Share itself, so a test can read the result right after the call. Requests are
// copied, as the reference need not outlive the call.
struct FakeShareSheet : platform::ShareSheet {
    void Share(const ShareRequest& request, std::function<void(bool)> done) override {
        requests.push_back(request);
        done(answer);
    }
    std::vector<ShareRequest> requests;
    bool answer = true;
};

TEST_F(GifRingRecorderTest, SharesTheSavedGifWithTextAndLinkToEachTarget) {
    FakeShareSheet sheet;
    recorder_.settings().shareTextBeforeLink = "I just scored 42 in #Quillbop ";
    recorder_.settings().shareLink = "https://quillbop.example.com/play";
    bool result = true;
    recorder_.Share(ShareTarget::Native, [&result](bool ok) { result = ok; });
    EXPECT_FALSE(result) << "no sheet";
    recorder_.SetShareSheet(&sheet);
    recorder_.Share(ShareTarget::Native, [&result](bool ok) { result = ok; });
    EXPECT_FALSE(result) << "nothing saved yet";
    EXPECT_TRUE(sheet.requests.empty());

    Record(2);
    ASSERT_TRUE(SaveAndDeliver());
    const ShareTarget kTargets[] = {ShareTarget::Native, ShareTarget::Facebook,
                                    ShareTarget::Twitter, ShareTarget::Whatsapp};
    for (ShareTarget target : kTargets) {
        SCOPED_TRACE(platform::ShareTargetName(target));
        // Cleared for every target, so a true left by the one before cannot count.
        result = false;
        recorder_.Share(target, [&result](bool ok) { result = ok; });
        EXPECT_TRUE(result);
        ASSERT_FALSE(sheet.requests.empty());
        const ShareRequest& r = sheet.requests.back();
        EXPECT_EQ(r.target, target);
        EXPECT_EQ(r.text, "I just scored 42 in #Quillbop ");
        EXPECT_EQ(r.url, "https://quillbop.example.com/play");
        EXPECT_EQ(r.image, dir_.File("GifCapture.gif"));
    }
    sheet.answer = false;
    recorder_.Share(ShareTarget::Twitter, [&result](bool ok) { result = ok; });
    EXPECT_FALSE(result) << "the sheet's own answer comes through";
    // Text after the link puts the link inside the text.
    recorder_.settings().shareTextAfterLink = " now!";
    // The three parts are joined into one text and url stays empty, so the link is not given
    // twice.
    const ShareRequest inline_ = recorder_.MakeShareRequest(ShareTarget::Native);
    EXPECT_EQ(inline_.text, "I just scored 42 in #Quillbop https://quillbop.example.com/play now!");
    EXPECT_TRUE(inline_.url.empty());
}

// The worker, held at a latch, shows that Save returned and the main thread went on before
// any encoding happened, and where and how the encoding ran.
class GifRingRecorderWorkerTest : public GifRingRecorderTest {
  protected:
    GifRingRecorderWorkerTest() : GifRingRecorderTest(false) {}
    void Hold() {
        // The hook runs on the encoder's worker before any encoding. Thread id, policy and nice
        // value have to be read in here, because the argument 0 means the calling thread on Linux.
        recorder_.encoderForTesting().SetWorkerStartHookForTesting([this] {
            workerThread_ = std::this_thread::get_id();
            workerPolicy_ = sched_getscheduler(0);
            workerNice_ = getpriority(PRIO_PROCESS, 0);
            std::unique_lock<std::mutex> lock(mutex_);
            // Set under the lock after the three fields above are written, so once AwaitStart has
            // seen it the main thread can read them without a race.
            started_ = true;
            wake_.notify_all();
            // The wait gives up the mutex, which lets AwaitStart and Release take it. As released_
            // stays true, a Release that comes first is not lost.
            wake_.wait(lock, [this] { return released_; });
        });
    }
    void AwaitStart() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition covers a worker that started before this call, whose notification would
        // otherwise be missed.
        wake_.wait(lock, [this] { return started_; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }
    // Polls as the frame loop would until the save is delivered; no clock involved.
    void PollUntil(const bool& delivered) {
        // The reference is to the test's own flag, which the save callback sets. That callback
        // runs inside Poll on this same thread, so a plain bool is enough.
        while (!delivered) {
            recorder_.Poll(now_);
            std::this_thread::yield();
        }
    }
    std::mutex mutex_;
    // One variable serves both directions, the worker's start and its release, so each wait checks
    // its own flag.
    std::condition_variable wake_;
    bool started_ = false, released_ = false;
    std::thread::id workerThread_;
    // Neither starting value passes the priority check, so a hook that never ran cannot look like
    // a success.
    int workerPolicy_ = -1, workerNice_ = 0;
};

TEST_F(GifRingRecorderWorkerTest, SaveReturnsAtOnceAndTheWorkerEncodesAtTheLowestPriority) {
    Record(4);
    // The hook must be in place before Save, because Save is what sets the worker going.
    Hold();
    bool delivered = false, ok = false;
    std::thread::id callbackThread;
    recorder_.Save("GifCapture", [&](bool result, const std::string&) {
        delivered = true;
        ok = result;
        callbackThread = std::this_thread::get_id();
    });
    const std::thread::id mainThread = std::this_thread::get_id();
    // From here until Release the worker stands still, so the checks in between cannot race with
    // the encoding.
    AwaitStart();
    // Save has returned while the worker has not encoded a byte.
    EXPECT_EQ(recorder_.state(), GifRecorderState::PreProcessing);
    EXPECT_FALSE(TempDir::Exists(dir_.File("GifCapture.gif")));
    recorder_.Poll(now_);
    EXPECT_FALSE(delivered) << "nothing to deliver while the worker is held";
    recorder_.Toggle();
    EXPECT_EQ(recorder_.state(), GifRecorderState::PreProcessing) << "record refused";
    Release();
    PollUntil(delivered);
    EXPECT_TRUE(ok);
    EXPECT_NE(workerThread_, mainThread);
    EXPECT_EQ(callbackThread, mainThread) << "the completion comes on the polling thread";
    // Either one will do: SCHED_IDLE is a policy for background work, and 19 is the weakest nice
    // value.
    EXPECT_TRUE(workerPolicy_ == SCHED_IDLE || workerNice_ == 19)
        << "policy " << workerPolicy_ << ", nice " << workerNice_;
    EXPECT_EQ(Decode(dir_.File("GifCapture.gif")).frames, 4);
}

TEST_F(GifRingRecorderWorkerTest, AResetWhileEncodingDropsTheFramesOnlyAfterTheWorker) {
    Record(4);
    Hold();
    engine::Image image;
    recorder_.SetPreviewImage(&image);
    bool delivered = false, ok = false;
    recorder_.Save("GifCapture", [&](bool result, const std::string&) {
        delivered = true;
        ok = result;
    });
    AwaitStart();
    // Taken while the worker is held, so that the address can be compared after the reset.
    const uint8_t* first = recorder_.ring().Frame(0);
    recorder_.Reset();
    // The two counts part here: frameCount drops to 0 at once, while the ring keeps its memory and
    // contents until the worker is done. Clearing the ring now would let new frames overwrite what
    // is being encoded.
    EXPECT_EQ(recorder_.frameCount(), 0) << "dropped as far as callers can tell";
    EXPECT_EQ(recorder_.ring().Frame(0), first) << "but the worker still reads them";
    Release();
    PollUntil(delivered);
    EXPECT_TRUE(ok) << "the file of the ended run is still written";
    // Once the save is delivered the delayed clearing has happened, so the ring itself is empty as
    // well.
    EXPECT_EQ(recorder_.ring().count(), 0);
    EXPECT_FALSE(image.hasPicture()) << "no preview of frames that are gone";
}

}  // namespace
