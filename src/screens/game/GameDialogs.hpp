// SPDX-License-Identifier: MIT
#pragma once

namespace Tessaro::UI::GameDialogs {

// What the HUD and the dialogs of a level share.

// Sets or clears the game controller's pause flag (nothing without a game controller).
void SetPaused(bool paused);
// The level is being played (the game controller's playing state) and no video is shown.
bool CanStartFlow();
// Saves the level in progress and goes back to the menu's level list through the scene fade.
void LeaveForLevelList();

}  // namespace Tessaro::UI::GameDialogs
