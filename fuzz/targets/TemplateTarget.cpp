// Object templates and scenes: JSON files under assets/ that build objects and components.
#include <memory>

#include "FuzzTargets.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "game/ZuGame.h"

namespace qbfuzz {

int TemplateInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::EngineConfig config;
        config.assetsRoot = ScratchDir();
        auto e = std::make_unique<engine::Engine>(config);
        ZuGame::RegisterComponents(e->componentRegistry());
        return e;
    }();
    WriteScratch("Fuzz.json", data, size);
    engine::Resources& r = engine->resources();
    r.UnloadUnusedAssets();
    r.Instantiate("Fuzz");
    engine->DestroyAllObjects();
    return 0;
}

}  // namespace qbfuzz
