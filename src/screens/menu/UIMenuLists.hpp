#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "progress/Enumerations.hpp"
// The screen base needs the backdrop type complete.
#include "screens/menu/UIChaptersScreen.hpp"
#include "screens/menu/UIDailyScreen.hpp"
#include "screens/menu/UILevelsScreen.hpp"
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

// The menu's lists: the chapters, a chapter's (or the classic collection's) levels and the
// daily calendar have their own headers; the settings here keep their plain form.
namespace Tessaro::UI {

// The settings: the rules page, the local event log switch and the app's version.
class UISettingsScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UISettingsScreen";

    void SetAnalyticsLabel(Platform::UI::Label* label) { _analyticsLabel = label; }

    void Open(Done done = {}) override;
    void HandleRulesButtonClicked();
    // Turns the local event log on or off.
    void HandleAnalyticsLogClicked();
    void HandleBackButtonClicked();

private:
    void ShowAnalyticsState();

    Platform::Ref<Platform::UI::Label> _analyticsLabel;
};

}  // namespace Tessaro::UI
