// SPDX-License-Identifier: MIT
#include "platform/localization/Format.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <mutex>
#include <optional>
#include <set>

#include "platform/core/Log.hpp"

namespace Platform::Localization {
namespace {

// Digit counts above this are refused: a damaged text must not ask for a gigabyte of zeros.
constexpr int MaxDigitCount = 99;
// The once-only warnings are remembered up to this many distinct messages.
constexpr size_t MaxRememberedWarnings = 1000;

struct Warnings {
    std::mutex mutex;
    std::set<std::string> logged;
};

Warnings& SharedWarnings() {
    static Warnings warnings;
    return warnings;
}

// The whole message is the key, so the same problem in another pattern is logged separately.
void WarnOnce(std::string_view pattern, std::string_view placeholder, std::string_view problem) {
    std::string message = "Format: " + std::string(problem) + " \"" + std::string(placeholder) +
                          "\" in \"" + std::string(pattern) + "\" (left as it is)";
    Warnings& warnings = SharedWarnings();
    {
        std::lock_guard lock(warnings.mutex);
        if (warnings.logged.contains(message)) {
            return;
        }
        // Once the set is full, new messages are still logged but not remembered, so they can
        // repeat. This bounds the memory used when patterns are built at run time.
        if (warnings.logged.size() < MaxRememberedWarnings) {
            warnings.logged.insert(message);
        }
    }
    // Written after the lock is released, so a slow log does not hold up other threads that have a
    // warning to check.
    Log::Write(Log::Severity::Warning, message);
}

// What follows the colon of a placeholder, understood.
struct Spec {
    enum class Kind { General, Decimal, Fixed, Zeros };
    Kind kind = Kind::General;
    int integerDigits = 1;  // Zeros: the zeros before the point
    int decimals = 0;       // Fixed and Zeros: digits after the point; Decimal: minimum digits
};

// Accepts one or two digits, which keeps the result within 0 to 99, the same ceiling as
// MaxDigitCount. "07" gives 7; empty text, a sign or a third digit gives none.
std::optional<int> ParseCount(std::string_view digits) {
    if (digits.empty() || digits.size() > 2) {
        return std::nullopt;
    }
    int count = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        count = count * 10 + (c - '0');
    }
    return count;
}

std::optional<Spec> ParseSpec(std::string_view text) {
    Spec spec;
    if (text.empty()) {
        return spec;
    }
    const char first = text.front();
    if (first == 'D' || first == 'd' || first == 'F' || first == 'f') {
        const bool isDecimal = first == 'D' || first == 'd';
        spec.kind = isDecimal ? Spec::Kind::Decimal : Spec::Kind::Fixed;
        if (text.size() == 1) {
            // A bare "D" asks for one digit, which pads nothing, and a bare "F" for two decimals.
            spec.decimals = isDecimal ? 1 : 2;
            return spec;
        }
        const std::optional<int> count = ParseCount(text.substr(1));
        if (!count) {
            return std::nullopt;
        }
        spec.decimals = *count;
        return spec;
    }
    // "00", "000", "0.0", "00.000": only zeros around at most one point.
    const size_t point = text.find('.');
    // Without a point this takes the whole text, since substr cuts the count at the end.
    const std::string_view integer = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto allZeros = [](std::string_view part) {
        return part.find_first_not_of('0') == std::string_view::npos;
    };
    // An empty part passes allZeros, so missing digits on either side of a point need their own
    // checks: "0." and ".0" are refused. "00.000" passes with 2 integer digits and 3 decimals.
    if (integer.empty() || !allZeros(integer) || !allZeros(fraction) ||
        (point != std::string_view::npos && fraction.empty()) || integer.size() > MaxDigitCount ||
        fraction.size() > MaxDigitCount) {
        return std::nullopt;
    }
    spec.kind = Spec::Kind::Zeros;
    spec.integerDigits = static_cast<int>(integer.size());
    spec.decimals = static_cast<int>(fraction.size());
    return spec;
}

// Only ever lengthens: "7" to two digits is "07", while "123" stays whole.
std::string PadLeft(std::string digits, int minimum) {
    if (static_cast<int>(digits.size()) < minimum) {
        digits.insert(0, static_cast<size_t>(minimum) - digits.size(), '0');
    }
    return digits;
}

std::string SignedText(bool negative, std::string digits) {
    return negative ? "-" + digits : digits;
}

// Integer in the requested form (every form applies to integers).
std::string FormatInteger(bool negative, std::uint64_t magnitude, const Spec& spec) {
    const std::string digits = std::to_string(magnitude);
    switch (spec.kind) {
        case Spec::Kind::General:
            return SignedText(negative, digits);
        case Spec::Kind::Decimal:
            // The sign is added after padding and does not count as a digit: -5 with "D2" gives
            // "-05".
            return SignedText(negative, PadLeft(digits, spec.decimals));
        case Spec::Kind::Fixed:
        case Spec::Kind::Zeros: {
            // "F" has no integer width of its own, so one digit is enough. For 7, "00.0" gives
            // "07.0" and "F1" gives "7.0".
            const int integerDigits = spec.kind == Spec::Kind::Zeros ? spec.integerDigits : 1;
            std::string text = PadLeft(digits, integerDigits);
            if (spec.decimals > 0) {
                text += '.';
                text.append(static_cast<size_t>(spec.decimals), '0');
            }
            return SignedText(negative, text);
        }
    }
    return digits;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value < 0 ? "-Infinity" : "Infinity";
}

// The shortest digits that read back as the value, in the round-trip style: fixed notation
// unless the exponent is large ("1E+20") or the value tiny ("1E-05").
template <class T>
std::string ShortestText(T value, int precision) {
    if (!std::isfinite(value)) {
        return NonFinite(static_cast<double>(value));
    }
    // Negative zero keeps its sign here, unlike in FixedText.
    if (value == 0) {
        return std::signbit(value) ? "-0" : "0";
    }
    std::array<char, 64> buffer{};
    // Without a precision, to_chars writes the fewest digits that read back as the same value. The
    // scientific form keeps digits and exponent apart, so the point can be placed freely below.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific);
    const std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    // text is "[-]d[.ddd]e[+-]xx"
    const bool negative = text.front() == '-';
    const size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') {
            digits += c;
        }
    }
    // from_chars reads a minus sign but not a plus, so a plus is stepped over.
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    // For 1234.5 the text is "1.2345e+03": the digits are "12345", the exponent 3 and the scale 4,
    // so the last branch below puts the point after "1234".
    const int scale = exponent + 1;  // digits before the decimal point
    const int count = static_cast<int>(digits.size());
    const int maxDigits = std::max(count, precision);
    std::string out;
    // With a precision of 15, 1e14 has scale 15 and is written out in full, while 1e15 has scale
    // 16 and becomes "1E+15". At the small end 0.0001 has scale -3 and stays fixed, and 0.00001
    // has scale -4 and becomes "1E-05".
    if (scale > maxDigits || scale < -3) {
        out = digits.substr(0, 1);
        if (count > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += exponent < 0 ? "E-" : "E+";
        out += PadLeft(std::to_string(std::abs(exponent)), 2);
    } else if (scale <= 0) {
        out = "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
    } else if (scale >= count) {
        // The digits end before the point, so zeros fill the gap: 1500 has digits "15" and scale
        // 4.
        out = digits + std::string(static_cast<size_t>(scale - count), '0');
    } else {
        out = digits.substr(0, static_cast<size_t>(scale)) + "." +
              digits.substr(static_cast<size_t>(scale));
    }
    return SignedText(negative, out);
}

