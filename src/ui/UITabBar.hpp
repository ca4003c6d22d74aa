// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Tessaro::UI {

// The HUD's bar of buttons (bottom edge in portrait, left edge in landscape; the HUD places
// it). Its size and placement are read by the board camera's fit and written by the HUD.
// Sizes are canvas units; SizeUnscaled is pixels (canvas units × UIManager::ScaleFactor).
// The rectangle defaults to the object's own.
class UITabBar : public Platform::Component {
public:
    Platform::Vector2 AnchorMin() const { return Rect().AnchorMin(); }
    void SetAnchorMin(Platform::Vector2 value) { Rect().SetAnchorMin(value); }
    Platform::Vector2 AnchorMax() const { return Rect().AnchorMax(); }
    void SetAnchorMax(Platform::Vector2 value) { Rect().SetAnchorMax(value); }
    // The rectangle's width and height; setting keeps the anchors.
    Platform::Vector2 Size() const { return Rect().RectSize(); }
    void SetSize(Platform::Vector2 size);
    Platform::Vector2 SizeUnscaled() const;
    Platform::Vector2 Position() const { return Rect().AnchoredPosition(); }
    void SetPosition(Platform::Vector2 position) { Rect().SetAnchoredPosition(position); }
    // The bar sprite's size in the pixels of the full-size art (zero without a sprite).
    Platform::Vector3 SpriteSize() const;

    Platform::UI::RectTransform& Rect() const;

    // Configuration.
    void SetRectTransform(Platform::UI::RectTransform* rect) { _rectTransform = rect; }
    void SetImage(Platform::UI::Image* image) { _image = image; }

private:
    Platform::UI::RectTransform* _rectTransform = nullptr;
    Platform::UI::Image* _image = nullptr;
};

}  // namespace Tessaro::UI
