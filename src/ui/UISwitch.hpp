// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Tessaro::UI {

// A two-state switch with a sliding knob. Setting it (also to the state it already has) moves
// the knob to its on or off position, swaps the background sprite 80 % of the way, and raises
// OnValueChanged with the new state. A tap flips it, animated.
//
// The template sets the background, the two sprites, the knob, its two anchored positions and
// the initial state (SetInitialState: no animation, no event). A Button on the switch's own
// object is bound to HandleOnClick when the switch wakes (or starts, if added after it).
class UISwitch : public Platform::Component {
public:
    bool IsOn() const { return _isOn; }
    // Takes the value, animates to it (SwitchTime seconds, else MinimumDuration) and raises
    // OnValueChanged(value), whether or not the value changed.
    void SetOn(bool value, bool animated);
    // Bound to the switch's tap: flips the state, animated.
    void HandleOnClick();
    Platform::Event<bool>& OnValueChanged() { return _onValueChanged; }

    // Configuration.
    void SetBackground(Platform::UI::Image* background) { _background = background; }
    void SetOnSprite(std::shared_ptr<Platform::Render::Sprite> sprite) {
        _onSprite = std::move(sprite);
    }
    void SetOffSprite(std::shared_ptr<Platform::Render::Sprite> sprite) {
        _offSprite = std::move(sprite);
    }
    void SetHandle(Platform::UI::RectTransform* handle) { _handle = handle; }
    void SetOnPosition(Platform::Vector2 position) { _onPosition = position; }
    void SetOffPosition(Platform::Vector2 position) { _offPosition = position; }
    // The state before any SetOn; the visuals are the template's.
    void SetInitialState(bool isOn) { _isOn = isOn; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BindButton();
    void ApplySprite();

    Platform::Ref<Platform::UI::Image> _background;
    std::shared_ptr<Platform::Render::Sprite> _onSprite;
    std::shared_ptr<Platform::Render::Sprite> _offSprite;
    Platform::UI::RectTransform* _handle = nullptr;
    Platform::Vector2 _onPosition{};
    Platform::Vector2 _offPosition{};
    bool _isOn = false;
    Platform::Event<bool> _onValueChanged;
    Platform::Tweening::Sequence _sequence;
    Platform::Ref<Platform::UI::Button> _button;
};

}  // namespace Tessaro::UI
