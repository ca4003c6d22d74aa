// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/ProjectProfile.hpp"

namespace Tessaro::MobileExtensions {

// Links, sharing and support mail. Pages and mail open outside the app through the checked
// link opener (Platform::Device::OpenUrl: only http, https and mailto links, anything else is
// refused and logged); on a desktop a share goes to the clipboard with a notice on screen
// (Platform::Device::Share). Start-up gives it the profile; until then it reads the profile
// itself. Process-wide, main thread only.
class SocialController {
public:
    static SocialController& Instance();

    void Init(const ProjectProfile& profile) { _profile = profile; }
    void SetProfile(const ProjectProfile& profile) { _profile = profile; }

    // The profile's links ("" when the profile has none).
    const std::string& LikeLink();
    const std::string& FollowLink();
    const std::string& ShareLink();
    const std::string& PrivacyPolicyLink();
    const std::string& TermsOfUsageLink();
    const std::string& DeveloperSiteLink();

    // Opens a page outside the app; false (logged) when the link is empty or refused.
    bool OpenPage(std::string_view link);
    void ShareDialog(std::string_view subject, std::string_view message);
    // Opens the publisher's store page of this platform; false (logged) when the profile has
    // none or the link is refused.
    bool MoreGames();
    // A support mail to the profile's address, the title as its subject and the platform,
    // version and device description as its body (both escaped with EscapeUrl).
    bool CustomerSupport(std::string_view title);
    // The "mailto:" link CustomerSupport opens.
    std::string SupportMailLink(std::string_view title);
    void StoreClosed();

private:
    const ProjectProfile& Profile();

    std::optional<ProjectProfile> _profile;
};

}  // namespace Tessaro::MobileExtensions
