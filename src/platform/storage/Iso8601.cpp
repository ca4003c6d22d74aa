// SPDX-License-Identifier: MIT
#include "platform/storage/Iso8601.hpp"

#include <cstdint>
#include <cstdio>

namespace Platform::Storage {
namespace {

// A small cursor over the text; every reader fails without moving on a mismatch.
class Reader {
public:
    // Writes dates and UTC instants as ISO-8601 text and reads them back. The parsers move a
    // Reader from left to right over the text, and both start with ReadDate. The first mismatch
    // ends the parse with an empty optional, and each parser finally checks that nothing is left
    // over. Instants are split into whole seconds and a fraction, so the full range of years fits
    // before the caller's tick is applied.
    explicit Reader(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _pos == _text.size(); }
    // The zero character stands for the end, so Take fails there for any real character.
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }

    bool Take(char c) {
        if (Peek() != c) {
            return false;
        }
        ++_pos;
        return true;
    }

    // Exactly `count` decimal digits.
    bool Digits(size_t count, long long& value) {
        // _pos never passes the size, so this subtraction cannot wrap around.
        if (_text.size() - _pos < count) {
            return false;
        }
        long long result = 0;
        for (size_t i = 0; i < count; ++i) {
            const char c = _text[_pos + i];
            if (c < '0' || c > '9') {
                return false;
            }
            result = result * 10 + (c - '0');
        }
        // The cursor and `value` change only once all the digits have been checked.
        _pos += count;
        value = result;
        return true;
    }

    // Between min and max digits, as many as there are.
    size_t DigitRun(size_t min, size_t max, long long& value, size_t keep = SIZE_MAX) {
        // Returns how many digits were read, which tells the caller the scale of a fraction; 0
        // means too few. Digits beyond `keep` are consumed and counted but not added to the value,
        // which keeps a long run from overflowing it.
        size_t count = 0;
        long long result = 0;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9' && count < max) {
            if (count < keep) {
                result = result * 10 + (Peek() - '0');
            }
            ++_pos;
            ++count;
        }
        if (count < min) {
            return 0;
        }
        value = result;
        return count;
    }

private:
    std::string_view _text;
    size_t _pos = 0;
};

std::optional<std::chrono::year_month_day> ReadDate(Reader& in) {
    int sign = 1;
    if (in.Take('-')) {
        sign = -1;
    } else {
        in.Take('+');
    }
    long long year = 0;
    long long month = 0;
    long long day = 0;
    // std::chrono::year holds -32767 to 32767: at most five digits.
    if (in.DigitRun(4, 5, year) == 0 || !in.Take('-') || !in.Digits(2, month) || !in.Take('-') ||
        !in.Digits(2, day)) {
        return std::nullopt;
    }
    year *= sign;
    // Five digits can spell up to 99999, more than the year type holds.
    if (year < -32767 || year > 32767) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(year)),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // The digits alone allow month 13 or 30 February; ok() refuses them.
    if (!date.ok()) {
        return std::nullopt;
    }
    return date;
}

}  // namespace

std::string FormatDate(std::chrono::year_month_day date) {
    const int year = static_cast<int>(date.year());
    char text[32];
    // Years outside 0 to 9999 carry a sign: 12026 is written "+12026" and -44 "-0044", both of
    // which ReadDate accepts.
    const char* format = (year >= 0 && year <= 9999) ? "%04d-%02u-%02u" : "%+05d-%02u-%02u";
    std::snprintf(text, sizeof text, format, year, static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return text;
}

std::optional<std::chrono::year_month_day> ParseDate(std::string_view text) {
    Reader in(text);
    std::optional<std::chrono::year_month_day> date = ReadDate(in);
    // Text after a good date, as in "2026-12-23x", makes it invalid.
    if (!date || !in.AtEnd()) {
        return std::nullopt;
    }
    return date;
}

namespace Detail {

// timeOfDay must lie in [0, 24 h). The caller rounds the day down, so this also holds for instants
// before 1970.
std::string FormatDateTime(std::chrono::sys_days day, std::chrono::nanoseconds timeOfDay) {
    const std::chrono::hh_mm_ss<std::chrono::nanoseconds> clock(timeOfDay);
    char text[64];
    std::snprintf(text, sizeof text, "%sT%02d:%02d:%02d",
                  FormatDate(std::chrono::year_month_day(day)).c_str(),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    std::string result = text;
    const long long nanos = clock.subseconds().count();
    if (nanos != 0) {
        std::snprintf(text, sizeof text, ".%09lld", nanos);
        std::string fraction = text;
        // 5,000,000 ns gives ".005000000" and is cut to ".005". The loop stops because a fraction
        // other than zero has a digit that is not 0.
        while (fraction.back() == '0') {
            fraction.pop_back();
        }
        result += fraction;
    }
    result += 'Z';
    return result;
}

std::optional<DateTimeParts> ParseDateTime(std::string_view text) {
    using namespace std::chrono;
    Reader in(text);
    const std::optional<year_month_day> date = ReadDate(in);
    if (!date || !(in.Take('T') || in.Take('t'))) {
        return std::nullopt;
    }
    long long hour = 0;
    long long minute = 0;
    long long second = 0;
    // 24:00:00 and a leap second written as :60 are refused.
    if (!in.Digits(2, hour) || !in.Take(':') || !in.Digits(2, minute) || !in.Take(':') ||
        !in.Digits(2, second) || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    nanoseconds fraction{0};
    if (in.Take('.') || in.Take(',')) {
        long long digits = 0;
        // Digits past nanoseconds are read and dropped.
        const size_t count = in.DigitRun(1, SIZE_MAX, digits, 9);
        if (count == 0) {
            return std::nullopt;
        }
        // Scales to nanoseconds: ".5" is one digit, so 5 is multiplied by ten eight times to
        // 500,000,000. With nine or more digits nothing is left to scale.
        for (size_t i = count; i < 9; ++i) {
            digits *= 10;
        }
        fraction = nanoseconds(digits);
    }
    seconds offset{0};
    if (!(in.Take('Z') || in.Take('z'))) {
        int sign = 0;
        if (in.Take('+')) {
            sign = 1;
        } else if (in.Take('-')) {
            sign = -1;
        } else {
            return std::nullopt;  // a time without a zone is ambiguous
        }
        long long offsetHours = 0;
        long long offsetMinutes = 0;
        if (!in.Digits(2, offsetHours) || offsetHours > 23) {
            return std::nullopt;
        }
        // The minutes are optional, so "+01" is accepted. "+0130" is not: without the colon the
        // "30" stays unread and fails the end check.
        if (in.Take(':') && (!in.Digits(2, offsetMinutes) || offsetMinutes > 59)) {
            return std::nullopt;
        }
        // The sign covers the whole sum: "-05:30" is minus five and a half hours, not minus five
        // plus thirty minutes.
        offset = sign * (hours(offsetHours) + minutes(offsetMinutes));
    }
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    const sys_seconds local = sys_days(*date) + hours(hour) + minutes(minute) + seconds(second);
    // Local time is ahead of UTC by the offset, so it is subtracted: 03:14:48+01:00 becomes
    // 02:14:48 UTC. Offsets are whole minutes and leave the fraction alone.
    return DateTimeParts{local - offset, fraction};
}

}  // namespace Detail
}  // namespace Platform::Storage
