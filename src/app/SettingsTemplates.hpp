// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>

#include "app/ScreenTemplate.hpp"
#include "screens/menu/UICreditsScreen.hpp"
#include "screens/menu/UISettingsScreen.hpp"
#include "ui/UISwitch.hpp"

// The templates of the menu's settings screen and of the selection screen its choosers open.
//
// The settings screen covers the menu like the lists do (the background picture under a veil,
// a top bar with the back button and the title). Below the bar lie two panels: the options
// (rows for music and sounds, each with its volume slider beside its switch, the orientation,
// free-tile highlight, auto-fit, the clock, high-contrast tiles, the text size and full
// screen, and the language, tileset and background pictures) and the pages (rules, scoring,
// the social pages, invitation, support, the legal pages, the local event log and the ad
// preferences). They stand one above the other in portrait and side by side in landscape, in
// a list that scrolls where the window is too small for them; the rows grow with the text
// size.
//
// The selection screen is a dialog with a title, a cross and a grid of nine picture slots
// with check marks. The credits page is a dialog with the logo, a title, a cross and the
// game's and the third-party material's credits and licences.
namespace App {

inline constexpr Platform::Vector2 SwitchSize{150, 72};

// A switch: a track the player taps, and a knob that slides to the right when on. The track is
// pressed by scripts under handlerName.
template <class S>
Tessaro::UI::UISwitch* AddSwitch(const Node<S>& parent, const Place& place,
                                 const std::string& handlerName) {
    constexpr float KnobTravel = 40.0f;
    auto track = parent.Panel("Switch", place, "timebar_track");
    auto knob = track.Image("Knob", Place::Center({64, 64}), "timebar_handle");
    knob.Object().template GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);
    auto* button = track.Object().template AddComponent<Platform::UI::Button>();
    button->SetHandlerName(handlerName);
    auto* toggle = track.Object().template AddComponent<Tessaro::UI::UISwitch>();
    const auto kit = InterfaceKit();
    toggle->SetBackground(track.Object().template GetComponent<Platform::UI::Image>());
    if (kit) {
        toggle->SetOnSprite(kit->GetSprite("timebar_fill"));
        toggle->SetOffSprite(kit->GetSprite("timebar_track"));
    }
    toggle->SetHandle(&knob.Rect());
    toggle->SetOnPosition({KnobTravel, 0});
    toggle->SetOffPosition({-KnobTravel, 0});
    return toggle;
}

Tessaro::UI::UISettingsScreen& AddSettingsScreen(const SceneUi& ui);
Tessaro::UI::UISelectionScreen& AddSelectionScreen(const SceneUi& ui);
Tessaro::UI::UICreditsScreen& AddCreditsScreen(const SceneUi& ui);

// The pictures the three choosers show, indexed by SelectionType: the kit's language and
// tileset frames and the background previews.
std::array<Tessaro::UI::SelectionInfo, 3> SelectionInfos();

}  // namespace App
