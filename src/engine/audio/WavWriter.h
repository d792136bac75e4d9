// WavWriter: 16-bit PCM WAV file written as it goes; the header's sizes are right once it is
// closed (and after each Flush, so a run that ends abruptly still leaves a readable file).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::string& path, int channels, int sampleRate);
    void Write(const int16_t* interleaved, int frames);
    // False when any write so far failed (a full disk, a lost device).
    bool Flush();
    void Close();
    bool isOpen() const { return file_ != nullptr; }
    bool failed() const { return failed_; }
    int64_t framesWritten() const { return frames_; }

  private:
    void WriteHeader();

    std::FILE* file_ = nullptr;
    int channels_ = 0;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace engine
