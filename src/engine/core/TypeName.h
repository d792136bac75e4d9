// Readable class names for components: the demangled name without its namespaces, so that
// "@ZuUIHomeToPlayBtn" in a script or a template finds the class of that name.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledTypeName(const std::type_info& info);

}  // namespace engine
