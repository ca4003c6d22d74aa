// SPDX-License-Identifier: MIT
#include "app/TutorialScreenTemplates.hpp"

#include "ui/UIManager.hpp"

namespace App {

using Tessaro::UI::ScreenEdge;
using Tessaro::UI::UIManager;
using Tessaro::UI::UITutorialCompleteScreen;
using Tessaro::UI::UITutorialStepScreen;

namespace {
constexpr float DialogWidth = 880.0f;
constexpr float DialogMargin = 32.0f;
// The step bar in landscape (canvas units): two lines of text beside the skip, this far from
// each column, no wider than a comfortable line, and this much clear between it and the board.
constexpr float LandscapeBarHeight = 160.0f;
constexpr float LandscapeBarSides = 30.0f;
constexpr float LandscapeBarMaxWidth = 1500.0f;
constexpr float LandscapeBarGap = 24.0f;
constexpr float PortraitBarGap = 30.0f;
}  // namespace

TutorialScreenSet AddTutorialScreens(const SceneUi& ui) {
    TutorialScreenSet set;

    // The step bar lies over the board without hiding it: the rest of the screen takes no
    // taps, so the board below stays playable. The back key goes on to the pause screen.
    auto step = ui.Screen<UITutorialStepScreen>("TutorialStepScreen");
    step.Edge(ScreenEdge::Bottom).Escapable(false).Animated().DangerZone(AllSides);
    // A wide bar with the text on the left and the skip on the right: in portrait above the tab
    // bar, in landscape along the bottom of the room between the HUD's columns; the board camera
    // leaves it free (TutorialScreensLink reports the room it takes).
    auto bar = step.Content().Panel("Bar", Place::Bottom(230, 0, 40));
    TextStyle text = TextStyle::Body().Size(38);
    text.align = Platform::Render::TextAlign::Left;
    auto* label = bar.Text("Instruction", Place::Stretch(48, 20, 300, 20), Plain(""), text);
    SetLandscapePlace(label->GetGameObject(), Place::Stretch(40, 14, 290, 14));
    bar.Button("Skip", Place::Corner({1, 0.5f}, {230, 120}, {40, 0}), ButtonStyle::Secondary,
               Term("SKIP_LABEL"), &UITutorialStepScreen::HandleSkipButtonClicked);
    UITutorialStepScreen::BarPlace portrait;
    portrait.anchorMin = {0, 0};
    portrait.anchorMax = {1, 0};
    portrait.pivot = {0.5f, 0};
    portrait.sizeDelta = {-80, 230};
    portrait.gap = PortraitBarGap;
    UITutorialStepScreen::BarPlace landscape;
    landscape.anchorMin = {0, 0};
    landscape.anchorMax = {1, 0};
    landscape.pivot = {0.5f, 0};
    landscape.sizeDelta = {-2 * LandscapeBarSides, LandscapeBarHeight};
    landscape.betweenColumns = true;
    landscape.maxWidth = LandscapeBarMaxWidth;
    landscape.gap = LandscapeBarGap;
    step.Screen().SetParts(&bar.Rect(), label);
    step.Screen().SetBarPlaces(portrait, landscape);
    set.step = &step.Screen();

    auto complete = ui.Screen<UITutorialCompleteScreen>("TutorialCompleteScreen");
    complete.Edge(ScreenEdge::Bottom).Backdrop().Escapable(false).Animated().DangerZone(AllSides);
    auto panel = complete.Content().Panel("Panel", Place::Center({DialogWidth, 860}));
    panel.FitInParent(DialogMargin);
    panel.Image("Star", Place::Corner({0.5f, 1}, {200, 200}, {0, 40}), "win_star_on")
        .Object()
        .GetComponent<Platform::UI::Image>()
        ->SetRaycastTarget(false);
    panel.Text("Title", Place::Top(100, 260, 60), Term("TUTORIAL_COMPLETE_TITLE"),
               TextStyle::Title());
    panel.Text("Body", Place::Stretch(64, 230, 64, 380), Term("TUTORIAL_COMPLETE_DESCRIPTION"));
    SameTextSize(
        {panel
             .Button("Menu", Place::Corner({0, 0}, {360, 130}, {64, 64}), ButtonStyle::Secondary,
                     Term("MENU_LABEL"), &UITutorialCompleteScreen::HandleMenuButtonClicked)
             .caption,
         panel
             .Button("Next", Place::Corner({1, 0}, {360, 130}, {64, 64}), ButtonStyle::Primary,
                     Term("PLAY_LABEL"), &UITutorialCompleteScreen::HandleNextButtonClicked)
             .caption});
    set.complete = &complete.Screen();

    Platform::GameObject* link = Platform::GameObject::Create("TutorialScreens");
    link->AddComponent<TutorialScreensLink>()->SetScreens(set);
    return set;
}

void TutorialScreensLink::SetScreens(const TutorialScreenSet& screens) {
    _step = screens.step;
    _complete = screens.complete;
}

void TutorialScreensLink::Awake() {
    Core::TutorialScreens::Set(this);
    Core::Visualization::SetBoardReserve(this);
}

void TutorialScreensLink::OnDestroy() {
    if (Core::TutorialScreens::Current() == this) {
        Core::TutorialScreens::Set(nullptr);
    }
    if (Core::Visualization::BoardReserve() == this) {
        Core::Visualization::SetBoardReserve(nullptr);
    }
}

float TutorialScreensLink::BottomUnscaled() const {
    // From the start, before the step screen opens: the board is fitted before it.
    const UITutorialStepScreen* step = _step.Get();
    return step != nullptr ? step->ReserveUnscaled() : 0.0f;
}

void TutorialScreensLink::OpenStepScreen() {
    if (UITutorialStepScreen* step = _step.Get()) {
        UIManager::Instance().OpenScreen(step);
    }
}

bool TutorialScreensLink::IsStepScreenOpen() const {
    const UITutorialStepScreen* step = _step.Get();
    return step != nullptr && UIManager::Instance().IsScreenOpen(step);
}

void TutorialScreensLink::ShowNextStep() {
    if (UITutorialStepScreen* step = _step.Get()) {
        step->ShowNextStep();
    }
}

void TutorialScreensLink::OpenCompleteScreen() {
    if (UITutorialCompleteScreen* complete = _complete.Get()) {
        UIManager::Instance().OpenScreen(complete);
    }
}

}  // namespace App
