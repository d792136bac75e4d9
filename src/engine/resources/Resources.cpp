/*
 * Turns JSON templates into trees of scene objects. A path goes through Locate to a file,
 * LoadTemplate checks, parses and caches it, and Build walks the data recursively, calling itself
 * for children and for nested templates. Build leaves the object it returns inactive and hands the
 * wanted state back through `active`, so the caller switches it on once the object is complete.
 * Bad data costs as little as possible: a wrong field falls back to its default, and an unknown
 * component or broken child is skipped while the rest is still built. List stands apart and names
 * files without loading them.
 */
#include "engine/resources/Resources.h"
#include "engine/resources/JsonParams.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/util/JsonLimits.h"

namespace engine {

namespace {

// Fields of the wrong type are a fault of the data, reported once and read as the default.
template <typename T>
T ReadField(const nlohmann::json& data, const char* key, T fallback, Log& log,
            std::string_view path) {
    auto it = data.find(key);
    if (it == data.end())
        return fallback;
    // The check follows T, so that get<T>() below cannot meet a type it would throw on. Integers
    // are strict: "layer": 2.0 parses as a float and is refused, giving the fallback.
    const bool ok = std::is_same_v<T, bool>          ? it->is_boolean()
                    : std::is_same_v<T, std::string> ? it->is_string()
                                                     : it->is_number_integer();
    if (!ok) {
        log.Error("Resource \"{}\": \"{}\" has the wrong type", path, key);
        return fallback;
    }
    return it->get<T>();
}
}  // namespace

Resources::Resources(Engine& engine, std::filesystem::path root)
    : engine_(engine), root_(std::move(root)) {}

std::optional<std::filesystem::path> Resources::Locate(
    std::string_view path, std::initializer_list<const char*> extensions) const {
    // Resource paths are relative and never climb out of the assets folder.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    // Index 0 is the main root and r stands for moreRoots_[r - 1], hence the <=. Roots are the
    // outer loop, so an earlier root wins even if its file matches a later extension.
    for (size_t r = 0; r <= moreRoots_.size(); ++r) {
        const std::filesystem::path& base = r == 0 ? root_ : moreRoots_[r - 1];
        for (const char* ext : extensions) {
            std::filesystem::path file = base / (std::string(path) + ext);
            // With an error code, a path that cannot be examined counts as no file instead of
            // throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec))
                return file;
        }
    }
    return std::nullopt;
}

const nlohmann::json* Resources::LoadTemplate(std::string_view path) {
    if (auto it = templates_.find(path); it != templates_.end())
        return &it->second;
    auto file = Locate(path, {".json"});
    if (!file) {
        engine_.log().Error("Resource not found: \"{}\" (looked for {}.json under {})", path, path,
                            root_.string());
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Runs on the raw text, so a refused file never reaches the parser. Failures are not cached:
    // asking again reads and logs again.
    if (auto refusal = JsonLimits::Check(text.str())) {
        engine_.log().Error("Resource \"{}\" is refused: {} ({})", path, *refusal, file->string());
        return nullptr;
    }
    // The false turns parser exceptions off; bad syntax comes back as a discarded value, tested
    // next.
    nlohmann::json data = nlohmann::json::parse(text.str(), nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        engine_.log().Error("Resource \"{}\" is not a valid object template ({})", path,
                            file->string());
        return nullptr;
    }
    // Map nodes do not move, so the returned pointer survives later loads, but not
    // UnloadUnusedAssets.
    auto [it, inserted] = templates_.emplace(std::string(path), std::move(data));
    (void)inserted;
    return &it->second;
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
    const nlohmann::json* data = LoadTemplate(path);
    if (!data)
        return nullptr;
    // Copy: building may run component code that loads (and caches) further templates.
    const nlohmann::json copy = *data;
    return InstantiateJson(copy, parent, path);
}

GameObject* Resources::InstantiateJson(const nlohmann::json& data, GameObject* parent,
                                       std::string_view pathForErrors) {
    bool active = true;
    GameObject* root = Build(data, parent, pathForErrors, &active);
    if (!root)
        return nullptr;
    // The tree was built inactive so that every component wakes with its siblings present.
    root->SetActive(active);
    return root;
}

GameObject* Resources::Build(const nlohmann::json& data, GameObject* parent, std::string_view path,
                             bool* active) {
    if (!data.is_object()) {
        engine_.log().Error("Resource \"{}\": an object entry is not a JSON object", path);
        return nullptr;
    }
    // {"template": "Prefabs/TD/Obstacle", "name": ..., "position": ...} nests another template.
    if (auto t = data.find("template"); t != data.end() && t->is_string()) {
        const nlohmann::json* nested = LoadTemplate(t->get<std::string>());
        if (!nested)
            return nullptr;
        // Stops templates that name themselves, directly or through a child. The counter stays
        // raised while the nested template is built, so 16 open levels pass and the 17th is
        // refused. Each exit after the increment must lower it again.
        if (++depth_ > 16) {
            --depth_;
            engine_.log().Error("Resource \"{}\": templates nest too deep", path);
            return nullptr;
        }
        nlohmann::json merged = *nested;
        // These keys replace the nested template's values; other keys beside "template", such as
        // "components", are ignored. With a position of [1, 2, 3] here, the nested position is
        // replaced, not offset, and its scale stays. If the nested data names a further template,
        // the merged keys carry on down, so the outermost value wins.
        for (const char* key : {"name", "layer", "position", "rotation", "scale", "active"}) {
            if (data.contains(key))
                merged[key] = data[key];
        }
        GameObject* built = Build(merged, parent, t->get<std::string>(), active);
        --depth_;
        return built;
    }
    Log& log = engine_.log();
    const std::string name = ReadField<std::string>(data, "name", "GameObject", log, path);
    GameObject& obj = engine_.CreateObject(name, parent);
    // Must come before components and children are added, so that nothing is attached to an active
    // object.
    obj.SetActive(false);
    if (active)
        *active = ReadField<bool>(data, "active", true, log, path);
    obj.SetLayer(ReadField<int>(data, "layer", 0, log, path));
    glm::vec3 position(0.0f), rotation(0.0f), scale(1.0f);
    ReadVec3(data, "position", position);
    ReadVec3(data, "rotation", rotation);
    ReadVec3(data, "scale", scale);
    obj.transform().SetLocalPosition(position);
    obj.transform().SetLocalEulerAngles(rotation);
    obj.transform().SetLocalScale(scale);

    if (auto comps = data.find("components"); comps != data.end() && comps->is_array()) {
        for (const auto& c : *comps) {
            const std::string type =
                c.is_object() ? ReadField<std::string>(c, "type", std::string(), log, path)
                              : std::string();
            auto component = engine_.componentRegistry().Create(type);
            if (!component) {
                engine_.log().Error("Resource \"{}\": object \"{}\" names unknown component \"{}\"",
                                    path, name, type);
                continue;
            }
            // A component's parameters come from data: a wrong type there must not take the
            // game down, only that component's settings.
            try {
                component->Configure(c);
            } catch (const nlohmann::json::exception& ex) {
                log.Error("Resource \"{}\": component \"{}\" of \"{}\": {}", path, type, name,
                          ex.what());
            }
            // Also reached after a failed Configure, so the component is kept with whatever it had
            // set before the exception.
            obj.AddComponent(std::move(component));
        }
    }
    if (auto kids = data.find("children"); kids != data.end() && kids->is_array()) {
        for (const auto& k : *kids) {
            bool childActive = true;
            // A child gets its own state while this object is still inactive; the root's is
            // applied last, in InstantiateJson.
            GameObject* child = Build(k, &obj, path, &childActive);
            if (child)
                child->SetActive(childActive);
        }
    }
    return &obj;
}

std::vector<std::string> Resources::List(std::string_view folder,
                                         std::string_view extension) const {
    std::vector<std::string> names;
    if (folder.find("..") != std::string_view::npos)
        return names;
    for (size_t r = 0; r <= moreRoots_.size(); ++r) {
        const std::filesystem::path& base = r == 0 ? root_ : moreRoots_[r - 1];
        std::error_code ec;
        // A folder absent under this root sets `ec` and yields an empty range, so the other roots
        // still count. Subfolders are not entered.
        for (const auto& entry :
             std::filesystem::directory_iterator(base / std::string(folder), ec)) {
            if (!entry.is_regular_file())
                continue;
            // The extension is compared with its leading dot, so callers pass ".json", not "json".
            if (entry.path().extension() == extension)
                names.push_back(entry.path().stem().string());
        }
    }
    // std::unique drops just adjacent repeats, so sorting has to come first: b, a from one root
    // and a from another become a, a, b and then a, b.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace engine
