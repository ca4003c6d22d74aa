// SPDX-License-Identifier: MIT
#include "ads/AdsController.hpp"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "ads/LocalAdsSdk.hpp"
#include "common/TsDebug.hpp"
#include "services/AppController.hpp"
#include "services/AudioManager.hpp"
#include "services/Consent.hpp"
#include "services/MainThreadDispatcher.hpp"

namespace Tessaro::MobileExtensions {

using Consent::ConsentBehaviour;
using Consent::PersonalizedAdsStatus;

namespace {

// Logs a std::exception and returns normally, so the rest of the calling handler still runs.
// Anything thrown that is not a std::exception passes through.
void Guarded(const char* what, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        TsDebug::LogError(std::string("AdsController: could not ") + what + ": " + error.what());
    }
}

}  // namespace

AdsController& AdsController::Instance() {
    static AdsController controller;
    return controller;
}

// Without an SDK set in _sdk, the local one answers, so callers need no null check.
IAdsSdk& AdsController::Sdk() const {
    return _sdk != nullptr ? *_sdk : LocalAdsSdk::Instance();
}

void AdsController::Init(const ProjectProfile& profile) {
    Sdk().Initialize({});
    Sdk().InitializePartner();
    if (profile._useTestDevice && profile._testDevices.Has(MobilePlatform::Android)) {
        Sdk().SetTestDeviceIds(profile._testDevices.Value());
    }
    // Consent reaches the partner before this class can load an ad with the id taken below.
    UpdateConsentAds();
    if (profile.adsProfile.Has(MobilePlatform::Android)) {
        _rewardedVideoId = profile.adsProfile.Value()._rewardedVideo;
    }
}

// Pushes the status as it is now, so it has to be called again when the player's choice changes.
// Every status except Declined counts as consent.
void AdsController::UpdateConsentAds() {
    Sdk().SetPartnerConsent(ConsentBehaviour::AdsStatus() != PersonalizedAdsStatus::Declined);
}

AdRequest AdsController::BuildRequest() const {
    AdRequest request;
    // The status is read for each request, so a changed choice applies from the next ad on; one
    // already loaded keeps its old request. The extra "npa" set to "1" asks Google's ads SDK for
    // non-personalised ads.
    if (ConsentBehaviour::AdsStatus() == PersonalizedAdsStatus::Declined) {
        request.AddExtra("npa", "1");
    }
    return request;
}

void AdsController::RequestRewardBasedVideo() {
    // A loaded ad is kept, but one that is still loading is not protected: a new request replaces
    // it, and its late events are dropped by number.
    if (_currentRewardedVideoAd != nullptr && _currentRewardedVideoAd->IsLoaded()) {
        return;
    }
    // The ad on screen stays the current one until it closes.
    if (_showing) {
        return;
    }
    auto ad = Sdk().CreateRewardedAd(_rewardedVideoId);
    if (ad == nullptr) {
        TsDebug::LogWarning("AdsController: the ads SDK gave no rewarded ad");
        return;
    }
    _currentRewardedVideoAd = ad;
    // Each handler goes to the main thread and acts only while its sender is still the current
    // ad. The sender is told by the number of its request, not by its address, which a later ad
    // may be given once this one is gone.
    const uint64_t sender = ++_requests;
    RewardedAdHandlers handlers;
    handlers.loaded = [this, sender](IRewardedAd*) {
        MainThreadDispatcher::Enqueue([this, sender] { HandleLoaded(sender); });
    };
    // The error text is copied into the queued call, because the reference may no longer be valid
    // when the main thread gets to it.
    handlers.failedToLoad = [this, sender](IRewardedAd*, const std::string& error) {
        MainThreadDispatcher::Enqueue([this, sender, error] { HandleFailedToLoad(sender, error); });
    };
    handlers.opening = [this, sender](IRewardedAd*) {
        MainThreadDispatcher::Enqueue([this, sender] { HandleOpening(sender); });
    };
    handlers.userEarnedReward = [this, sender](IRewardedAd*, double amount) {
        MainThreadDispatcher::Enqueue(
            [this, sender, amount] { HandleUserEarnedReward(sender, amount); });
    };
    handlers.closed = [this, sender](IRewardedAd*) {
        MainThreadDispatcher::Enqueue([this, sender] { HandleClosed(sender); });
    };
    // The handlers go in before the load starts, so an event raised from within LoadAd is not
    // missed.
    ad->SetHandlers(std::move(handlers));
    ad->LoadAd(BuildRequest());
}

