#include "services/SocialController.hpp"

#include <nlohmann/json.hpp>

#include "common/TsDebug.hpp"
#include "platform/core/Json.hpp"
#include "platform/device/Share.hpp"
#include "platform/resources/Resources.hpp"

namespace Tessaro::MobileExtensions {
namespace {

constexpr const char* ProfilePath = "Settings/ProjectProfile";

}  // namespace

SocialController& SocialController::Instance() {
    static SocialController instance;
    return instance;
}

const std::string& SocialController::ShareLink() {
    if (_loaded) {
        return _shareLink;
    }
    _loaded = true;
    const auto bytes = Platform::Resources::ReadBytes(ProfilePath, ".json");
    if (!bytes) {
        TsDebug::LogWarning(std::string(ProfilePath) + ".json: missing, sharing without a link");
        return _shareLink;
    }
    try {
        const Platform::Json::Parsed parsed = Platform::Json::Parse(*bytes);
        if (!parsed) {
            throw std::invalid_argument("malformed JSON: " + parsed.problem);
        }
        const nlohmann::json& profile = parsed.value;
        _shareLink = profile.at("_shareLink").get<std::string>();
    } catch (const std::exception& error) {
        TsDebug::LogWarning(std::string(ProfilePath) + ".json: " + error.what());
    }
    return _shareLink;
}

void SocialController::ShareDialog(std::string_view subject, std::string_view message) {
    Platform::Device::Share(subject, message);
}

}  // namespace Tessaro::MobileExtensions
