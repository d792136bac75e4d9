// RegisterEngineComponents: makes the engine's own components (colliders, bodies, renderers,
// particles, cameras) known to a registry by class name, so object templates can name them.
#pragma once

#include "engine/resources/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
