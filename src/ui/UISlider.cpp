// SPDX-License-Identifier: MIT
#include "ui/UISlider.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Tessaro::UI {

namespace {

// Keeps a value from 0 to 1 and shows it as a fill amount and a knob position. A press on an
// interactable slider starts the following, Follow turns the pointer's x into a value and raises
// the changing event, and LetGo raises the changed event when the press ends or the slider is
// disabled. SetValue raises neither.
float Kept(float value) {
    // Comparisons with NaN are false, so clamping alone would not bring it into the range.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

void UISlider::SetValue(float value) {
    _value = Kept(value);
    Show();
}

void UISlider::Show() {
    if (Platform::UI::Image* fill = _fill.Get()) {
        fill->SetFillAmount(_value);
    }
    const Platform::UI::RectTransform* track = Platform::UI::AsRect(GetTransform());
    if (_knob != nullptr && track != nullptr) {
        // Remembered so that LateUpdate can notice a new width; at 200 wide, a value of 0.25 puts
        // the knob at 50.
        _shownWidth = track->RectSize().x;
        _knob->SetAnchoredPosition({_value * _shownWidth, 0.0f});
    }
}

void UISlider::LateUpdate() {
    Selectable::LateUpdate();
    // A track laid out anew (an orientation, a text size) keeps its knob at the value.
    const Platform::UI::RectTransform* track = Platform::UI::AsRect(GetTransform());
    if (track != nullptr && track->RectSize().x != _shownWidth) {
        Show();
    }
}

void UISlider::Follow(float x) {
    const Platform::UI::Graphic* area = GetComponent<Platform::UI::Graphic>();
    const std::optional<Platform::Render::RectF> pixels =
        area != nullptr ? area->PixelRect() : std::nullopt;
    // Written as a negated test so that a NaN width is refused along with zero, before the
    // division.
    if (!pixels || !(pixels->w > 0.0f)) {
        return;
    }
    // With the area starting at 100 and 200 wide, x = 150 gives 0.25; a pointer beyond either end
    // gives 0 or 1.
    const float value = Kept((x - pixels->x) / pixels->w);
    if (value == _value) {
        return;
    }
    _value = value;
    Show();
    _onValueChanging.Raise(_value);
}

void UISlider::OnPointerDown(const Platform::UI::PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // Decided once per press, so drags follow this answer until the release.
    _following = IsInteractable();
    if (_following) {
        Follow(event.position.x);
    }
}

void UISlider::OnDrag(const Platform::UI::PointerEvent& event) {
    if (_following) {
        Follow(event.position.x);
    }
}

void UISlider::OnPointerUp(const Platform::UI::PointerEvent& event) {
    Selectable::OnPointerUp(event);
    LetGo();
}

void UISlider::OnDisable() {
    Selectable::OnDisable();
    LetGo();
}

void UISlider::LetGo() {
    if (_following) {
        // Cleared before the event, so a listener that disables the slider does not cause a second
        // one.
        _following = false;
        _onValueChanged.Raise(_value);
    }
}

}  // namespace Tessaro::UI
