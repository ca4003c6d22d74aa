// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/core/Object.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "progress/Enumerations.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// The main menu, the default screen of the "Menu" scene: classic (the classic collection's
// level list), arcade (the chapter list), the daily challenge, the settings, the statistics,
// the publisher's other games and quitting.
//
// While the first start-up of the process runs, it shows a spinning preloader instead of its
// buttons; start-up hides it when it is done. On the first start ever, the first press of a
// play button offers the tutorial; whenever an unfinished level is saved, a play button asks
// whether to continue it or start anew. Coming back from a level, it reopens the list the
// player came from (Settings::MenuType, GameType).
class UIMenuScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIMenuScreen";

    // The parts the template sets: the spinner and the groups of buttons (hidden and inert in
    // the template).
    struct Parts {
        Platform::UI::Image* preloader = nullptr;
        std::vector<Platform::UI::CanvasGroup*> controls;
    };
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    bool ShouldPromptTutorial() const { return _shouldPromptTutorial; }
    void SetShouldPromptTutorial(bool value) { _shouldPromptTutorial = value; }

    // The base open; then the preloader while start-up runs, else the way back to the list
    // the player came from.
    void Open(Done done = {}) override;
    // Turns the spinner endlessly, one turn every PreloaderDuration seconds.
    void ShowPreloader();
    // Stops the spinner and fades it out while the buttons fade in (over PreloaderDuration
    // when animated, else at once); the buttons take taps at once.
    void HidePreloader(bool animated);
    bool IsPreloaderShown() const { return _preloaderShown; }

    void HandleClassicButtonClicked();
    void HandleArcadeButtonClicked();
    void HandleDailyClicked();
    void HandleSettingsClicked();
    void HandleStatisticsClicked();
    void HandleMoreGamesClicked();
    void HandleQuit();
    // The answer of the continue-or-new-game question.
    void HandleActionTaken(ActionType actionType);

protected:
    void OnDestroy() override;

private:
    // The three-way rule of both play buttons: the tutorial offer, the continue question, or
    // straight to the list.
    void Play(bool classic);
    void OpenLevelList(bool classic);
    void ReturnToList();
    template <class T>
    void OpenScreen();

    Parts _parts;
    bool _shouldPromptTutorial = false;
    bool _preloaderShown = false;
    // Which play button asked the continue question.
    bool _askedForClassic = false;
    Platform::Tweening::Tween _spinner;
    Platform::Tweening::Sequence _hideSequence;
};

}  // namespace Tessaro::UI
