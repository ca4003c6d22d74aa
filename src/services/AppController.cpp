#include "services/AppController.hpp"

#include <nlohmann/json.hpp>

#include "common/Constants.hpp"
#include "platform/core/Json.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Templates.hpp"
#include "platform/resources/Resources.hpp"

namespace Tessaro::MobileExtensions {

namespace {
constexpr const char* ProfilePath = "Settings/ProjectProfile";
constexpr const char* TemplatePath = "Singletons/AppController";

// The controller is reachable from any scene and any test without set-up: its template is
// registered on first use when the start-up has not done so.
AppController& TheApp() {
    if (!Platform::Templates::Exists(TemplatePath)) {
        RegisterAppControllerTemplate();
    }
    return AppController::Instance();
}
}  // namespace

Tessaro::AnalyticsController& AppController::AnalyticsController() {
    AppController& app = TheApp();
    if (app._analyticsController == nullptr) {
        app._analyticsController = app.GetGameObject().AddComponent<Tessaro::AnalyticsController>();
    }
    return *app._analyticsController;
}

std::string AppController::Version() {
    AppController& app = TheApp();
    app.LoadProfile();
    return app._version;
}

std::string AppController::Build() {
    AppController& app = TheApp();
    app.LoadProfile();
    return std::to_string(app._build);
}

void AppController::LoadProfile() {
    if (_profileLoaded) {
        return;
    }
    _profileLoaded = true;
    _version = Constants::Settings::DefaultVersion;
    _build = 0;
    const auto bytes = Platform::Resources::ReadBytes(ProfilePath, ".json");
    if (!bytes) {
        Platform::Log::Write(Platform::Log::Severity::Error,
                             std::string(ProfilePath) + ".json: missing");
        return;
    }
    try {
        const Platform::Json::Parsed parsed = Platform::Json::Parse(*bytes);
        if (!parsed) {
            throw std::invalid_argument("malformed JSON: " + parsed.problem);
        }
        const nlohmann::json& profile = parsed.value;
        _version = profile.at("_version").get<std::string>();
        _build = profile.at("_build").get<int32_t>();
    } catch (const std::exception& error) {
        _version = Constants::Settings::DefaultVersion;
        _build = 0;
        Platform::Log::Write(Platform::Log::Severity::Error,
                             std::string(ProfilePath) + ".json: " + error.what());
    }
}

void RegisterAppControllerTemplate() {
    Platform::Templates::Register(TemplatePath, [](Platform::GameObject& root) {
        auto* app = root.AddComponent<AppController>();
        app->Persistent = true;
        app->_analyticsController = root.AddComponent<Tessaro::AnalyticsController>();
    });
}

}  // namespace Tessaro::MobileExtensions
