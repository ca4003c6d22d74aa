// SPDX-License-Identifier: MIT
#include "app/DialogTemplates.hpp"

namespace App {

using Tessaro::UI::ScreenEdge;
using Tessaro::UI::UIDecisionScreen;
using Tessaro::UI::UIInfoScreen;

namespace {

// Room kept between a dialog's panel and the safe area's sides.
constexpr float DialogMargin = 32.0f;
// The bottom row is measured against this width: two buttons of 360, each 64 in from its side,
// take 848 of the 880 and leave 32 between them.
constexpr float DialogWidth = 880.0f;
// The round cross in the panel's upper right corner, and the room the title leaves for it.
const Place CrossPlace = Place::Corner({1, 1}, {110, 110}, {22, 22});
// The side inset of 140 clears the cross, which takes 22 + 110 = 132 from the panel's right edge;
// a larger cross needs a larger inset here.
const Place TitlePlace = Place::Top(110, 64, 140);

// S is the concrete screen class, so the buttons can bind its own handlers. Both dialogs get their
// shared behaviour here.
template <class S>
ScreenTemplate<S> Dialog(const SceneUi& ui, std::string name) {
    auto dialog = ui.Screen<S>(std::move(name));
    dialog.Edge(ScreenEdge::Bottom).Backdrop().Escapable().Animated().DangerZone(AllSides);
    return dialog;
}

}  // namespace

UIDecisionScreen& AddDecisionScreen(const SceneUi& ui) {
    auto dialog = Dialog<UIDecisionScreen>(ui, "DecisionScreen");
    auto panel = dialog.Content().Panel("Panel", Place::Center({DialogWidth, 860}));
    panel.FitInParent(DialogMargin);
    auto* title = panel.Text("Title", TitlePlace, Plain(""), TextStyle::Title());
    // The title ends at 64 + 110 = 174, above the body's 240, and the buttons reach up to 64 + 130
    // = 194, under the 200 kept free at the bottom.
    auto* body = panel.Text("Body", Place::Stretch(64, 240, 64, 200), Plain(""));
    panel.IconButton("Cross", CrossPlace, "icon_cross",
                     &UIDecisionScreen::HandleCrossButtonClicked);
    const Control left =
        panel.Button("Left", Place::Corner({0, 0}, {360, 130}, {64, 64}), ButtonStyle::Secondary,
                     Plain(""), &UIDecisionScreen::HandleLeftButtonClicked);
    const Control right =
        panel.Button("Right", Place::Corner({1, 0}, {360, 130}, {64, 64}), ButtonStyle::Primary,
                     Plain(""), &UIDecisionScreen::HandleRightButtonClicked);
    // Sized as a pair, so that a long caption on one side does not leave the two buttons with
    // unlike text.
    SameTextSize({left.caption, right.caption});
    dialog.Screen().SetLabels(title, body, left.caption, right.caption);
    return dialog.Screen();
}

UIInfoScreen& AddInfoScreen(const SceneUi& ui) {
    auto dialog = Dialog<UIInfoScreen>(ui, "InfoScreen");
    auto panel = dialog.Content().Panel("Panel", Place::Center({DialogWidth, 860}));
    panel.FitInParent(DialogMargin);
    auto* title = panel.Text("Title", TitlePlace, Plain(""), TextStyle::Title());
    auto* body = panel.Text("Body", Place::Stretch(64, 230, 64, 200), Plain(""));
    panel.IconButton("Cross", CrossPlace, "icon_cross", &UIInfoScreen::HandleCrossButtonClicked);
    // With 240 free on either side the button is 880 - 480 = 400 wide.
    panel.Button("Ok", Place::Bottom(130, 64, 240), ButtonStyle::Primary, Term("OK_LABEL"),
                 &UIInfoScreen::HandleOkButtonClicked);
    dialog.Screen().SetLabels(title, body);
    return dialog.Screen();
}

}  // namespace App