bool AdsController::IsRewardedVideoAvailable() const {
    return _currentRewardedVideoAd != nullptr && _currentRewardedVideoAd->IsLoaded();
}

void AdsController::ShowRewardedVideo() {
    if (IsRewardedVideoAvailable() && _currentRewardedVideoAd->Show()) {
        // Set as soon as Show succeeds, without waiting for the opening event, so a request made
        // in between cannot replace the ad.
        _showing = true;
        return;
    }
    TsDebug::LogWarning("AdsController: no rewarded video could be shown");
    // Otherwise every level tap would wait for a video that never comes.
    IAdsController::IsRewardedVideoInProgress = false;
    // The offering screen waits for the close: give it one, on the main thread as always.
    MainThreadDispatcher::Enqueue([this] {
        // Tested when the queue runs, not when the call is queued, so a callback replaced or
        // cleared meanwhile is respected.
        if (OnRewardVideoClosed) {
            OnRewardVideoClosed();
        }
    });
}

void AdsController::SetRewardVideoCallbacks(std::function<void(int)> rewarded,
                                            std::function<void()> closed) {
    OnRewardVideoRewarded = std::move(rewarded);
    OnRewardVideoClosed = std::move(closed);
}

// Only the latest request matches, and only while its ad is held. If request 4 was replaced by
// request 5, an event carrying 4 is ignored; after a close or a failed load even 5 is.
bool AdsController::IsCurrent(uint64_t sender) const {
    return _currentRewardedVideoAd != nullptr && sender == _requests;
}

void AdsController::HandleLoaded(uint64_t sender) {
    if (!IsCurrent(sender)) {
        return;
    }
    if (OnRewardVideoLoaded) {
        OnRewardVideoLoaded();
    }
}

void AdsController::HandleFailedToLoad(uint64_t sender, const std::string& error) {
    if (!IsCurrent(sender)) {
        return;
    }
    TsDebug::Log("AdsController: the rewarded video failed to load: " + error);
    // Dropped before the callback runs, so a callback that requests a new ad does not have it
    // cleared afterwards.
    _currentRewardedVideoAd = nullptr;
    if (OnRewardVideoFailedToLoad) {
        OnRewardVideoFailedToLoad();
    }
}

void AdsController::HandleOpening(uint64_t sender) {
    if (!IsCurrent(sender)) {
        return;
    }
    _resumingFromVideo = true;
    AppController::UnlockOrientation();
    Guarded("silence the game", [] { AudioManager::Instance().Mute(); });
    if (OnRewardedVideoOpened) {
        OnRewardedVideoOpened();
    }
}

void AdsController::HandleUserEarnedReward(uint64_t sender, double amount) {
    if (!IsCurrent(sender)) {
        return;
    }
    if (OnRewardVideoRewarded) {
        // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3. A reward
        // handled after the close is dropped, since the ad is no longer current.
        OnRewardVideoRewarded(static_cast<int>(std::lround(amount)));
    }
}

void AdsController::HandleClosed(uint64_t sender) {
    if (!IsCurrent(sender)) {
        return;
    }
    // Both must be cleared before the request at the end, which returns early while an ad is
    // showing.
    _showing = false;
    _currentRewardedVideoAd = nullptr;
    AppController::UpdateOrientation();
    // Whatever happens to the sound, the offering screen hears of the close.
    Guarded("restore the sound", [] { AudioManager::Instance().UnMute(); });
    if (OnRewardVideoClosed) {
        OnRewardVideoClosed();
    }
    RequestRewardBasedVideo();
}

// _requests keeps counting on purpose of the sender check: were it restarted, an event queued
// before the reset could carry the same number as a later request and pass for it.
void AdsController::Reset() {
    _currentRewardedVideoAd = nullptr;
    _rewardedVideoId.clear();
    IAdsController::IsRewardedVideoInProgress = false;
    _showing = false;
    _resumingFromVideo = false;
    OnRewardVideoRewarded = nullptr;
    OnRewardVideoClosed = nullptr;
    OnRewardVideoLoaded = nullptr;
    OnRewardVideoFailedToLoad = nullptr;
    OnRewardedVideoOpened = nullptr;
}

}  // namespace Tessaro::MobileExtensions
