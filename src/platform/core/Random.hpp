// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>
#include <stdexcept>

// The engine's global random source, for gameplay randomness that needs no reproducible stream
// (authoring helpers, cosmetic choices). Main thread only.
namespace Platform::Random {

inline std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

inline void Seed(uint32_t seed) {
    Engine().seed(seed);
}

// A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
inline int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int32_t> draw(minInclusive, maxExclusive - 1);
    return draw(Engine());
}

// A uniform float in [minInclusive, maxInclusive].
inline float Range(float minInclusive, float maxInclusive) {
    std::uniform_real_distribution<float> draw(minInclusive, maxInclusive);
    return draw(Engine());
}

}  // namespace Platform::Random
