// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "board/MersenneTwister.hpp"

namespace Core {

// The one random stream of the baker: MT19937 with its standard single-value seeding, warmed up
// by discarding 100000 draws, and ranged draws built on its 53-bit resolution double. Used by
// one bake at a time (possibly from a worker thread); no lock.
class CustomRandom {
public:
    static constexpr int32_t WarmUpCircles = 100000;
    static constexpr int32_t Value = 300;

    // Seeds the stream from the clock once per process; later calls do nothing.
    static void Init();
    // Seeds the stream with `seed`, then warms it up (tests and tools). Counts as initialised.
    static void InitWithSeed(uint32_t seed);
    // A uniformly distributed integer in [minValue, maxValue); std::out_of_range when the range
    // is empty.
    static int32_t Next(int32_t minValue, int32_t maxValue);
    // The warm-up: Value-bounded draws, WarmUpCircles times, discarded.
    static void BakeRandom();

    static bool Inited() { return _inited; }

    // The whole state, to put back after a side computation that draws from the stream.
    struct State {
        MersenneTwister stream;
        bool inited = false;
    };
    static State Save() { return {_mersenneTwister, _inited}; }
    static void Restore(const State& state) {
        _mersenneTwister = state.stream;
        _inited = state.inited;
    }

    // The stream itself, to replay the same draws twice (tests comparing two bakers).
    static const MersenneTwister& Stream() { return _mersenneTwister; }
    static void SetStream(const MersenneTwister& stream) {
        _inited = true;
        _mersenneTwister = stream;
    }

private:
    static MersenneTwister _mersenneTwister;
    static bool _inited;
};

}  // namespace Core
