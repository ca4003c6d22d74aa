// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdsSdk.hpp"
#include "screens/game/RewardedVideo.hpp"
#include "services/AdsController.hpp"
#include "services/ProjectProfile.hpp"

namespace Tessaro::MobileExtensions {

// The rewarded video: sets up the ads SDK and its mediation partners with the stored consent,
// keeps one rewarded video loaded when it can, shows it on request and turns the SDK's
// callbacks (from any thread) into main-thread callbacks for the screen that offered it, in
// the order they arrived. While a video shows the display may rotate freely and the game is
// silent. Events of an ad object that a newer request has replaced are ignored.
//
// Registered with the app controller (start-up) and as the in-game screens' rewarded-video
// service. Main thread only, except the SDK's handlers.
class AdsController final : public IAdsController, public UI::IRewardedVideo {
public:
    static AdsController& Instance();

    // The SDK it works with (the desktop: LocalAdsSdk). Not owned.
    void SetSdk(IAdsSdk* sdk) { _sdk = sdk; }

    void Init(const ProjectProfile& profile) override;
    // Tells the partners the user consents exactly when the stored status is not Declined.
    void UpdateConsentAds() override;
    // Starts loading a rewarded video unless one is loaded (or one is being shown).
    void RequestRewardBasedVideo() override;
    // A request: "npa" = "1" while consent is declined.
    AdRequest BuildRequest() const;

    bool IsRewardedVideoAvailable() const override;
    // Shows the loaded video. One that cannot be shown reports a close at once (so the offering
    // screen stops waiting).
    void ShowRewardedVideo() override;
    // The flag the offering screen sets through either interface.
    bool IsRewardedVideoInProgress() const override {
        return IAdsController::IsRewardedVideoInProgress;
    }
    void SetIsRewardedVideoInProgress(bool value) override {
        IAdsController::IsRewardedVideoInProgress = value;
    }
    void SetRewardVideoCallbacks(std::function<void(int)> rewarded,
                                 std::function<void()> closed) override;

    // The offering screen assigns OnRewardVideoRewarded and OnRewardVideoClosed (IAdsController).
    // Raised on load, failed load and opening; nothing here listens.
    std::function<void()> OnRewardVideoLoaded;
    std::function<void()> OnRewardVideoFailedToLoad;
    std::function<void()> OnRewardedVideoOpened;

    // Set when a video opened, cleared when the app resumes after it (the app controller
    // calls HandleApplicationResumed when the program comes back to the foreground).
    bool IsResumingFromVideo() const { return _resumingFromVideo; }
    void HandleApplicationResumed() override { _resumingFromVideo = false; }
    bool IsShowing() const { return _showing; }
    const std::string& RewardedVideoId() const { return _rewardedVideoId; }

    // Forgets the ad, the callbacks and the profile (tests); the SDK stays.
    void Reset();

private:
    void HandleLoaded(uint64_t sender);
    void HandleFailedToLoad(uint64_t sender, const std::string& error);
    void HandleOpening(uint64_t sender);
    void HandleUserEarnedReward(uint64_t sender, double amount);
    void HandleClosed(uint64_t sender);
    IAdsSdk& Sdk() const;
    bool IsCurrent(uint64_t sender) const;

    IAdsSdk* _sdk = nullptr;
    std::shared_ptr<IRewardedAd> _currentRewardedVideoAd;
    std::string _rewardedVideoId;
    // Requests made so far; the current ad is the last one's.
    uint64_t _requests = 0;
    bool _showing = false;
    bool _resumingFromVideo = false;
};

}  // namespace Tessaro::MobileExtensions
