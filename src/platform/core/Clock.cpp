// SPDX-License-Identifier: MIT
#include "platform/core/Clock.hpp"

#include <ctime>
#include <mutex>

namespace Platform::Clock {
namespace {

// Answers what instant, local time and day it is from one state, guarded by a mutex, that is
// either fixed (instant and offset are stored) or running (the system clock plus a shift of whole
// days). Readers branch on `fixed`; while running, the UTC offset is looked up for the shifted
// instant, so it is the one in force on that date. The mutex is not recursive, so Today and
// SetToday call the other public functions without holding it.
struct State {
    std::mutex mutex;
    bool fixed = false;
    TimePoint instant{};
    std::chrono::minutes offset{0};
    // Added to the system clock (SetToday).
    std::chrono::days shift{0};
};

State& Shared() {
    static State state;
    return state;
}

std::chrono::minutes SystemOffset(TimePoint instant) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return std::chrono::minutes{0};
    }
    // tm_gmtoff is in seconds east of UTC: 19800 becomes 330 minutes.
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds{local.tm_gmtoff});
}

}  // namespace

TimePoint Now() {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.fixed ? state.instant : std::chrono::system_clock::now() + state.shift;
}

std::chrono::minutes UtcOffset() {
    State& state = Shared();
    std::chrono::days shift{0};
    {
        std::lock_guard lock(state.mutex);
        if (state.fixed) {
            return state.offset;
        }
        shift = state.shift;
    }
    return SystemOffset(std::chrono::system_clock::now() + shift);
}

LocalTime LocalNow() {
    State& state = Shared();
    TimePoint instant;
    std::chrono::minutes offset{0};
    {
        // Instant and offset are taken under one lock, so a SetFixed on another thread cannot
        // leave one old and the other new.
        std::lock_guard lock(state.mutex);
        instant = state.fixed ? state.instant : std::chrono::system_clock::now() + state.shift;
        offset = state.offset;
        if (!state.fixed) {
            offset = SystemOffset(instant);
        }
    }
    return LocalTime{instant.time_since_epoch() + offset};
}

std::chrono::year_month_day Today() {
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(LocalNow())};
}

void SetFixed(TimePoint instant, std::chrono::minutes utcOffset) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.fixed = true;
    state.instant = instant;
    state.offset = utcOffset;
}

void SetFixedLocal(LocalTime local) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    // Only a clock already fixed has an offset worth keeping. With 120 minutes kept, local 09:00
    // is stored as the instant 07:00 UTC.
    if (!state.fixed) {
        state.offset = std::chrono::minutes{0};
    }
    state.fixed = true;
    state.instant = TimePoint{local.time_since_epoch() - state.offset};
}

void Advance(std::chrono::system_clock::duration by) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    if (state.fixed) {
        state.instant += by;
    }
}

void SetToday(std::chrono::year_month_day today) {
    if (!today.ok() || IsFixed()) {
        return;
    }
    // Read before locking, because Today takes the same mutex.
    const std::chrono::year_month_day system = Today();
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    // Added to the shift, not assigned, because Today already includes it: with a shift of 2
    // reading the 10th, asking for the 15th gives 7.
    state.shift += std::chrono::sys_days(today) - std::chrono::sys_days(system);
}

void UseSystem() {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.fixed = false;
    state.offset = std::chrono::minutes{0};
    state.shift = std::chrono::days{0};
}

bool IsFixed() {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.fixed;
}

}  // namespace Platform::Clock
