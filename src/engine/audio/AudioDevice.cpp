/*
 * Keeps one OpenAL device and context for the process and closes them when the last holder lets
 * go. Acquire tries the speakers when they are configured, and the loopback device otherwise or
 * when the speakers fail. On loopback, Advance turns engine seconds into sample frames; unless the
 * output is silent it renders them in blocks and hands them to the WAV writer. Options are read
 * when a device is created, so Configure has to come before that Acquire.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
// From OpenAL Soft's loopback extension (not every platform's headers carry them).
constexpr ALCint kFormatChannels = 0x1990;
constexpr ALCint kFormatType = 0x1991;
constexpr ALCint kStereo = 0x1501;
constexpr ALCint kShort = 0x1402;
constexpr int kMixFrames = 1024;

using LoopbackOpenFn = ALCdevice* (*)(const ALCchar*);
using RenderFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);

AudioDeviceOptions& Options() {
    static AudioDeviceOptions o;
    return o;
}
// A weak pointer, so this static does not itself keep the device open.
std::weak_ptr<AudioDevice>& Current() {
    static std::weak_ptr<AudioDevice> d;
    return d;
}
}  // namespace

void AudioDevice::Configure(AudioDeviceOptions options) {
    Options() = std::move(options);
}

const AudioDeviceOptions& AudioDevice::options() {
    return Options();
}

std::shared_ptr<AudioDevice> AudioDevice::Acquire() {
    if (auto d = Current().lock())
        return d;
    std::shared_ptr<AudioDevice> d(new AudioDevice());
    const AudioDeviceOptions& o = Options();
    d->output_ = o.output;
    if (o.output != AudioOutput::Speakers) {
        // OpenAL Soft reads its drivers once, before its first device: none are needed for a
        // loopback device, so none are probed (no sound server, no card, no messages).
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    bool opened = false;
    if (o.output == AudioOutput::Speakers)
        opened = d->OpenSpeakers();
    if (!opened)
        opened = d->OpenLoopback();
    // The two channels and the rate match the format the loopback device is opened with.
    if (opened && o.output == AudioOutput::WaveFile && d->loopback_)
        d->wav_.Open(o.waveFile, 2, kSampleRate);
    if (!opened)
        d->output_ = AudioOutput::Silent;
    // Remembered even when nothing opened: callers still get an object, with hasAL() false, and no
    // new attempt is made while someone holds it.
    Current() = d;
    return d;
}

std::shared_ptr<AudioDevice> AudioDevice::Existing() {
    return Current().lock();
}

bool AudioDevice::FlushRecording() {
    if (Options().output != AudioOutput::WaveFile)
        return true;
    return wav_.isOpen() && wav_.Flush();
}

bool AudioDevice::OpenSpeakers() {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev)
        return false;
    return Adopt(dev, nullptr, false);
}

bool AudioDevice::Adopt(void* device, const int* attrs, bool loopback) {
    // A device without a current context is no use: close it again.
    ALCdevice* dev = static_cast<ALCdevice*>(device);
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx)
            alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return false;
    }
    // From here Shut is responsible for closing both.
    device_ = dev;
    context_ = ctx;
    loopback_ = loopback;
    return true;
}

bool AudioDevice::OpenLoopback() {
    // The loopback functions are an extension, so they are looked up at run time; without both of
    // them there is no loopback output.
    auto open =
        reinterpret_cast<LoopbackOpenFn>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<RenderFn>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render)
        return false;
    ALCdevice* dev = open(nullptr);
    if (!dev)
        return false;
    // Stereo 16-bit output has to agree with mix_, which holds two shorts per frame. The zero ends
    // the list.
    const ALCint attrs[] = {kFormatChannels, kStereo, kFormatType, kShort, ALC_FREQUENCY,
                            kSampleRate,     0};
    if (!Adopt(dev, attrs, true))
        return false;
    render_ = reinterpret_cast<void (*)(void*, void*, int)>(render);
    mix_.assign(static_cast<size_t>(kMixFrames) * 2, 0);
    return true;
}

void AudioDevice::Advance(const void* driver, double seconds) {
    if (!loopback_ || !context_ || seconds <= 0.0)
        return;
    if (!driver_)
        driver_ = driver;
    if (driver_ != driver)
        return;
    // The total is rounded, not each step, so fractions are not lost. Ten steps of 0.01001 s are
    // 441.441 frames each and reach 4414 frames; rounding every step would stop at 4410.
    secondsAsked_ += seconds;
    const auto target = static_cast<int64_t>(std::llround(secondsAsked_ * kSampleRate));
    if (output_ == AudioOutput::Silent) {
        // Nobody hears a silent output: its clock moves on without a mix.
        framesMixed_ = target;
        return;
    }
    while (framesMixed_ < target) {
        // A step of 0.05 s is 2205 frames, rendered as 1024, 1024 and 157, so mix_ never
        // overflows.
        const int n = static_cast<int>(std::min<int64_t>(kMixFrames, target - framesMixed_));
        reinterpret_cast<RenderFn>(render_)(static_cast<ALCdevice*>(device_), mix_.data(), n);
        wav_.Write(mix_.data(), n);
        framesMixed_ += n;
    }
}

void AudioDevice::Release(const void* driver) {
    // A source that is not the driver changes nothing here, so each one can call this when it
    // closes.
    if (driver_ == driver)
        driver_ = nullptr;
}

// The order matters: the context must stop being current before it is destroyed, and a device can
// only be closed once its contexts are gone.
void AudioDevice::Shut() {
    wav_.Close();
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
        context_ = nullptr;
    }
    if (device_) {
        alcCloseDevice(static_cast<ALCdevice*>(device_));
        device_ = nullptr;
    }
}

AudioDevice::~AudioDevice() {
    Shut();
}

}  // namespace engine
