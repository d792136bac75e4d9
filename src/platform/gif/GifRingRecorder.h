// GifRingRecorder: the recorder the app runs. While recording it asks for a frame at the
// settings' frame rate, on the engine's real clock handed in by the caller, and keeps the
// last round(buffer x fps) frames in a ring allocated once, width x (width x the screen's
// aspect) pixels. A save hands the ring to the GifEncoder's worker thread (the ring is not
// written until the worker is done) and Poll, on the main thread, delivers the result. After
// a good save the same frames in memory play as the preview; nothing is decoded again.
//
// The app's loop, once per frame:
//   recorder.Poll(now);                       // delivers a finished save
//   if (recorder.TakeFrameDue(now))           // a frame is due: capture it...
//       recorder.PushFrame(rgba, w, h);       // ...when its pixels arrive (may be later)
// Headless runs push PushPlaceholderFrame() instead and deliver saves deterministically:
// the result lands on the first Poll after the save, the main thread waiting for the worker
// (which then runs at normal priority, since the main thread depends on it).
#pragma once

#include <filesystem>
#include <string>

#include "platform/gif/GifEncoder.h"
#include "platform/gif/GifFrameRing.h"
#include "platform/gif/GifRecorder.h"

namespace engine {
class Log;
}

namespace platform {

class GifRingRecorder : public GifRecorder {
  public:
    // `log` (optional) hears why a save failed.
    GifRingRecorder(std::filesystem::path dataDir, bool deterministicCompletion,
                    engine::Log* log = nullptr);

    // The shape of the image captured from; the frames keep its aspect.
    void SetSourceSize(int width, int height);
    // The frames' size: the settings' width by the source's aspect until the first frame is
    // kept, the ring's own from then on.
    int frameWidth() const;
    int frameHeight() const;

    // True when a frame should be captured now; the schedule moves on when it says so.
    bool TakeFrameDue(double realTime);
    // Copies one frame (RGBA rows from the top) into the ring while recording. A frame of
    // another shape is scaled to fit by nearest pixels.
    void PushFrame(const uint8_t* rgba, int width, int height);
    // A generated frame, numbered by the frames recorded so far.
    void PushPlaceholderFrame();
    // Hands a finished save to its callback; call once per frame on the main thread.
    void Poll(double realTime);

    GifPreviewFrame PreviewFrameAt(double realTime) const override;
    const GifFrameRing& ring() const { return ring_; }
    // Why the last save failed (a path and the system's reason); empty after a good one.
    const std::string& lastError() const { return lastError_; }
    GifEncoder& encoderForTesting() { return encoder_; }

  protected:
    void DropFrames() override;
    int FrameCount() const override;
    void BeginSave(const std::string& fileName) override;
    bool HasPreview() const override { return ring_.count() > 0; }

  private:
    void EnsureRing();

    std::filesystem::path dataDir_;
    bool deterministic_;
    engine::Log* log_;
    int sourceWidth_ = 9;
    int sourceHeight_ = 16;
    GifFrameRing ring_;
    GifEncoder encoder_;
    bool dropAfterSave_ = false;  // a reset came while the worker still read the ring
    double nextDue_ = -1.0;       // < 0: the next frame is due at once
    int pushed_ = 0;
    double previewStart_ = 0.0;
    uint64_t previewEpoch_ = 0;  // changes whenever the ring's content does
    std::string lastError_;
};

}  // namespace platform
