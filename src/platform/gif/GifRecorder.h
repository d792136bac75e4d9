// GifRecorder: keeps the last seconds of the camera image and saves them as an animated GIF.
// This class holds the recorder's settings and its state machine (Recording, Paused,
// PreProcessing) with the rules callers rely on; capturing and encoding are the work of a
// backend behind the virtual hooks. Without a backend nothing is captured and a save reports
// that no GIF was made (never a false success).
#pragma once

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
    std::string hostApiKey;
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

class GifRecorder {
  public:
    using SaveCallback = std::function<void(bool ok, const std::string& path)>;
    using StateListener = std::function<void(GifRecorderState)>;

    virtual ~GifRecorder() = default;

    GifSettings& settings() { return settings_; }
    const GifSettings& settings() const { return settings_; }
    GifRecorderState state() const { return state_; }

    // Drops every frame and leaves the recorder paused.
    void Reset();
    // Recording or PreProcessing -> pause; Paused -> record. While PreProcessing a pause is
    // refused: the recorder stays in PreProcessing until the save ends.
    void Toggle();
    // Saves the frames under `fileName` (".gif" added) in the data directory; `done` runs on
    // the main thread when the file is written or the save failed.
    void Save(const std::string& fileName, SaveCallback done = {});
    void SetStateListener(StateListener listener) { listener_ = std::move(listener); }
    int frameCount() const { return FrameCount(); }
    // Where the animated preview of the last saved GIF is shown (the screen's "imageGIF"): the
    // recorder gives the image its picture once the preview is ready. Null: no preview. The
    // image's owner clears this before the image goes away.
    void SetPreviewImage(engine::Image* image) { previewImage_ = image; }
    engine::Image* previewImage() const { return previewImage_; }
    // Shares the last saved GIF through `target`, with the share settings' texts. Without a
    // backend there is no GIF and nothing is shared.
    virtual void Share(ShareTarget target) { (void)target; }

  protected:
    virtual void DropFrames() {}
    virtual int FrameCount() const { return 0; }
    // Starts encoding; must end with FinishSave on the main thread. The default has nothing
    // to encode and fails at once.
    virtual void BeginSave(const std::string& fileName);
    void FinishSave(bool ok, const std::string& path);

  private:
    void SetState(GifRecorderState s);

    GifSettings settings_;
    GifRecorderState state_ = GifRecorderState::Paused;
    SaveCallback pendingDone_;
    StateListener listener_;
    engine::Image* previewImage_ = nullptr;
};

}  // namespace platform
