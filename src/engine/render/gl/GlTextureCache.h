// GlTextureCache: GPU textures for engine textures, loaded once from PNG files under the assets
// folder ("Textures/Character/Face/Smile" -> assets/Textures/Character/Face/Smile.png). A
// texture that cannot be loaded is reported once and drawn plain white. It also makes the
// renderer's own textures: plain white and a soft disc for shadows.
// Dynamic textures are made from memory under a name ("dynamic:GifPreview") and replaced in
// place when their serial changes; GetByPath finds them before any file of that path.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Log;
struct Texture;

class GlTextureCache {
  public:
    GlTextureCache() = default;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    // Textures resolve under `assetsRoot`, then under each of `moreRoots` in order.
    void Init(std::filesystem::path assetsRoot, std::vector<std::filesystem::path> moreRoots = {});
    // The GPU texture of `texture`; white for nullptr or an image that failed to load.
    GLuint Get(const Texture* texture, Log& log);
    GLuint white() const { return white_; }
    GLuint disc() const { return disc_; }

    // The texture of a resource path as an Image names it: a dynamic texture of that name,
    // else the PNG file, loaded once; white when neither exists.
    GLuint GetByPath(const std::string& path, Log& log);
    // Creates or refreshes the dynamic texture `name` from RGBA rows (top first). The pixels
    // are uploaded only when `serial` differs from the last call's; storage is reallocated
    // only when the size changes.
    GLuint SetDynamic(const std::string& name, int width, int height, const unsigned char* rgba,
                      uint64_t serial);
    // The dynamic texture `name`, or 0.
    GLuint FindDynamic(const std::string& name) const;
    // How many times the pixels of the dynamic texture `name` were uploaded (0: none such):
    // what tells a cached picture of it that it changed.
    uint64_t Uploads(const std::string& name) const;

    // An RGBA8 texture from memory, with mipmaps when asked.
    static GLuint Upload(int width, int height, const unsigned char* rgba, bool mipmaps);

  private:
    struct Entry {
        std::string path;
        GLuint id = 0;  // 0: failed, draw white
    };
    GLuint Load(const std::string& path, Log& log);

    std::filesystem::path root_;
    std::vector<std::filesystem::path> moreRoots_;
    struct Dynamic {
        GLuint id = 0;
        int width = 0;
        int height = 0;
        uint64_t serial = 0;
        uint64_t uploads = 1;
    };
    std::unordered_map<const Texture*, Entry> entries_;
    std::unordered_map<std::string, GLuint> byPath_;  // 0: failed, draw white
    std::unordered_map<std::string, Dynamic> dynamic_;
    GLuint white_ = 0;
    GLuint disc_ = 0;
};

}  // namespace engine
