// AudioDecoder: reads OGG Vorbis from bytes in memory, in order or from a seek point. Its
// working memory is reserved once, so opening and reading do not touch the heap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioDecoder {
  public:
    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Opens `bytes` (kept alive by the caller); false when they are not OGG Vorbis.
    bool Open(const unsigned char* bytes, size_t size);
    void Close();
    bool isOpen() const { return handle_ != nullptr; }

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    int64_t frames() const { return frames_; }

    bool Seek(int64_t frame);
    // Up to `maxFrames` interleaved frames; 0 at the end.
    int ReadShort(int16_t* out, int maxFrames);
    // Up to `maxFrames` frames mixed down to one channel.
    int ReadMono(float* out, int maxFrames);

    // Decodes a whole file into interleaved PCM (load time only).
    static bool DecodeAll(const unsigned char* bytes, size_t size, std::vector<int16_t>* pcm,
                          int* channels, int* sampleRate);

  private:
    struct Handle;
    Handle* handle_ = nullptr;
    std::vector<char> work_;
    std::vector<float> scratch_;
    int channels_ = 0;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
};

}  // namespace engine
