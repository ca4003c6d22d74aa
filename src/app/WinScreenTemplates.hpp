// SPDX-License-Identifier: MIT
#pragma once

#include "app/ScreenTemplate.hpp"
#include "screens/game/UIScoringScreen.hpp"

// The templates of the game scene's win screens: the standard level's and the daily
// challenge's (a panel with the caption ribbon, the glow, three star spots the stars fly to,
// the time block with the new-best badge, the buttons, and a firework over it all), and the
// scoring screen that explains the stars. The win screens slide up from the bottom over a
// dimmed backdrop and are left only through their buttons.
namespace App {

// Adds the three screens to the scene's UI. The restart question of the standard win screen
// goes to the scene's decision screen (AddDecisionScreen), which the scene adds as well.
void AddWinScreens(const SceneUi& ui);
// The scoring screen alone (the menu scene's settings open it too).
Tessaro::UI::UIScoringScreen& AddScoringScreen(const SceneUi& ui);

}  // namespace App
