// GlTextureCache: GPU textures for engine textures, loaded once from PNG files under the assets
// folder ("Textures/Character/Face/Smile" -> assets/Textures/Character/Face/Smile.png). A
// texture that cannot be loaded is reported once and drawn plain white. It also makes the
// renderer's own textures: plain white and a soft disc for shadows.
#pragma once

#include <GLES3/gl3.h>

#include <filesystem>
#include <string>
#include <unordered_map>

namespace engine {

class Log;
struct Texture;

class GlTextureCache {
  public:
    GlTextureCache() = default;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    void Init(std::filesystem::path assetsRoot);
    // The GPU texture of `texture`; white for nullptr or an image that failed to load.
    GLuint Get(const Texture* texture, Log& log);
    // The GPU texture of a resource path (a screen image's picture); white if it failed.
    GLuint Get(const std::string& path, Log& log);
    GLuint white() const { return white_; }
    GLuint disc() const { return disc_; }

    // An RGBA8 texture from memory, with mipmaps when asked.
    static GLuint Upload(int width, int height, const unsigned char* rgba, bool mipmaps);

  private:
    struct Entry {
        std::string path;
        GLuint id = 0;  // 0: failed, draw white
    };
    GLuint Load(const std::string& path, Log& log);

    std::filesystem::path root_;
    std::unordered_map<const Texture*, Entry> entries_;
    std::unordered_map<std::string, GLuint> paths_;  // 0: failed, draw white
    GLuint white_ = 0;
    GLuint disc_ = 0;
};

}  // namespace engine
