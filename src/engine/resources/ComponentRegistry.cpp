/*
 * Adds a factory to the map in a single try_emplace, whose flag tells a new name from a taken one
 * without a separate lookup.
 */
#include "engine/resources/ComponentRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

bool ComponentRegistry::Register(std::string name, Factory factory) {
    auto [it, added] = factories_.try_emplace(std::move(name), std::move(factory));
#ifndef NDEBUG
    if (!added) {
        std::fprintf(stderr, "ComponentRegistry: component class '%s' is registered twice\n",
                     it->first.c_str());
        std::abort();
    }
#endif
    return added;
}

}  // namespace engine
