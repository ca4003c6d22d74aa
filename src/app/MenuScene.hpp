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
// loaded when the component wakes: only the chosen style's.
class BackgroundPicture : public Platform::Component {
protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void HandleBackgroundStyleChanged();

    bool _subscribed = false;
};

}  // namespace App
