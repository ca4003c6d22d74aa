// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

// ISO-8601 text for the dates and times the save files hold. Dates read "2026-12-23"; instants
// are written in UTC, "2026-12-23T02:14:48Z", with as many fraction digits as the value needs
// (up to nanoseconds). Reading also accepts a numeric offset ("+01:00") and ',' before the
// fraction; anything else, or a calendar date that does not exist, is rejected.
namespace Platform::Storage {

std::string FormatDate(std::chrono::year_month_day date);
std::optional<std::chrono::year_month_day> ParseDate(std::string_view text);

namespace Detail {

std::string FormatDateTime(std::chrono::sys_days day, std::chrono::nanoseconds timeOfDay);

struct DateTimeParts {
    std::chrono::sys_seconds seconds;   // UTC, whole seconds
    std::chrono::nanoseconds fraction;  // [0, 1 s)
};
std::optional<DateTimeParts> ParseDateTime(std::string_view text);

}  // namespace Detail

// Instants of the system clock with a tick of one second or finer.
template <class Duration>
concept SubsecondDuration = std::ratio_less_equal_v<typename Duration::period, std::ratio<1>>;

template <SubsecondDuration Duration>
std::string FormatDateTime(std::chrono::sys_time<Duration> time) {
    const auto day = std::chrono::floor<std::chrono::days>(time);
    return Detail::FormatDateTime(day,
                                  std::chrono::duration_cast<std::chrono::nanoseconds>(time - day));
}

template <SubsecondDuration Duration = std::chrono::system_clock::duration>
std::optional<std::chrono::sys_time<Duration>> ParseDateTime(std::string_view text) {
    using namespace std::chrono;
    const std::optional<Detail::DateTimeParts> parts = Detail::ParseDateTime(text);
    if (!parts) {
        return std::nullopt;
    }
    // Keep a second of margin so that adding the fraction cannot overflow either.
    constexpr seconds kLatest = duration_cast<seconds>(Duration::max()) - seconds(1);
    constexpr seconds kEarliest = duration_cast<seconds>(Duration::min()) + seconds(1);
    const seconds sinceEpoch = parts->seconds.time_since_epoch();
    if (sinceEpoch > kLatest || sinceEpoch < kEarliest) {
        return std::nullopt;
    }
    return time_point_cast<Duration>(parts->seconds) + floor<Duration>(parts->fraction);
}

}  // namespace Platform::Storage