// The value with a fixed count of decimals and at least integerDigits before the point,
// rounded half away from zero on its exact binary value.
std::string FixedText(double value, int integerDigits, int decimals) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    // Every double has at most 1074 binary, hence decimal, fraction digits: this prints it
    // exactly, so the rounding below sees the true value and not an already-rounded one.
    constexpr int ExactDigits = 1074;
    // The largest double has 309 digits before the point; with the point and 1074 decimals that
    // makes 1384 characters, which fit.
    std::array<char, 1500> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      std::fabs(value), std::chars_format::fixed, ExactDigits);
    const std::string exact(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    const size_t point = exact.find('.');
    std::string integer = exact.substr(0, point);
    std::string fraction = exact.substr(point + 1, static_cast<size_t>(decimals));
    // The first dropped digit decides. 2.25 to one decimal drops a 5 and gives "2.3", but 0.15 is
    // stored slightly below its written value, drops a 4 and gives "0.1". ParseSpec allows at most
    // 99 decimals, so this index stays inside the exact text.
    const bool roundUp = exact[point + 1 + static_cast<size_t>(decimals)] >= '5';
    if (roundUp) {
        // Carry through the fraction, then the integer part.
        std::string all = integer + fraction;
        size_t i = all.size();
        while (i > 0) {
            --i;
            // A nine turns to zero and passes the carry on; any other digit takes it and ends the
            // loop. For 9.96 to one decimal, "99" becomes "00" and then "100".
            if (all[i] == '9') {
                all[i] = '0';
                if (i == 0) {
                    all.insert(0, 1, '1');
                    break;
                }
            } else {
                ++all[i];
                break;
            }
        }
        // Split by counting from the end, because a carry out of the first digit makes the text
        // one longer: "100" with one decimal is "10" and "0".
        integer = all.substr(0, all.size() - fraction.size());
        fraction = all.substr(all.size() - fraction.size());
    }
    // Drop the leading zeros of the exact text before padding to the requested width.
    const size_t firstDigit = integer.find_first_not_of('0');
    // A lone "0" becomes empty here, and the padding below puts at least one zero back.
    integer = firstDigit == std::string::npos ? std::string() : integer.substr(firstDigit);
    std::string text = PadLeft(integer, std::max(integerDigits, 1));
    if (decimals > 0) {
        text += '.';
        text += fraction;
    }
    // Checked on the rounded text, so -0.04 to one decimal gives "0.0" and not "-0.0".
    const bool isZero = text.find_first_not_of("0.") == std::string::npos;
    return SignedText(value < 0 && !isZero, text);
}

