// SPDX-License-Identifier: MIT
#include "board/CustomRandom.hpp"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>

namespace Core {

// Keeps one process-wide Mersenne Twister stream and turns its raw output into bounded integers.
// Both Init() and direct seeding go through InitWithSeed(), which runs the discarded warm-up, so
// equal seeds followed by equal calls give equal results. A successful Next() takes two raw
// outputs, so one extra call shifts the draws after it.
MersenneTwister CustomRandom::_mersenneTwister;
bool CustomRandom::_inited = false;

namespace {

// Low 32 bits of the local date-time in 100-nanosecond ticks since 0001-01-01, XOR the
// millisecond tick counter of the system: two clocks that differ between runs.
uint32_t ClockSeed() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    constexpr int64_t ticksAtUnixEpoch = 621355968000000000LL;
    const int64_t ticks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100 +
                          ticksAtUnixEpoch + static_cast<int64_t>(local.tm_gmtoff) * 10000000LL;
    const auto uptimeMs = static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    return static_cast<uint32_t>(static_cast<uint64_t>(ticks) & 0xffffffffULL) ^
           static_cast<uint32_t>(uptimeMs & 0xffffffffULL);
}

}  // namespace

void CustomRandom::Init() {
    if (_inited) {
        return;
    }
    InitWithSeed(ClockSeed());
}

void CustomRandom::InitWithSeed(uint32_t seed) {
    _inited = true;
    _mersenneTwister.Seed(seed);
    BakeRandom();
}

int32_t CustomRandom::Next(int32_t minValue, int32_t maxValue) {
    // Widened to 64 bits so that far-apart limits cannot overflow the subtraction.
    const int64_t range = static_cast<int64_t>(maxValue) - minValue;
    if (range <= 0) {
        throw std::out_of_range("CustomRandom::Next: empty range [" + std::to_string(minValue) +
                                ", " + std::to_string(maxValue) + ")");
    }
    // Keeps 27 and 26 bits: a * 2^26 + b is a 53-bit integer, and dividing by 2^53 puts u in [0,
    // 1). With limits 0 and 300, u = 0.5 gives 150, and 300 itself is not reached.
    const uint32_t a = _mersenneTwister() >> 5;
    const uint32_t b = _mersenneTwister() >> 6;
    const double u =
        (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) * (1.0 / 9007199254740992.0);
    return static_cast<int32_t>(minValue + static_cast<int64_t>(u * static_cast<double>(range)));
}

void CustomRandom::BakeRandom() {
    for (int32_t i = 0; i < WarmUpCircles; ++i) {
        Next(0, Value);
    }
}

}  // namespace Core
