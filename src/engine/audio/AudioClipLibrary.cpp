/*
 * Turns resource paths into clips that live as long as the library. A lookup by path comes first,
 * and only a miss reads the file, checks it and stores the result in the map. The streamed flag
 * decides whether a decoder is opened just to learn the format and length, or the whole file
 * becomes PCM and, with a device, an OpenAL buffer. Callers get plain pointers into the map, so
 * they must not use them after the library is gone.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <AL/al.h>

#include <fstream>
#include <iterator>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

AudioClipLibrary::AudioClipLibrary(Engine& engine)
    : engine_(engine), device_(AudioDevice::Acquire()) {}

AudioClipLibrary::~AudioClipLibrary() {
    // This runs before device_ is released, so the context that owns the buffers still exists.
    for (auto& [path, clip] : clips_) {
        if (clip->alBuffer != 0 && device_->hasAL()) {
            ALuint b = clip->alBuffer;
            alDeleteBuffers(1, &b);
        }
    }
}

const AudioClip* AudioClipLibrary::LoadEffect(std::string_view path) {
    return Load(path, false);
}

const AudioClip* AudioClipLibrary::LoadStream(std::string_view path) {
    return Load(path, true);
}

std::vector<const AudioClip*> AudioClipLibrary::LoadFolder(std::string_view folder) {
    std::vector<const AudioClip*> out;
    std::string base(folder);
    if (!base.empty() && base.back() != '/')
        base.push_back('/');
    for (const std::string& name : engine_.resources().List(folder, ".ogg")) {
        if (const AudioClip* c = Load(base + name, true))
            out.push_back(c);
    }
    return out;
}

const AudioClip* AudioClipLibrary::Load(std::string_view path, bool streamed) {
    // The path alone is the key, so `streamed` counts only on the first successful load. Failures
    // are not stored, and the next request looks for the file again.
    if (auto it = clips_.find(path); it != clips_.end())
        return it->second.get();
    auto file = engine_.resources().Locate(path, {".ogg"});
    if (!file) {
        engine_.log().Error("Audio clip not found: \"{}\" (looked for {}.ogg)", path, path);
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    auto bytes = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                              std::istreambuf_iterator<char>());
    auto clip = std::make_unique<AudioClip>();
    clip->path = std::string(path);
    const size_t slash = clip->path.rfind('/');
    clip->name = slash == std::string::npos ? clip->path : clip->path.substr(slash + 1);
    clip->streamed = streamed;
    bool ok = false;
    if (streamed) {
        AudioDecoder probe;
        ok = probe.Open(bytes->data(), bytes->size());
        if (ok) {
            clip->channels = probe.channels();
            clip->sampleRate = probe.sampleRate();
            clip->frames = probe.frames();
            clip->encoded = bytes;
        }
    } else {
        ok = AudioDecoder::DecodeAll(bytes->data(), bytes->size(), &clip->pcm, &clip->channels,
                                     &clip->sampleRate);
        if (ok)
            clip->frames = static_cast<int64_t>(clip->pcm.size()) / clip->channels;
    }
    // Only mono and stereo have a buffer format below, and a positive rate keeps the division for
    // the length valid.
    if (!ok || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0) {
        engine_.log().Error("Audio clip \"{}\" is not a mono or stereo OGG Vorbis file ({})", path,
                            file->string());
        return nullptr;
    }
    // For example, 88200 frames at 44100 Hz give 2.0 seconds.
    clip->length = static_cast<double>(clip->frames) / clip->sampleRate;
    if (!streamed && device_->hasAL()) {
        ALuint b = 0;
        alGenBuffers(1, &b);
        alBufferData(b, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     clip->pcm.data(), static_cast<ALsizei>(clip->pcm.size() * sizeof(int16_t)),
                     clip->sampleRate);
        clip->alBuffer = b;
    }
    // Moving the unique_ptr does not move the clip itself, so pointers already handed out stay
    // valid as the map grows.
    auto [it, inserted] = clips_.emplace(clip->path, std::move(clip));
    (void)inserted;
    return it->second.get();
}

}  // namespace engine
