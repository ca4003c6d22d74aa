// SPDX-License-Identifier: MIT
#include "visual/BoardZoom.hpp"

#include <algorithm>
#include <cmath>

namespace Core::Visualization {

using Platform::Vector2;

bool WorldRect::Holds(const WorldRect& other, float slack) const {
    return other.left >= left - slack && other.right <= right + slack &&
           other.bottom >= bottom - slack && other.top <= top + slack;
}

WorldRect WorldRect::United(const WorldRect& other) const {
    return {std::min(left, other.left), std::max(right, other.right),
            std::min(bottom, other.bottom), std::max(top, other.top)};
}

bool ViewFrame::Valid() const {
    // The comparisons reject NaN and the finite checks reject infinity. A positive height also
    // keeps UnitsPerPixel from dividing by zero.
    return width > 0.0f && height > 0.0f && FreeWidth() > 0.0f && FreeHeight() > 0.0f &&
           std::isfinite(width) && std::isfinite(height);
}

Vector2 ViewFrame::WorldPoint(const CameraView& view, Vector2 screen) const {
    // The view's position is at the picture's middle, so the point is measured from there. In a
    // 1000 by 2000 picture at size 10 a pixel is 0.01 units, and the screen point (500, 1500) lies
    // 5 units above the position.
    return view.position + (screen - Vector2(width, height) * 0.5f) * UnitsPerPixel(view.size);
}

WorldRect ViewFrame::FreeArea(const CameraView& view) const {
    const float k = UnitsPerPixel(view.size);
    return {view.position.x + (left - width * 0.5f) * k,
            view.position.x + (width * 0.5f - right) * k,
            view.position.y + (bottom - height * 0.5f) * k,
            view.position.y + (height * 0.5f - top) * k};
}

void BoardZoom::SetHome(const CameraView& home, const ViewFrame& frame,
                        std::optional<WorldRect> board) {
    // Nothing is clamped here: View applies the new bounds each time it is read, so the stored
    // factor and focus survive a home that allows less panning.
    _home = home;
    _frame = frame;
    _board = board;
}

void BoardZoom::SetMaxFactor(float factor) {
    // The limit is at least 1, which Clamped and Store rely on: std::clamp needs its lower bound
    // not to exceed its upper one. A factor that isn't finite gives the default.
    _maxFactor = std::isfinite(factor) ? std::max(1.0f, factor) : DefaultMaxFactor;
    _factor = std::min(_factor, _maxFactor);
}

Vector2 BoardZoom::FreeOffset() const {
    // A strip of 100 pixels on the left alone puts the free area's middle 50 pixels to the right
    // of the picture's.
    return {(_frame.left - _frame.right) * 0.5f, (_frame.bottom - _frame.top) * 0.5f};
}

CameraView BoardZoom::Clamped(CameraView view) const {
    if (!_frame.Valid() || !(_home.size > 0.0f) || !(view.size > 0.0f) ||
        !std::isfinite(view.size) || !std::isfinite(view.position.x) ||
        !std::isfinite(view.position.y)) {
        return _home;
    }
    const float size = std::clamp(view.size, _home.size / _maxFactor, _home.size);
    // Within a hair of the fit it is the fit.
    if (size >= _home.size * (1.0f - 1e-4f)) {
        // Returns the home itself, not a near copy, so that Store's equality test recognises it
        // and drops the zoom to 1.
        return _home;
    }
    const float k = _frame.UnitsPerPixel(size);
    const WorldRect fit = _frame.FreeArea(_home);
    // The board as far as the fit shows it.
    WorldRect board = fit;
    if (_board) {
        const WorldRect within{std::max(_board->left, fit.left), std::min(_board->right, fit.right),
                               std::max(_board->bottom, fit.bottom),
                               std::min(_board->top, fit.top)};
        // A board that doesn't overlap what the fit shows gives an empty rectangle here; the fit's
        // whole free area then serves as the bounds.
        if (within.Width() > 0.0f && within.Height() > 0.0f) {
            board = within;
        }
    }
    // Where the free area's low edge may lie along one axis: inside the fit's, and holding the
    // board where the free area is the longer, held by it where it is the shorter.
    const auto bound = [](float fitLow, float fitHigh, float boardLow, float boardHigh,
                          float length, float low) {
        // For a board from 0 to 10 and a free length of 4, the low edge may lie from 0 to 6. With
        // a length of 11 inside a fit from -2 to 12, it may lie from -1 to 0, which keeps the
        // whole board in view.
        float least = boardLow;
        float most = boardHigh - length;
        if (length >= boardHigh - boardLow) {
            least = std::max(fitLow, boardHigh - length);
            most = std::min(fitHigh - length, boardLow);
        }
        // std::clamp is undefined when its bounds are crossed, so crossed ones meet at their
        // middle.
        if (least > most) {
            least = most = (least + most) * 0.5f;
        }
        return std::clamp(low, least, most);
    };
    // World offsets from the view's position to the free area's low edges. They are added to bound
    // the edges and taken off again to get back to a position.
    const float toLeft = (_frame.left - _frame.width * 0.5f) * k;
    const float toBottom = (_frame.bottom - _frame.height * 0.5f) * k;
    const float left = bound(fit.left, fit.right, board.left, board.right, _frame.FreeWidth() * k,
                             view.position.x + toLeft);
    const float bottom = bound(fit.bottom, fit.top, board.bottom, board.top,
                               _frame.FreeHeight() * k, view.position.y + toBottom);
    return {size, {left - toLeft, bottom - toBottom}};
}

void BoardZoom::Store(const CameraView& view) {
    const CameraView within = Clamped(view);
    // At the home view only the factor is reset. The old focus may stay, because View ignores it
    // at factor 1.
    if (within == _home || !(within.size > 0.0f)) {
        _factor = 1.0f;
        return;
    }
    _factor = std::clamp(_home.size / within.size, 1.0f, _maxFactor);
    _focus = within.position + FreeOffset() * _frame.UnitsPerPixel(within.size);
}

CameraView BoardZoom::View() const {
    if (!Zoomed() || !_frame.Valid()) {
        return _home;
    }
    const float size = _home.size / _factor;
    // Clamped again because the home, frame or board may have changed since the focus was stored.
    return Clamped({size, _focus - FreeOffset() * _frame.UnitsPerPixel(size)});
}

void BoardZoom::ZoomAbout(Vector2 screen, float scale, const CameraView& shown) {
    if (!_frame.Valid() || !(scale > 0.0f) || !std::isfinite(scale) || !(shown.size > 0.0f) ||
        !(_home.size > 0.0f)) {
        return;
    }
    const Vector2 point = _frame.WorldPoint(shown, screen);
    // Multiplies the stored factor, not the one of the view shown, which may lag behind in an
    // animation.
    const float factor = std::clamp(_factor * scale, 1.0f, _maxFactor);
    const float size = _home.size / factor;
    // The position's distance from the fixed point shrinks with the size. Going from size 10 to 5
    // about x = 4 with the view at 0 gives 4 + (0 - 4) * 0.5 = 2, so the point stays under the
    // same pixel.
    Store({size, point + (shown.position - point) * (size / shown.size)});
}

void BoardZoom::PanBy(Vector2 pixels, const CameraView& shown) {
    if (!_frame.Valid() || !(shown.size > 0.0f)) {
        return;
    }
    // Subtracted because the board follows the pointer: dragging right moves the camera left.
    // Storing the shown size means a pan during a zoom animation settles on the size reached so
    // far.
    Store({shown.size, shown.position - pixels * _frame.UnitsPerPixel(shown.size)});
}

bool BoardZoom::Reveal(const WorldRect& rect) {
    if (!_frame.Valid() || Shows(rect)) {
        return false;
    }
    const CameraView before = View();
    // As far out as the rectangle needs, about the free area's middle.
    const float needed =
        std::max(rect.Width() / _frame.FreeWidth(), rect.Height() / _frame.FreeHeight()) *
        _frame.height * 0.5f;
    // Taking the larger size means a reveal never zooms in. A rectangle 12 units wide over 1000
    // free pixels, in a picture 2000 high, needs 12 / 1000 * 2000 * 0.5 = 12.
    const float size = std::max(before.size, needed);
    const Vector2 middle = before.position + FreeOffset() * _frame.UnitsPerPixel(before.size);
    CameraView view{size, middle - FreeOffset() * _frame.UnitsPerPixel(size)};
    const WorldRect area = _frame.FreeArea(view);
    // The free area is now at least as large as the rectangle, apart from rounding, so moving one
    // edge per axis into line is enough.
    if (rect.left < area.left) {
        view.position.x += rect.left - area.left;
    } else if (rect.right > area.right) {
        view.position.x += rect.right - area.right;
    }
    if (rect.bottom < area.bottom) {
        view.position.y += rect.bottom - area.bottom;
    } else if (rect.top > area.top) {
        view.position.y += rect.top - area.top;
    }
    Store(view);
    // Store may have limited the move, so the result is found by comparing views and not by
    // assuming the rectangle is now shown.
    return !(View() == before);
}

bool BoardZoom::Shows(const WorldRect& rect) const {
    const CameraView view = View();
    return _frame.Valid() && _frame.FreeArea(view).Holds(rect, 1e-4f * view.size);
}

}  // namespace Core::Visualization
