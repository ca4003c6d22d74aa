// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// The composite formatter used for texts and term keys: "{0}", "{1}", "{0:00}", "{0:D2}",
// "{0:0.0}", "{0:F1}" and the literal braces "{{" and "}}". Nothing more: alignment, other format
// strings, culture-specific output are not supported.
//
//   Format("CHAPTER_{0:00}", 7)            -> "CHAPTER_07"
//   Format("{0:D2}:{1:D2}", 3, 9)          -> "03:09"
//   Format("{0}/{1}", 12, 30)              -> "12/30"
//   Format("{0:0.0}", 2.25)                -> "2.3"
//
// Rules:
// - "{n}" inserts argument n: integers in decimal, strings as they are, floating values in their
//   shortest round-trip form ("0.1", "1.5", "1E+20", "NaN", "Infinity").
// - "{n:00}" (any count of zeros): at least that many integer digits, zero-padded; a floating
//   value is rounded to a whole number first. "{n:0.00}": the same with that many decimals.
// - "{n:D}", "{n:D2}": integers only, zero-padded to the digit count.
// - "{n:F}", "{n:F1}": fixed decimals (two when no count is given).
// - Floating values round half away from zero on their exact value; a result that rounds to
//   zero is printed without a minus sign. The decimal separator is always '.'.
// - A format string on a string argument is ignored (the string is inserted as it is).
// - A placeholder that is malformed, names a missing argument or asks for an unsupported
//   format (a floating value with "D", counts above 99) is left in the text as it is and
//   logged once as a warning. Formatting never throws for a bad pattern.
//
// Thread-safe: a pure function apart from the once-only warnings, which are guarded.
namespace Platform::Localization {

// One argument of Format: any integer (but not bool or a character), float, double or text.
// Like a string view, an argument refers to its text and does not copy it: the text must stay
// alive while the argument is used (always the case for Format's own arguments).
class FormatArg {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, std::string_view>;

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
             !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>)
        FormatArg(T value) {  // NOLINT(google-explicit-constructor): arguments convert implicitly
        if constexpr (std::is_signed_v<T>) {
            _value = static_cast<std::int64_t>(value);
        } else {
            _value = static_cast<std::uint64_t>(value);
        }
    }
    FormatArg(float value) : _value(value) {}
    FormatArg(double value) : _value(value) {}
    FormatArg(const char* value) : _value(std::string_view(value)) {}
    FormatArg(std::string_view value) : _value(value) {}
    FormatArg(const std::string& value) : _value(std::string_view(value)) {}
    // A temporary string would be gone before the argument is used.
    FormatArg(std::string&&) = delete;
    // A flag or a character would silently print as a number.
    FormatArg(bool) = delete;
    FormatArg(char) = delete;

    const Value& Get() const { return _value; }

private:
    Value _value;
};

// Formats the pattern with a list of arguments (for callers that build the list at run time).
std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(pattern, list);
}

namespace Detail {
// Forgets which problems were already logged (tests).
void ResetFormatWarnings();
}  // namespace Detail

}  // namespace Platform::Localization
