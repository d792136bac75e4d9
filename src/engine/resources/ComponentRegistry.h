// ComponentRegistry: builds components by class name, so that object templates under assets/
// can say which behaviour an object carries. It belongs to one engine; a game registers its
// classes when it is built.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeName.h"

namespace engine {

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // A name is registered once. A second registration of it is refused (the first factory
    // stays) and answers false; debug builds stop there with the name, since it means two
    // lists register one class or two classes share a name, and templates would silently
    // build whichever came last.
    template <typename T>
    bool Register() {
        return Register(DemangledTypeName(typeid(T)), [] { return std::make_unique<T>(); });
    }
    bool Register(std::string name, Factory factory);

    bool Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
    // nullptr when no class of that name is registered.
    std::unique_ptr<Component> Create(std::string_view name) const {
        auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : it->second();
    }

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
