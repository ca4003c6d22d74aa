// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Core {

// MT19937, the 32-bit Mersenne Twister, with its standard single-value seeding (624-word
// state, multiplier 1812433253). It yields exactly the outputs of std::mt19937; the state is
// kept in 32-bit words and regenerated in straight loops that the compiler vectorises, which
// makes it several times faster than the library's generic engine.
class MersenneTwister {
public:
    static constexpr int StateSize = 624;

    explicit MersenneTwister(uint32_t seed = 5489u) { Seed(seed); }

    void Seed(uint32_t seed) {
        _state[0] = seed;
        for (int i = 1; i < StateSize; ++i) {
            const uint32_t previous = _state[static_cast<size_t>(i - 1)];
            _state[static_cast<size_t>(i)] =
                1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
        }
        _index = StateSize;
    }

    uint32_t operator()() {
        if (_index >= StateSize) {
            Twist();
        }
        uint32_t y = _state[static_cast<size_t>(_index++)];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

private:
    static constexpr int Shift = 397;

    static uint32_t Mix(uint32_t upper, uint32_t lower, uint32_t far) {
        const uint32_t y = (upper & 0x80000000u) | (lower & 0x7fffffffu);
        return far ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
    }

    void Twist() {
        auto& s = _state;
        int i = 0;
        for (; i < StateSize - Shift; ++i) {
            s[static_cast<size_t>(i)] =
                Mix(s[static_cast<size_t>(i)], s[static_cast<size_t>(i + 1)],
                    s[static_cast<size_t>(i + Shift)]);
        }
        for (; i < StateSize - 1; ++i) {
            s[static_cast<size_t>(i)] =
                Mix(s[static_cast<size_t>(i)], s[static_cast<size_t>(i + 1)],
                    s[static_cast<size_t>(i + Shift - StateSize)]);
        }
        s[StateSize - 1] = Mix(s[StateSize - 1], s[0], s[Shift - 1]);
        _index = 0;
    }

    std::array<uint32_t, StateSize> _state{};
    int _index = StateSize;
};

}  // namespace Core
