// SingleInstance<T>: the game's single-instance rule. A component registers itself as
// T::Instance when it wakes; if another instance is already registered, the newcomer destroys
// its own object instead. The registration ends with the instance (at quit or when a game is
// torn down), so a fresh game in the same process starts with no instance left over.
//
//   class ZuPlayManager : public engine::Component, public engine::SingleInstance<ZuPlayManager> {
//       void Awake() override { if (!RegisterInstance(this)) return; }
//   };
#pragma once

#include "engine/core/Component.h"

namespace engine {

void DestroyDuplicateInstance(Component& self);

template <typename T>
class SingleInstance {
  public:
    inline static T* Instance = nullptr;

  protected:
    SingleInstance() = default;
    ~SingleInstance() {
        if (registered_ == this) {
            Instance = nullptr;
            registered_ = nullptr;
        }
    }

    // True when `self` is now the instance; false when it lost to an earlier one and its
    // object is on its way out.
    bool RegisterInstance(T* self) {
        if (Instance != nullptr && Instance != self) {
            DestroyDuplicateInstance(*self);
            return false;
        }
        Instance = self;
        registered_ = this;
        return true;
    }
    // At quit the registration is cleared; the object itself stays until teardown.
    void ClearInstance() {
        if (registered_ == this) {
            Instance = nullptr;
            registered_ = nullptr;
        }
    }

  private:
    inline static const SingleInstance* registered_ = nullptr;
};

}  // namespace engine
