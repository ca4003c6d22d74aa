// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Graphic.hpp"
#include "progress/Enumerations.hpp"
#include "ui/UIScreen.hpp"

// "uidemo" and "uidemo2": two pages of the screen framework's demo. Each page asks a question
// (the decision dialog) and shows a message (the info dialog), turns the display to the other
// orientation, and changes to the other page's scene through the covered scene change.
namespace App {

inline constexpr const char* UiDemoScene = "uidemo";
inline constexpr const char* UiDemoOtherScene = "uidemo2";

// The page of a demo scene: its default screen, never closed by the back key.
class UiDemoPage : public Tessaro::UI::UIScreen {
public:
    void HandleAskButtonClicked();
    void HandleInfoButtonClicked();
    void HandleTurnButtonClicked();
    void HandleSceneButtonClicked();
    void HandleActionTaken(Tessaro::ActionType action);

    void HandleOrientationChanged() override;

    // The last answer of the decision dialog, Close before the first.
    Tessaro::ActionType LastAnswer() const { return _lastAnswer; }
    int Answers() const { return _answers; }

    // Set by the page's template.
    void SetTexts(Platform::UI::Label* answer, Platform::UI::Label* orientation) {
        _answer = answer;
        _orientation = orientation;
    }
    void SetNextScene(std::string scene) { _nextScene = std::move(scene); }

private:
    Platform::UI::Label* _answer = nullptr;
    Platform::UI::Label* _orientation = nullptr;
    std::string _nextScene;
    Tessaro::ActionType _lastAnswer = Tessaro::ActionType::Close;
    int _answers = 0;
};

void RegisterUiDemoScenes();

// Whether the covered scene change is idle and the scene under it can be seen and tapped: no
// change under way and the overlay transparent and letting taps through (the overlay starts
// opaque, so this is false until the first scene has been uncovered).
bool SceneIsUncovered();

// Writes the demo's screenshots into the folder (made when missing), in portrait and then in
// landscape: the page alone, with the decision dialog open and with the info dialog open
// ("portrait-page.png", "portrait-decision.png", ..., "landscape-info.png"). Loads the demo
// scene and steps frames itself; the display must be open. The written paths, or an empty
// list (and a log line) when a screenshot could not be written.
std::vector<std::string> WriteUiDemoScreenshots(const std::string& folder);

}  // namespace App
