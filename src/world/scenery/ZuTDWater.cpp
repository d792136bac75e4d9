/*
 * Tints the water once a second with a darkened copy of the sky's current top colour. A beat
 * without a material or a sky is skipped and the loop goes on.
 */
#include "world/scenery/ZuTDWater.h"

#include <glm/vec4.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/WaterSurface.h"
#include "engine/routine/Waits.h"
#include "world/scenery/ZuTDSkybox.h"

namespace {
constexpr const char* kUpdateColor = "EnuUpdateColor";
}  // namespace

void ZuTDWater::Start() {
    if (auto* surface = gameObject().GetComponent<engine::WaterSurface>())
        material = surface->sharedMaterial;
    engine().routines().Stop(this, kUpdateColor);
    engine().routines().Start(this, kUpdateColor, EnuUpdateColor());
}

engine::Routine ZuTDWater::EnuUpdateColor() {
    // A wait that ends 0.02 s late shortens the next one to 0.98 s.
    double late = 0.0;
    for (;;) {
        // Subtracting the overshoot keeps the tint on a one-second beat.
        late = co_await engine::WaitForSeconds(UpdateInterval - late);
        if (material && ZuTDSkybox::Instance) {
            const glm::vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
            const glm::vec4& top = ZuTDSkybox::Instance->currentTopColor;
            // Halfway to black halves the colour but keeps alpha at 1: (0.5, 0.3, 0, 1) becomes
            // (0.25, 0.15, 0, 1).
            material->SetColor("_FresColor", black + (top - black) * 0.5f);
        }
    }
}
