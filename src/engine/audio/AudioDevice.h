// AudioDevice: the process's OpenAL output. A device opens when the first user asks for it and
// closes with the last one. Three outputs: the speakers (the default device; when it cannot
// be opened, the silent one instead, without errors), silent, or a WAV file. Silent and WAV
// output use OpenAL's loopback device, mixed only when Advance is told how much engine time
// passed: what is heard (or recorded) follows the engine's clock, not the wall clock, so
// headless runs stay repeatable. The silent output is not mixed at all: its sources keep their
// queued buffers, so nothing more of a stream is decoded for it either. With no OpenAL at all,
// users still run: hasAL() is false.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"

namespace engine {

enum class AudioOutput { Silent, Speakers, WaveFile };

struct AudioDeviceOptions {
    AudioOutput output = AudioOutput::Silent;
    std::string waveFile;  // WaveFile: where the mix is recorded
};

class AudioDevice {
  public:
    static constexpr int kSampleRate = 44100;

    // Takes effect when the device next opens (the app sets it before building the game).
    static void Configure(AudioDeviceOptions options);
    static const AudioDeviceOptions& options();
    // The open device, opening it if nobody holds it.
    static std::shared_ptr<AudioDevice> Acquire();
    // The open device, or null when nobody holds one (nothing is opened).
    static std::shared_ptr<AudioDevice> Existing();

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool hasAL() const { return context_ != nullptr; }
    // True for the loopback device (mixed by Advance), false for speakers.
    bool mixedByEngine() const { return loopback_; }
    AudioOutput output() const { return output_; }

    // Loopback only: mixes `seconds` more of output. Only the first caller to claim the device
    // drives it, so two sources never advance one clock twice.
    void Advance(const void* driver, double seconds);
    // The driver goes away; the next caller of Advance takes over.
    void Release(const void* driver);
    int64_t framesMixed() const { return framesMixed_; }
    // WaveFile output: writes out what is mixed so far; false when the file could not be
    // opened or a write to it failed.
    bool FlushRecording();

  private:
    AudioDevice() = default;
    bool OpenSpeakers();
    bool OpenLoopback();
    // Makes a context current on an opened device and keeps both; closes the device on failure.
    bool Adopt(void* device, const int* attrs, bool loopback);
    void Shut();

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    bool loopback_ = false;
    AudioOutput output_ = AudioOutput::Silent;
    void (*render_)(void*, void*, int) = nullptr;
    const void* driver_ = nullptr;
    double secondsAsked_ = 0.0;
    int64_t framesMixed_ = 0;
    std::vector<int16_t> mix_;
    WavWriter wav_;
};

}  // namespace engine
