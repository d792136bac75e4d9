/*
 * Turns PNG files and pixels in memory into OpenGL textures and keeps their ids, so that asking
 * again costs a map lookup. Get and GetByPath search maps of their own and on a miss go through
 * Load and Upload, storing 0 for a failure so that the file is not tried again. SetDynamic fills a
 * third map, which GetByPath asks first. Init has to run before the lookups, since they fall back
 * on white_.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

// The ids are plain numbers to C++, so the OpenGL context they belong to must still be current
// when this runs.
GlTextureCache::~GlTextureCache() {
    for (auto& [texture, entry] : entries_) {
        if (entry.id)
            glDeleteTextures(1, &entry.id);
    }
    for (auto& [path, id] : byPath_) {
        if (id)
            glDeleteTextures(1, &id);
    }
    for (auto& [name, d] : dynamic_)
        glDeleteTextures(1, &d.id);
    if (white_)
        glDeleteTextures(1, &white_);
    if (disc_)
        glDeleteTextures(1, &disc_);
}

GLuint GlTextureCache::Upload(int width, int height, const unsigned char* rgba, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The minifying filter has to match the levels that exist: OpenGL's default one expects
    // mipmaps, and a texture without them would be incomplete.
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

void GlTextureCache::Init(std::filesystem::path assetsRoot,
                          std::vector<std::filesystem::path> moreRoots) {
    root_ = std::move(assetsRoot);
    moreRoots_ = std::move(moreRoots);
    entries_.reserve(64);
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, white, false);
    // A disc that fades out smoothly from its middle: the blob shadow's shape.
    constexpr int kSize = 64;
    std::vector<unsigned char> disc(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Alpha is full up to r = 0.4 and 0 from r = 1 on, with a smoothstep between: r = 0.7
            // gives t = 0.5 and an alpha of about 128. Only the fourth byte is written, so the
            // colour stays white out to the edge and filtering brings in no dark rim.
            const float t = std::clamp((1.0f - r) / 0.6f, 0.0f, 1.0f);
            disc[static_cast<size_t>((y * kSize + x) * 4 + 3)] =
                static_cast<unsigned char>(t * t * (3.0f - 2.0f * t) * 255.0f + 0.5f);
        }
    }
    disc_ = Upload(kSize, kSize, disc.data(), true);
}

GLuint GlTextureCache::Get(const Texture* texture, Log& log) {
    if (!texture)
        return white_;
    auto it = entries_.find(texture);
    // The key is an address, and the texture there may come to have another path, so an entry
    // counts only while its path still matches. Otherwise its old texture is deleted and the entry
    // replaced.
    if (it != entries_.end() && it->second.path == texture->path)
        return it->second.id ? it->second.id : white_;
    if (it != entries_.end() && it->second.id)
        glDeleteTextures(1, &it->second.id);
    Entry entry{texture->path, Load(texture->path, log)};
    const GLuint id = entry.id;
    entries_[texture] = std::move(entry);
    return id ? id : white_;
}

GLuint GlTextureCache::GetByPath(const std::string& path, Log& log) {
    if (path.empty())
        return white_;
    if (const GLuint d = FindDynamic(path))
        return d;
    auto it = byPath_.find(path);
    if (it == byPath_.end())
        it = byPath_.emplace(path, Load(path, log)).first;
    return it->second ? it->second : white_;
}

GLuint GlTextureCache::SetDynamic(const std::string& name, int width, int height,
                                  const unsigned char* rgba, uint64_t serial) {
    // Unusable input leaves the stored texture untouched and returns its id, or 0 when the name is
    // new.
    if (width <= 0 || height <= 0 || !rgba)
        return FindDynamic(name);
    auto it = dynamic_.find(name);
    if (it == dynamic_.end()) {
        Dynamic d{Upload(width, height, rgba, false), width, height, serial};
        return dynamic_.emplace(name, d).first->second.id;
    }
    Dynamic& d = it->second;
    if (d.serial == serial && d.width == width && d.height == height)
        return d.id;
    glBindTexture(GL_TEXTURE_2D, d.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The id stays the same in both branches, so a caller that holds it keeps a valid texture and
    // has to compare Uploads to notice new pixels.
    if (d.width == width && d.height == height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        d.width = width;
        d.height = height;
    }
    d.serial = serial;
    ++d.uploads;
    return d.id;
}

GLuint GlTextureCache::FindDynamic(const std::string& name) const {
    auto it = dynamic_.find(name);
    return it == dynamic_.end() ? 0 : it->second.id;
}

uint64_t GlTextureCache::Uploads(const std::string& name) const {
    auto it = dynamic_.find(name);
    return it == dynamic_.end() ? 0 : it->second.uploads;
}

GLuint GlTextureCache::Load(const std::string& path, Log& log) {
    std::filesystem::path file = root_ / path;
    // The suffix is appended, not swapped in: "a.b" becomes "a.b.png".
    if (file.extension() != ".png")
        file += ".png";
    // The search moves to the next root only while the current candidate is missing. The last
    // candidate is not checked, so when no root has the file, stbi_load fails on it and the
    // warning names that last path.
    for (const std::filesystem::path& more : moreRoots_) {
        std::error_code ec;
        if (std::filesystem::exists(file, ec))
            break;
        std::filesystem::path candidate = more / path;
        if (candidate.extension() != ".png")
            candidate += ".png";
        file = std::move(candidate);
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        log.Warning("Texture \"{}\" could not be loaded from {} ({}); drawing it white", path,
                    file.string(), stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return 0;
    }
    const GLuint id = Upload(w, h, pixels, true);
    stbi_image_free(pixels);
    return id;
}

}  // namespace engine
