// SPDX-License-Identifier: MIT
#pragma once

#include "app/ScreenTemplate.hpp"
#include "screens/menu/UIDecisionScreen.hpp"
#include "screens/menu/UIInfoScreen.hpp"

// The templates of the two dialogs every scene that asks or tells something carries: a panel
// in the middle of the safe area (scaled down where the display is too small for it) that
// slides up from the bottom over a dimmed backdrop; the cross, the back key and a tap on the
// backdrop dismiss it.
namespace App {

// Title, body, cross, and the left (secondary) and right (primary) buttons.
Tessaro::UI::UIDecisionScreen& AddDecisionScreen(const SceneUi& ui);
// Title, body, cross and an OK button.
Tessaro::UI::UIInfoScreen& AddInfoScreen(const SceneUi& ui);

}  // namespace App
