// SPDX-License-Identifier: MIT
#include "ui/UISwitch.hpp"

#include "common/Constants.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "ui/WidgetPlacement.hpp"

namespace Tessaro::UI {

// Taps and outside calls share one path through SetOn, which stores the state, restarts the slide
// sequence and raises the event. Awake and Start both try to bind the button, and OnDestroy undoes
// it.
void UISwitch::Awake() {
    BindButton();
}

void UISwitch::Start() {
    BindButton();
}

void UISwitch::BindButton() {
    // Stops the second attempt from subscribing again, which would flip the switch twice per tap.
    if (_button) {
        return;
    }
    if (auto* button = GetComponent<Platform::UI::Button>()) {
        _button = button;
        button->OnClick().Add(this, &UISwitch::HandleOnClick);
    }
}

void UISwitch::OnDestroy() {
    // The sequence's callback captures this, so it must not outlive the switch.
    _sequence.Kill();
    if (Platform::UI::Button* button = _button.Get()) {
        button->OnClick().Remove(this, &UISwitch::HandleOnClick);
    }
}

void UISwitch::SetOn(bool value, bool animated) {
    _isOn = value;
    const float duration =
        animated ? Constants::UI::SwitchTime : Constants::Animations::MinimumDuration;
    // A new setting replaces a slide still under way, which then stops where it is.
    _sequence.Kill();
    _sequence = Platform::Tweening::Tweens::CreateSequence();
    if (_handle != nullptr) {
        _sequence.Append(
            WidgetPlacement::AnchorPosTo(*_handle, _isOn ? _onPosition : _offPosition, duration));
    } else {
        // Without a knob, an empty interval still gives the sequence its full length.
        _sequence.AppendInterval(duration);
    }
    _sequence.InsertCallback(duration / 1.25f, [this] { ApplySprite(); });
    // Raised at once, before the slide has played.
    _onValueChanged.Raise(_isOn);
}

void UISwitch::HandleOnClick() {
    SetOn(!_isOn, true);
}

void UISwitch::ApplySprite() {
    if (Platform::UI::Image* background = _background.Get()) {
        background->SetSprite(_isOn ? _onSprite : _offSprite);
    }
}

}  // namespace Tessaro::UI