template <class T>
std::optional<std::string> FormatFloating(T value, const Spec& spec) {
    switch (spec.kind) {
        case Spec::Kind::General:
            // The value keeps its own type: as a float 0.1f prints "0.1", but widened to double it
            // would show the extra digits of its stored value.
            return ShortestText(value, std::is_same_v<T, float> ? 7 : 15);
        case Spec::Kind::Decimal:
            // "D" is for integers only; the empty result makes FormatList leave the placeholder in
            // place.
            return std::nullopt;
        case Spec::Kind::Fixed:
            return FixedText(static_cast<double>(value), 1, spec.decimals);
        case Spec::Kind::Zeros:
            return FixedText(static_cast<double>(value), spec.integerDigits, spec.decimals);
    }
    return std::nullopt;
}

std::optional<std::string> FormatValue(const FormatArg::Value& value, const Spec& spec) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        // Negated as unsigned, because the smallest int64 has no positive counterpart and negating
        // it directly would overflow. Here it correctly yields 9223372036854775808.
        const std::uint64_t magnitude =
            *i < 0 ? 0 - static_cast<std::uint64_t>(*i) : static_cast<std::uint64_t>(*i);
        return FormatInteger(*i < 0, magnitude, spec);
    }
    if (const auto* u = std::get_if<std::uint64_t>(&value)) {
        return FormatInteger(false, *u, spec);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return FormatFloating(*f, spec);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return FormatFloating(*d, spec);
    }
    return std::string(std::get<std::string_view>(value));
}

}  // namespace

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    // Eight characters per argument is only an estimate; longer output makes the string grow.
    out.reserve(pattern.size() + 8 * args.size());
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
            } else {
                WarnOnce(pattern, "}", "unmatched closing brace");
                out += '}';
                ++i;
            }
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // A placeholder runs to the next closing brace, unless another opening brace comes
        // first (then this one is a stray brace).
        const size_t close = pattern.find_first_of("{}", i + 1);
        // In "{a{0}" the first brace is copied with a warning and the scan goes on at "a", so
        // "{0}" is still filled in.
        if (close == std::string_view::npos || pattern[close] == '{') {
            WarnOnce(pattern, "{", "unclosed opening brace");
            out += '{';
            ++i;
            continue;
        }
        const std::string_view placeholder = pattern.substr(i, close + 1 - i);
        const std::string_view body = placeholder.substr(1, placeholder.size() - 2);
        const size_t colon = body.find(':');
        const std::string_view indexText = body.substr(0, colon);
        const std::string_view specText =
            colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
        // Moved past the placeholder before any check, so every continue below resumes after it
        // and an inserted text is not itself scanned for placeholders.
        i = close + 1;

        size_t index = 0;
        // At most six digits keeps the index below a million, so it cannot overflow, and the digit
        // check refuses signs and spaces.
        const bool indexValid =
            !indexText.empty() && indexText.size() <= 6 &&
            indexText.find_first_not_of("0123456789") == std::string_view::npos &&
            std::from_chars(indexText.data(), indexText.data() + indexText.size(), index).ec ==
                std::errc();
        const std::optional<Spec> spec = ParseSpec(specText);
        // "{0:}" is refused here because ParseSpec takes empty text for the general form, which is
        // meant for "{0}" alone.
        if (!indexValid || (colon != std::string_view::npos && specText.empty())) {
            WarnOnce(pattern, placeholder, "malformed placeholder");
            out += placeholder;
            continue;
        }
        if (index >= args.size()) {
            WarnOnce(pattern, placeholder, "no argument for placeholder");
            out += placeholder;
            continue;
        }
        const FormatArg::Value& value = args[index].Get();
        // Comes before spec is looked at, so text goes in even when its format could not be
        // parsed.
        if (const auto* text = std::get_if<std::string_view>(&value)) {
            out += *text;
            continue;
        }
        std::optional<std::string> text = spec ? FormatValue(value, *spec) : std::nullopt;
        if (!text) {
            WarnOnce(pattern, placeholder, "unsupported format");
            out += placeholder;
            continue;
        }
        out += *text;
    }
    return out;
}

namespace Detail {

// Takes the same lock as WarnOnce, so it may run while other threads format.
void ResetFormatWarnings() {
    Warnings& warnings = SharedWarnings();
    std::lock_guard lock(warnings.mutex);
    warnings.logged.clear();
}

}  // namespace Detail
}  // namespace Platform::Localization
