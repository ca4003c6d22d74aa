#pragma once

#include <cstdint>

namespace Tessaro::MobileExtensions {

// Decides when to ask the player to rate the app and logs the answer. This local stand-in has
// no rate-prompt widget: it counts the custom events it is fed and, unless a test asks it to,
// answers that no prompt is due. Process-wide, main thread only.
class RateController {
public:
    static RateController& Instance();

    // One more custom event for the widget's conditions (every win feeds one).
    void LogEvent() { ++_eventCount; }
    // Whether the prompt should be shown now.
    bool ShouldPrompt() const { return _shouldPrompt; }
    // Shows the prompt; here it only counts.
    void Prompt() { ++_promptCount; }

    // The three answers of the prompt, each logging "Rate" with its "Result".
    void HandleUserAttemptToRate();
    void HandleUserWantReminderToRate();
    void HandleUserDeclinedToRate();

    // What the stand-in was told, and the answer it gives (tests).
    int32_t EventCount() const { return _eventCount; }
    int32_t PromptCount() const { return _promptCount; }
    void SetShouldPrompt(bool value) { _shouldPrompt = value; }
    void Reset();

private:
    int32_t _eventCount = 0;
    int32_t _promptCount = 0;
    bool _shouldPrompt = false;
};

}  // namespace Tessaro::MobileExtensions
