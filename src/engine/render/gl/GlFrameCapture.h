// GlFrameCapture: small copies of the drawn frame for the CPU without stalling the frame.
// A request scales the viewport of the default framebuffer down on the GPU (blits through
// framebuffers of its own, halving at most once on the way so the picture is averaged rather
// than sampled), and starts reading the result into a pixel-buffer object behind a fence.
// The pixels are taken on a later frame, once the fence has passed; a request finding every
// buffer still in flight is dropped. All GPU objects are made on the first request of a size
// and reused; OpenGL ES 3.0 only.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

struct Viewport;

class GlFrameCapture {
  public:
    GlFrameCapture() = default;
    GlFrameCapture(const GlFrameCapture&) = delete;
    GlFrameCapture& operator=(const GlFrameCapture&) = delete;
    ~GlFrameCapture();

    // Starts a width x height copy of `source` in the default framebuffer; false if dropped.
    bool Request(const Viewport& source, int width, int height, uint64_t frameNumber);
    // The oldest request whose pixels are ready by `frameNumber` (never the frame it was made
    // in): RGBA rows from the top, valid until the next call. nullptr when none is ready.
    const uint8_t* Take(uint64_t frameNumber, int* width, int* height);

  private:
    static constexpr int kSlots = 2;
    struct Slot {
        GLuint pbo = 0;
        GLsync fence = nullptr;
        uint64_t frame = 0;
        uint64_t order = 0;
    };
    void Release();
    bool Prepare(int sourceWidth, int sourceHeight, int width, int height);

    int width_ = 0, height_ = 0;        // the copies' size
    int midWidth_ = 0, midHeight_ = 0;  // the halfway step, 0 when not needed
    GLuint fbo_ = 0, rbo_ = 0, midFbo_ = 0, midRbo_ = 0;
    std::array<Slot, kSlots> slots_{};
    uint64_t requests_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> staging_;  // browsers copy pixel buffers out instead of mapping
};

}  // namespace engine
