// SPDX-License-Identifier: MIT
#include "services/AppController.hpp"

#include "platform/core/Templates.hpp"
#include "platform/device/Device.hpp"
#include "progress/Settings.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::MobileExtensions {

namespace {
// Gives static access to the app services and runs the start-up that hands them the project
// profile. Accessors that need the controller's own state go through TheApp, which registers the
// template if that has not been done, while the advertising service is a separate process-wide
// pointer with a do-nothing object behind it. The profile is read on first demand, by Init or by
// Profile, and then kept in the controller.
constexpr const char* TemplatePath = "Singletons/AppController";

// The controller is reachable from any scene and any test without set-up: its template is
// registered on first use when the start-up has not done so.
AppController& TheApp() {
    if (!Platform::Templates::Exists(TemplatePath)) {
        RegisterAppControllerTemplate();
    }
    return AppController::Instance();
}

// There is no advertising network here: requests and consent go nowhere.
class NoAds final : public IAdsController {
public:
    void Init(const ProjectProfile& /*profile*/) override {}
    void RequestRewardBasedVideo() override {}
    void UpdateConsentAds() override {}
};

// Returned by reference so that SetAdsController can assign it. The pointer is not owned: a
// registered service must stay alive until another one, or nullptr, takes its place.
IAdsController*& RegisteredAds() {
    static IAdsController* ads = nullptr;
    return ads;
}

}  // namespace

void AppController::OnApplicationPause(bool paused) {
    if (!paused) {
        AdsController().HandleApplicationResumed();
    }
}

void AppController::Init() {
    // Has to come first, since the service Init calls below are given _profile.
    LoadProfile();
    UpdateOrientation();
    NotificationController().Init(_profile);
    AdsController().Init(_profile);
    SocialController().Init(_profile);
    RateController().Init(_profile);
    _initialized = true;
}

Tessaro::AnalyticsController& AppController::AnalyticsController() {
    AppController& app = TheApp();
    // The template fills this pointer already, so a component is added here only for a controller
    // object that was made without one.
    if (app._analyticsController == nullptr) {
        app._analyticsController = app.GetGameObject().AddComponent<Tessaro::AnalyticsController>();
    }
    return *app._analyticsController;
}

MobileExtensions::SocialController& AppController::SocialController() {
    return MobileExtensions::SocialController::Instance();
}

MobileExtensions::RateController& AppController::RateController() {
    return MobileExtensions::RateController::Instance();
}

Tessaro::NotificationController& AppController::NotificationController() {
    return Tessaro::NotificationController::Instance();
}

IAdsController& AppController::AdsController() {
    // Static, so the reference stays valid after the call. Callbacks and flags set on this object
    // are not carried over to a service registered later.
    static NoAds none;
    IAdsController* ads = RegisteredAds();
    return ads != nullptr ? *ads : none;
}

void AppController::SetAdsController(IAdsController* ads) {
    RegisteredAds() = ads;
}

const ProjectProfile& AppController::Profile() {
    AppController& app = TheApp();
    app.LoadProfile();
    return app._profile;
}

std::string AppController::Version() {
    return Profile()._version;
}

std::string AppController::Build() {
    return std::to_string(Profile()._build);
}

bool AppController::HasInternetConnection() {
    return Platform::Device::Reachability() != Platform::Device::NetworkReachability::NotReachable;
}

void AppController::UpdateOrientation() {
    using Platform::Device::Orientation;
    switch (Settings::SelectedRotationMode()) {
        case RotationMode::Portrait:
            Platform::Device::SetOrientation(Orientation::Portrait);
            break;
        case RotationMode::Landscape:
            Platform::Device::SetOrientation(Orientation::LandscapeLeft);
            break;
        // A mode outside the named ones is treated as Auto.
        case RotationMode::Auto:
        default:
            Platform::Device::SetOrientation(Orientation::Auto);
            break;
    }
    // A manager that has not started yet detects the orientation itself when it does.
    UI::UIManager* manager = UI::UIManager::Existing();
    if (manager != nullptr && manager->IsActiveAndEnabled()) {
        manager->CheckDeviceOrientation();
    }
}

void AppController::UnlockOrientation() {
    Platform::Device::SetOrientation(Platform::Device::Orientation::Auto);
}

void AppController::LoadProfile() {
    if (_profileLoaded) {
        return;
    }
    // Set before loading, so a call to Profile made during Load would return the
    // default-constructed profile instead of loading again.
    _profileLoaded = true;
    _profile = ProjectProfile::Load();
}

void RegisterAppControllerTemplate() {
    Platform::Templates::Register(TemplatePath, [](Platform::GameObject& root) {
        auto* app = root.AddComponent<AppController>();
        app->Persistent = true;
        app->_analyticsController = root.AddComponent<Tessaro::AnalyticsController>();
    });
}

}  // namespace Tessaro::MobileExtensions
