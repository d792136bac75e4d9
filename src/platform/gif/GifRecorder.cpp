/*
 * Drives recording, saving and sharing as a small state machine. Save enters PreProcessing and
 * calls BeginSave; FinishSave ends the save by returning to Paused, storing the path and running
 * the waiting callback. savedPath_ ties the rest together: while it is empty, Share refuses and no
 * preview is shown.
 */
#include "platform/gif/GifRecorder.h"

#include <cmath>

#include "engine/ui/Image.h"

namespace platform {

int GifSettings::MaxFrames() const {
    // Rounds to the nearest frame: 2.5 seconds at 15 frames per second is 37.5, so 38.
    return static_cast<int>(std::lround(bufferSeconds * static_cast<float>(framesPerSecond)));
}

float GifSettings::BufferSecondsFor(int systemMemoryMB, int processorCount) {
    // The weaker of memory and processors decides: 8192 MB with 4 processors gives 6 seconds.
    if (systemMemoryMB <= 2048 || processorCount < 3)
        return 4.0f;
    if (systemMemoryMB <= 3072 || processorCount < 5)
        return 6.0f;
    return 8.0f;
}

const char* GifRecorderStateName(GifRecorderState state) {
    switch (state) {
        case GifRecorderState::Recording:
            return "Recording";
        case GifRecorderState::Paused:
            return "Paused";
        case GifRecorderState::PreProcessing:
            return "PreProcessing";
    }
    return "Paused";
}

void GifRecorder::SetState(GifRecorderState s) {
    if (state_ == s)
        return;
    // Stored before the listener runs, so a listener that asks for the state sees the new one.
    state_ = s;
    if (listener_)
        listener_(s);
}

void GifRecorder::Reset() {
    DropFrames();
    savedPath_.clear();
    ShowPreview(false);
    // A save under way keeps its state and leaves it through FinishSave.
    if (state_ != GifRecorderState::PreProcessing)
        SetState(GifRecorderState::Paused);
}

void GifRecorder::Toggle() {
    switch (state_) {
        case GifRecorderState::Recording:
            SetState(GifRecorderState::Paused);
            break;
        case GifRecorderState::Paused:
            SetState(GifRecorderState::Recording);
            break;
        case GifRecorderState::PreProcessing:
            // Refused: the frames are being encoded.
            break;
    }
}

void GifRecorder::Save(const std::string& fileName, SaveCallback done) {
    // A second save is refused through its own callback, and the one waiting in pendingDone_ is
    // not disturbed.
    if (state_ == GifRecorderState::PreProcessing) {
        if (done)
            done(false, {});
        return;
    }
    // Kept before BeginSave, which may finish within the call, as the one below does.
    pendingDone_ = std::move(done);
    // The file is about to be replaced: nothing may share or show the old one meanwhile.
    savedPath_.clear();
    ShowPreview(false);
    SetState(GifRecorderState::PreProcessing);
    BeginSave(fileName);
}

void GifRecorder::BeginSave(const std::string&) {
    FinishSave(false, {});
}

void GifRecorder::FinishSave(bool ok, const std::string& path) {
    // After a save the recorder is paused; the next play resets and records again.
    SetState(GifRecorderState::Paused);
    savedPath_ = ok ? path : std::string();
    ShowPreview(ok && HasPreview());
    if (pendingDone_) {
        // Taken out and cleared before the call, so the callback may start another Save without
        // its own callback being lost.
        auto done = std::move(pendingDone_);
        pendingDone_ = nullptr;
        done(ok, path);
    }
}

void GifRecorder::SetPreviewImage(engine::Image* image) {
    previewImage_ = image;
    ShowPreview(!savedPath_.empty() && HasPreview());
}

void GifRecorder::ShowPreview(bool show) {
    if (!previewImage_)
        return;
    if (show) {
        previewImage_->icon.clear();
        previewImage_->texture = kPreviewTexture;
    } else if (previewImage_->texture == kPreviewTexture) {
        // Only our own picture is taken away; whatever the screen set itself stays.
        previewImage_->ClearPicture();
    }
}

GifPreviewFrame GifRecorder::PreviewFrameAt(double) const {
    return {};
}

ShareRequest GifRecorder::MakeShareRequest(ShareTarget target) const {
    ShareRequest r;
    r.target = target;
    r.image = savedPath_;
    // With nothing after the link, text and link travel separately; otherwise `url` stays empty
    // and the link appears once, inside the text.
    if (settings_.shareTextAfterLink.empty()) {
        r.text = settings_.shareTextBeforeLink;
        r.url = settings_.shareLink;
    } else {
        // Text follows the link, so the link has to sit inside the text.
        r.text = settings_.shareTextBeforeLink + settings_.shareLink + settings_.shareTextAfterLink;
    }
    return r;
}

void GifRecorder::Share(ShareTarget target, ShareCallback done) {
    // Without a share sheet or a saved file the callback hears false at once.
    if (!shareSheet_ || savedPath_.empty()) {
        if (done)
            done(false);
        return;
    }
    shareSheet_->Share(MakeShareRequest(target), [done = std::move(done)](bool shared) {
        if (done)
            done(shared);
    });
}

}  // namespace platform
