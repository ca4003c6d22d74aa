#pragma once

#include "platform/core/Event.hpp"

namespace Tessaro {

// The hook-up to a push-messaging service. There is none here: the player is never asked to
// register, and OnPromptFinished is raised only when a test asks it to. Process-wide, main
// thread only.
struct ProjectProfile;

class NotificationController {
public:
    static NotificationController& Instance();

    // Start-up, once: nothing to connect to here, so it only remembers that it was set up.
    void Init(const ProjectProfile& profile);
    bool IsInitialized() const { return _initialized; }

    // Whether the player should be asked to register for push messages now.
    bool ShouldPromptForPushRegistration() const { return _shouldPrompt; }
    // Asks the player; the answer is announced through OnPromptFinished.
    void PromptForPushRegistration() { ++_promptCount; }
    Platform::Event<>& OnPromptFinished() { return _onPromptFinished; }

    // Tests: the answer to give, the prompts seen, and the end of a prompt.
    void SetShouldPrompt(bool value) { _shouldPrompt = value; }
    int PromptCount() const { return _promptCount; }
    void FinishPrompt() { _onPromptFinished.Raise(); }
    void Reset();

private:
    bool _initialized = false;
    bool _shouldPrompt = false;
    int _promptCount = 0;
    Platform::Event<> _onPromptFinished;
};

}  // namespace Tessaro
