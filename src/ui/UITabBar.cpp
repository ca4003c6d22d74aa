// SPDX-License-Identifier: MIT
#include "ui/UITabBar.hpp"

#include <stdexcept>

#include "ui/UIManager.hpp"

namespace Tessaro::UI {

Platform::UI::RectTransform& UITabBar::Rect() const {
    if (_rectTransform != nullptr) {
        return *_rectTransform;
    }
    Platform::UI::RectTransform* own = Platform::UI::AsRect(GetTransform());
    if (own == nullptr) {
        throw std::logic_error("UITabBar needs a UI rectangle");
    }
    return *own;
}

void UITabBar::SetSize(Platform::Vector2 size) {
    Rect().SetSizeWithCurrentAnchors(Platform::UI::Axis::Horizontal, size.x);
    Rect().SetSizeWithCurrentAnchors(Platform::UI::Axis::Vertical, size.y);
}

Platform::Vector2 UITabBar::SizeUnscaled() const {
    return Size() * UIManager::Instance().ScaleFactor();
}

Platform::Vector3 UITabBar::SpriteSize() const {
    if (_image == nullptr || !_image->GetSprite()) {
        return {};
    }
    // In the full-size art's pixels: the reduced kit of a low-end device has half the pixels
    // for the same bar.
    const Platform::Vector2 size = _image->GetSprite()->ArtSize();
    return Platform::Vector3(size.x, size.y, 0.0f);
}

}  // namespace Tessaro::UI
