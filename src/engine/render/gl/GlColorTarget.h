// GlColorTarget: an RGBA8 texture and the framebuffer that draws into it, made together and
// released together, so a pass that renders off screen (a copy to read back, a cached layer)
// never holds one without the other.
#pragma once

#include <GLES3/gl3.h>

namespace engine {

class GlColorTarget {
  public:
    GlColorTarget() = default;
    GlColorTarget(const GlColorTarget&) = delete;
    GlColorTarget& operator=(const GlColorTarget&) = delete;
    ~GlColorTarget() { Release(); }

    // Makes the target anew at w x h pixels, sampled with `filter` (GL_LINEAR, GL_NEAREST).
    void Make(int w, int h, GLint filter);
    void Release();

    GLuint framebuffer() const { return fbo_; }
    GLuint texture() const { return color_; }

  private:
    GLuint fbo_ = 0, color_ = 0;
};

}  // namespace engine
