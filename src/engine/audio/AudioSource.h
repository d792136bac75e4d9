// AudioSource: one logical source of sound on an object: a clip (music, streamed from its
// encoded bytes through fixed buffers) and one-shot effects layered over it, each at a share
// of the source's one volume. Pause keeps the position; Play resumes a paused clip or starts
// a stopped one from the beginning.
//
// The playback position is the engine's: it advances by the real time of each frame while
// playing (it keeps running at time scale 0, as music does), so everything that reads it (the
// end-of-track wait, the beat detector) is repeatable frame for frame. The device only makes
// the sound: a speaker device plays on its own clock (drifting from the position by the
// sound card's clock error, a few milliseconds per minute); the loopback device of silent and
// recorded runs is mixed from here, by the same frame time, so it never drifts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/core/Component.h"

namespace engine {

class AudioDevice;

class AudioSource : public Component {
  public:
    static constexpr int kVoices = 8;
    static constexpr int kStreamBuffers = 4;
    static constexpr int kStreamFrames = 8192;

    AudioSource();
    ~AudioSource() override;

    void SetClip(const AudioClip* clip);
    const AudioClip* clip() const { return clip_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    void SetVolume(float volume);
    float volume() const { return volume_; }

    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // Seconds into the clip.
    double time() const { return position_; }
    // Counts starts from the beginning, so a follower sees a restart of the same clip.
    uint64_t playCount() const { return playCount_; }

    // Plays `clip` once over whatever plays, at volume() × volumeShare.
    void PlayOneShot(const AudioClip* clip, float volumeShare);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    enum class State { Stopped, Playing, Paused };
    void OpenAL();
    void CloseAL();
    void StartStream();
    void ClearStream();
    void FillStream();
    void ApplyGains();

    std::shared_ptr<AudioDevice> device_;
    const AudioClip* clip_ = nullptr;
    bool loop_ = false;
    float volume_ = 1.0f;
    State state_ = State::Stopped;
    double position_ = 0.0;
    uint64_t playCount_ = 0;

    AudioDecoder decoder_;
    std::vector<int16_t> streamPcm_;
    bool streamEnded_ = false;
    unsigned int music_ = 0;
    std::array<unsigned int, kStreamBuffers> streamBuffers_{};
    std::array<unsigned int, kVoices> voices_{};
    std::array<float, kVoices> voiceShare_{};
    int nextVoice_ = 0;
};

}  // namespace engine
