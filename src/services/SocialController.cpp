#include "services/SocialController.hpp"

#include "common/TsDebug.hpp"
#include "platform/device/Links.hpp"
#include "platform/device/Share.hpp"

namespace Tessaro::MobileExtensions {

SocialController& SocialController::Instance() {
    static SocialController instance;
    return instance;
}

const ProjectProfile& SocialController::Profile() {
    if (!_profile) {
        _profile = ProjectProfile::Load();
    }
    return *_profile;
}

const std::string& SocialController::ShareLink() {
    return Profile()._shareLink;
}

const std::string& SocialController::DeveloperSiteLink() {
    return Profile()._developerSiteLink;
}

void SocialController::ShareDialog(std::string_view subject, std::string_view message) {
    Platform::Device::Share(subject, message);
}

bool SocialController::MoreGames() {
    const std::string& page = Profile()._publisherPage.Value();
    if (page.empty()) {
        TsDebug::LogWarning(std::string(ProjectProfile::Path) + ".json: no publisher page to open");
        return false;
    }
    return Platform::Device::OpenUrl(page);
}

}  // namespace Tessaro::MobileExtensions
