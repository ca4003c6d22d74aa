// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Event.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Tessaro::UI {

// A horizontal slider for a value from 0 to 1 (a volume): a track, the fill from its left end
// to the knob, and the knob. A press on the track puts the knob under the finger and a drag
// moves it along, raising OnValueChanging with each new value (the sound follows at once);
// letting go raises OnValueChanged with the value the finger left it at, the moment to store
// it. A slider that is not interactable takes no press.
//
// It lives on the track's object, whose image takes the presses; the template gives it the
// fill (a filled image inside the track) and the knob (anchored at the track's left middle).
class UISlider : public Platform::UI::Selectable {
public:
    void SetParts(Platform::UI::Image* fill, Platform::UI::RectTransform* knob) {
        _fill = fill;
        _knob = knob;
    }

    float Value() const { return _value; }
    // Shows the value, kept within 0-1 (NaN as 0); raises nothing.
    void SetValue(float value);

    Platform::Event<float>& OnValueChanging() { return _onValueChanging; }
    Platform::Event<float>& OnValueChanged() { return _onValueChanged; }

    void OnPointerDown(const Platform::UI::PointerEvent& event) override;
    void OnPointerUp(const Platform::UI::PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }
    void OnDrag(const Platform::UI::PointerEvent& event) override;

protected:
    void LateUpdate() override;
    // A slider put away under the finger (its screen closed) lets go there.
    void OnDisable() override;

private:
    // Moves the knob under the frame pixel x and raises OnValueChanging when the value moved.
    void Follow(float x);
    void Show();
    // Ends a press: raises OnValueChanged when one was being followed.
    void LetGo();

    Platform::Ref<Platform::UI::Image> _fill;
    Platform::UI::RectTransform* _knob = nullptr;
    float _value = 0.0f;
    bool _following = false;
    // The track width the knob was last placed for.
    float _shownWidth = -1.0f;
    Platform::Event<float> _onValueChanging;
    Platform::Event<float> _onValueChanged;
};

}  // namespace Tessaro::UI
