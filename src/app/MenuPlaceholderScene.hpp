#pragma once

// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

// "Menu" until the menus are built: a plain page that says so, with a button that plays the
// last level again (through the covered scene change) and one that quits. The back key quits.
namespace App {

class MenuPlaceholderPage : public Tessaro::UI::UIScreen {
public:
    static constexpr const char* TypeName = "MenuPlaceholderPage";

    void HandlePlayButtonClicked();
    void HandleQuitButtonClicked();
};

// Registers the scene under the menu's name, unless a real menu has been registered already.
void RegisterMenuPlaceholderScene();

}  // namespace App
