// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "screens/game/UIWinFirework.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// What the two win screens share: the celebration (title bar, time block, the punch of the
// caption, the glow, the stars flying to their spots, the firework), the shown times with the
// new-best badge, share, done and the way back to the menu.
//
// A screen records its win the moment it opens (after the base open has started the slide)
// and then celebrates; closing it resets the celebration 0.35 s later, once it has slid out,
// so the next win of the same scene starts from an invisible celebration. The back key and a
// tap on the backdrop do nothing: a win is left through the screen's buttons. Once a button has
// asked for another scene, further buttons are ignored until the scene changes.
class UIWinScreenBase : public UIScreen {
public:
    // The parts of the look, set by the screen's template.
    struct Parts {
        Platform::UI::CanvasGroup* topBar = nullptr;
        Platform::UI::RectTransform* winLabel = nullptr;
        Platform::UI::CanvasGroup* time = nullptr;
        Platform::UI::CanvasGroup* light = nullptr;
        std::vector<Platform::UI::CanvasGroup*> stars;
        // The final place (anchored position) and rotation of each star.
        std::vector<Platform::UI::RectTransform*> spots;
        UIWinFirework* firework = nullptr;
        Platform::UI::Label* currentTime = nullptr;
        Platform::UI::Label* bestTime = nullptr;
        Platform::GameObject* newBadge = nullptr;
    };
    void SetParts(const Parts& parts);

    void Initialize() override;
    // The base open, then the screen's recording of the win and the celebration. Ignored while
    // the screen is open.
    void Open(Done done = {}) override;
    // Resets the celebration (it turns invisible once the slide-out is over), then the base close.
    void Close(Done done = {}) override;
    void HandleBackClicked() override {}

    void HandleMenuButtonClicked();
    void HandleShareButtonClicked();
    virtual void HandleRestartButtonClicked() = 0;
    virtual void HandleNextButtonClicked() = 0;
    // Cuts the celebration short and leaves to the menu (after the push-registration question
    // when one is due and the rate prompt was not shown).
    void HandleDoneButtonClicked();

    // The celebration's main part lasts this long; the first star starts flying then.
    static constexpr float MainDuration = 1.35f;
    // Seconds after the start of the celebration at which star `index` (from 0) sets off.
    static float StarDelay(int32_t index);

    // Run time state, for the screens' owners and tests.
    bool IsRateUsDisplayed() const { return _isRateUsDisplayed; }
    const Platform::Tweening::Sequence& MainSequence() const { return _mainSequence; }
    const Platform::Tweening::Sequence& StarsSequence() const { return _starsSequence; }
    const Parts& GetParts() const { return _parts; }
    // True once a button has asked for another scene.
    bool IsLeaving() const { return _isLeaving; }

protected:
    // Records the win of this screen's kind of game and starts its celebration.
    virtual void RecordWin() = 0;
    // The term of the share message.
    virtual const char* ShareTerm() const = 0;
    // Sets the menu type for the menu scene and loads it.
    virtual void GoToMenu() = 0;

    // The shown time of this win, the best time after it, and the badge when it beat `previous`.
    void ShowTimes(float time, float previous);
    // Shows the firework (not yet playing) and starts the celebration for `stars` stars; steps
    // appended to StarsSequence afterwards run once the last star has landed.
    void StartCelebration(int32_t stars);
    Platform::Tweening::Sequence& StarsFlight() { return _starsSequence; }
    // Asks the rate prompt when it is due.
    void PromptForRating();
    // Starts a covered change to the scene; ignored (false) when a change is already asked for.
    bool LoadScene(const char* scene);
    // Closes this screen through the screen manager when it is the top one (it is not
    // escapable, so the manager would refuse otherwise).
    void CloseSelf();
    // Moves a screen the win screen opens over itself (and its backdrop) to the front of the
    // screen manager's children, so it draws and takes taps above the win screen whatever order
    // the scene's template added the screens in.
    static void BringToFront(UIScreen& screen);

    void OnDestroy() override;

private:
    void ResetCelebration();
    void StopCelebration();
    void ApplyHidden();

    Parts _parts;
    bool _isRateUsDisplayed = false;
    bool _isLeaving = false;
    Platform::Tweening::Sequence _mainSequence;
    Platform::Tweening::Sequence _starsSequence;
    Platform::Tweening::Sequence _resetSequence;
    Platform::EventToken _pushToken;
};

}  // namespace Tessaro::UI
