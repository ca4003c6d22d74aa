// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

namespace Tessaro {

// What the splash and start-up ask of advertising consent: whether the consent dialog is due
// and showing it, telling the attribution tracker about it, and, once per change, the new
// status to forward. The consent service registers itself here; until one does, the stand-in
// answers that no dialog is due and nothing changed. Main thread only.
class IConsentStep {
public:
    virtual ~IConsentStep() = default;
    virtual bool CheckShouldPrompt() = 0;
    // Whether the attribution tracker asks consent of this user at all (the settings show
    // their consent row only then).
    virtual bool IsConsentRequired() = 0;
    // Shows the dialog; `done` runs once the player has answered.
    virtual void Prompt(std::function<void()> done) = 0;
    virtual void ConsentPromptShown() = 0;
    virtual void EnableTrackingPermissionRequest() = 0;
    // When the status changed since it was last forwarded: true with its member name
    // ("Accepted"...), and the change counts as forwarded.
    virtual bool TakeUpdatedStatus(std::string& status) = 0;
};

class ConsentStep {
public:
    static IConsentStep& Current() { return _current != nullptr ? *_current : None(); }
    // nullptr goes back to the stand-in.
    static void Set(IConsentStep* step) { _current = step; }

private:
    class NoConsent final : public IConsentStep {
    public:
        bool CheckShouldPrompt() override { return false; }
        bool IsConsentRequired() override { return false; }
        void Prompt(std::function<void()> done) override {
            if (done) {
                done();
            }
        }
        void ConsentPromptShown() override {}
        void EnableTrackingPermissionRequest() override {}
        bool TakeUpdatedStatus(std::string& /*status*/) override { return false; }
    };
    static IConsentStep& None() {
        static NoConsent none;
        return none;
    }
    static inline IConsentStep* _current = nullptr;
};

}  // namespace Tessaro
