#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Tessaro::UI {

// One button of a segmented control: its rectangle, its button and its text label. Unset
// parts are taken from the object when it wakes: its own rectangle, the Button on it and the
// first Label in it or below it.
class UIButton : public Platform::Component {
public:
    Platform::UI::RectTransform* RectTransform() const { return _rectTransform; }
    Platform::UI::Button* Button() const { return _button; }
    Platform::UI::Label* Label() const { return _label; }

    // Configuration.
    void SetRectTransform(Platform::UI::RectTransform* rect) { _rectTransform = rect; }
    void SetButton(Platform::UI::Button* button) { _button = button; }
    void SetLabel(Platform::UI::Label* label) { _label = label; }

protected:
    void Awake() override;

private:
    Platform::UI::RectTransform* _rectTransform = nullptr;
    Platform::UI::Button* _button = nullptr;
    Platform::UI::Label* _label = nullptr;
};

}  // namespace Tessaro::UI
