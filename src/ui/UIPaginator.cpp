// SPDX-License-Identifier: MIT
#include "ui/UIPaginator.hpp"

#include <stdexcept>

namespace Tessaro::UI {

// Fits a row of page dots to a page count: Init takes the dot size and spacing, sets the rectangle
// on both axes, then switches the dot objects on or off. Without a rectangle of its own or a
// configured one, the component cannot work and throws.
Platform::UI::RectTransform& UIPaginator::RectTransform() const {
    if (_rectTransform != nullptr) {
        return *_rectTransform;
    }
    Platform::UI::RectTransform* own = Platform::UI::AsRect(GetTransform());
    if (own == nullptr) {
        throw std::logic_error("UIPaginator needs a UI rectangle");
    }
    return *own;
}

void UIPaginator::Init(int32_t count) {
    Platform::UI::HorizontalLayout* layout = _horizontalLayout != nullptr
                                                 ? _horizontalLayout
                                                 : GetComponent<Platform::UI::HorizontalLayout>();
    const Platform::Vector2 dot =
        _dotTemplate != nullptr ? _dotTemplate->RectSize() : Platform::Vector2{};
    // A missing layout counts as no spacing, just as a missing template counts as a dot of zero
    // size.
    const float spacing = layout != nullptr ? layout->Spacing() : 0.0f;
    // Three dots 10 wide with a spacing of 4 need 10 * 3 + 4 * 2 = 38.
    const auto n = static_cast<float>(count);
    // No dots take no room (the formula alone would give a negative width of one spacing).
    const float width = count > 0 ? dot.x * n + spacing * (n - 1.0f) : 0.0f;
    Platform::UI::RectTransform& rect = RectTransform();
    rect.SetSizeWithCurrentAnchors(Platform::UI::Axis::Horizontal, width);
    rect.SetSizeWithCurrentAnchors(Platform::UI::Axis::Vertical, dot.y);
    for (size_t i = 0; i < _dots.size(); ++i) {
        if (_dots[i] != nullptr) {
            // The index is compared as a signed number, so a negative count hides all dots.
            _dots[i]->SetActive(static_cast<int64_t>(i) < count);
        }
    }
}

}  // namespace Tessaro::UI
