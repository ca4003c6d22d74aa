#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/ui/Graphic.hpp"

namespace Tessaro::UI {

// The dimmed backdrop a screen shows behind itself while open: a full-screen image whose alpha
// is the dim level. While active it catches taps and raises OnClick, which the open screen
// answers with HandleBackClicked.
class UIFade : public Platform::Component {
public:
    // true: becomes a tap target and fades to `fadeTo`; false: stops catching taps and fades
    // to 0. FadeTime seconds, linear, real time.
    void Activate(bool value, float fadeTo);
    // Bound to the backdrop's tap.
    void HandleButtonClicked();
    Platform::Event<>& OnClick() { return _onClick; }

    void SetImage(Platform::UI::Image* image) { _image = image; }
    Platform::UI::Image* GetImage() const { return _image; }

private:
    Platform::UI::Image* _image = nullptr;
    Platform::Event<> _onClick;
};

}  // namespace Tessaro::UI
