#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/ProjectProfile.hpp"

namespace Tessaro::MobileExtensions {

// Links and sharing: the share link of the project profile, a share dialog (on a desktop the
// text goes to the clipboard, Platform::Device::Share) and the publisher's page, opened outside
// the app through the checked link opener (Platform::Device::OpenUrl). Start-up gives it the
// profile; until then it reads the profile itself. Process-wide, main thread only.
class SocialController {
public:
    static SocialController& Instance();

    void SetProfile(const ProjectProfile& profile) { _profile = profile; }

    // The profile's "_shareLink" ("" when the profile has none).
    const std::string& ShareLink();
    // The profile's "_developerSiteLink".
    const std::string& DeveloperSiteLink();
    void ShareDialog(std::string_view subject, std::string_view message);
    // Opens the publisher's store page of this platform; false (logged) when the profile has
    // none or the link is refused.
    bool MoreGames();

private:
    const ProjectProfile& Profile();

    std::optional<ProjectProfile> _profile;
};

}  // namespace Tessaro::MobileExtensions
