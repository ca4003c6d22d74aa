// SPDX-License-Identifier: MIT
#include "flow/GameSettings.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/Json.hpp"
#include "platform/core/Log.hpp"

namespace DefaultNamespace::Data {

namespace {

using nlohmann::json;

// Turns the settings asset's JSON into a GameSettings, or into null and one error text. Parse
// checks the document, then hands each key to the Read overload that its member's type selects;
// these fetch the value through Field, check its type and range, and throw std::invalid_argument
// at the first problem. Parse catches that and reports it through its error argument. Load asks
// the resource system, whose Loader calls Parse, and falls back to the defaults. The reference
// Field returns points into the document, which must outlive it.
const json& Field(const json& document, const char* name) {
    const auto found = document.find(name);
    if (found == document.end()) {
        throw std::invalid_argument(std::string("\"") + name + "\" is missing");
    }
    return *found;
}

float Number(const json& value, const std::string& name) {
    if (!value.is_number()) {
        throw std::invalid_argument("\"" + name + "\" must be a number");
    }
    const double number = value.get<double>();
    // Negated so that NaN, for which <= is false, is refused along with the infinities. 1e39 is
    // refused too, as a float ends near 3.4e38; casting such a double would be undefined.
    if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
        throw std::invalid_argument("\"" + name + "\" is beyond the range of a float");
    }
    return static_cast<float>(number);
}

void Read(const json& document, const char* name, float& out) {
    out = Number(Field(document, name), name);
}

void Read(const json& document, const char* name, int32_t& out) {
    const json& value = Field(document, name);
    // Decided by how the number is written: 96 passes, while 96.0 is stored as floating point and
    // is refused.
    if (!value.is_number_integer()) {
        throw std::invalid_argument(std::string("\"") + name + "\" must be a whole number");
    }
    // The parser keeps non-negative integers as unsigned 64-bit, so they are compared as such:
    // read as int64_t, 18446744073709551615 would turn into -1 and pass the range check.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                          : std::in_range<int32_t>(value.get<int64_t>());
    if (!fits) {
        throw std::invalid_argument(std::string("\"") + name +
                                    "\" is beyond the range of a 32-bit whole number");
    }
    out = value.get<int32_t>();
}

void Read(const json& document, const char* name, Platform::Vector2& out) {
    const json& value = Field(document, name);
    if (!value.is_object()) {
        throw std::invalid_argument(std::string("\"") + name + "\" must be an object {x, y}");
    }
    // A throw comes before the assignment, so `out` changes only once both members have been read.
    out = {Number(Field(value, "x"), std::string(name) + ".x"),
           Number(Field(value, "y"), std::string(name) + ".y")};
}

void Read(const json& document, const char* name, Platform::Tweening::Color& out) {
    const json& value = Field(document, name);
    if (!value.is_object()) {
        throw std::invalid_argument(std::string("\"") + name + "\" must be an object {r, g, b, a}");
    }
    out = {Number(Field(value, "r"), std::string(name) + ".r"),
           Number(Field(value, "g"), std::string(name) + ".g"),
           Number(Field(value, "b"), std::string(name) + ".b"),
           Number(Field(value, "a"), std::string(name) + ".a")};
}

void Read(const json& document, const char* name, Platform::Tweening::Ease& out) {
    const json& value = Field(document, name);
    // A value that is not a string is treated like an unknown name, so get<std::string> cannot
    // throw its own error and both cases share the message below.
    const auto ease = value.is_string()
                          ? Platform::Tweening::EaseFromString(value.get<std::string>())
                          : std::nullopt;
    if (!ease) {
        throw std::invalid_argument(std::string("\"") + name + "\" must name an ease");
    }
    out = *ease;
}

}  // namespace

