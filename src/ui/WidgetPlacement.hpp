// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "platform/core/Math.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/RectTransform.hpp"

// Placement helpers shared by the widgets: where a UI rectangle sits on the display and in the
// world, moving a rectangle to another parent without moving it on screen, and tweens of a
// rectangle's anchored position and size that stop touching it once its object is destroyed.
namespace Tessaro::UI::WidgetPlacement {

// The rectangle's pivot in canvas units, from the canvas's lower-left corner.
Platform::Vector2 CanvasPoint(const Platform::UI::RectTransform& rect);
// The same in frame pixels with the origin at the bottom left (canvas units × the canvas's
// drawing factor), as input positions and camera screen points are given.
Platform::Vector2 ScreenPoint(const Platform::UI::RectTransform& rect);
// The world point shown under the rectangle's pivot: the main camera's screen-to-world point
// on the plane z = 0. Without a camera, the screen point (z = 0).
Platform::Vector3 WorldPoint(const Platform::UI::RectTransform& rect);

// Makes the rectangle the last child of parent, keeping where it appears on the canvas
// (its pivot's canvas position and its scale on the canvas); anchors, pivot and size delta
// stay as they are.
void SetParentKeepingPlace(Platform::UI::RectTransform& rect, Platform::Transform& parent);

// The anchored position from its value when the tween begins to `end`, over `duration`.
Platform::Tweening::Tween AnchorPosTo(Platform::UI::RectTransform& rect, Platform::Vector2 end,
                                      float duration);
// The same towards a point read at every step, so a slide that is under way when its
// destination moves (a re-layout) still ends exactly there.
Platform::Tweening::Tween AnchorPosTo(Platform::UI::RectTransform& rect,
                                      std::function<Platform::Vector2()> end, float duration);
// The size delta from its value when the tween begins to `end`, over `duration`.
Platform::Tweening::Tween SizeDeltaTo(Platform::UI::RectTransform& rect, Platform::Vector2 end,
                                      float duration);

}  // namespace Tessaro::UI::WidgetPlacement
