// GifFrameRing: the last N frames of a recording, RGBA rows from the top, in one block that
// is allocated once; a new frame overwrites the oldest when the ring is full, so it always
// holds exactly the most recent min(pushed, capacity) frames in their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class GifFrameRing {
  public:
    // Makes room for `capacity` frames of width x height; drops every frame. Allocates only
    // when the shape changes.
    void Allocate(int capacity, int width, int height);
    bool Fits(int capacity, int width, int height) const {
        return capacity == capacity_ && width == width_ && height == height_;
    }

    int capacity() const { return capacity_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int count() const { return count_; }
    size_t frameBytes() const { return static_cast<size_t>(width_) * height_ * 4; }

    // The slot the next frame is written into (the oldest frame's when full); nullptr
    // without capacity. The frame counts once Commit is called.
    uint8_t* NextSlot();
    void Commit();
    // Frame `i`, 0 being the oldest kept.
    const uint8_t* Frame(int i) const;
    void Clear() {
        count_ = 0;
        head_ = 0;
    }

  private:
    std::vector<uint8_t> pixels_;
    int capacity_ = 0;
    int width_ = 0;
    int height_ = 0;
    int head_ = 0;  // where the next frame goes
    int count_ = 0;
};

}  // namespace platform
