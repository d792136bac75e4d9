// Material: how a surface is drawn: a shader by name, a main colour, textures by slot name
// ("_MainTex"), float parameters and named colours. Shared by every renderer that points at it.
#pragma once

#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <string_view>

namespace engine {

struct Texture;

class Material {
  public:
    std::string shader = "unlit";
    glm::vec4 color{1.0f};

    void SetTexture(const std::string& slot, const Texture* texture) { textures_[slot] = texture; }
    const Texture* GetTexture(const std::string& slot) const {
        auto it = textures_.find(slot);
        return it == textures_.end() ? nullptr : it->second;
    }
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name, float fallback = 0.0f) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? fallback : it->second;
    }
    // Named colours ("_Color1", "_FresColor"); setting an existing name never allocates.
    void SetColor(std::string_view name, const glm::vec4& c) {
        auto it = colors_.find(name);
        if (it != colors_.end())
            it->second = c;
        else
            colors_.emplace(std::string(name), c);
    }
    glm::vec4 GetColor(std::string_view name, const glm::vec4& fallback = glm::vec4(1.0f)) const {
        auto it = colors_.find(name);
        return it == colors_.end() ? fallback : it->second;
    }
    bool HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }

  private:
    std::map<std::string, const Texture*> textures_;
    std::map<std::string, float> floats_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
};

}  // namespace engine
