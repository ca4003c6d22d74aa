// SPDX-License-Identifier: MIT
#include "ui/UIButton.hpp"

namespace Tessaro::UI {

// Hands out each part as set, or else looks it up anew on every call without storing it, so a part
// added later is still found.
Platform::UI::RectTransform* UIButton::RectTransform() const {
    return _rectTransform != nullptr ? _rectTransform : Platform::UI::AsRect(GetTransform());
}

Platform::UI::Button* UIButton::Button() const {
    return _button != nullptr ? _button : GetComponent<Platform::UI::Button>();
}

Platform::UI::Label* UIButton::Label() const {
    return _label != nullptr ? _label
                             : GetGameObject().GetComponentInChildren<Platform::UI::Label>(true);
}

}  // namespace Tessaro::UI
