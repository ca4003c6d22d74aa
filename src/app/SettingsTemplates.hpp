#pragma once

#include "app/ScreenTemplate.hpp"
#include "screens/menu/UISettingsScreen.hpp"

// The templates of the menu's settings screen and of the selection screen its choosers open.
//
// The settings screen covers the menu like the lists do (the background picture under a veil,
// a top bar with the back button and the title). Below the bar lie two panels: the options
// (switch rows for music, sounds, free-tile highlight and auto-fit, the orientation segment,
// and the language, tileset and background pictures) and the pages (rules, scoring, the
// social pages, invitation, support, the legal pages, the local event log and the ad
// preferences). They stand one above the other in portrait and side by side in landscape,
// scaled down where the display is too small for them.
//
// The selection screen is a dialog with a title, a cross and a grid of nine picture slots
// with check marks.
namespace App {

Tessaro::UI::UISettingsScreen& AddSettingsScreen(const SceneUi& ui);
Tessaro::UI::UISelectionScreen& AddSelectionScreen(const SceneUi& ui);

// The pictures the three choosers show, indexed by SelectionType: the kit's language and
// tileset frames and the background previews.
std::array<Tessaro::UI::SelectionInfo, 3> SelectionInfos();

}  // namespace App
