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
}  // namespace

TutorialScreenSet AddTutorialScreens(const SceneUi& ui) {
    TutorialScreenSet set;

    // The step bar lies over the board without hiding it: the rest of the screen takes no
    // taps, so the board below stays playable. The back key goes on to the pause screen.
    auto step = ui.Screen<UITutorialStepScreen>("TutorialStepScreen");
    step.Edge(ScreenEdge::Bottom).Escapable(false).Animated().DangerZone(AllSides);
    // In portrait a wide bar below the board; in landscape a panel in the free room right of
    // the board, the skip under the text.
    auto bar = step.Content().Panel("Bar", Place::Bottom(230, 0, 40));
    TextStyle text = TextStyle::Body().Size(38);
    text.align = Platform::Render::TextAlign::Left;
    auto* label = bar.Text("Instruction", Place::Stretch(48, 20, 300, 20), Plain(""), text);
    SetLandscapePlace(label->GetGameObject(), Place::Stretch(36, 170, 36, 30));
    bar.Button("Skip", Place::Corner({1, 0.5f}, {230, 120}, {40, 0}), ButtonStyle::Secondary,
               Term("SKIP_LABEL"), &UITutorialStepScreen::HandleSkipButtonClicked)
        .InLandscape(Place::Corner({0.5f, 0}, {230, 120}, {0, 36}));
    UITutorialStepScreen::BarPlace portrait;
    portrait.anchorMin = {0, 0};
    portrait.anchorMax = {1, 0};
    portrait.pivot = {0.5f, 0};
    portrait.sizeDelta = {-80, 230};
    UITutorialStepScreen::BarPlace landscape;
    landscape.anchorMin = {1, 0};
    landscape.anchorMax = {1, 0};
    landscape.pivot = {1, 0};
    landscape.sizeDelta = {540, 440};
    landscape.x = -30;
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
    panel.Button("Menu", Place::Corner({0, 0}, {360, 130}, {64, 64}), ButtonStyle::Secondary,
                 Term("MENU_LABEL"), &UITutorialCompleteScreen::HandleMenuButtonClicked);
    panel.Button("Next", Place::Corner({1, 0}, {360, 130}, {64, 64}), ButtonStyle::Primary,
                 Term("PLAY_LABEL"), &UITutorialCompleteScreen::HandleNextButtonClicked);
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
}

void TutorialScreensLink::OnDestroy() {
    if (Core::TutorialScreens::Current() == this) {
        Core::TutorialScreens::Set(nullptr);
    }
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
