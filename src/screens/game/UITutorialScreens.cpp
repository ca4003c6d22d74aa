// SPDX-License-Identifier: MIT
#include "screens/game/UITutorialScreens.hpp"

#include "common/Constants.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "play/LevelController.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "services/AppController.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"
#include "visual/VisualizationLinks.hpp"

namespace Tessaro::UI {

namespace {

// Drives the tutorial from offer to finish with three screens. The prompt stores the player's
// answer and closes; its Close starts a routine that waits for the slide-out and then loads the
// tutorial or the first level. The step screen looks its texts up by a running number, and the
// first missing text ends the steps, at once or from a later Update if another screen lies on top.
// PlaceBar and ReserveUnscaled work from the same bar places, one to position the bar, the other
// to tell how much height it takes. Skipping and completing both lead to StartFirstLevel.
void LogEvent(const char* name) {
    MobileExtensions::AppController::AnalyticsController().LogEvent(name);
}

// The first real level as a standard game, without the saved one.
void StartFirstLevel() {
    Core::LevelController::SetIsLevelSaved(false);
    Core::LevelController::CurrentLevel = ResourcesManager::Instance().GetLevel();
    Settings::SetGameType(GameType::Standard);
    // Comes last, so that the saved flag, the level and the game type are in place before the
    // scene changes.
    SceneFade::Instance().LoadScene(Constants::Scenes::Game);
}

// The answer is a by-value parameter, so the coroutine keeps its own copy across the wait.
Platform::Routine AfterPromptClosed(bool playTutorial) {
    co_await Platform::WaitForSeconds{UITutorialPromptScreen::SlideOut};
    if (playTutorial) {
        SceneFade::Instance().LoadScene(Constants::Scenes::Tutorial);
    } else {
        StartFirstLevel();
    }
}

}  // namespace

// ---- Prompt ----

void UITutorialPromptScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    // Reset at each opening, so that a close without an answer counts as a no and leads to the
    // first level.
    _playTutorial = false;
    UIScreen::Open(std::move(done));
}

void UITutorialPromptScreen::Close(Done done) {
    if (!IsOpened()) {
        return;
    }
    // Runs on the manager with a copy of the answer, so the wait does not depend on this screen.
    // The guard above keeps a repeated close from starting a second load.
    UIManager::Instance().StartRoutine(AfterPromptClosed(_playTutorial));
    UIScreen::Close(std::move(done));
}

void UITutorialPromptScreen::HandleYesButtonClicked() {
    // Must be set before the close, since Close hands the value to the routine.
    _playTutorial = true;
    UIManager::Instance().CloseActiveScreen();
}

void UITutorialPromptScreen::HandleNoButtonClicked() {
    LogEvent(Constants::Analytics::TutorialSkipped);
    _playTutorial = false;
    UIManager::Instance().CloseActiveScreen();
}

// ---- Steps ----

void UITutorialStepScreen::ShowNextStep() {
    const std::string term = Platform::Localization::Format(Constants::Player::TutorialStep, _step);
    std::string text;
    // An empty translation counts as missing, so the number of steps is set by the texts alone.
    const bool found =
        Platform::Localization::LocalizationManager::TryGetTranslation(term, text) && !text.empty();
    UIManager& manager = UIManager::Instance();
    if (!found && manager.IsScreenOpen(this)) {
        // The board takes back the room the bar kept in landscape.
        _stepsOver = true;
        // Follows the setting of _stepsOver, from which point ReserveUnscaled returns 0.
        Core::Visualization::Links::FitCamera(true, false, false);
        if (manager.TopScreen() == this) {
            CloseSelf();
        } else {
            // CloseActiveScreen acts on the active screen, not on a given one, so the close waits
            // until this screen is on top.
            _closePending = true;
        }
        ++_step;
        return;
    }
    if (found) {
        if (Platform::UI::Label* label = _label.Get()) {
            label->SetText(text);
        }
    }
    // Also reached without a text when the screen is not open: nothing is shown, but the number
    // still advances.
    ++_step;
}

void UITutorialStepScreen::Update() {
    if (!_closePending) {
        return;
    }
    UIManager& manager = UIManager::Instance();
    if (!manager.IsScreenOpen(this)) {
        // The screen was closed some other way meanwhile; dropping the request keeps it from
        // closing a later opening.
        _closePending = false;
    } else if (manager.TopScreen() == this) {
        _closePending = false;
        CloseSelf();
    }
}

void UITutorialStepScreen::CloseSelf() {
    // The back key does not close the steps (it pauses the game), but the steps themselves do.
    SetEscapable(true);
    UIManager::Instance().CloseActiveScreen();
    SetEscapable(false);
}

