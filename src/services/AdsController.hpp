// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

namespace Tessaro {
struct ProjectProfile;
}

namespace Tessaro::MobileExtensions {

// What start-up asks of the advertising service: set it up with the project profile, load a
// rewarded video once the menu is ready, and pass a changed consent to the mediation partners.
// The ads service registers itself with the app controller; until one does, a stand-in answers
// that does nothing (there is no advertising network here). Main thread only.
class IAdsController {
public:
    virtual ~IAdsController() = default;
    virtual void Init(const ProjectProfile& profile) = 0;
    virtual void RequestRewardBasedVideo() = 0;
    virtual void UpdateConsentAds() = 0;

    // The rewarded video the level list offers to unlock a level with. By default none is ever
    // loaded, so the offer is never made.
    virtual bool IsRewardedVideoAvailable() const { return false; }
    virtual void ShowRewardedVideo() {}
    // The program came back to the foreground (after a video, or any other time).
    virtual void HandleApplicationResumed() {}
    // True from the player's choice to watch until the video closes; set and cleared by the
    // screen that offered the video. Level taps wait meanwhile.
    bool IsRewardedVideoInProgress = false;
    // Assigned (not added) by the screen that offers a video, so the last offer wins; the
    // service runs them on the main thread: the reward with its amount, then the close.
    std::function<void(int32_t)> OnRewardVideoRewarded;
    std::function<void()> OnRewardVideoClosed;
};

}  // namespace Tessaro::MobileExtensions
