/*
 * Streams 16-bit samples to disk behind a 44-byte header whose sizes cannot be known until the
 * end. Opening writes a header for zero frames, appends follow it, and flushing or closing
 * rewrites it from the frame count. One sticky failure flag gathers the errors of all these steps
 * until the next opening.
 */
#include "engine/audio/WavWriter.h"

namespace engine {

namespace {
// Stores the lowest byte first whatever the host's order: 436 (0x1B4) becomes B4 01 00 00.
void Put32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}
void Put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
}  // namespace

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::string& path, int channels, int sampleRate) {
    Close();
    failed_ = false;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        failed_ = true;
        return false;
    }
    channels_ = channels;
    sampleRate_ = sampleRate;
    frames_ = 0;
    WriteHeader();
    return true;
}

// 100 stereo frames give 400 data bytes and a RIFF size of 436. The final seek to the end matters:
// without it the next Write would overwrite samples after a Flush.
void WavWriter::WriteHeader() {
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    const uint32_t data = static_cast<uint32_t>(frames_ * channels_ * 2);
    Put32(h + 4, 36 + data);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, static_cast<uint16_t>(channels_));
    Put32(h + 24, static_cast<uint32_t>(sampleRate_));
    Put32(h + 28, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
    Put16(h + 32, static_cast<uint16_t>(channels_ * 2));
    Put16(h + 34, 16);
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    Put32(h + 40, data);
    std::fseek(file_, 0, SEEK_SET);
    failed_ = failed_ || std::fwrite(h, 1, sizeof h, file_) != sizeof h;
    std::fseek(file_, 0, SEEK_END);
}

void WavWriter::Write(const int16_t* interleaved, int frames) {
    if (!file_ || frames <= 0)
        return;
    // Little-endian hosts only (x86, ARM, wasm), so samples go out as they are.
    const size_t count = static_cast<size_t>(frames * channels_);
    failed_ = failed_ || std::fwrite(interleaved, sizeof(int16_t), count, file_) != count;
    frames_ += frames;
}

bool WavWriter::Flush() {
    if (!file_)
        return !failed_;
    WriteHeader();
    failed_ = failed_ || std::fflush(file_) != 0 || std::ferror(file_) != 0;
    return !failed_;
}

void WavWriter::Close() {
    if (!file_)
        return;
    WriteHeader();
    // fclose stands first in the || so that the file is closed even after an earlier failure.
    failed_ = std::fclose(file_) != 0 || failed_;
    file_ = nullptr;
}

}  // namespace engine
