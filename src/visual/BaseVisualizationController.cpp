// SPDX-License-Identifier: MIT
#include "visual/BaseVisualizationController.hpp"

#include <algorithm>

#include "progress/Settings.hpp"
#include "visual/VisualizationLinks.hpp"

namespace Core::Visualization {

using Platform::Vector2;
using Platform::Vector3;
using Tessaro::UI::Orientation;

// The orthographic size is half the visible height, hence the doubling. Without a camera the
// result is 0, and so is CameraWidth.
float BaseVisualizationController::CameraHeight() const {
    const Platform::Render::Camera* camera = Camera();
    return camera != nullptr ? 2.0f * camera->OrthographicSize() : 0.0f;
}

float BaseVisualizationController::CameraWidth() const {
    const float height = Height();
    return height > 0.0f ? CameraHeight() * Width() / height : 0.0f;
}

// The sign is flipped because the camera looks along +z from a negative z, so a smaller z is
// nearer. With an OrderSpace of 0.1, order 5 lies at z = -0.5.
float BaseVisualizationController::SortingOrderToDepth(int32_t sortingOrder) {
    return Links::Settings().OrderSpace * static_cast<float>(-sortingOrder);
}

void BaseVisualizationController::FitCamera(float leftBorder, float rightBorder, float topBorder,
                                            float bottomBorder, bool animated,
                                            bool ignoreSettings) {
    // Starts from the camera's present size, so that centring has a valid one when automatic
    // fitting is off or ChangeSize finds no room.
    if (const Platform::Render::Camera* camera = Camera()) {
        _actualHeight = camera->OrthographicSize();
    }
    if (Tessaro::Settings::IsAutoFitOn() || ignoreSettings) {
        ChangeSize(leftBorder, rightBorder, topBorder, bottomBorder, animated);
    }
    const float height = Height();
    // Half the visible width, to match the half height. It must follow ChangeSize and precede
    // PlaceCameraToCenter, which reads both.
    _actualWidth = height > 0.0f ? Width() * _actualHeight / height : 0.0f;
    PlaceCameraToCenter(leftBorder, rightBorder, topBorder, bottomBorder, animated);
}

namespace {

// Bar sizes in screen pixels. Portrait takes the heights (y) of both bars, landscape their widths
// (x), since there they cover the sides.
struct Bars {
    Vector2 top;
    Vector2 tab;
    // What a panel over the play area keeps clear at the bottom of the safe area.
    float reserve = 0.0f;
    // The height taken at the bottom in portrait: the tab bar, or the panel above it.
    float PortraitBottom() const { return std::max(tab.y, reserve); }
};

Bars HudBars() {
    Bars bars;
    if (const IHudLayout* hud = HudLayout()) {
        bars.top = hud->TopBarSizeUnscaled();
        bars.tab = hud->TabBarSizeUnscaled();
    }
    if (const IBoardReserve* reserve = BoardReserve()) {
        const float bottom = reserve->BottomUnscaled();
        // A negative or NaN reserve counts as 0, so it can't enlarge the free area.
        bars.reserve = bottom > 0.0f ? bottom : 0.0f;
    }
    return bars;
}

}  // namespace

void BaseVisualizationController::ChangeSize(float leftBorder, float rightBorder, float topBorder,
                                             float bottomBorder, bool animated) {
    if (const std::optional<float> size =
            FittedSize(leftBorder, rightBorder, topBorder, bottomBorder)) {
        // Stored here because an animated camera may not have reached the new size when FitCamera
        // goes on to centre, and centring needs the size being aimed at. With no fitted size,
        // neither this nor the camera's size changes.
        _actualHeight = *size;
        ScaleCamera(_actualHeight, animated);
    }
}

std::optional<float> BaseVisualizationController::FittedSize(float leftBorder, float rightBorder,
                                                             float topBorder,
                                                             float bottomBorder) const {
    const auto& settings = Links::Settings();
    const float w = Width();
    const float h = Height();
    // Written as negated comparisons so that NaN sizes are turned away along with zero and
    // negative ones.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return std::nullopt;
    }
    const float aspect = w / h;
    const Links::Insets insets = Links::SafeAreaInsets();
    const Bars bars = HudBars();

    float s1 = 0.0f;
    float freeWidth = 1.0f;
    float occupiedHeight = 0.0f;
    float vertical = 0.0f;
    if (Links::CurrentOrientation() == Orientation::Portrait) {
        s1 = (rightBorder - leftBorder + 2.0f * settings.CameraHorizontalBorderWidthPortrait) /
             aspect;
        occupiedHeight = insets.top + insets.bottom + bars.top.y + bars.PortraitBottom();
        vertical = settings.CameraVerticalBorderWidthPortrait;
    } else {
        // The fraction of the width left between the side bars and insets: 200 covered pixels of
        // 2000 leave 0.9. The strips counted in each orientation must agree with FreeFrame and
        // PlaceCameraToCenter, or a fitted board would fail ShowsWhole or sit off centre.
        freeWidth = 1.0f - (bars.tab.x + bars.top.x + insets.left + insets.right) / w;
        s1 = (rightBorder - leftBorder + 2.0f * settings.CameraHorizontalBorderWidthLandscape) /
             freeWidth / aspect;
        occupiedHeight = insets.bottom + bars.reserve;
        vertical = settings.CameraVerticalBorderWidthLandscape;
    }
    const float freeHeight = 1.0f - occupiedHeight / h;
    // Bars and insets that leave no room (a window smaller than the HUD) give no size to fit
    // to: the camera keeps its size rather than taking an infinite or negative one.
    if (!(freeWidth > 0.0f) || !(freeHeight > 0.0f)) {
        return std::nullopt;
    }
    const float s2 = (topBorder - bottomBorder + 2.0f * vertical) / freeHeight;
    // s1 is the full visible height that fits the width, s2 the one that fits the height; the
    // larger satisfies both and is halved into an orthographic size. In portrait at 1000 by 2000
    // pixels, 9 units of width with margins need 9 / 0.5 = 18. With 400 pixels covered, 12 units
    // of height need 12 / 0.8 = 15. The size is 9.
    return std::max(s1, s2) * 0.5f;
}

