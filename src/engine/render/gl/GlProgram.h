// GlProgram: one linked GLSL ES program. Building reports the compiler's log instead of
// failing silently; uniforms are looked up once, at set-up, never per frame.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine {

class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // False with the compile or link log in `error`.
    bool Build(const char* name, const char* vertex, const char* fragment, std::string* error);
    GLuint id() const { return id_; }
    // -1 when the program has no such active uniform (a harmless no-op for glUniform*).
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Use() const { glUseProgram(id_); }

  private:
    GLuint id_ = 0;
};

}  // namespace engine
