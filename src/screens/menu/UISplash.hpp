#pragma once

#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/ui/Graphic.hpp"

namespace Tessaro::UI {

// The splash scene's logo: shown for a moment after the first frame, then the advertising
// consent step when one is due, then the "Menu" scene, loaded directly (the splash is not
// covered by the scene fade). The logo keeps its picture's native size whatever the display
// does.
class UISplash : public Platform::Component {
public:
    // Set by the template.
    Platform::UI::Image* _logo = nullptr;
    std::shared_ptr<Platform::Render::Sprite> _portraitLogo;
    // Seconds the logo stays before the consent step.
    float _splashScreenDelay = 0.5f;

    // The menu has been asked for.
    bool Finished() const { return _finished; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Platform::Routine Show();
    void FitLogo();

    bool _finished = false;
    Platform::Vector2 _lastSize{};
};

}  // namespace Tessaro::UI