namespace {

// Whether the view shows the rectangle with the fit's margins whole in the frame's free area.
bool ViewShowsWhole(const CameraView& view, const ViewFrame& frame, const WorldRect& rect) {
    // A frame without height would make the units per pixel divide by zero.
    if (!(frame.width > 0.0f) || !(frame.height > 0.0f)) {
        return false;
    }
    // A fit lays the margins exactly on the free area's sides: a hair of slack for rounding.
    return frame.FreeArea(view).Holds(rect, 1e-3f * view.size);
}

}  // namespace

bool BaseVisualizationController::ShowsWhole(float leftBorder, float rightBorder, float topBorder,
                                             float bottomBorder) const {
    const Platform::Render::Camera* camera = Camera();
    if (camera == nullptr) {
        return false;
    }
    // Reads the camera as it stands, so the answer can change while an animation is moving it.
    return ViewShowsWhole({camera->OrthographicSize(), camera->GetTransform().Position().XY()},
                          FreeFrame(),
                          WithMargins(leftBorder, rightBorder, topBorder, bottomBorder));
}

bool BaseVisualizationController::FitShowsWhole(float leftBorder, float rightBorder,
                                                float topBorder, float bottomBorder) const {
    // The camera is checked first because FitView returns a default view of size 0 when there is
    // none.
    return Camera() != nullptr &&
           ViewShowsWhole(FitView(), FreeFrame(),
                          WithMargins(leftBorder, rightBorder, topBorder, bottomBorder));
}

CameraView BaseVisualizationController::FitView() const {
    const Platform::Render::Camera* camera = Camera();
    return camera != nullptr
               ? CameraView{camera->OrthographicSize(), camera->GetTransform().Position().XY()}
               : CameraView{};
}

WorldRect BaseVisualizationController::WithMargins(float leftBorder, float rightBorder,
                                                   float topBorder, float bottomBorder) const {
    const auto& settings = Links::Settings();
    const bool portrait = Links::CurrentOrientation() == Orientation::Portrait;
    const float horizontal = portrait ? settings.CameraHorizontalBorderWidthPortrait
                                      : settings.CameraHorizontalBorderWidthLandscape;
    const float vertical = portrait ? settings.CameraVerticalBorderWidthPortrait
                                    : settings.CameraVerticalBorderWidthLandscape;
    // WorldRect lists bottom before top, while the border parameters come top first; swapping them
    // would turn the rectangle upside down. The margins are the ones FittedSize adds.
    return {leftBorder - horizontal, rightBorder + horizontal, bottomBorder - vertical,
            topBorder + vertical};
}

// Strips that an orientation doesn't set stay 0. In portrait those are the sides, in landscape the
// top.
ViewFrame BaseVisualizationController::FreeFrame() const {
    const Links::Insets insets = Links::SafeAreaInsets();
    const Bars bars = HudBars();
    ViewFrame frame;
    frame.width = Width();
    frame.height = Height();
    if (Links::CurrentOrientation() == Orientation::Portrait) {
        frame.bottom = insets.bottom + bars.PortraitBottom();
        frame.top = insets.top + bars.top.y;
    } else {
        frame.left = bars.tab.x + insets.left;
        frame.right = bars.top.x + insets.right;
        frame.bottom = insets.bottom + bars.reserve;
    }
    return frame;
}

// Uses _actualHeight and _actualWidth rather than the camera's size, so both must already hold the
// size being fitted; FitCamera sees to that.
void BaseVisualizationController::PlaceCameraToCenter(float leftBorder, float rightBorder,
                                                      float topBorder, float bottomBorder,
                                                      bool animated) {
    const float w = Width();
    const float h = Height();
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    const float cx = (leftBorder + rightBorder) / 2.0f;
    const float cy = (bottomBorder + topBorder) / 2.0f;
    const Links::Insets insets = Links::SafeAreaInsets();
    const Bars bars = HudBars();
    Vector3 position;
    if (Links::CurrentOrientation() == Orientation::Portrait) {
        // The free area's middle lies off the screen's middle by half the difference of the
        // strips, and multiplying by the half height already contains that half. With 200 pixels
        // covered above, 100 below, a height of 2000 and a size of 10, the camera goes to cy + 1 -
        // 0.5, which puts the board's middle 0.5 units below the screen's.
        position = {cx,
                    cy + (insets.top + bars.top.y) / h * _actualHeight -
                        (insets.bottom + bars.PortraitBottom()) / h * _actualHeight,
                    CameraDepth};
    } else {
        // The same along x with the half width: a strip on the left moves the camera left, so the
        // board appears further right.
        position = {cx - (bars.tab.x + insets.left) / w * _actualWidth +
                        (bars.top.x + insets.right) / w * _actualWidth,
                    cy - (insets.bottom + bars.reserve) / h * _actualHeight, CameraDepth};
    }
    MoveCamera(position, animated);
}

}  // namespace Core::Visualization
