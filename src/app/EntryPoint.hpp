// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

namespace Tessaro::MobileExtensions {

// The start-up of the process, placed in the "Menu" scene. The first time the menu scene comes
// up in a process it sets the app-wide run-time settings and creates the long-lived services
// (frame rate, sprite atlases, the app controller with its services, audio, the player's
// progress, the tween capacities, the main-thread dispatcher, the version bookkeeping, the
// consent forward), asks the analytics SDK to check its native dependencies, and then releases
// the main menu from its preloader, offering the tutorial on the first start ever. Later
// visits of the menu scene skip all of this (Settings::HasPassedEntryPoint).
//
// A failed dependency check is logged and start-up carries on: the analytics sinks here are
// local and the game does not need them. With the check switched off the menu is released at
// once.
class EntryPoint : public Platform::Component {
public:
    // Editor-set: start without asking the analytics SDK.
    bool _skipDependencyCheck = false;

    bool PromoFinishedInit() const { return _promoFinishedInit; }

    // The run-time settings and services, in their order (Awake runs it on the first visit).
    static void SetupGameSettings();

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::Routine MenuReleaseRoutine();
    Platform::Routine WaitingRoutine();

    bool _promoFinishedInit = false;
};

}  // namespace Tessaro::MobileExtensions
