/*
 * Allocates and frees a colour texture with its framebuffer. Make releases the old pair first, so
 * it can be called again for a new size, and it leaves texture 0 and framebuffer 0 bound.
 */
#include "engine/render/gl/GlColorTarget.h"

namespace engine {

void GlColorTarget::Make(int w, int h, GLint filter) {
    Release();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlColorTarget::Release() {
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    if (color_)
        glDeleteTextures(1, &color_);
    // Zeroed names let Release run again, as the destructor does, without deleting twice.
    fbo_ = color_ = 0;
}

}  // namespace engine
