#include "platform/gif/GifRecorder.h"

#include <cmath>

namespace platform {

int GifSettings::MaxFrames() const {
    return static_cast<int>(std::lround(bufferSeconds * static_cast<float>(framesPerSecond)));
}

float GifSettings::BufferSecondsFor(int systemMemoryMB, int processorCount) {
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
    state_ = s;
    if (listener_)
        listener_(s);
}

void GifRecorder::Reset() {
    DropFrames();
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
    if (state_ == GifRecorderState::PreProcessing) {
        if (done)
            done(false, {});
        return;
    }
    pendingDone_ = std::move(done);
    SetState(GifRecorderState::PreProcessing);
    BeginSave(fileName);
}

void GifRecorder::BeginSave(const std::string&) {
    FinishSave(false, {});
}

void GifRecorder::FinishSave(bool ok, const std::string& path) {
    // After a save the recorder is paused; the next play resets and records again.
    SetState(GifRecorderState::Paused);
    if (pendingDone_) {
        auto done = std::move(pendingDone_);
        pendingDone_ = nullptr;
        done(ok, path);
    }
}

}  // namespace platform
