// SPDX-License-Identifier: MIT
#pragma once

#include "app/ScreenTemplate.hpp"
#include "play/TutorialScreens.hpp"
#include "screens/game/UITutorialScreens.hpp"
#include "visual/VisualizationLinks.hpp"

// The looks of the tutorial scene's own screens: the step bar over the board and the
// completion dialog.
namespace App {

struct TutorialScreenSet {
    Tessaro::UI::UITutorialStepScreen* step = nullptr;
    Tessaro::UI::UITutorialCompleteScreen* complete = nullptr;
};

// Adds both screens to the scene's UI and connects them to the tutorial level
// (Core::TutorialScreens) for as long as the scene lives.
TutorialScreenSet AddTutorialScreens(const SceneUi& ui);

// What the tutorial level asks of its screens, answered by the scene's two screens, and the
// room the step bar keeps free of the board in landscape.
class TutorialScreensLink : public Platform::Component,
                            public Core::ITutorialScreens,
                            public Core::Visualization::IBoardReserve {
public:
    void SetScreens(const TutorialScreenSet& screens);

    void OpenStepScreen() override;
    bool IsStepScreenOpen() const override;
    void ShowNextStep() override;
    void OpenCompleteScreen() override;
    float BottomUnscaled() const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<Tessaro::UI::UITutorialStepScreen> _step;
    Platform::Ref<Tessaro::UI::UITutorialCompleteScreen> _complete;
};

}  // namespace App
