// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// Asks a new player, in the "Menu" scene, whether to play the tutorial before the first level
// (the menu has selected level 0 of the classic collection or of chapter 0). Yes loads the
// "Tutorial" scene; no, or closing it without an answer, starts that level as a standard game.
// The scene changes once the prompt has slid out.
class UITutorialPromptScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UITutorialPromptScreen";
    // Game seconds between the close and the scene change: the slide-out.
    static constexpr float SlideOut = 0.35f;

    bool PlayTutorial() const { return _playTutorial; }

    void Open(Done done = {}) override;
    // Starts the scene change on the screen manager (the prompt is hidden once it has slid
    // out), then the base close.
    void Close(Done done = {}) override;
    void HandleYesButtonClicked();
    void HandleNoButtonClicked();

private:
    bool _playTutorial = false;
};

// One instruction at a time while the tutorial board is played ("TUTORIAL_STEP_{0}" from 0,
// for as long as the terms have texts), with a skip to the first real level. It closes itself
// after the last instruction.
class UITutorialStepScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UITutorialStepScreen";

    // Where the bar sits in one orientation (its height sets its distance from the bottom).
    struct BarPlace {
        Platform::Vector2 anchorMin{0.0f, 0.0f};
        Platform::Vector2 anchorMax{1.0f, 0.0f};
        Platform::Vector2 pivot{0.5f, 0.0f};
        Platform::Vector2 sizeDelta{0.0f, 230.0f};
        float x = 0.0f;
        // Stretched between the HUD's columns (the tab bar on the left, the top bar on the
        // right), `sizeDelta.x` then being what it gives up beyond them, and at most this wide
        // (0: no limit).
        bool betweenColumns = false;
        float maxWidth = 0.0f;
        // Kept clear above the bar for the board, in canvas units.
        float gap = 0.0f;
    };
    void SetParts(Platform::UI::RectTransform* tabBar, Platform::UI::Label* label) {
        _tabBar = tabBar;
        _label = label;
    }
    void SetBarPlaces(const BarPlace& portrait, const BarPlace& landscape) {
        _portraitBar = portrait;
        _landscapeBar = landscape;
        _barPlaces = true;
    }
    int32_t Step() const { return _step; }
    // The bar with the instruction and the skip.
    const Platform::UI::RectTransform* Bar() const { return _tabBar; }
    // Whether the instructions have run out (the screen closes, or has closed, for good).
    bool StepsOver() const { return _stepsOver; }
    // The room the bar takes from the bottom of the safe area in the current orientation, in
    // screen pixels: the bar, the space under it and the gap above, while instructions are
    // left to show.
    float ReserveUnscaled() const;
    // The instruction shown.
    std::string Instruction() const {
        const Platform::UI::Label* label = _label.Get();
        return label != nullptr ? std::string(label->GetText()) : std::string();
    }

    // The base open, with the bar placed for the orientation.
    void Open(Done done = {}) override;
    // Shows the next instruction; with none left, closes the screen.
    void ShowNextStep();
    // Skips to level 0 of the selected chapter (or classic list) as a standard game.
    void HandleSkipButtonClicked();
    // The base layout; then the bar takes its place for the orientation and sits 1.5 of its
    // heights above its anchor in portrait, 0.5 in landscape.
    void HandleOrientationChanged() override;

protected:
    void Update() override;

private:
    void CloseSelf();
    void PlaceBar();
    void PlaceBetweenColumns(const BarPlace& place, Platform::Vector2& position);

    BarPlace _portraitBar;
    BarPlace _landscapeBar;
    bool _barPlaces = false;

    Platform::UI::RectTransform* _tabBar = nullptr;
    Platform::Ref<Platform::UI::Label> _label;
    int32_t _step = 0;
    // The steps ran out while another screen lay above this one: it closes once on top.
    bool _closePending = false;
    bool _stepsOver = false;
};

// Opens when the tutorial board has been cleared: the first real level or the menu.
class UITutorialCompleteScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UITutorialCompleteScreen";

    // The base open; logs "Tutorial_Completed".
    void Open(Done done = {}) override;
    // Its backdrop does nothing: the player chooses.
    void HandleBackClicked() override {}
    // The first real level, as a standard game.
    void HandleNextButtonClicked();
    void HandleMenuButtonClicked();
};

}  // namespace Tessaro::UI
