#pragma once

#include <string>

#include "common/SingletonComponent.hpp"
#include "services/AnalyticsController.hpp"

namespace Tessaro::MobileExtensions {

// The hub through which the game reaches its app services. Created from the persistent
// template "Singletons/AppController" (RegisterAppControllerTemplate), so the services survive
// scene changes. For now it carries the analytics service and the app's version; the other
// services join it as they are built.
class AppController : public SingletonComponent<AppController> {
public:
    static constexpr const char* TemplateName = "AppController";
    static constexpr const char* TypeName = "AppController";

    // Set by the template before the object wakes.
    Tessaro::AnalyticsController* _analyticsController = nullptr;

    void Touch() override {}

    static Tessaro::AnalyticsController& AnalyticsController();
    // The app version and build number of "Settings/ProjectProfile" ("1.0" and "0" when the
    // profile cannot be read, with a log line).
    static std::string Version();
    static std::string Build();

private:
    void LoadProfile();

    bool _profileLoaded = false;
    std::string _version;
    int32_t _build = 0;
};

// Registers "Singletons/AppController": a persistent object with the analytics service.
void RegisterAppControllerTemplate();

}  // namespace Tessaro::MobileExtensions
