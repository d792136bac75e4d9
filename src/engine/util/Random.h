// Random: the game's one seedable generator (PCG32). Its sequence depends only on the seed,
// never on the standard library, so a seed replays the same game on every platform.
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextU32();
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive]; both ends can come out.
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included.
    float Value();

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace engine
