// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Tessaro::UI {

// One button of a segmented control: its rectangle, its button and its text label. Unset
// parts are taken from the object: its own rectangle, the Button on it and the first Label in
// it or below it (found on first use, so a control that wakes before its buttons still
// reaches them).
class UIButton : public Platform::Component {
public:
    Platform::UI::RectTransform* RectTransform() const;
    Platform::UI::Button* Button() const;
    Platform::UI::Label* Label() const;

    // Configuration.
    void SetRectTransform(Platform::UI::RectTransform* rect) { _rectTransform = rect; }
    void SetButton(Platform::UI::Button* button) { _button = button; }
    void SetLabel(Platform::UI::Label* label) { _label = label; }

private:
    Platform::UI::RectTransform* _rectTransform = nullptr;
    Platform::UI::Button* _button = nullptr;
    Platform::UI::Label* _label = nullptr;
};

}  // namespace Tessaro::UI
