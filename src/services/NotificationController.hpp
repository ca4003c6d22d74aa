// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/core/Event.hpp"

namespace Tessaro {

struct ProjectProfile;

// The push-messaging SDK of the desktop build: it never connects, so it never receives a
// token or a message. A real SDK would raise these from any thread.
class PushMessaging {
public:
    static Platform::Event<const std::string&>& TokenReceived();
    static Platform::Event<const std::string&>& MessageReceived();
};

// The hook-up to the push-messaging service: Init subscribes to its token and message events,
// whose handlers do nothing (the game has no use for them). The player is never asked to
// register, and OnPromptFinished is raised only when a test asks it to. Process-wide, main
// thread only.
class NotificationController {
public:
    static NotificationController& Instance();

    // Start-up, once: nothing to connect to here, so it only remembers that it was set up.
    void Init(const ProjectProfile& profile);
    bool IsInitialized() const { return _initialized; }
    void HandleTokenReceived(const std::string& token);
    void HandleMessageReceived(const std::string& message);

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
