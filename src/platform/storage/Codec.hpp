// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/storage/Iso8601.hpp"

// How each stored type becomes JSON and back. Decoding is strict: a value of another type, or a
// number that does not fit, yields none instead of a converted or truncated value.
namespace Platform::Storage::Detail {

using Json = nlohmann::json;

// Converts values to and from JSON, choosing a branch for each type at compile time. Encode and
// Decode mirror each other: lists recurse into their elements, integers and enumerations share
// DecodeInteger, and a type that fits no branch is left to its own to_json and from_json. Failure
// to decode travels up as an empty optional, so one bad element makes the whole list fail. A new
// stored type needs a matching branch in both directions, placed before the record fallback.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsSysTime : std::false_type {};
// Matches only ticks of one second or finer. A time point counted in days does not match and would
// be treated as a record.
template <SubsecondDuration D>
struct IsSysTime<std::chrono::time_point<std::chrono::system_clock, D>> : std::true_type {};

// The standard counts bool as an integral type; it is left out so that true and 1 stay different
// values.
template <class T>
constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// JSON has no NaN or infinities; they are kept as these strings so they read back unchanged.
Json EncodeFloating(double value);
std::optional<double> DecodeFloating(const Json& json);

// A readable name for a stored type. Lists nest, so a vector of vectors of int32_t gives "list of
// list of 32-bit integer".
template <class T>
std::string TypeName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_enum_v<T>) {
        return "enumeration";
    } else if constexpr (kIsInteger<T>) {
        return std::to_string(sizeof(T) * 8) + "-bit integer";
    } else if constexpr (std::is_same_v<T, float>) {
        return "float";
    } else if constexpr (std::is_floating_point_v<T>) {
        return "double";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "string";
    } else if constexpr (std::is_same_v<T, std::chrono::year_month_day>) {
        return "date";
    } else if constexpr (IsSysTime<T>::value) {
        return "date and time";
    } else if constexpr (IsVector<T>::value) {
        return "list of " + TypeName<typename T::value_type>();
    } else {
        return "record";
    }
}

template <class T>
Json Encode(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        // Stored as its number, so renumbering the enumerators changes what existing files mean.
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (kIsInteger<T>) {
        return Json(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Widening a float to double is exact, so decoding narrows it back to the same value.
        return EncodeFloating(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Json(std::string(std::string_view(value)));
    } else if constexpr (std::is_same_v<T, std::chrono::year_month_day>) {
        return Json(Storage::FormatDate(value));
    } else if constexpr (IsSysTime<T>::value) {
        return Json(Storage::FormatDateTime(value));
    } else if constexpr (IsVector<T>::value) {
        // Starting from an explicit array makes an empty vector "[]"; a default Json would be
        // null, which Decode refuses for a list.
        Json list = Json::array();
        for (const auto& element : value) {
            list.push_back(Encode<typename T::value_type>(element));
        }
        return list;
    } else {
        // Records: the type's own to_json, found by argument-dependent lookup.
        return Json(value);
    }
}

template <class I>
std::optional<I> DecodeInteger(const Json& json) {
    // Must come first: is_number_integer is also true for unsigned numbers, and reading one above
    // the int64_t maximum as signed would change its value.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (!std::in_range<I>(value)) {
            return std::nullopt;
        }
        return static_cast<I>(value);
    }
    if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if (!std::in_range<I>(value)) {
            return std::nullopt;
        }
        return static_cast<I>(value);
    }
    return std::nullopt;
}

template <class T>
std::optional<T> Decode(const Json& json) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            return std::nullopt;
        }
        return json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        const auto value = DecodeInteger<std::underlying_type_t<T>>(json);
        if (!value) {
            return std::nullopt;
        }
        // Only the range of the underlying type is checked, so the result can be a number that no
        // enumerator names.
        return static_cast<T>(*value);
    } else if constexpr (kIsInteger<T>) {
        return DecodeInteger<T>(json);
    } else if constexpr (std::is_floating_point_v<T>) {
        const std::optional<double> value = DecodeFloating(json);
        if (!value) {
            return std::nullopt;
        }
        // A finite value beyond the type's range would not convert.
        if (std::isfinite(*value) && std::fabs(*value) > std::numeric_limits<T>::max()) {
            return std::nullopt;
        }
        // NaN and the infinities skip the range check above and convert as they are. Finite values
        // may still be rounded to the precision of T.
        return static_cast<T>(*value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            return std::nullopt;
        }
        return json.get<std::string>();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        // The condition depends on T, so it fails only when Decode is used with such a type. A
        // string_view would point into text owned by the Json.
        static_assert(!sizeof(T), "load text as std::string");
    } else if constexpr (std::is_same_v<T, std::chrono::year_month_day>) {
        if (!json.is_string()) {
            return std::nullopt;
        }
        // get_ref reads the text without a copy but throws on another type, hence the string check
        // before it.
        return Storage::ParseDate(json.get_ref<const std::string&>());
    } else if constexpr (IsSysTime<T>::value) {
        if (!json.is_string()) {
            return std::nullopt;
        }
        return Storage::ParseDateTime<typename T::duration>(json.get_ref<const std::string&>());
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            return std::nullopt;
        }
        T list;
        list.reserve(json.size());
        for (const Json& element : json) {
            // All or nothing: [1, "x", 3] read as a list of integers gives none, not the two
            // numbers that fit.
            std::optional<typename T::value_type> value = Decode<typename T::value_type>(element);
            if (!value) {
                return std::nullopt;
            }
            list.push_back(std::move(*value));
        }
        return list;
    } else {
        // Records: the type's own from_json; a missing or mistyped field makes it throw.
        try {
            return json.get<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
}

}  // namespace Platform::Storage::Detail
