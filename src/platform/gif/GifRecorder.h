// GifRecorder: keeps the last seconds of the camera image and saves them as an animated GIF.
// This class holds the recorder's settings and its state machine (Recording, Paused,
// PreProcessing) with the rules callers rely on, the share of the saved file and the hand-over
// of the preview to the result screen's image; capturing and encoding are the work of a
// backend behind the virtual hooks (GifRingRecorder). Without a backend nothing is captured
// and a save reports that no GIF was made (never a false success).
//
// Preview, for the result screen: hand the preview image over once with SetPreviewImage.
// When a save succeeds and the recorder has frames to show, the image's `texture` becomes
// kPreviewTexture ("dynamic:GifPreview"); the renderer draws that name from the frame
// PreviewFrameAt(realTime) returns (the app uploads it with Renderer::SetDynamicTexture).
// Reset and a new save take the picture away again.
//
// Share: Share(target, done) sends the saved file with the share text and link through the
// share sheet given by SetShareSheet; no sheet or no saved GIF -> done(false) at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/services/ShareSheet.h"

namespace engine {
class Image;
}

namespace platform {

struct GifSettings {
    std::string storeIdApple;
    std::string bundleId;
    std::string shareTextBeforeLink;
    std::string shareLink;
    std::string shareTextAfterLink;
    bool alternateAppStore = false;
    std::string hostApiKey;  // a secret: never logged or traced
    bool watermark = false;
    bool lowestWorkerPriority = true;
    int width = 400;
    int framesPerSecond = 2;
    int repeat = 0;  // 0 loops forever
    int quality = 60;
    float bufferSeconds = 4.0f;

    // round(buffer seconds x frames per second)
    int MaxFrames() const;
    // 4 s when memory <= 2048 MB or fewer than 3 processors, else 6 s when memory <= 3072 MB
    // or fewer than 5 processors, else 8 s.
    static float BufferSecondsFor(int systemMemoryMB, int processorCount);
};

enum class GifRecorderState { Recording, Paused, PreProcessing };

const char* GifRecorderStateName(GifRecorderState state);

// One picture of the preview: RGBA rows from the top, valid until the recorder's next call.
// `serial` changes whenever the picture does, so an upload can be skipped when it did not.
struct GifPreviewFrame {
    const uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    int index = 0;
    uint64_t serial = 0;
    explicit operator bool() const { return rgba != nullptr; }
};

class GifRecorder {
  public:
    using SaveCallback = std::function<void(bool ok, const std::string& path)>;
    using StateListener = std::function<void(GifRecorderState)>;
    using ShareCallback = std::function<void(bool shared)>;

    // The texture name a preview image shows while the GIF of the run is ready.
    static constexpr const char* kPreviewTexture = "dynamic:GifPreview";

    virtual ~GifRecorder() = default;

    GifSettings& settings() { return settings_; }
    const GifSettings& settings() const { return settings_; }
    GifRecorderState state() const { return state_; }

    // Drops every frame and leaves the recorder paused.
    void Reset();
    // Recording or PreProcessing -> pause; Paused -> record. While PreProcessing a pause or a
    // record request is refused: the recorder stays in PreProcessing until the save ends.
    void Toggle();
    // Saves the frames under `fileName` (".gif" added) in the data directory; `done` runs on
    // the main thread when the file is written or the save failed.
    void Save(const std::string& fileName, SaveCallback done = {});
    void SetStateListener(StateListener listener) { listener_ = std::move(listener); }
    int frameCount() const { return FrameCount(); }

    // The file of the last successful save, empty when there is none (or it is being redone).
    const std::string& savedPath() const { return savedPath_; }

    // The image that shows the preview; nullptr forgets it. Not owned.
    void SetPreviewImage(engine::Image* image);
    engine::Image* previewImage() const { return previewImage_; }
    // The preview picture at `realTime` (seconds on the engine's real clock), looping at the
    // recording's frame rate; empty when there is nothing to show.
    virtual GifPreviewFrame PreviewFrameAt(double realTime) const;

    // Not owned; nullptr: every share fails.
    void SetShareSheet(ShareSheet* sheet) { shareSheet_ = sheet; }
    // Shares the saved GIF to `target` with "<before><link><after>" (the link as the share's
    // URL when nothing follows it). `done` gets false at once without a sheet or a saved GIF.
    void Share(ShareTarget target, ShareCallback done = {});
    // The request Share would send; exposed so the text and link can be checked.
    ShareRequest MakeShareRequest(ShareTarget target) const;

  protected:
    virtual void DropFrames() {}
    virtual int FrameCount() const { return 0; }
    // Starts encoding; must end with FinishSave on the main thread. The default has nothing
    // to encode and fails at once.
    virtual void BeginSave(const std::string& fileName);
    void FinishSave(bool ok, const std::string& path);
    // Whether PreviewFrameAt has something to show once a save succeeded.
    virtual bool HasPreview() const { return false; }

  private:
    void SetState(GifRecorderState s);
    void ShowPreview(bool show);

    GifSettings settings_;
    GifRecorderState state_ = GifRecorderState::Paused;
    SaveCallback pendingDone_;
    StateListener listener_;
    std::string savedPath_;
    engine::Image* previewImage_ = nullptr;
    ShareSheet* shareSheet_ = nullptr;
};

}  // namespace platform
