// SPDX-License-Identifier: MIT
#include "ui/UIFade.hpp"

#include "common/Constants.hpp"

namespace Tessaro::UI {

// Fades one image's alpha and passes taps on as an event. Activate switches the tap target at once
// but moves the alpha over time, and does nothing without an image. Clicks go through
// HandleButtonClicked to the listeners of _onClick.
void UIFade::Awake() {
    if (_image == nullptr) {
        _image = GetComponent<Platform::UI::Image>();
    }
}

void UIFade::Activate(bool value, float fadeTo) {
    if (_image == nullptr) {
        return;
    }
    _image->SetRaycastTarget(value);
    // The newest request owns the alpha: a fade still running from the previous one stops.
    _tween.Kill(false);
    // The tween's functions hold a checked reference instead of the raw pointer: once the image is
    // gone, reads give 0 and writes do nothing.
    Platform::Ref<Platform::UI::Image> image(_image);
    auto getter = [image] {
        const Platform::UI::Image* target = image.Get();
        return target != nullptr ? target->GetColor().a : 0.0f;
    };
    auto setter = [image](float alpha) {
        if (Platform::UI::Image* target = image.Get()) {
            Platform::Render::Color color = target->GetColor();
            color.a = alpha;
            target->SetColor(color);
        }
    };
    _tween = Platform::Tweening::Tweens::To(getter, setter, value ? fadeTo : 0.0f,
                                            Constants::UI::FadeTime)
                 .SetEase(Platform::Tweening::Ease::Linear)
                 .SetUpdate(true)
                 .SetTarget(_image);
}

void UIFade::HandleButtonClicked() {
    _onClick.Raise();
}

void UIFade::OnPointerClick(const Platform::UI::PointerEvent& /*event*/) {
    HandleButtonClicked();
}

void UIFade::OnDestroy() {
    _tween.Kill(false);
}

}  // namespace Tessaro::UI
