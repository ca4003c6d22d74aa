// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Types.hpp"
#include "platform/ui/EventSystem.hpp"

// Controls: the Selectable base (interactable flag, tinting its target graphic while pressed
// or disabled), the button and the toggle.
namespace Platform::UI {

class Graphic;

class Selectable : public Component, public PointerHandler {
public:
    // Its own flag; IsInteractable also asks the groups above.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Own flag and every enabled CanvasGroup above (itself included) interactable.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    // The graphic tinted for the states (default: the first graphic on the object).
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { _target = graphic; }
    Render::Color PressedTint() const { return _pressedTint; }
    void SetPressedTint(Render::Color tint) { _pressedTint = tint; }
    Render::Color DisabledTint() const { return _disabledTint; }
    void SetDisabledTint(Render::Color tint) { _disabledTint = tint; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    // What the control does, by the name of the method it was bound to
    // ("HandleNextButtonClicked"), so that scripted sessions can press it by that name; empty
    // when its builder recorded none.
    const std::string& HandlerName() const { return _handlerName; }
    void SetHandlerName(std::string name) { _handlerName = std::move(name); }
    // What a screen reader says of the control when its own text (or its handler's name) would
    // not say it well; empty by default.
    const std::string& SpokenLabel() const { return _spokenLabel; }
    void SetSpokenLabel(std::string label) { _spokenLabel = std::move(label); }

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ApplyTint();

    Ref<Graphic> _target;
    Render::Color _pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Render::Color _disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    bool _interactable = true;
    bool _pressed = false;
    std::string _handlerName;
    std::string _spokenLabel;
};

// Clicked by a press and a release on it while interactable.
class Button : public Selectable {
public:
    Event<>& OnClick() { return _onClick; }
    void OnPointerClick(const PointerEvent& event) override;

private:
    Event<> _onClick;
};

// Clicks the button as a finger on its middle would, for shortcuts that stand for it: only
// when a tap there reaches it (active, not covered, its screen taking input) and it is
// interactable. Returns whether it was clicked.
bool ClickAsTap(Button& button);

// A switch flipped by clicks. Its graphic (a check mark) is shown while on. In a ToggleGroup
// turning one on turns the others off.
class ToggleGroup;

class Toggle : public Selectable {
public:
    bool IsOn() const { return _isOn; }
    // Sets the state; raises OnValueChanged when it changes and notify is set.
    void SetIsOn(bool on, bool notify = true);
    Event<bool>& OnValueChanged() { return _onValueChanged; }
    Graphic* CheckGraphic() const { return _check.Get(); }
    void SetCheckGraphic(Graphic* graphic);
    ToggleGroup* Group() const { return _group; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void ShowCheck();

    Event<bool> _onValueChanged;
    Ref<Graphic> _check;
    ToggleGroup* _group = nullptr;
    bool _isOn = false;
};

class ToggleGroup : public Component {
public:
    // Whether clicking the toggle that is on may turn it off (leaving none on).
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }
    // The toggle that is on, or nullptr.
    Toggle* ActiveToggle() const;

protected:
    void OnDestroy() override;

private:
    friend class Toggle;
    std::vector<Toggle*> _toggles;
    bool _allowSwitchOff = false;
};

}  // namespace Platform::UI
