/*
 * Hands out frame slots from one block in two steps: the caller fills the slot from NextSlot, then
 * Commit makes it count and moves on.
 */
#include "platform/gif/GifFrameRing.h"

namespace platform {

void GifFrameRing::Allocate(int capacity, int width, int height) {
    if (capacity < 0 || width < 0 || height < 0)
        capacity = width = height = 0;
    if (!Fits(capacity, width, height)) {
        capacity_ = capacity;
        width_ = width;
        height_ = height;
        pixels_.assign(frameBytes() * static_cast<size_t>(capacity_), 0);
    }
    Clear();
}

uint8_t* GifFrameRing::NextSlot() {
    if (capacity_ == 0 || frameBytes() == 0)
        return nullptr;
    return pixels_.data() + frameBytes() * static_cast<size_t>(head_);
}

void GifFrameRing::Commit() {
    if (capacity_ == 0)
        return;
    head_ = (head_ + 1) % capacity_;
    if (count_ < capacity_)
        ++count_;
}

const uint8_t* GifFrameRing::Frame(int i) const {
    if (i < 0 || i >= count_)
        return nullptr;
    // Adding capacity_ keeps the remainder from going negative: head 1 with 4 of 4 frames gives (1
    // - 4 + 4) % 4 = 1, the slot overwritten next.
    const int oldest = (head_ - count_ + capacity_) % capacity_;
    return pixels_.data() + frameBytes() * static_cast<size_t>((oldest + i) % capacity_);
}

}  // namespace platform
