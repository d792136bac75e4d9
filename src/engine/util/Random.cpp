/*
 * Advances a 64-bit linear state and scrambles the old state into 32 output bits; the ranged and
 * float draws are built on that one step, so the order of calls decides each result.
 */
#include "engine/util/Random.h"

namespace engine {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    NextU32();
}

uint32_t Random::NextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Values below 2^32 mod span are rejected so that every result is equally likely.
    const uint32_t threshold = (0u - span) % span;
    uint32_t r;
    // For span 6 the threshold is 4, so draws 0 to 3 are repeated.
    do {
        r = NextU32();
    } while (r < threshold);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + (r % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
