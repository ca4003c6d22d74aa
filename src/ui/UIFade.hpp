// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"

namespace Tessaro::UI {

// The dimmed backdrop a screen shows behind itself while open: a full-screen image whose alpha
// is the dim level. While active it catches taps and raises OnClick, which the open screen
// answers with HandleBackClicked.
//
// The component sits on the backdrop's object (or above it), so a tap on the image reaches it
// as a click; without an image set, the first image on its object is used.
class UIFade : public Platform::Component, public Platform::UI::PointerHandler {
public:
    // true: becomes a tap target and fades to `fadeTo`; false: stops catching taps and fades
    // to 0. FadeTime seconds, linear, real time.
    void Activate(bool value, float fadeTo);
    // Bound to the backdrop's tap.
    void HandleButtonClicked();
    Platform::Event<>& OnClick() { return _onClick; }

    void SetImage(Platform::UI::Image* image) { _image = image; }
    Platform::UI::Image* GetImage() const { return _image; }

    void OnPointerClick(const Platform::UI::PointerEvent& event) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::UI::Image* _image = nullptr;
    Platform::Event<> _onClick;
    Platform::Tweening::Tween _tween;
};

}  // namespace Tessaro::UI
