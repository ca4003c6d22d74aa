// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the ads controller needs of a mobile-ads SDK, so that a real one can be plugged in on a
// phone: initialisation, test devices, the consent of the mediation partners, and rewarded-ad
// objects that load with a request and are shown. The desktop build has its own local SDK
// (LocalAdsSdk). An SDK may call an ad's handlers on any thread.
namespace Tessaro::MobileExtensions {

struct AdRequest {
    // Network extras in the order they were added ("npa" = "1": non-personalised ads).
    std::vector<std::pair<std::string, std::string>> extras;

    AdRequest& AddExtra(std::string key, std::string value) {
        extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    std::string Extra(const std::string& key) const {
        for (const auto& [k, v] : extras) {
            if (k == key) {
                return v;
            }
        }
        return {};
    }
};

class IRewardedAd;

// The five events of a rewarded ad, each naming its sender. Set once, before the ad loads.
struct RewardedAdHandlers {
    std::function<void(IRewardedAd* sender)> loaded;
    std::function<void(IRewardedAd* sender, const std::string& error)> failedToLoad;
    std::function<void(IRewardedAd* sender)> opening;
    std::function<void(IRewardedAd* sender, double amount)> userEarnedReward;
    std::function<void(IRewardedAd* sender)> closed;
};

class IRewardedAd {
public:
    virtual ~IRewardedAd() = default;
    virtual void SetHandlers(RewardedAdHandlers handlers) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded ad; false when it cannot (not loaded, nothing to show it on).
    virtual bool Show() = 0;
};

class IAdsSdk {
public:
    virtual ~IAdsSdk() = default;
    virtual void Initialize(std::function<void()> done) = 0;
    // The mediation partner that needs an explicit start.
    virtual void InitializePartner() = 0;
    virtual void SetTestDeviceIds(std::vector<std::string> ids) = 0;
    // Tells both consent-aware partners whether the user consents.
    virtual void SetPartnerConsent(bool consents) = 0;
    virtual std::shared_ptr<IRewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
};

}  // namespace Tessaro::MobileExtensions
