/*
 * Samples the picture on a steady beat into a ring of RGBA frames, lends those frames to a
 * background encoder on a save, and plays them back as the preview afterwards. TakeFrameDue
 * decides when a frame is wanted, the two push methods fill a slot and commit it, BeginSave starts
 * the encoder, and Poll collects the result and passes it to FinishSave. The encoder reads the
 * ring's own memory, so a reset during a save just sets dropAfterSave_ and Poll clears the ring
 * later. Changes to the ring raise previewEpoch_, from which preview pictures get their serials.
 */
#include "platform/gif/GifRingRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "platform/gif/GifPlaceholderFrame.h"

namespace platform {

GifRingRecorder::GifRingRecorder(std::filesystem::path dataDir, bool deterministicCompletion,
                                 engine::Log* log)
    : dataDir_(std::move(dataDir)), deterministic_(deterministicCompletion), log_(log) {}

// A size of zero or less is ignored and the last good pair stays (9 by 16 at first), so
// frameHeight can divide by sourceWidth_.
void GifRingRecorder::SetSourceSize(int width, int height) {
    if (width > 0 && height > 0) {
        sourceWidth_ = width;
        sourceHeight_ = height;
    }
}

int GifRingRecorder::frameWidth() const {
    if (ring_.capacity() > 0)
        return ring_.width();
    return std::max(1, settings().width);
}

int GifRingRecorder::frameHeight() const {
    if (ring_.capacity() > 0)
        return ring_.height();
    // Width 400 with a 9 by 16 source gives 400 x 16 / 9 = 711.1, so 711 rows.
    const double h = static_cast<double>(frameWidth()) * sourceHeight_ / sourceWidth_;
    return std::max(1, static_cast<int>(std::lround(h)));
}

void GifRingRecorder::EnsureRing() {
    // Made on the first recorded frame, when the settings are final. Its shape is kept from
    // then on (a resized window's frames are scaled into it), so play never reallocates.
    const int capacity = std::max(1, settings().MaxFrames());
    // If MaxFrames changes later, the new ring still gets the old frame size, because frameWidth
    // and frameHeight answer from the ring once it has a capacity.
    if (ring_.capacity() != capacity) {
        ring_.Allocate(capacity, frameWidth(), frameHeight());
        ++previewEpoch_;
    }
}

bool GifRingRecorder::TakeFrameDue(double realTime) {
    if (state() != GifRecorderState::Recording)
        return false;
    const double interval = 1.0 / std::max(1, settings().framesPerSecond);
    // The 1e-9 lets through a time that falls short of the beat only by rounding. At 2 frames per
    // second with a frame due at 10.0, a call at 10.02 sets the next to 10.5, while a call at 11.0
    // is more than 0.5 late and sets it to 11.5.
    if (nextDue_ >= 0.0 && realTime + 1e-9 < nextDue_)
        return false;
    // Keep the beat; after a long gap (a pause) start it again from now.
    nextDue_ = (nextDue_ < 0.0 || realTime - nextDue_ > interval) ? realTime + interval
                                                                  : nextDue_ + interval;
    return true;
}

void GifRingRecorder::PushFrame(const uint8_t* rgba, int width, int height) {
    // Pixels may arrive after the recorder was paused; such a late frame is dropped here.
    if (state() != GifRecorderState::Recording || !rgba || width <= 0 || height <= 0)
        return;
    EnsureRing();
    uint8_t* slot = ring_.NextSlot();
    if (!slot)
        return;
    const int w = ring_.width(), h = ring_.height();
    // The whole-frame copy needs rows packed without padding, as does the scaling below, which
    // steps by width x 4 bytes.
    if (width == w && height == h) {
        std::memcpy(slot, rgba, ring_.frameBytes());
    } else {
        for (int y = 0; y < h; ++y) {
            // Rounding down keeps the source row below height: row 710 of 711 from 1920 rows reads
            // 710 x 1920 / 711 = 1917. The product is taken in 64 bits so large sizes can't
            // overflow.
            const int sy = static_cast<int>(static_cast<int64_t>(y) * height / h);
            for (int x = 0; x < w; ++x) {
                const int sx = static_cast<int>(static_cast<int64_t>(x) * width / w);
                std::memcpy(slot + (static_cast<size_t>(y) * w + x) * 4,
                            rgba + (static_cast<size_t>(sy) * width + sx) * 4, 4);
            }
        }
    }
    ring_.Commit();
    ++pushed_;
    ++previewEpoch_;
}

void GifRingRecorder::PushPlaceholderFrame() {
    if (state() != GifRecorderState::Recording)
        return;
    EnsureRing();
    if (uint8_t* slot = ring_.NextSlot()) {
        // pushed_ is passed before it is raised, so the first frame after a reset is number 0.
        GifPlaceholderFrame::Draw(slot, ring_.width(), ring_.height(), pushed_);
        ring_.Commit();
        ++pushed_;
        ++previewEpoch_;
    }
}

void GifRingRecorder::DropFrames() {
    // The beat and the numbering restart at once, even when the frames themselves have to wait for
    // the encoder.
    nextDue_ = -1.0;
    pushed_ = 0;
    if (encoder_.busy()) {
        // The worker is still reading these frames; they go when it is done.
        dropAfterSave_ = true;
        return;
    }
    ring_.Clear();
    ++previewEpoch_;
}

int GifRingRecorder::FrameCount() const {
    // Frames waiting to be dropped count as gone, so a reset shows at once.
    return dropAfterSave_ ? 0 : ring_.count();
}

void GifRingRecorder::BeginSave(const std::string& fileName) {
    if (ring_.count() == 0 || dropAfterSave_) {
        // Nothing recorded (a run too short, or headless before the first frame): no file.
        lastError_ = "no frames recorded";
        FinishSave(false, {});
        return;
    }
    GifEncodeJob job;
    // PreviewFrameAt steps through the same ring indexes, so file and preview play in the same
    // order.
    for (int i = 0; i < ring_.count(); ++i)
        job.frames.push_back(ring_.Frame(i));
    job.width = ring_.width();
    job.height = ring_.height();
    job.quality = settings().quality;
    job.framesPerSecond = settings().framesPerSecond;
    job.loopCount = settings().repeat;
    // A main thread that waits for the worker must not wait behind everything else on the
    // machine: only a worker nobody waits for runs at the lowest priority.
    job.lowestPriority = settings().lowestWorkerPriority && !deterministic_;
    job.path = (dataDir_ / (fileName + ".gif")).string();
    // With no worker running, Poll would return early and never report, so the failure is
    // delivered here.
    if (!encoder_.Start(std::move(job))) {
        lastError_ = "no worker thread to encode on";
        FinishSave(false, {});
    }
}

void GifRingRecorder::Poll(double realTime) {
    if (!encoder_.busy())
        return;
    std::optional<GifEncodeResult> r = deterministic_ ? encoder_.Wait() : encoder_.TakeResult();
    if (!r)
        return;
    // Clearing comes before FinishSave so that HasPreview already answers false for frames that
    // were reset during the save.
    if (dropAfterSave_) {
        dropAfterSave_ = false;
        ring_.Clear();
        ++previewEpoch_;
    }
    previewStart_ = realTime;
    lastError_ = r->ok ? std::string() : r->error;
    if (!r->ok && log_)
        log_->Warning("The GIF of the run was not saved: {}", r->error);
    FinishSave(r->ok, r->ok ? r->path : std::string());
}

GifPreviewFrame GifRingRecorder::PreviewFrameAt(double realTime) const {
    if (savedPath().empty() || ring_.count() == 0 || dropAfterSave_)
        return {};
    // A time before previewStart_ shows frame 0 instead of giving a negative index. With 8 frames
    // at 2 per second, 4.6 s is step 9, and 9 % 8 shows frame 1.
    const double elapsed = std::max(0.0, realTime - previewStart_);
    const int count = ring_.count();
    const int index = static_cast<int>(
        static_cast<int64_t>(std::floor(elapsed * std::max(1, settings().framesPerSecond))) %
        count);
    GifPreviewFrame f;
    f.rgba = ring_.Frame(index);
    f.width = ring_.width();
    f.height = ring_.height();
    f.index = index;
    // Epoch 3 and index 1 give 3 x 1024 + 1 + 1 = 3074. The added 1 sets a first picture apart
    // from the 0 of an empty frame, and epochs don't overlap while the ring holds at most 1024
    // frames.
    f.serial = previewEpoch_ * 1024u + static_cast<uint64_t>(index) + 1u;
    return f;
}

}  // namespace platform