void UITutorialStepScreen::HandleSkipButtonClicked() {
    // A click while a scene is loading is ignored, so the skip is neither logged nor started
    // twice.
    if (SceneFade::Instantiated() && SceneFade::Instance().IsLoading()) {
        return;
    }
    LogEvent(Constants::Analytics::TutorialSkipped);
    Core::LevelController::SetIsLevelSaved(false);
    // Must precede StartFirstLevel, which takes its level from the same manager.
    ResourcesManager::Instance().SetLevelIndex(0);
    StartFirstLevel();
}

void UITutorialStepScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    PlaceBar();
    UIScreen::Open(std::move(done));
}

void UITutorialStepScreen::HandleOrientationChanged() {
    UIScreen::HandleOrientationChanged();
    PlaceBar();
}

void UITutorialStepScreen::PlaceBar() {
    if (_tabBar == nullptr || !UIManager::Instantiated()) {
        return;
    }
    const Orientation orientation = UIManager::Instance().CurrentOrientation();
    if (orientation == Orientation::Unknown) {
        return;
    }
    const bool portrait = orientation == Orientation::Portrait;
    // Starting from the current position keeps x unchanged when no bar places are set.
    Platform::Vector2 position = _tabBar->AnchoredPosition();
    if (_barPlaces) {
        const BarPlace& place = portrait ? _portraitBar : _landscapeBar;
        _tabBar->SetAnchors(place.anchorMin, place.anchorMax);
        _tabBar->SetPivot(place.pivot);
        _tabBar->SetSizeDelta(place.sizeDelta);
        position.x = place.x;
    }
    if (_barPlaces) {
        const BarPlace& place = portrait ? _portraitBar : _landscapeBar;
        if (place.betweenColumns) {
            // Replaces the width and x set above with values that allow for the HUD's columns.
            PlaceBetweenColumns(place, position);
        }
    }
    // Read after the size is final, because y is a multiple of it: a height of 100 gives 150 in
    // portrait and 50 in landscape.
    const float height = _tabBar->RectSize().y;
    position.y = height * (portrait ? 1.5f : 0.5f);
    _tabBar->SetAnchoredPosition(position);
}

void UITutorialStepScreen::PlaceBetweenColumns(const BarPlace& place, Platform::Vector2& position) {
    // The columns' widths in canvas units (the bar and the HUD both lie in the safe area).
    const float scale = UIManager::Instance().ScaleFactor();
    // Without a HUD layout or a positive scale both columns count as 0 wide.
    float left = 0.0f;
    float right = 0.0f;
    if (const Core::Visualization::IHudLayout* hud = Core::Visualization::HudLayout();
        hud != nullptr && scale > 0.0f) {
        left = hud->TabBarSizeUnscaled().x / scale;
        right = hud->TopBarSizeUnscaled().x / scale;
    }
    const float room = _tabBar->ParentRect().width;
    // For a bar stretched across its parent the width is room + delta. With room 1000, a size
    // delta of -40 and columns of 200 and 100, delta is -340 and the width 660; a maxWidth of 600
    // makes delta -400.
    float delta = place.sizeDelta.x - left - right;
    if (place.maxWidth > 0.0f && room + delta > place.maxWidth) {
        delta = place.maxWidth - room;
    }
    _tabBar->SetSizeDelta({delta, place.sizeDelta.y});
    // Half the difference centres the bar between the columns: 200 on the left and 100 on the
    // right shift it by 50.
    position.x = place.x + (left - right) * 0.5f;
}

float UITutorialStepScreen::ReserveUnscaled() const {
    // Zero means that the board has nothing to keep clear of.
    if (_stepsOver || !_barPlaces || !UIManager::Instantiated()) {
        return 0.0f;
    }
    const Orientation orientation = UIManager::Instance().CurrentOrientation();
    if (orientation == Orientation::Unknown) {
        return 0.0f;
    }
    // The bar stands 1.5 of its heights above the bottom in portrait (over the tab bar), half
    // a height in landscape; the board keeps clear up to its top and a gap.
    const bool portrait = orientation == Orientation::Portrait;
    const BarPlace& place = portrait ? _portraitBar : _landscapeBar;
    const float height = place.sizeDelta.y;
    // The bar's offset plus one more height for the bar itself: height 100 and gap 20 give 270 in
    // portrait and 170 in landscape, before scaling.
    const float top = height * (portrait ? 2.5f : 1.5f) + place.gap;
    return top * UIManager::Instance().ScaleFactor();
}

// ---- Completion ----

void UITutorialCompleteScreen::Open(Done done) {
    // Keeps a repeated open from logging the completion again.
    if (IsOpened()) {
        return;
    }
    UIScreen::Open(std::move(done));
    LogEvent(Constants::Analytics::TutorialCompleted);
}

void UITutorialCompleteScreen::HandleNextButtonClicked() {
    if (SceneFade::Instantiated() && SceneFade::Instance().IsLoading()) {
        return;
    }
    StartFirstLevel();
}

void UITutorialCompleteScreen::HandleMenuButtonClicked() {
    SceneFade::Instance().LoadScene(Constants::Scenes::Menu);
}

}  // namespace Tessaro::UI
