// SPDX-License-Identifier: MIT
#include "services/ProjectProfile.hpp"

#include <nlohmann/json.hpp>

#include "common/TsDebug.hpp"
#include "platform/core/Json.hpp"
#include "platform/resources/Resources.hpp"

namespace Tessaro {

// Read by nlohmann::json for the "adsProfile" entries.
void from_json(const nlohmann::json& json, AdsProfile& ads) {
    // Turns the profile's JSON text into a ProjectProfile and answers lookups of per-platform
    // values. Load fetches the bytes, Parse fills a fresh profile field by field, and the helpers
    // leave a field at its default when its key is absent. A value of the wrong type makes
    // nlohmann::json throw; Parse catches that and reports it as the problem, which Load logs
    // before falling back to the defaults.
    ads._rewardedVideo = json.value("_rewardedVideo", std::string());
}

namespace {

// The platforms ReadPlatforms looks for. An enumerator added to MobilePlatform must be listed here
// too, or its entries are skipped without a log line.
constexpr MobilePlatform Platforms[] = {MobilePlatform::iOS, MobilePlatform::Android,
                                        MobilePlatform::Amazon, MobilePlatform::Other};

template <class T>
void ReadPlatforms(const nlohmann::json& profile, const char* field, PlatformDependent<T>& out) {
    if (!profile.contains(field)) {
        return;
    }
    const nlohmann::json& values = profile.at(field);
    for (MobilePlatform platform : Platforms) {
        // The JSON keys are the exact names ToString gives, so "iOS" is found but "ios" is
        // ignored. A platform without an entry stays out of the map and is reported only when
        // ValueByPlatform asks for it.
        if (values.contains(ToString(platform))) {
            out.Set(platform, values.at(ToString(platform)).get<T>());
        }
    }
}

template <class T>
void ReadField(const nlohmann::json& profile, const char* field, T& out) {
    // Only an absent key keeps the default: a key holding null or another type throws from get and
    // fails the whole parse.
    if (profile.contains(field)) {
        out = profile.at(field).get<T>();
    }
}

}  // namespace

const char* ToString(MobilePlatform platform) {
    switch (platform) {
        case MobilePlatform::iOS:
            return "iOS";
        case MobilePlatform::Android:
            return "Android";
        case MobilePlatform::Amazon:
            return "Amazon";
        case MobilePlatform::Other:
            return "Other";
    }
    return "Other";
}

template <class T>
const T& PlatformDependent<T>::ValueByPlatform(MobilePlatform platform) const {
    const auto found = _values.find(platform);
    if (found != _values.end()) {
        return found->second;
    }
    TsDebug::LogError(std::string(ProjectProfile::Path) + ".json: no entry for the platform " +
                      ToString(platform));
    // A static, one for each T, because the method returns a reference that must outlive the call.
    static const T none{};
    return none;
}

// The body of ValueByPlatform is visible only in this source file, so each type it is used with
// elsewhere needs an instantiation here, or the program won't link.
template class PlatformDependent<std::string>;
template class PlatformDependent<std::vector<std::string>>;
template class PlatformDependent<AdsProfile>;

bool ProjectProfile::Parse(const std::string& text, ProjectProfile& profile, std::string& problem) {
    const Platform::Json::Parsed parsed = Platform::Json::Parse(text);
    if (!parsed) {
        problem = "malformed JSON: " + parsed.problem;
        return false;
    }
    try {
        const nlohmann::json& json = parsed.value;
        if (!json.is_object()) {
            problem = "not a JSON object";
            return false;
        }
        // Filled apart from the caller's profile and moved over only at the end, so a field that
        // throws halfway leaves the caller's profile untouched.
        ProjectProfile read;
        ReadPlatforms(json, "_bundleId", read._bundleId);
        ReadField(json, "_appleId", read._appleId);
        ReadField(json, "_useTestDevice", read._useTestDevice);
        ReadPlatforms(json, "_testDevices", read._testDevices);
        ReadField(json, "_shareLink", read._shareLink);
        ReadField(json, "_privacyPolicyLink", read._privacyPolicyLink);
        ReadField(json, "_termsOfUsageLink", read._termsOfUsageLink);
        ReadField(json, "_twitterLink", read._twitterLink);
        ReadField(json, "_fbPageLink", read._fbPageLink);
        ReadField(json, "_supportEmail", read._supportEmail);
        ReadPlatforms(json, "_publisherPage", read._publisherPage);
        ReadField(json, "_appStoreMoreGamesId", read._appStoreMoreGamesId);
        ReadField(json, "_developerSiteLink", read._developerSiteLink);
        ReadPlatforms(json, "adsProfile", read.adsProfile);
        ReadField(json, "_consentRequired", read._consentRequired);
        // Each condition is optional on its own: a file giving just _minLaunches keeps the other
        // defaults, such as 24 postpone hours.
        if (json.contains("_rateConditions")) {
            const nlohmann::json& rate = json.at("_rateConditions");
            RateConditions& c = read._rateConditions;
            ReadField(rate, "_minLaunches", c._minLaunches);
            ReadField(rate, "_minEvents", c._minEvents);
            ReadField(rate, "_hoursSinceInstall", c._hoursSinceInstall);
            ReadField(rate, "_hoursSinceLaunch", c._hoursSinceLaunch);
            ReadField(rate, "_postponeHours", c._postponeHours);
            ReadField(rate, "_requireInternet", c._requireInternet);
        }
        profile = std::move(read);
        return true;
    } catch (const nlohmann::json::exception& error) {
        problem = error.what();
        return false;
    }
}

ProjectProfile ProjectProfile::Load() {
    ProjectProfile profile;
    const auto bytes = Platform::Resources::ReadBytes(Path, ".json");
    // A missing file isn't fatal: the caller gets a usable profile with empty links and the
    // build's own version.
    if (!bytes) {
        TsDebug::LogError(std::string(Path) + ".json: missing; the app runs with no links");
        return profile;
    }
    std::string problem;
    if (!Parse(*bytes, profile, problem)) {
        TsDebug::LogError(std::string(Path) + ".json: " + problem + "; the app runs with no links");
        return ProjectProfile{};
    }
    return profile;
}

}  // namespace Tessaro
