#include "engine/render/gl/GlFrameCapture.h"

#include <cstring>

#include "engine/backend/Renderer.h"

#ifdef __EMSCRIPTEN__
// WebGL2's getBufferSubData, which Emscripten provides under the desktop name.
extern "C" void glGetBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, void* data);
#endif

namespace engine {

namespace {
#ifdef __EMSCRIPTEN__
// A browser keeps a shadow copy of every READ-usage buffer at each fence and warns each time
// the next copy into it overwrites one; the copies here are read through the fence instead.
constexpr GLenum kReadBackUsage = GL_STREAM_COPY;
#else
constexpr GLenum kReadBackUsage = GL_STREAM_READ;
// How long a copy that is two frames late may hold up the frame that takes it.
constexpr GLuint64 kLateCopyWaitNs = 250'000'000;
#endif
}  // namespace

GlFrameCapture::~GlFrameCapture() {
    Release();
}

void GlFrameCapture::Release() {
    for (Slot& s : slots_) {
        if (s.fence)
            glDeleteSync(s.fence);
        if (s.pbo)
            glDeleteBuffers(1, &s.pbo);
        s = Slot{};
    }
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    if (rbo_)
        glDeleteRenderbuffers(1, &rbo_);
    if (midFbo_)
        glDeleteFramebuffers(1, &midFbo_);
    if (midRbo_)
        glDeleteRenderbuffers(1, &midRbo_);
    fbo_ = rbo_ = midFbo_ = midRbo_ = 0;
    width_ = height_ = midWidth_ = midHeight_ = 0;
}

namespace {

void MakeTarget(GLuint* fbo, GLuint* rbo, int width, int height) {
    glGenRenderbuffers(1, rbo);
    glBindRenderbuffer(GL_RENDERBUFFER, *rbo);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, *rbo);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

}  // namespace

bool GlFrameCapture::Prepare(int sourceWidth, int sourceHeight, int width, int height) {
    // A linear blit reads 2x2 texels per pixel: beyond halving it would skip rows, so a
    // large source goes through one step at twice the final size first.
    const bool needMid = sourceWidth > 2 * width || sourceHeight > 2 * height;
    const int midW = needMid ? 2 * width : 0, midH = needMid ? 2 * height : 0;
    const bool pending = slots_[0].fence || slots_[1].fence;
    if (width == width_ && height == height_ && midW == midWidth_ && midH == midHeight_)
        return true;
    if (pending && (width != width_ || height != height_))
        return false;  // the buffers in flight have the old size
    if (width != width_ || height != height_) {
        Release();
        width_ = width;
        height_ = height;
        MakeTarget(&fbo_, &rbo_, width, height);
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(width) * height * 4;
        for (Slot& s : slots_) {
            glGenBuffers(1, &s.pbo);
            glBindBuffer(GL_PIXEL_PACK_BUFFER, s.pbo);
            glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, kReadBackUsage);
        }
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        pixels_.assign(static_cast<size_t>(bytes), 0);
    }
    if (midW != midWidth_ || midH != midHeight_) {
        if (midFbo_)
            glDeleteFramebuffers(1, &midFbo_);
        if (midRbo_)
            glDeleteRenderbuffers(1, &midRbo_);
        midFbo_ = midRbo_ = 0;
        midWidth_ = midW;
        midHeight_ = midH;
        if (needMid)
            MakeTarget(&midFbo_, &midRbo_, midW, midH);
    }
    return true;
}

bool GlFrameCapture::Request(const Viewport& source, int width, int height, uint64_t frameNumber) {
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0)
        return false;
    Slot* free = nullptr;
    for (Slot& s : slots_) {
        if (!s.fence && !free)
            free = &s;
    }
    if (!free || !Prepare(source.width, source.height, width, height))
        return false;
    glDisable(GL_SCISSOR_TEST);  // blits are scissored too
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (midFbo_) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, midFbo_);
        glBlitFramebuffer(source.x, source.y, source.x + source.width, source.y + source.height, 0,
                          0, midWidth_, midHeight_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, midFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        glBlitFramebuffer(0, 0, midWidth_, midHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
    } else {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        glBlitFramebuffer(source.x, source.y, source.x + source.width, source.y + source.height, 0,
                          0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, free->pbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Into the buffer object: returns at once, the copy happens on the GPU's time.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    free->fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    free->frame = frameNumber;
    free->order = ++requests_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

const uint8_t* GlFrameCapture::Take(uint64_t frameNumber, int* width, int* height) {
    Slot* oldest = nullptr;
    for (Slot& s : slots_) {
        if (s.fence && s.frame < frameNumber && (!oldest || s.order < oldest->order))
            oldest = &s;
    }
    if (!oldest)
        return nullptr;
        // A zero timeout only asks, so a frame does not wait for the GPU here. A copy two frames
        // old is long done on any GPU; a software rasteriser on a busy machine may still be at it,
        // and then a short wait keeps the picture rather than losing it and every one due after it
        // (both buffers would stay in flight). WebGL allows no wait at all.
#ifdef __EMSCRIPTEN__
    const GLuint64 wait = 0;
#else
    const GLuint64 wait = frameNumber >= oldest->frame + 2 ? kLateCopyWaitNs : 0;
#endif
    const GLenum status = glClientWaitSync(oldest->fence, GL_SYNC_FLUSH_COMMANDS_BIT, wait);
    if (status == GL_TIMEOUT_EXPIRED)
        return nullptr;
    glDeleteSync(oldest->fence);
    oldest->fence = nullptr;
    if (status == GL_WAIT_FAILED)
        return nullptr;
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, oldest->pbo);
#ifdef __EMSCRIPTEN__
    // WebGL2 cannot map buffers; it copies them out (the fence said the copy will not wait).
    staging_.resize(rowBytes * static_cast<size_t>(height_));
    glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size()),
                       staging_.data());
    const uint8_t* mapped = staging_.data();
#else
    const auto* mapped = static_cast<const uint8_t*>(glMapBufferRange(
        GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(rowBytes * height_), GL_MAP_READ_BIT));
    if (!mapped) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        return nullptr;
    }
#endif
    // GL rows come bottom first.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(pixels_.data() + rowBytes * static_cast<size_t>(y),
                    mapped + rowBytes * static_cast<size_t>(height_ - 1 - y), rowBytes);
    }
#ifndef __EMSCRIPTEN__
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
#endif
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    *width = width_;
    *height = height_;
    return pixels_.data();
}

}  // namespace engine
