/*
 * Converts JSON arrays to glm vectors in two stages: a shared helper checks the whole shape, and a
 * reader converts and assigns after that. This order keeps the output untouched on failure.
 */
#include "engine/resources/JsonParams.h"

namespace engine {

namespace {
// The array at `key` when it holds exactly `n` numbers.
const nlohmann::json* Numbers(const nlohmann::json& params, const char* key, size_t n) {
    if (!params.is_object())
        return nullptr;
    auto it = params.find(key);
    if (it == params.end() || !it->is_array() || it->size() != n)
        return nullptr;
    // Checked before conversion because get<float>() throws on a string: [1, "a", 3] is refused
    // here as a whole.
    for (const auto& v : *it) {
        if (!v.is_number())
            return nullptr;
    }
    // Points into `params`, so it is good just while that JSON stays alive and unchanged.
    return &*it;
}
}  // namespace

bool ReadVec2(const nlohmann::json& params, const char* key, glm::vec2& out) {
    const nlohmann::json* a = Numbers(params, key, 2);
    if (!a)
        return false;
    out = {(*a)[0].get<float>(), (*a)[1].get<float>()};
    return true;
}

bool ReadVec3(const nlohmann::json& params, const char* key, glm::vec3& out) {
    const nlohmann::json* a = Numbers(params, key, 3);
    if (!a)
        return false;
    out = {(*a)[0].get<float>(), (*a)[1].get<float>(), (*a)[2].get<float>()};
    return true;
}

bool ReadColor(const nlohmann::json& params, const char* key, glm::vec4& out) {
    const nlohmann::json* a = Numbers(params, key, 4);
    if (!a)
        return false;
    out = {(*a)[0].get<float>(), (*a)[1].get<float>(), (*a)[2].get<float>(), (*a)[3].get<float>()};
    return true;
}

}  // namespace engine
