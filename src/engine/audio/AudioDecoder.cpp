/*
 * Wraps stb_vorbis so that a stream in memory can be read in order, as 16-bit frames or as a mono
 * float mix, or sought to a frame. Open must succeed before Seek or the reads do anything; it
 * closes any earlier stream first. Opening, seeking and whole-file decoding take one process-wide
 * lock, while the in-order reads run without it. DecodeAll uses no object state.
 */
#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

// The one place the decoder's implementation is compiled.
#include <stb/stb_vorbis.h>

namespace engine {

namespace {
// The decoder gets all its memory from a block of this size; a stream whose setup needs more fails
// to open.
constexpr size_t kWorkBytes = 512 * 1024;
constexpr int kScratchFrames = 1024;

// Opening a stream refills the decoder's one shared CRC table, which finding a page (the
// stream's length, a seek) reads: streams on several threads (the beat workers, the music's
// output) take turns for those. Decoding in order does not touch the table.
std::mutex& TableTurn() {
    static std::mutex turn;
    return turn;
}
}  // namespace

struct AudioDecoder::Handle {
    stb_vorbis* vorbis = nullptr;
};

// The scratch holds 1024 frames of 8 channels, 8192 floats, which matches the most channels Open
// accepts.
AudioDecoder::AudioDecoder() : work_(kWorkBytes), scratch_(kScratchFrames * 8) {}

AudioDecoder::~AudioDecoder() {
    Close();
}

bool AudioDecoder::Open(const unsigned char* bytes, size_t size) {
    Close();
    if (!bytes || size == 0)
        return false;
    // The stream's state lives inside work_, so the earlier stream had to be closed before this
    // memory is handed out again.
    stb_vorbis_alloc alloc{work_.data(), static_cast<int>(work_.size())};
    int error = 0;
    std::lock_guard<std::mutex> lock(TableTurn());
    stb_vorbis* v = stb_vorbis_open_memory(bytes, static_cast<int>(size), &error, &alloc);
    if (!v)
        return false;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.channels > 8) {
        stb_vorbis_close(v);
        return false;
    }
    handle_ = new Handle{v};
    channels_ = info.channels;
    sampleRate_ = static_cast<int>(info.sample_rate);
    frames_ = stb_vorbis_stream_length_in_samples(v);
    return true;
}

void AudioDecoder::Close() {
    if (!handle_)
        return;
    stb_vorbis_close(handle_->vorbis);
    delete handle_;
    handle_ = nullptr;
    channels_ = sampleRate_ = 0;
    frames_ = 0;
}

bool AudioDecoder::Seek(int64_t frame) {
    if (!handle_)
        return false;
    std::lock_guard<std::mutex> lock(TableTurn());
    if (frame <= 0)
        return stb_vorbis_seek_start(handle_->vorbis) != 0;
    return stb_vorbis_seek(handle_->vorbis, static_cast<unsigned int>(frame)) != 0;
}

int AudioDecoder::ReadShort(int16_t* out, int maxFrames) {
    if (!handle_ || maxFrames <= 0)
        return 0;
    // The last argument counts shorts, not frames, while the result counts frames: 1000 stereo
    // frames are asked for as 2000.
    return stb_vorbis_get_samples_short_interleaved(handle_->vorbis, channels_, out,
                                                    maxFrames * channels_);
}

int AudioDecoder::ReadMono(float* out, int maxFrames) {
    if (!handle_)
        return 0;
    int done = 0;
    while (done < maxFrames) {
        // Reads go through the scratch in blocks: 2500 frames are fetched as 1024, 1024 and 452
        // when the decoder fills each request.
        const int want = std::min(kScratchFrames, maxFrames - done);
        const int got = stb_vorbis_get_samples_float_interleaved(handle_->vorbis, channels_,
                                                                 scratch_.data(), want * channels_);
        // The end of the stream gives a short count, not an error; the rest of `out` is left
        // untouched.
        if (got <= 0)
            break;
        const float scale = 1.0f / static_cast<float>(channels_);
        for (int i = 0; i < got; ++i) {
            float sum = 0.0f;
            for (int c = 0; c < channels_; ++c)
                sum += scratch_[static_cast<size_t>(i * channels_ + c)];
            // The mix is an average, so it cannot exceed the loudest channel: 0.5 and 0.1 give
            // 0.3.
            out[done + i] = sum * scale;
        }
        done += got;
    }
    return done;
}

bool AudioDecoder::DecodeAll(const unsigned char* bytes, size_t size, std::vector<int16_t>* pcm,
                             int* channels, int* sampleRate) {
    short* data = nullptr;
    int ch = 0, rate = 0;
    int frames = 0;
    {
        std::lock_guard<std::mutex> lock(TableTurn());
        frames = stb_vorbis_decode_memory(bytes, static_cast<int>(size), &ch, &rate, &data);
    }
    if (frames <= 0 || !data) {
        std::free(data);
        return false;
    }
    // The frame count is per channel, hence the product. The samples are copied because the
    // decoder's array comes from malloc and has to be freed here.
    pcm->assign(data, data + static_cast<size_t>(frames) * static_cast<size_t>(ch));
    std::free(data);
    *channels = ch;
    *sampleRate = rate;
    return true;
}

}  // namespace engine
