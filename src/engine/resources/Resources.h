// Resources: data loaded by path under the assets folder ("Prefabs/TD/Obstacle",
// "Audio/FX/Land 2"). Object templates are JSON files that Instantiate turns into scene
// objects with their components (see docs/formats.md). A missing or malformed resource is an
// error in the log naming the path; the caller gets nullptr, never a crash.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class Resources {
  public:
    Resources(Engine& engine, std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    // A further folder searched after the root (and earlier added ones): generated assets live
    // in the build tree, not in the assets folder.
    void AddRoot(std::filesystem::path root) { moreRoots_.push_back(std::move(root)); }

    // The file of a resource: `path` plus the first extension that exists, or nullopt.
    std::optional<std::filesystem::path> Locate(
        std::string_view path, std::initializer_list<const char*> extensions) const;
    // The template at `path` (path.json), parsed once and cached; nullptr if missing/invalid.
    const nlohmann::json* LoadTemplate(std::string_view path);
    // Builds the template's objects under `parent` (the scene root when nullptr).
    GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
    // Builds objects from template data already in memory.
    GameObject* InstantiateJson(const nlohmann::json& data, GameObject* parent,
                                std::string_view pathForErrors);
    // Names (without extension) of the files in a resource folder under every root, sorted,
    // each once.
    std::vector<std::string> List(std::string_view folder, std::string_view extension) const;
    // Drops cached templates nothing refers to (all of them: objects keep no pointers).
    void UnloadUnusedAssets() { templates_.clear(); }

  private:
    // Builds inactive; `active` gets whether the object is meant to start active.
    GameObject* Build(const nlohmann::json& data, GameObject* parent, std::string_view path,
                      bool* active);

    Engine& engine_;
    std::filesystem::path root_;
    std::vector<std::filesystem::path> moreRoots_;
    std::map<std::string, nlohmann::json, std::less<>> templates_;
    int depth_ = 0;
};

}  // namespace engine
