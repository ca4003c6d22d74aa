#pragma once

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
};

}  // namespace Tessaro::MobileExtensions
