// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "services/ProjectProfile.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// The rate prompt of the game's own: a title, a line and three answers (rate now, later, no).
// Each answer closes the dialog and goes to the rate controller. The cross and the back key
// count as "later".
class UIRateScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIRateScreen";

    void Open(Done done = {}) override;
    void Close(Done done = {}) override;

    void HandleRateButtonClicked();
    void HandleLaterButtonClicked();
    void HandleNoButtonClicked();

private:
    enum class Answer { None, Rate, Later, No };
    Answer _answer = Answer::None;
};

}  // namespace Tessaro::UI

namespace Tessaro::MobileExtensions {

// Decides when to ask the player to rate the app, shows the prompt and logs the answer. Its
// statistics live in the preference store (launches, custom events, install time, shown, rated,
// declined, the end of a "later" cool-down); the launch time of this process is kept in memory.
// Its conditions are the project profile's (_rateConditions). Process-wide, main thread only.
class RateController {
public:
    static RateController& Instance();

    // Start-up, once per launch: counts the launch and notes the install time on the first.
    void Init(const ProjectProfile& profile);
    // One more custom event (every win feeds one).
    void LogEvent();
    // Whether every condition is met now: never after a rating or a refusal; enough launches
    // and events; enough hours since install and since launch; past a "later" cool-down; and
    // online when the conditions ask for it.
    bool ShouldPrompt() const;
    // Opens the rate screen of the scene, unless it is open already or the scene has none;
    // true when it opened.
    bool Prompt();

    // The three answers, each logging "Rate" with its "Result". Rating opens the store page.
    void HandleUserAttemptToRate();
    void HandleUserWantReminderToRate();
    void HandleUserDeclinedToRate();

    // The statistics.
    int32_t LaunchCount() const;
    int32_t EventCount() const;
    bool WasShown() const;
    bool IsRated() const;
    bool IsDeclined() const;

    // Tests: a fixed answer for ShouldPrompt (none: the conditions), the prompts asked for, and
    // forgetting the statistics.
    int32_t PromptCount() const { return _promptCount; }
    void SetShouldPrompt(bool value) { _shouldPromptOverride = value; }
    void Reset();

private:
    const RateConditions& Conditions() const;

    std::optional<ProjectProfile> _profile;
    int64_t _launchTime = 0;
    int32_t _promptCount = 0;
    std::optional<bool> _shouldPromptOverride;
};

}  // namespace Tessaro::MobileExtensions
