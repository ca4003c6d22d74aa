// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Values.hpp"

namespace DefaultNamespace::Data {

// The tuning of play and of its animations, designer data in "Settings/GameSettings": tile
// geometry (pixel sizes of the tile art and the pixels per world unit), camera margins and
// minimum zoom, tints, and the durations and eases of every board animation. Read-only at run
// time; the game controller holds it and hands its values on.
struct GameSettings {
    static constexpr const char* Path = "Settings/GameSettings";

    int32_t TileWidthPixels = 96;
    int32_t TileHeightPixels = 120;
    int32_t TileBorgerPixelsWidth = 5;
    int32_t TileBorgerPixelsHeight = 6;
    int32_t PixelsInUnit = 96;
    float CameraVerticalBorderWidthPortrait = 1.0f;
    float CameraHorizontalBorderWidthPortrait = 0.75f;
    float CameraVerticalBorderWidthLandscape = 0.85f;
    float CameraHorizontalBorderWidthLandscape = 1.0f;
    float MinCameraSizePortrait = 4.0f;
    float MinCameraSizeLandscape = 3.0f;
    float BottomOffset = 0.0f;
    float OrderSpace = 0.01f;
    Platform::Tweening::Color TileFadeColor{0.5f, 0.5f, 0.5f, 1.0f};
    // A blocked tile with high-contrast tiles on: front, face and side, much darker.
    Platform::Tweening::Color TileHighContrastFadeColor{0.3f, 0.3f, 0.33f, 1.0f};
    Platform::Tweening::Color TileSelectColor{0.62f, 0.8f, 1.0f, 1.0f};
    float CameraScaleDuration = 0.4f;
    // During play the camera zooms in on the tiles left only once their fit is at most this
    // share of its size (1: whenever the fit shrinks at all).
    float CameraZoomInShare = 0.9f;
    // The player's zoom over the fitted board: at most this many times the fit, this much per
    // notch of the mouse wheel or press of Ctrl + plus or minus, animated over this long.
    float CameraZoomMax = 3.0f;
    float CameraZoomStep = 1.25f;
    float CameraZoomDuration = 0.15f;
    float HintDuration = 2.0f;
    Platform::Vector2 HintSize{1.1666667f, 1.4166667f};
    Platform::Vector2 StashOffset{};
    float PairRemovingEffectDuration = 0.3f;
    float BezierSpace = 0.5f;
    float BezierStep = 0.05f;
    Platform::Tweening::Ease RemovingTilesEase = Platform::Tweening::Ease::InOutSine;
    float UndoDuration = 0.35f;
    Platform::Tweening::Ease UndoEase = Platform::Tweening::Ease::OutCubic;
    float StashSizeScale = 1.0f;
    float LayerShowDuration = 0.25f;
    float ReshufflePauseDuration = 0.5f;
    Platform::Tweening::Ease LayerShowEase = Platform::Tweening::Ease::OutCubic;
    Platform::Tweening::Ease LayerHideEase = Platform::Tweening::Ease::InCubic;
    Platform::Vector2 PreviewTilePixelsSize{96.0f, 120.0f};
    Platform::Vector2 PreviewTileActualPixelsSize{96.0f, 120.0f};

    // "Settings/GameSettings" through the resource cache; the defaults above (with an error in
    // the log) when it is missing or malformed, so a broken asset never stops the game.
    static std::shared_ptr<const GameSettings> Load();
    // Parses the asset's JSON; none and a description of the first problem (the field and what
    // is wrong) when a field is missing or of the wrong type.
    static std::shared_ptr<GameSettings> Parse(std::string_view json, std::string& error);
};

}  // namespace DefaultNamespace::Data

namespace Platform::Resources {
template <>
struct Loader<DefaultNamespace::Data::GameSettings> {
    static constexpr std::string_view Extension = ".json";
    static std::shared_ptr<DefaultNamespace::Data::GameSettings> Load(std::string_view bytes,
                                                                      std::string& error) {
        return DefaultNamespace::Data::GameSettings::Parse(bytes, error);
    }
};
}  // namespace Platform::Resources
