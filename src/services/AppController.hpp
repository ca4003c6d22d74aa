// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "common/SingletonComponent.hpp"
#include "services/AdsController.hpp"
#include "services/AnalyticsController.hpp"
#include "services/NotificationController.hpp"
#include "services/ProjectProfile.hpp"
#include "services/RateController.hpp"
#include "services/SocialController.hpp"

namespace Tessaro::MobileExtensions {

// The hub through which the game reaches its app services: analytics, social links and
// sharing, the rate prompt, advertising and push messaging, plus the project profile, the
// network's reachability and the display-orientation lock that follows the player's setting.
// Created from the persistent template "Singletons/AppController"
// (RegisterAppControllerTemplate), so the services survive scene changes; every accessor works
// before start-up has run Init (tests, a level started from the command line).
class AppController : public SingletonComponent<AppController> {
public:
    static constexpr const char* TemplateName = "AppController";
    static constexpr const char* TypeName = "AppController";

    // Set by the template before the object wakes.
    Tessaro::AnalyticsController* _analyticsController = nullptr;

    void Touch() override {}

    // Start-up, once: applies the orientation setting, sets up push messaging and advertising
    // with the profile, gives the social controller the profile and makes the rate
    // controller.
    void Init();
    bool IsInitialized() const { return _initialized; }

    static Tessaro::AnalyticsController& AnalyticsController();
    static MobileExtensions::SocialController& SocialController();
    static MobileExtensions::RateController& RateController();
    static Tessaro::NotificationController& NotificationController();
    static IAdsController& AdsController();
    // The advertising service registers itself here (nullptr: back to the stand-in, which
    // does nothing).
    static void SetAdsController(IAdsController* ads);

    // "Settings/ProjectProfile", read once (defaults, with a log line, when it cannot be).
    static const ProjectProfile& Profile();
    // The app version and build number of the profile ("1.0" and "0" when it cannot be
    // read).
    static std::string Version();
    static std::string Build();

    // True unless the network is not reachable at all (carrier data and a local network both
    // count).
    static bool HasInternetConnection();

    // Applies the player's RotationMode to the display (Auto: automatic rotation; Portrait;
    // Landscape: landscape-left) and lets the scene's screen manager re-detect the
    // orientation at once.
    static void UpdateOrientation();
    // Automatic rotation, whatever the setting.
    static void UnlockOrientation();

protected:
    // Back in the foreground: the advertising service hears of it.
    void OnApplicationPause(bool paused) override;

private:
    void LoadProfile();

    bool _initialized = false;
    bool _profileLoaded = false;
    ProjectProfile _profile;
};

// Registers "Singletons/AppController": a persistent object with the analytics service.
void RegisterAppControllerTemplate();

}  // namespace Tessaro::MobileExtensions
