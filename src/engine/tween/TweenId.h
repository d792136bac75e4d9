// TweenId: names one run of a tween. The slot says where it lives and the generation says
// which occupant of that slot it was, so an id kept after its tween ended can never reach a
// later tween that reused the slot. A default id names nothing.
#pragma once

#include <cstdint>

namespace engine {

struct TweenId {
    uint32_t slot = 0;
    // Slots count generations from 1, so 0 is never a live tween.
    uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

}  // namespace engine