// The member defaults do not stand in for absent keys: every key read below is required, while
// unknown keys are ignored.
std::shared_ptr<GameSettings> GameSettings::Parse(std::string_view text, std::string& error) {
    try {
        const Platform::Json::Parsed parsed = Platform::Json::Parse(text);
        if (!parsed) {
            error = "malformed JSON: " + parsed.problem;
            return nullptr;
        }
        const json& document = parsed.value;
        // On an array or a number, find simply finds nothing, so without this check the text []
        // would be reported as a missing "TileWidthPixels".
        if (!document.is_object()) {
            error = "the settings must be a JSON object";
            return nullptr;
        }
        auto s = std::make_shared<GameSettings>();
        // The first throw ends the reads, so their order decides which of several problems is
        // reported; the half-filled object is freed, never returned.
        Read(document, "TileWidthPixels", s->TileWidthPixels);
        Read(document, "TileHeightPixels", s->TileHeightPixels);
        Read(document, "TileBorgerPixelsWidth", s->TileBorgerPixelsWidth);
        Read(document, "TileBorgerPixelsHeight", s->TileBorgerPixelsHeight);
        Read(document, "PixelsInUnit", s->PixelsInUnit);
        Read(document, "CameraVerticalBorderWidthPortrait", s->CameraVerticalBorderWidthPortrait);
        Read(document, "CameraHorizontalBorderWidthPortrait",
             s->CameraHorizontalBorderWidthPortrait);
        Read(document, "CameraVerticalBorderWidthLandscape", s->CameraVerticalBorderWidthLandscape);
        Read(document, "CameraHorizontalBorderWidthLandscape",
             s->CameraHorizontalBorderWidthLandscape);
        Read(document, "MinCameraSizePortrait", s->MinCameraSizePortrait);
        Read(document, "MinCameraSizeLandscape", s->MinCameraSizeLandscape);
        Read(document, "BottomOffset", s->BottomOffset);
        Read(document, "OrderSpace", s->OrderSpace);
        Read(document, "TileFadeColor", s->TileFadeColor);
        Read(document, "TileHighContrastFadeColor", s->TileHighContrastFadeColor);
        Read(document, "TileSelectColor", s->TileSelectColor);
        Read(document, "CameraScaleDuration", s->CameraScaleDuration);
        Read(document, "CameraZoomInShare", s->CameraZoomInShare);
        Read(document, "CameraZoomMax", s->CameraZoomMax);
        Read(document, "CameraZoomStep", s->CameraZoomStep);
        Read(document, "CameraZoomDuration", s->CameraZoomDuration);
        Read(document, "HintDuration", s->HintDuration);
        Read(document, "HintSize", s->HintSize);
        Read(document, "StashOffset", s->StashOffset);
        Read(document, "PairRemovingEffectDuration", s->PairRemovingEffectDuration);
        Read(document, "BezierSpace", s->BezierSpace);
        Read(document, "BezierStep", s->BezierStep);
        Read(document, "RemovingTilesEase", s->RemovingTilesEase);
        Read(document, "UndoDuration", s->UndoDuration);
        Read(document, "UndoEase", s->UndoEase);
        Read(document, "StashSizeScale", s->StashSizeScale);
        Read(document, "LayerShowDuration", s->LayerShowDuration);
        Read(document, "ReshufflePauseDuration", s->ReshufflePauseDuration);
        Read(document, "LayerShowEase", s->LayerShowEase);
        Read(document, "LayerHideEase", s->LayerHideEase);
        Read(document, "PreviewTilePixelsSize", s->PreviewTilePixelsSize);
        Read(document, "PreviewTileActualPixelsSize", s->PreviewTileActualPixelsSize);
        if (s->PixelsInUnit <= 0) {
            error = "\"PixelsInUnit\" must be positive";
            return nullptr;
        }
        // 0 is refused and 1 accepted. NaN would slip through both comparisons, but Number has
        // already refused it.
        if (s->BezierStep <= 0.0f || s->BezierStep > 1.0f) {
            error = "\"BezierStep\" must lie in (0, 1]";
            return nullptr;
        }
        return s;
    } catch (const json::exception& problem) {
        error = problem.what();
    } catch (const std::invalid_argument& problem) {
        // json::exception does not derive from std::invalid_argument, hence two handlers; others,
        // such as std::bad_alloc, pass on to the caller.
        error = problem.what();
    }
    return nullptr;
}

std::shared_ptr<const GameSettings> GameSettings::Load() {
    if (auto loaded = Platform::Resources::Load<GameSettings>(Path)) {
        return loaded;
    }
    Platform::Log::Write(Platform::Log::Severity::Error,
                         std::string(Path) + ": using the built-in tuning instead");
    // Made once, on the first failure, and shared by later ones; const, so no holder can alter the
    // defaults for the rest.
    static const auto fallback = std::make_shared<const GameSettings>();
    return fallback;
}

}  // namespace DefaultNamespace::Data
