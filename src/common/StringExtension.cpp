// SPDX-License-Identifier: MIT
#include "common/StringExtension.hpp"

#include <cmath>
#include <cstdint>

namespace Tessaro {

namespace {

// The largest and smallest time spans, in whole milliseconds (100 ns ticks in a signed 64-bit
// count).
constexpr double MaxMilliseconds = 922337203685477.0;

// "{0:D2}": at least two digits, the sign in front of them.
std::string TwoDigits(int64_t value) {
    const bool negative = value < 0;
    const uint64_t magnitude =
        negative ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return negative ? "-" + digits : digits;
}

}  // namespace

std::string StringExtension::GetFormattedTime(float time) {
    if (std::isnan(time) || std::isinf(time)) {
        return "00:00";
    }
    // Round half away from zero to whole milliseconds, within the range of a time span.
    double milliseconds = static_cast<double>(time) * 1000.0;
    milliseconds += milliseconds >= 0.0 ? 0.5 : -0.5;
    milliseconds = std::trunc(milliseconds);
    if (milliseconds > MaxMilliseconds) {
        milliseconds = MaxMilliseconds;
    } else if (milliseconds < -MaxMilliseconds) {
        milliseconds = -MaxMilliseconds;
    }
    const auto total = static_cast<int64_t>(milliseconds);
    // Components as a time span has them: each keeps the sign of the whole span.
    const int64_t hours = total / 3'600'000 % 24;
    const int64_t minutes = total / 60'000 % 60;
    const int64_t seconds = total / 1'000 % 60;
    if (hours == 0) {
        return TwoDigits(minutes) + ":" + TwoDigits(seconds);
    }
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string StringExtension::EscapeUrl(std::string_view url) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(url.size() * 3);
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
                          byte == '.' || byte == '*';
        if (kept) {
            escaped.push_back(c);
        } else {
            // A space would be "+" in a form field; a link wants "%20" for it.
            escaped.push_back('%');
            escaped.push_back(Hex[byte >> 4]);
            escaped.push_back(Hex[byte & 0x0F]);
        }
    }
    return escaped;
}

}  // namespace Tessaro
