// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Graphic.hpp"

namespace Tessaro::UI {

// The splash scene's logo: shown for a moment after the first frame, then the advertising
// consent step when one is due, then the "Menu" scene, loaded directly (the splash is not
// covered by the scene fade). The logo keeps its picture's native size whatever the display
// does. Meanwhile a worker decodes the pictures the menu shows first, so that the menu is
// ready soon after the splash.
class UISplash : public Platform::Component {
public:
    // Seconds the logo takes to appear once its picture is there.
    static constexpr float LogoFade = 0.2f;

    // Set by the template: the logo's image, and where its picture is (a sprite of an atlas).
    // The atlas is decoded on a worker: the splash's first frame shows at once, and the logo
    // fades in as soon as its picture is there.
    Platform::UI::Image* _logo = nullptr;
    std::string _logoAtlas;
    std::string _logoSprite;
    // Seconds the logo stays before the consent step.
    float _splashScreenDelay = 0.5f;
    // Starts, with the splash, what the next scene needs at once: the pictures it shows first,
    // decoded on a worker while the logo is shown.
    std::function<void()> _prefetch;

    // The menu has been asked for.
    bool Finished() const { return _finished; }
    // The logo's picture is shown.
    bool LogoShown() const { return _portraitLogo != nullptr; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Platform::Routine Show();
    void FitLogo();
    void ShowLogo(std::shared_ptr<Platform::Render::Sprite> picture);

    std::shared_ptr<Platform::Render::Sprite> _portraitLogo;
    Platform::Tweening::Tween _logoFade;
    bool _finished = false;
    Platform::Vector2 _lastSize{};
};

}  // namespace Tessaro::UI
