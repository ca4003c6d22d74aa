// SPDX-License-Identifier: MIT
#include "platform/ui/Controls.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform::UI {

// Turns pointer events into control state, tint and events. Press and release only set the pressed
// flag and recolour the target graphic, while clicks raise the button's event or flip a toggle.
// Interactability is worked out afresh on each query by walking up the parents, so a group change
// needs no notification. Toggles and their group hold plain pointers to each other, which both
// sides clear on destruction.
bool Selectable::IsInteractable() const {
    if (!_interactable) {
        return false;
    }
    for (const Transform* at = &GetTransform(); at != nullptr; at = at->Parent()) {
        const CanvasGroup* group = at->GetGameObject().GetComponent<CanvasGroup>();
        if (group != nullptr && group->Enabled() && !group->Interactable()) {
            return false;
        }
    }
    return true;
}

Graphic* Selectable::TargetGraphic() const {
    Graphic* target = _target.Get();
    // The fallback is looked up on each call and not stored.
    return target != nullptr ? target : GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEvent& /*event*/) {
    _pressed = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent& /*event*/) {
    _pressed = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    _pressed = false;
    ApplyTint();
}

void Selectable::LateUpdate() {
    // Reapplied each frame because a group above can change without telling the control.
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* target = TargetGraphic();
    if (target == nullptr) {
        return;
    }
    // Disabled wins over pressed: a control blocked while held shows the disabled tint, and the
    // pressed one again if unblocked before release.
    if (!IsInteractable()) {
        target->SetStateTint(_disabledTint);
    } else if (_pressed) {
        target->SetStateTint(_pressedTint);
    } else {
        target->SetStateTint(Render::Colors::White());
    }
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        _onClick.Raise();
    }
}

bool ClickAsTap(Button& button) {
    if (!button.IsActiveAndEnabled() || !button.IsInteractable()) {
        return false;
    }
    const RectTransform* rect = AsRect(button.GetTransform());
    const Canvas* canvas = Canvas::Of(button.GetGameObject());
    if (rect == nullptr || canvas == nullptr) {
        return false;
    }
    const Rect area = rect->CanvasRect();
    const float factor = canvas->RawScaleFactor();
    // Canvas units to frame pixels, origin bottom left: x 100, width 200, factor 1.5 gives (100 +
    // 100) * 1.5 = 300.
    const Vector2 middle{(area.x + area.width * 0.5f) * factor,
                         (area.y + area.height * 0.5f) * factor};
    if (!EventSystem::Reaches(button, middle)) {
        return false;
    }
    button.OnPointerClick({middle, middle, {}});
    return true;
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == _isOn) {
        ShowCheck();
        return;
    }
    // Set before the others are switched off, so their listeners already see this toggle on. Their
    // events come before this one's.
    _isOn = on;
    if (on && _group != nullptr) {
        for (Toggle* other : _group->_toggles) {
            if (other != this && other->_isOn) {
                other->SetIsOn(false, notify);
            }
        }
    }
    ShowCheck();
    if (notify) {
        _onValueChanged.Raise(on);
    }
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _check = graphic;
    ShowCheck();
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaving first keeps a toggle set to the same group again from being listed twice.
    if (_group != nullptr) {
        std::erase(_group->_toggles, this);
    }
    _group = group;
    if (_group != nullptr) {
        _group->_toggles.push_back(this);
        // A toggle that joins while on wins over the one already on.
        if (_isOn) {
            for (Toggle* other : _group->_toggles) {
                if (other != this && other->_isOn) {
                    other->SetIsOn(false);
                }
            }
        }
    }
}

void Toggle::OnPointerClick(const PointerEvent& /*event*/) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // Without this, clicking the group's active toggle would leave none on.
    if (_isOn && _group != nullptr && !_group->AllowSwitchOff()) {
        return;
    }
    SetIsOn(!_isOn);
}

void Toggle::OnDestroy() {
    SetGroup(nullptr);
}

void Toggle::ShowCheck() {
    if (Graphic* check = _check.Get()) {
        check->SetEnabled(_isOn);
    }
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* toggle : _toggles) {
        if (toggle->IsOn()) {
            return toggle;
        }
    }
    return nullptr;
}

void ToggleGroup::OnDestroy() {
    // Toggles that outlive the group must not reach into its list later.
    for (Toggle* toggle : _toggles) {
        toggle->_group = nullptr;
    }
    _toggles.clear();
}

}  // namespace Platform::UI
