// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/LocalizedLabel.hpp"

namespace Tessaro::UI {

// The HUD's top bar: the goal, the elapsed time, the tiles left, the level title and a time
// bar whose fill shows the share of the time limit left and whose marker (the handle) sits at
// the end of the fill.
//
// The bar has a portrait and a landscape layout: its pivot, anchors, width (and, if given,
// height), and the container its elements (the rectangles in `elements`) are moved into. The
// landscape container is hidden in portrait; the portrait one is always shown. The HUD calls
// ApplyOrientationChange after each orientation change. The rectangle defaults to the
// object's own; every other part is set by the template.
class UITopBar : public Platform::Component {
public:
    std::string GoalValue() const { return TextOf(_goal); }
    void SetGoalValue(const std::string& text) { SetTextOf(_goal, text); }
    std::string TimeValue() const { return TextOf(_time); }
    void SetTimeValue(const std::string& text) { SetTextOf(_time, text); }
    std::string TilesCount() const { return TextOf(_tiles); }
    void SetTilesCount(const std::string& text) { SetTextOf(_tiles, text); }
    std::string LevelTitle() const { return TextOf(_level); }
    void SetLevelTitle(const std::string& text) { SetTextOf(_level, text); }
    // The caption over the title, a localization term ("LEVEL_LABEL", or "DAILY_LABEL" over
    // the date of a daily challenge), and the text it shows.
    void SetLevelCaptionTerm(const std::string& term);
    std::string LevelCaption() const;

    // The rectangle's size delta in pixels (× UIManager::ScaleFactor).
    Platform::Vector2 SizeUnscaled() const;

    // The time bar: the fill shows `value` and the handle sits (1 - value) track widths left
    // of the track's end, both kept within 0-1: a time beyond the limit leaves the handle at
    // the track's start (where the empty fill ends) instead of pushing it off the bar.
    void UpdateProgress(float value);
    // The frame pixels the clock can change: the time's label with its text, and the time
    // bar's track with the handle wherever it can go. Empty when none of them is placed.
    // Each of the two is kept as an underlay of the canvas (UI::Canvas::KeepUnderlay), so
    // that a frame changing only the clock puts back the pixels beneath them and draws them
    // alone, not the panel, the other entries or the board.
    Platform::Pacing::Region ClockArea() const;
    // Lays the bar out for UIManager::CurrentOrientation.
    void ApplyOrientationChange();

    Platform::UI::RectTransform& Rect() const;

    // Configuration.
    struct Layout {
        Platform::Vector2 pivot{0.5f, 1.0f};
        // Anchor min, anchor max.
        std::array<Platform::Vector2, 2> anchors{Platform::Vector2{0.0f, 1.0f},
                                                 Platform::Vector2{1.0f, 1.0f}};
        float width = 0.0f;
        Platform::UI::RectTransform* container = nullptr;
        // The size delta's height in this orientation; unset keeps the height it has. A bar
        // stretched along an edge by its anchors in one orientation needs its own height in
        // the other.
        std::optional<float> height = std::nullopt;
    };
    void SetRectTransform(Platform::UI::RectTransform* rect) { _rectTransform = rect; }
    void SetLabels(Platform::UI::Label* goal, Platform::UI::Label* time, Platform::UI::Label* tiles,
                   Platform::UI::Label* level);
    void SetLevelCaption(LocalizedLabel* caption) { _levelCaption = caption; }
    void SetPortraitLayout(const Layout& layout);
    void SetLandscapeLayout(const Layout& layout);
    void SetElements(std::vector<Platform::UI::RectTransform*> elements) {
        _elements = std::move(elements);
    }
    void SetTimeBar(Platform::UI::Image* fill, Platform::UI::RectTransform* handle,
                    Platform::UI::RectTransform* fillArea);

private:
    static std::string TextOf(const Platform::UI::Label* label);
    static void SetTextOf(Platform::UI::Label* label, const std::string& text);
    void PlaceHandle(float value);

    Platform::UI::RectTransform* _rectTransform = nullptr;
    Platform::UI::Label* _goal = nullptr;
    Platform::UI::Label* _time = nullptr;
    Platform::UI::Label* _tiles = nullptr;
    Platform::UI::Label* _level = nullptr;
    LocalizedLabel* _levelCaption = nullptr;
    Platform::Vector2 _pivotPortrait{0.5f, 1.0f};
    Platform::Vector2 _pivotLandscape{0.5f, 1.0f};
    std::array<Platform::Vector2, 2> _anchorsPortrait{Platform::Vector2{0.0f, 1.0f},
                                                      Platform::Vector2{1.0f, 1.0f}};
    std::array<Platform::Vector2, 2> _anchorsLandscape{Platform::Vector2{0.0f, 1.0f},
                                                       Platform::Vector2{1.0f, 1.0f}};
    float _widthPortrait = 0.0f;
    float _widthLandscape = 0.0f;
    std::optional<float> _heightPortrait;
    std::optional<float> _heightLandscape;
    Platform::UI::RectTransform* _containerPortrait = nullptr;
    Platform::UI::RectTransform* _containerLandscape = nullptr;
    std::vector<Platform::UI::RectTransform*> _elements;
    Platform::UI::Image* _fill = nullptr;
    Platform::UI::RectTransform* _handle = nullptr;
    Platform::UI::RectTransform* _fillArea = nullptr;
};

}  // namespace Tessaro::UI
