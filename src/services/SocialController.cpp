// SPDX-License-Identifier: MIT
#include "services/SocialController.hpp"

#include "common/StringExtension.hpp"
#include "common/TsDebug.hpp"
#include "platform/device/Links.hpp"
#include "platform/device/Share.hpp"
#include "platform/localization/Format.hpp"
#include "services/DeviceInfo.hpp"

namespace Tessaro::MobileExtensions {

// Opens the profile's links, shares text and builds the support mail. Everything reads the profile
// through Profile(), which loads it on first need if Init or SetProfile hasn't supplied one.
// Methods that open a link first turn away an empty value with a warning, then return what the
// platform's opener answers.
SocialController& SocialController::Instance() {
    static SocialController instance;
    return instance;
}

const ProjectProfile& SocialController::Profile() {
    // Loaded at most once: a failed load still yields a default profile, which is kept, so the
    // file isn't read again on each call.
    if (!_profile) {
        _profile = ProjectProfile::Load();
    }
    return *_profile;
}

// This and the getters below return references into the held profile, so a later Init or
// SetProfile changes the text behind them.
const std::string& SocialController::LikeLink() {
    return Profile()._fbPageLink;
}

const std::string& SocialController::FollowLink() {
    return Profile()._twitterLink;
}

const std::string& SocialController::ShareLink() {
    return Profile()._shareLink;
}

const std::string& SocialController::PrivacyPolicyLink() {
    return Profile()._privacyPolicyLink;
}

const std::string& SocialController::TermsOfUsageLink() {
    return Profile()._termsOfUsageLink;
}

const std::string& SocialController::DeveloperSiteLink() {
    return Profile()._developerSiteLink;
}

bool SocialController::OpenPage(std::string_view link) {
    if (link.empty()) {
        TsDebug::LogWarning(std::string(ProjectProfile::Path) + ".json: no link to open");
        return false;
    }
    return Platform::Device::OpenUrl(link);
}

void SocialController::ShareDialog(std::string_view subject, std::string_view message) {
    Platform::Device::Share(subject, message);
}

bool SocialController::MoreGames() {
    // A profile with no entry for Android gives an empty string here, after Value has logged the
    // missing entry.
    const std::string& page = Profile()._publisherPage.Value();
    if (page.empty()) {
        TsDebug::LogWarning(std::string(ProjectProfile::Path) + ".json: no publisher page to open");
        return false;
    }
    return Platform::Device::OpenUrl(page);
}

std::string SocialController::SupportMailLink(std::string_view title) {
    const std::string subject = StringExtension::EscapeUrl(title);
    // Left unescaped, since the body that contains it is escaped as a whole below; escaping here
    // too would do it twice.
    const std::string device = Platform::Localization::Format(
        "{0}, {1}, {2}, {3}", DeviceInfo::Name(), DeviceInfo::Model(), DeviceInfo::Type(),
        DeviceInfo::ScreenResolution());
    // The device text fills one slot, so the body reads platform, version, name, model, type,
    // resolution, operating system.
    const std::string body = StringExtension::EscapeUrl(
        Platform::Localization::Format("{0}, {1}, {2}, {3}", ToString(DeviceInfo::MobilePlatform()),
                                       Profile()._version, device, DeviceInfo::OperatingSystem()));
    // The "?" and "&" must stay literal to separate the mail's fields, which is why subject and
    // body are escaped beforehand, not the finished link.
    return Platform::Localization::Format("mailto:{0}?subject={1}&body={2}",
                                          Profile()._supportEmail, subject, body);
}

bool SocialController::CustomerSupport(std::string_view title) {
    // Checked first, as SupportMailLink would otherwise build a link with no recipient.
    if (Profile()._supportEmail.empty()) {
        TsDebug::LogWarning(std::string(ProjectProfile::Path) + ".json: no support address");
        return false;
    }
    return Platform::Device::OpenUrl(SupportMailLink(title));
}

void SocialController::StoreClosed() {
    TsDebug::Log("MoreGames Closed");
}

}  // namespace Tessaro::MobileExtensions
