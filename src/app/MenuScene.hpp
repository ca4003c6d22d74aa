// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "app/ScreenTemplate.hpp"
#include "platform/core/Component.hpp"
#include "platform/render/Sprite.hpp"
#include "screens/menu/UIExitScreen.hpp"

// The "Splash" scene (the logo, then the menu) and the "Menu" scene: the start-up's entry
// point, the main menu with its preloader, the chapter, level and daily lists, the settings,
// the rules page, the exit question, the continue question and the tutorial offer.
namespace App {

// The scene the app opens with.
inline constexpr const char* SplashSceneName = "Splash";

void RegisterSplashScene();
void RegisterMenuScene();

// Seconds the splash shows its logo on a desktop (it is no longer than this anywhere here).
inline constexpr float SplashDelay = 0.5f;

// Adds the rules page to a scene's UI (the menu's settings and the pause screen open it).
Tessaro::UI::UIHowToPlayScreen& AddRulesScreen(const SceneUi& ui);

// Fills its rectangle's parent with the picture of the player's background style, cropped to
// the parent's aspect (the pictures are square), and follows the setting. The picture is
// decoded at the size it is shown at, once its size is known (the first LateUpdate): only the
// chosen style's, drawn without scaling.
class BackgroundPicture : public Platform::Component {
public:
    // Seconds a new size must hold before the picture is decoded again at it.
    static constexpr double ResizeSettle = 0.25;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void HandleBackgroundStyleChanged();
    // Sizes the rectangle and decodes the picture for the size it needs.
    void Fit();
    void Load(int side);

    bool _subscribed = false;
    int _side = 0;    // pixels of the square's side the parent needs now
    int _loaded = 0;  // pixels of the side the picture was decoded for
    double _sideSince = 0.0;
};

}  // namespace App
