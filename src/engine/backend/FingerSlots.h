// FingerSlots: gives each finger on the screen a small, stable slot number while it is down,
// whatever id the window system uses for it; a finger beyond the last slot gets none (-1).
#pragma once

#include <array>

namespace engine {

template <typename FingerId, int Count>
class FingerSlots {
  public:
    // The finger's slot; a free one is taken when `create`, else -1 for an unknown finger.
    int Find(FingerId finger, bool create) {
        for (int i = 0; i < Count; ++i) {
            if (used_[i] && ids_[i] == finger)
                return i;
        }
        if (!create)
            return -1;
        for (int i = 0; i < Count; ++i) {
            if (!used_[i]) {
                used_[i] = true;
                ids_[i] = finger;
                return i;
            }
        }
        return -1;
    }
    void Release(int slot) {
        if (slot >= 0 && slot < Count)
            used_[slot] = false;
    }

  private:
    std::array<FingerId, Count> ids_{};
    std::array<bool, Count> used_{};
};

}  // namespace engine
