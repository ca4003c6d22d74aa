// SPDX-License-Identifier: MIT
#pragma once

#include "common/SingletonComponent.hpp"

// The desktop window's full screen. F11 turns it on and off in every scene, as the settings'
// switch does: either way the setting is stored and logged ("Set_Full_Screen"), and the window
// follows the setting's event. Started with the program; the stored choice is applied then,
// so a game left in full screen opens in it again.
namespace App {

class FullScreenKey : public Tessaro::SingletonComponent<FullScreenKey> {
public:
    static constexpr const char* TemplateName = "FullScreenKey";
    static constexpr const char* TypeName = "FullScreenKey";

    void Touch() override {}
    // Turns the setting over, logs it, and so the window.
    static void Toggle();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleFullScreenChanged();
};

// Registers "Singletons/FullScreenKey", a persistent object.
void RegisterFullScreenTemplate();

}  // namespace App
