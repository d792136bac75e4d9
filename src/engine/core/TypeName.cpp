/*
 * Demangles a type's name through the C++ ABI and strips its qualifiers, falling back to the raw
 * name on failure.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledTypeName(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle returns malloc'ed memory, so free has to release it.
    std::unique_ptr<char, void (*)(void*)> raw(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && raw) ? std::string(raw.get()) : std::string(info.name());
    // Keep the last name of a qualified one, ignoring template arguments.
    const auto angle = name.find('<');
    // "engine::Foo<a::B>" becomes "Foo<a::B>", not "B>".
    const auto cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (cut != std::string::npos)
        name = name.substr(cut + 2);
    return name;
}

}  // namespace engine
