// JsonParams: reading vectors and colours from template parameters. A value of the wrong shape
// leaves the output as it was and says so by returning false, so a bad template keeps its
// defaults instead of failing.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine {

// [x, y] → out.
bool ReadVec2(const nlohmann::json& params, const char* key, glm::vec2& out);
// [x, y, z] → out.
bool ReadVec3(const nlohmann::json& params, const char* key, glm::vec3& out);
// [r, g, b, a] → out.
bool ReadColor(const nlohmann::json& params, const char* key, glm::vec4& out);

}  // namespace engine
