// SPDX-License-Identifier: MIT
#include "app/FullScreen.hpp"

#include <SDL.h>

#include "common/Constants.hpp"
#include "platform/core/Templates.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Display.hpp"
#include "progress/Settings.hpp"
#include "services/AppController.hpp"

namespace App {

// Only the setting is written here; the window changes through HandleFullScreenChanged, which
// listens to the setting's event.
void FullScreenKey::Toggle() {
    const bool on = !Tessaro::Settings::IsFullScreenOn();
    Tessaro::Settings::SetIsFullScreenOn(on);
    Tessaro::MobileExtensions::AppController::AnalyticsController().LogEvent(
        Tessaro::Constants::Analytics::SetFullScreen,
        {{Tessaro::Constants::Analytics::StateParameter, on}});
}

void FullScreenKey::Awake() {
    SingletonComponent<FullScreenKey>::Awake();
    Tessaro::Settings::OnFullScreenChanged.Add(this, &FullScreenKey::HandleFullScreenChanged);
    // Loading a stored choice raises no change for this new listener, so the handler is called by
    // hand; with the setting off the window is left as it opened.
    if (Tessaro::Settings::IsFullScreenOn()) {
        HandleFullScreenChanged();
    }
}

void FullScreenKey::OnDestroy() {
    Tessaro::Settings::OnFullScreenChanged.Remove(this, &FullScreenKey::HandleFullScreenChanged);
    SingletonComponent<FullScreenKey>::OnDestroy();
}

void FullScreenKey::Update() {
    for (const SDL_Keycode key : Platform::Input::KeysPressedThisFrame()) {
        // Where the display has no windowed mode the key does nothing, and the setting stays as it
        // was.
        if (key == SDLK_F11 && Platform::Render::Display::HasWindowedMode()) {
            Toggle();
        }
    }
}

void FullScreenKey::HandleFullScreenChanged() {
    const bool on = Tessaro::Settings::IsFullScreenOn();
    // A window already in the wanted state is left alone, so repeated calls are harmless.
    if (Platform::Render::Display::IsFullscreen() != on) {
        Platform::Render::Display::SetFullscreen(on);
    }
}

void RegisterFullScreenTemplate() {
    Platform::Templates::Register("Singletons/FullScreenKey", [](Platform::GameObject& root) {
        root.AddComponent<FullScreenKey>()->Persistent = true;
    });
}

}  // namespace App
