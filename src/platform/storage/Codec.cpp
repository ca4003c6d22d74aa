// SPDX-License-Identifier: MIT
#include "platform/storage/Codec.hpp"

namespace Platform::Storage::Detail {

// Maps doubles to JSON and back, with a string for each value JSON numbers cannot hold; both
// functions must agree on the three spellings.
Json EncodeFloating(double value) {
    if (std::isnan(value)) {
        return Json("NaN");
    }
    if (std::isinf(value)) {
        return Json(value > 0 ? "Infinity" : "-Infinity");
    }
    return Json(value);
}

// Integer JSON counts as a number too, so 3 reads as 3.0. Strings must match exactly: "nan" gives
// none.
std::optional<double> DecodeFloating(const Json& json) {
    if (json.is_number()) {
        return json.get<double>();
    }
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "NaN") {
            return std::numeric_limits<double>::quiet_NaN();
        }
        if (text == "Infinity") {
            return std::numeric_limits<double>::infinity();
        }
        if (text == "-Infinity") {
            return -std::numeric_limits<double>::infinity();
        }
    }
    return std::nullopt;
}

}  // namespace Platform::Storage::Detail
