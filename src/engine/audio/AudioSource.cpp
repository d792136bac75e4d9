/*
 * Plays one clip as music through a source fed by queued buffers, and effects through a set of
 * voices that share its volume. State and position follow the engine's unscaled clock, not the
 * OpenAL source, so a track advances and ends even without a device. Play opens the decoder and
 * fills the queue; Update then moves the position, wraps or ends the clip, refills buffers and
 * lastly advances the device. Awake must have opened the sources before anything can be heard.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

// Room for two channels per frame, the most the clip library lets through.
AudioSource::AudioSource() : streamPcm_(static_cast<size_t>(kStreamFrames) * 2) {}

AudioSource::~AudioSource() {
    CloseAL();
}

void AudioSource::Awake() {
    device_ = AudioDevice::Acquire();
    OpenAL();
}

void AudioSource::OnDestroy() {
    CloseAL();
}

void AudioSource::OpenAL() {
    // A nonzero music_ stands for the whole set of sources and buffers, so a second call creates
    // nothing.
    if (!device_ || !device_->hasAL() || music_ != 0)
        return;
    alGenSources(1, &music_);
    // Relative to the listener and left at the default origin, the sound gets no distance or
    // panning effect.
    alSourcei(music_, AL_SOURCE_RELATIVE, AL_TRUE);
    alGenBuffers(kStreamBuffers, streamBuffers_.data());
    alGenSources(kVoices, voices_.data());
    for (unsigned int v : voices_)
        alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
    // A volume set before the sources existed was only stored; this is where it takes effect.
    ApplyGains();
}

// Both OnDestroy and the destructor come here; the cleared music_ and device_ keep the second run
// from freeing anything twice.
void AudioSource::CloseAL() {
    if (device_ && music_ != 0) {
        alSourceStop(music_);
        // OpenAL refuses to delete a buffer that is still attached to a source, so the queue is
        // dropped first.
        alSourcei(music_, AL_BUFFER, 0);
        alDeleteSources(1, &music_);
        alDeleteBuffers(kStreamBuffers, streamBuffers_.data());
        for (unsigned int v : voices_) {
            alSourceStop(v);
            alSourcei(v, AL_BUFFER, 0);
        }
        alDeleteSources(kVoices, voices_.data());
        music_ = 0;
    }
    if (device_) {
        // Giving up the driver role lets another source go on advancing the shared device.
        device_->Release(this);
        device_.reset();
    }
    decoder_.Close();
}

// Setting the current clip again does not interrupt it. A different clip stops the music and waits
// for Play.
void AudioSource::SetClip(const AudioClip* clip) {
    if (clip_ == clip)
        return;
    Stop();
    clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
    // OpenAL rejects a negative gain; values above 1 are passed on.
    volume_ = volume < 0.0f ? 0.0f : volume;
    ApplyGains();
}

void AudioSource::ApplyGains() {
    if (music_ == 0)
        return;
    alSourcef(music_, AL_GAIN, volume_);
    for (int i = 0; i < kVoices; ++i)
        alSourcef(voices_[static_cast<size_t>(i)], AL_GAIN,
                  volume_ * voiceShare_[static_cast<size_t>(i)]);
}

void AudioSource::Play() {
    // Resuming keeps the position, the decoder and the queued buffers, and does not count as a new
    // play.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        if (music_ != 0) {
            alSourcePlay(music_);
            for (unsigned int v : voices_) {
                ALint s = 0;
                alGetSourcei(v, AL_SOURCE_STATE, &s);
                // Only paused voices go on; playing a stopped one would repeat an effect that had
                // already finished.
                if (s == AL_PAUSED)
                    alSourcePlay(v);
            }
        }
        return;
    }
    Stop();
    if (!clip_)
        return;
    state_ = State::Playing;
    position_ = 0.0;
    ++playCount_;
    StartStream();
}

void AudioSource::Pause() {
    if (state_ != State::Playing)
        return;
    state_ = State::Paused;
    if (music_ != 0) {
        alSourcePause(music_);
        for (unsigned int v : voices_) {
            ALint s = 0;
            alGetSourcei(v, AL_SOURCE_STATE, &s);
            if (s == AL_PLAYING)
                alSourcePause(v);
        }
    }
}

// Only the music ends here; effects already sounding on the voices play out.
void AudioSource::Stop() {
    state_ = State::Stopped;
    position_ = 0.0;
    ClearStream();
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeShare) {
    if (!clip || music_ == 0 || clip->alBuffer == 0)
        return;
    int pick = -1;
    for (int i = 0; i < kVoices && pick < 0; ++i) {
        // The search starts after the voice used last, which spreads effects over the voices.
        // Paused voices count as busy because Play will resume them.
        const int v = (nextVoice_ + i) % kVoices;
        ALint s = 0;
        alGetSourcei(voices_[static_cast<size_t>(v)], AL_SOURCE_STATE, &s);
        if (s != AL_PLAYING && s != AL_PAUSED)
            pick = v;
    }
    if (pick < 0)
        pick = nextVoice_;  // all busy: the oldest gives way
    nextVoice_ = (pick + 1) % kVoices;
    const unsigned int v = voices_[static_cast<size_t>(pick)];
    // The share is kept so that a later SetVolume also rescales an effect that is sounding: volume
    // 0.5 with share 0.4 gives gain 0.2.
    voiceShare_[static_cast<size_t>(pick)] = volumeShare < 0.0f ? 0.0f : volumeShare;
    // A source that is playing or paused does not accept a new buffer, so it is stopped first.
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, static_cast<ALint>(clip->alBuffer));
    alSourcef(v, AL_GAIN, volume_ * voiceShare_[static_cast<size_t>(pick)]);
    alSourcePlay(v);
}

void AudioSource::StartStream() {
    if (!clip_ || !clip_->streamed || !clip_->encoded)
        return;
    if (!decoder_.Open(clip_->encoded->data(), clip_->encoded->size()))
        return;
    streamEnded_ = false;
    if (music_ == 0)
        return;
    // Data has to be queued before the start, since a source with an empty queue stops at once.
    FillStream();
    alSourcePlay(music_);
}

void AudioSource::ClearStream() {
    decoder_.Close();
    streamEnded_ = true;
    if (music_ == 0)
        return;
    alSourceStop(music_);
    // This detaches all buffers, played or not, so the next FillStream finds nothing queued and
    // treats every buffer as fresh.
    alSourcei(music_, AL_BUFFER, 0);
}

// Decodes into every free stream buffer; at the end of a looping clip the decoder starts over.
void AudioSource::FillStream() {
    if (music_ == 0 || !decoder_.isOpen())
        return;
    ALint queued = 0, processed = 0;
    alGetSourcei(music_, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(music_, AL_BUFFERS_PROCESSED, &processed);
    // Buffers that were never queued come first, then the ones the source is done with.
    int fresh = kStreamBuffers - queued;
    while (!streamEnded_ && (fresh > 0 || processed > 0)) {
        ALuint b = 0;
        if (fresh > 0) {
            // With an empty queue this index starts at 0 and rises by one for each fresh buffer
            // filled.
            b = streamBuffers_[static_cast<size_t>(kStreamBuffers - fresh)];
        } else {
            alSourceUnqueueBuffers(music_, 1, &b);
        }
        int got = decoder_.ReadShort(streamPcm_.data(), kStreamFrames);
        if (got <= 0 && loop_) {
            // If the read after rewinding is empty too, the stream ends below instead of looping
            // forever.
            decoder_.Seek(0);
            got = decoder_.ReadShort(streamPcm_.data(), kStreamFrames);
        }
        if (got <= 0) {
            streamEnded_ = true;
            break;
        }
        alBufferData(b, decoder_.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     streamPcm_.data(),
                     static_cast<ALsizei>(got * decoder_.channels() * sizeof(int16_t)),
                     decoder_.sampleRate());
        alSourceQueueBuffers(music_, 1, &b);
        if (fresh > 0)
            --fresh;
        else
            --processed;
    }
    while (processed > 0 && streamEnded_) {
        ALuint b = 0;
        alSourceUnqueueBuffers(music_, 1, &b);
        --processed;
    }
}

void AudioSource::Update() {
    // Unscaled time keeps the music's position independent of the game's time scale.
    const double dt = engine().time().unscaledDeltaTime;
    if (state_ == State::Playing && clip_) {
        position_ += dt;
        if (position_ >= clip_->length) {
            if (loop_ && clip_->length > 0.0) {
                // The overshoot carries over: position 10.25 in a 10-second clip becomes 0.25.
                position_ = std::fmod(position_, clip_->length);
            } else {
                // The position stays at the full length after a natural end, whereas Stop resets
                // it to 0.
                position_ = clip_->length;
                state_ = State::Stopped;
                ClearStream();
            }
        }
    }
    if (music_ != 0 && state_ == State::Playing) {
        FillStream();
        ALint s = 0;
        alGetSourcei(music_, AL_SOURCE_STATE, &s);
        ALint queued = 0;
        alGetSourcei(music_, AL_BUFFERS_QUEUED, &queued);
        // A starved stream stops itself; it goes on as soon as it has data again.
        if (s != AL_PLAYING && queued > 0)
            alSourcePlay(music_);
    }
    // This runs in every state, because effects may still sound while the music is stopped. It
    // comes after the refill so that the mix has the new data.
    if (device_)
        device_->Advance(this, dt);
}

}  // namespace engine
