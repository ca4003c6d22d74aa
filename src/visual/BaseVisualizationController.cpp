// SPDX-License-Identifier: MIT
#include "visual/BaseVisualizationController.hpp"

#include <algorithm>

#include "progress/Settings.hpp"
#include "visual/VisualizationLinks.hpp"

namespace Core::Visualization {

using Platform::Vector2;
using Platform::Vector3;
using Tessaro::UI::Orientation;

float BaseVisualizationController::CameraHeight() const {
    const Platform::Render::Camera* camera = Camera();
    return camera != nullptr ? 2.0f * camera->OrthographicSize() : 0.0f;
}

float BaseVisualizationController::CameraWidth() const {
    const float height = Height();
    return height > 0.0f ? CameraHeight() * Width() / height : 0.0f;
}

float BaseVisualizationController::SortingOrderToDepth(int32_t sortingOrder) {
    return Links::Settings().OrderSpace * static_cast<float>(-sortingOrder);
}

void BaseVisualizationController::FitCamera(float leftBorder, float rightBorder, float topBorder,
                                            float bottomBorder, bool animated,
                                            bool ignoreSettings) {
    if (const Platform::Render::Camera* camera = Camera()) {
        _actualHeight = camera->OrthographicSize();
    }
    if (Tessaro::Settings::IsAutoFitOn() || ignoreSettings) {
        ChangeSize(leftBorder, rightBorder, topBorder, bottomBorder, animated);
    }
    const float height = Height();
    _actualWidth = height > 0.0f ? Width() * _actualHeight / height : 0.0f;
    PlaceCameraToCenter(leftBorder, rightBorder, topBorder, bottomBorder, animated);
}

namespace {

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
        bars.reserve = bottom > 0.0f ? bottom : 0.0f;
    }
    return bars;
}

}  // namespace

void BaseVisualizationController::ChangeSize(float leftBorder, float rightBorder, float topBorder,
                                             float bottomBorder, bool animated) {
    if (const std::optional<float> size =
            FittedSize(leftBorder, rightBorder, topBorder, bottomBorder)) {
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
    return std::max(s1, s2) * 0.5f;
}

bool BaseVisualizationController::ShowsWhole(float leftBorder, float rightBorder, float topBorder,
                                             float bottomBorder) const {
    const Platform::Render::Camera* camera = Camera();
    const float w = Width();
    const float h = Height();
    if (camera == nullptr || !(w > 0.0f) || !(h > 0.0f)) {
        return false;
    }
    const auto& settings = Links::Settings();
    const Links::Insets insets = Links::SafeAreaInsets();
    const Bars bars = HudBars();
    const float halfHeight = camera->OrthographicSize();
    const float halfWidth = halfHeight * w / h;
    const Vector3 at = camera->GetTransform().Position();
    // The world units of a pixel across and up.
    const float across = 2.0f * halfWidth / w;
    const float up = 2.0f * halfHeight / h;
    float left = at.x - halfWidth;
    float right = at.x + halfWidth;
    float bottom = at.y - halfHeight;
    float top = at.y + halfHeight;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    if (Links::CurrentOrientation() == Orientation::Portrait) {
        bottom += (insets.bottom + bars.PortraitBottom()) * up;
        top -= (insets.top + bars.top.y) * up;
        horizontal = settings.CameraHorizontalBorderWidthPortrait;
        vertical = settings.CameraVerticalBorderWidthPortrait;
    } else {
        left += (bars.tab.x + insets.left) * across;
        right -= (bars.top.x + insets.right) * across;
        bottom += (insets.bottom + bars.reserve) * up;
        horizontal = settings.CameraHorizontalBorderWidthLandscape;
        vertical = settings.CameraVerticalBorderWidthLandscape;
    }
    // A fit lays the margins exactly on the free area's sides: a hair of slack for rounding.
    const float slack = 1e-3f * halfHeight;
    return leftBorder - horizontal >= left - slack && rightBorder + horizontal <= right + slack &&
           bottomBorder - vertical >= bottom - slack && topBorder + vertical <= top + slack;
}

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
        position = {cx,
                    cy + (insets.top + bars.top.y) / h * _actualHeight -
                        (insets.bottom + bars.PortraitBottom()) / h * _actualHeight,
                    CameraDepth};
    } else {
        position = {cx - (bars.tab.x + insets.left) / w * _actualWidth +
                        (bars.top.x + insets.right) / w * _actualWidth,
                    cy - (insets.bottom + bars.reserve) / h * _actualHeight, CameraDepth};
    }
    MoveCamera(position, animated);
}

}  // namespace Core::Visualization
