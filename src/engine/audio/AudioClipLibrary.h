// AudioClipLibrary: loads sound resources by path (OGG Vorbis files under the resource roots)
// and keeps them for as long as it lives. Effects are decoded once at load, so playing one is
// only a device call; music keeps its encoded bytes for streaming. A missing or unreadable
// clip is an error in the log naming the path, and the caller gets nullptr.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDevice;
class Engine;

class AudioClipLibrary {
  public:
    explicit AudioClipLibrary(Engine& engine);
    ~AudioClipLibrary();
    AudioClipLibrary(const AudioClipLibrary&) = delete;
    AudioClipLibrary& operator=(const AudioClipLibrary&) = delete;

    // An effect, decoded whole (and given a device buffer when there is a device).
    const AudioClip* LoadEffect(std::string_view path);
    // A clip to stream (music).
    const AudioClip* LoadStream(std::string_view path);
    // Every clip of a resource folder, to stream, in the order the resources list them.
    std::vector<const AudioClip*> LoadFolder(std::string_view folder);

  private:
    const AudioClip* Load(std::string_view path, bool streamed);

    Engine& engine_;
    std::shared_ptr<AudioDevice> device_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace engine
