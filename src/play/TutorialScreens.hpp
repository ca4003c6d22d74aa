// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace Core {

// What the tutorial level and its game flow tell the tutorial's screens: open the step screen,
// whether it is still open, the next instruction, and the completion screen. The tutorial
// scene registers its screens with Set() and clears them when it goes; while none are
// registered the calls go nowhere, so the tutorial board can be played without screens
// (tests). Every request is remembered either way.
class ITutorialScreens {
public:
    virtual ~ITutorialScreens() = default;
    virtual void OpenStepScreen() = 0;
    virtual bool IsStepScreenOpen() const = 0;
    virtual void ShowNextStep() = 0;
    virtual void OpenCompleteScreen() = 0;
};

class TutorialScreens {
public:
    static ITutorialScreens* Current() { return _current; }
    static void Set(ITutorialScreens* screens) { _current = screens; }

    static void OpenStepScreen() {
        Requests().emplace_back("OpenStepScreen");
        if (_current != nullptr) {
            _current->OpenStepScreen();
        }
    }
    static bool IsStepScreenOpen() { return _current != nullptr && _current->IsStepScreenOpen(); }
    static void ShowNextStep() {
        Requests().emplace_back("ShowNextStep");
        if (_current != nullptr) {
            _current->ShowNextStep();
        }
    }
    static void OpenCompleteScreen() {
        Requests().emplace_back("OpenCompleteScreen");
        if (_current != nullptr) {
            _current->OpenCompleteScreen();
        }
    }

    // The calls made, oldest first.
    static std::vector<std::string>& Requests() {
        static std::vector<std::string> requests;
        return requests;
    }

private:
    static inline ITutorialScreens* _current = nullptr;
};

}  // namespace Core
