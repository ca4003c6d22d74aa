// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

// The one wall clock of the program: what time and what day it is. It reads the system clock
// unless a test or tool has fixed it, so dates ("today") can be set and advanced at will.
// Safe to call from any thread.
namespace Platform::Clock {

using TimePoint = std::chrono::system_clock::time_point;
using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;

// Current instant (UTC).
TimePoint Now();
// Current local date and time (the instant shifted by the local UTC offset).
LocalTime LocalNow();
// Today's local date.
std::chrono::year_month_day Today();
// Offset of local time from UTC at the current instant.
std::chrono::minutes UtcOffset();

// Freezes the clock at this instant; local time is the instant plus utcOffset.
void SetFixed(TimePoint instant, std::chrono::minutes utcOffset = std::chrono::minutes{0});
// Freezes the clock so that local time reads exactly this (UTC offset unchanged when fixed,
// otherwise 0).
void SetFixedLocal(LocalTime local);
// Moves a fixed clock forward (or back, with a negative duration); no effect on the system clock.
void Advance(std::chrono::system_clock::duration by);
// Keeps the system clock running but shifted by whole days, so that Today() reads `today` (the
// time of day is the system's); UseSystem ends the shift. Ignored while the clock is fixed.
void SetToday(std::chrono::year_month_day today);
// Goes back to the system clock.
void UseSystem();
bool IsFixed();

}  // namespace Platform::Clock
