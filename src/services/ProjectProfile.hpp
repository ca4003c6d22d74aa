// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TwinstackVersion.hpp"

namespace Tessaro {

// The platforms an app build can target; this build is always Android.
enum class MobilePlatform : int32_t { iOS = 0, Android = 1, Amazon = 2, Other = 3 };
const char* ToString(MobilePlatform platform);

// A value per platform, as the project profile holds it.
template <class T>
class PlatformDependent {
public:
    // The entry of this build's platform (Android).
    const T& Value() const { return ValueByPlatform(MobilePlatform::Android); }
    // The entry of a platform; a missing one is an error of the profile: logged, and the
    // empty value answers.
    const T& ValueByPlatform(MobilePlatform platform) const;
    bool Has(MobilePlatform platform) const { return _values.contains(platform); }
    void Set(MobilePlatform platform, T value) { _values[platform] = std::move(value); }

private:
    std::map<MobilePlatform, T> _values;
};

// The advertising unit ids of one platform.
struct AdsProfile {
    std::string _rewardedVideo;
};

// When the rate prompt may ask: at least this many launches and custom events (wins), this many
// hours after installation and after the launch, and this many hours after the player chose
// "later"; and, when set, only while online.
struct RateConditions {
    int32_t _minLaunches = 3;
    int32_t _minEvents = 3;
    float _hoursSinceInstall = 0.0f;
    float _hoursSinceLaunch = 0.0f;
    float _postponeHours = 24.0f;
    bool _requireInternet = false;
};

// The app's configuration, "Settings/ProjectProfile" in the content: the links the menus open
// and share, and the support address; its version and build are the build's own
// (Tessaro::Release), not read from the file. The advertising part is read
// by the ads service. Links are placeholders until the publisher fills them in.
struct ProjectProfile {
    static constexpr const char* Path = "Settings/ProjectProfile";

    PlatformDependent<std::string> _bundleId;
    std::string _version = Release::Version;
    int32_t _build = Release::Build;
    std::string _appleId;
    PlatformDependent<AdsProfile> adsProfile;
    bool _useTestDevice = false;
    PlatformDependent<std::vector<std::string>> _testDevices;
    std::string _shareLink;
    std::string _privacyPolicyLink;
    std::string _termsOfUsageLink;
    std::string _twitterLink;
    std::string _fbPageLink;
    std::string _supportEmail;
    PlatformDependent<std::string> _publisherPage;
    int32_t _appStoreMoreGamesId = 0;
    std::string _developerSiteLink;
    // The desktop's attribution tracker: whether this user is asked for advertising consent.
    bool _consentRequired = true;
    RateConditions _rateConditions;

    // Reads the profile from the content. A missing or malformed file gives the defaults
    // above, with a log line naming the file and the problem.
    static ProjectProfile Load();
    // Reads a profile from its JSON text; false with the problem when it is not one.
    static bool Parse(const std::string& text, ProjectProfile& profile, std::string& problem);
};

}  // namespace Tessaro
