// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "platform/core/Math.hpp"

namespace Core::Visualization {

// The board camera's view: its orthographic size (half the visible height) and its position in
// the board's plane, world units.
struct CameraView {
    float size = 0.0f;
    Platform::Vector2 position;
    bool operator==(const CameraView&) const = default;
};

// A rectangle of the board's plane, world units (y up).
struct WorldRect {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;

    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    // Whether `other` lies whole inside, with `slack` to spare for rounding.
    bool Holds(const WorldRect& other, float slack = 0.0f) const;
    // The smallest rectangle holding both.
    WorldRect United(const WorldRect& other) const;
};

// The picture a view fills, in pixels, and the strips along its edges that the HUD's bars and
// the display's safe-area insets cover. What they leave is the free area: the board is fitted
// into it, and what lies outside it is hidden under the bars.
struct ViewFrame {
    float width = 0.0f;
    float height = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;

    // A picture with a free area to show anything in.
    bool Valid() const;
    float FreeWidth() const { return width - left - right; }
    float FreeHeight() const { return height - bottom - top; }
    // World units of one pixel in a view of that size.
    float UnitsPerPixel(float size) const { return 2.0f * size / height; }
    // The world point under a screen point (pixels, origin bottom left) in the view.
    Platform::Vector2 WorldPoint(const CameraView& view, Platform::Vector2 screen) const;
    // What the view shows in the free area.
    WorldRect FreeArea(const CameraView& view) const;
};

// The player's zoom and pan over the board's fitted view (the home view that the camera fit
// chose). The zoom is a factor from 1 (the fit) to MaxFactor; the zoomed view may pan, but only
// within what the fit shows, and never so far that the board leaves the free area where the
// view is larger than the board, or that the free area shows beyond the board where it is
// smaller, so that the board can never be lost off screen. At factor 1 the view is the home's.
//
// The zoom is kept as the factor and the focus (the world point in the middle of the free area),
// so that a new home (the window resized or turned, the board refitted) keeps both: the same
// factor over the new fit, about the same point, as far as the bounds allow. Gestures start from
// the view shown now, which may be part way through an animation towards View().
class BoardZoom {
public:
    static constexpr float DefaultMaxFactor = 3.0f;

    // The fit's view, the picture it fills and the board's rectangle with its fit margins (none:
    // the home's free area bounds the pan alone). The factor and the focus are kept.
    void SetHome(const CameraView& home, const ViewFrame& frame, std::optional<WorldRect> board);
    void SetMaxFactor(float factor);
    float MaxFactor() const { return _maxFactor; }

    // Back to the fit.
    void Reset() { _factor = 1.0f; }

    const CameraView& Home() const { return _home; }
    const ViewFrame& Frame() const { return _frame; }
    // The view with the zoom applied, within its bounds: the home's at factor 1.
    CameraView View() const;
    // The home's size over the view's, from 1 to MaxFactor.
    float Factor() const { return _factor; }
    bool Zoomed() const { return _factor > 1.0f; }

    // Zooms by `scale` (above 1: in) about the screen point (pixels, origin bottom left) of the
    // view shown: the board's point under it stays under it, as far as the bounds allow. The
    // factor grows from the one asked for last, so that quick wheel notches add up while the
    // view is still moving.
    void ZoomAbout(Platform::Vector2 screen, float scale, const CameraView& shown);
    // Moves the board with a pointer that dragged it by `pixels` (y up) over the view shown.
    void PanBy(Platform::Vector2 pixels, const CameraView& shown);
    // Pans the least, and zooms out as far as it must, to show the rectangle whole in the free
    // area. True when the view changes.
    bool Reveal(const WorldRect& rect);
    // Whether the view shows the rectangle whole in the free area.
    bool Shows(const WorldRect& rect) const;

private:
    // The view at this size and position within the bounds.
    CameraView Clamped(CameraView view) const;
    // Takes the view (within the bounds) as the zoom's factor and focus.
    void Store(const CameraView& view);
    // The offset, in pixels, of the free area's middle from the picture's.
    Platform::Vector2 FreeOffset() const;

    CameraView _home;
    ViewFrame _frame;
    std::optional<WorldRect> _board;
    float _maxFactor = DefaultMaxFactor;
    float _factor = 1.0f;
    Platform::Vector2 _focus;
};

}  // namespace Core::Visualization
