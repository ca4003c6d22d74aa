// SPDX-License-Identifier: MIT
#pragma once

#include "app/ScreenTemplate.hpp"
#include "screens/game/UIAutoReshuffleScreen.hpp"
#include "screens/game/UIFailedScreen.hpp"
#include "screens/game/UIHudScreen.hpp"
#include "screens/game/UIPauseScreen.hpp"
#include "screens/game/UIUnlockLevelScreen.hpp"
#include "screens/menu/UIDecisionScreen.hpp"

// The looks of the in-game screens: the HUD and the dialogs of a played level, and the
// unlock-level dialog of the level list.
namespace App {

// The screens AddGameScreens made.
struct GameScreenSet {
    Tessaro::UI::UIHudScreen* hud = nullptr;
    Tessaro::UI::UIPauseScreen* pause = nullptr;
    Tessaro::UI::UIFailedScreen* failed = nullptr;
    Tessaro::UI::UIAutoReshuffleScreen* autoReshuffle = nullptr;
    Tessaro::UI::UIDecisionScreen* decision = nullptr;
};

// Adds the screens of a played level to the scene's UI: the HUD (the scene's default screen,
// which starts the level when it opens), the pause, failed and auto-reshuffle dialogs, and the
// decision dialog that asks restart or new game (so the scene does not add one of its own).
// Call once, while building the scene, before its screen manager starts.
GameScreenSet AddGameScreens(const SceneUi& ui);

// Adds the unlock-level dialog (title, explanation, cross, and the watch-video button) to a
// scene's UI; the level list opens it.
Tessaro::UI::UIUnlockLevelScreen& AddUnlockLevelScreen(const SceneUi& ui);

}  // namespace App
