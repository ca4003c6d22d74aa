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
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

// The menu's lists in their plain form: the chapters, a chapter's (or the classic
// collection's) levels and today's daily challenge. Each keeps the routes of the
// full screens (what a tap selects and starts, the continue question over a saved level, the
// back key), with plain rows of buttons for looks.
namespace Tessaro::UI {

// One row or cell of a list: its button and the texts on it.
struct ListItem {
    Platform::UI::Button* button = nullptr;
    Platform::UI::Label* title = nullptr;
    Platform::UI::Label* detail = nullptr;
};

// The chapters (index 0 and up); a tap opens the chapter's levels above this screen.
class UIChaptersScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIChaptersScreen";

    void SetItems(std::vector<ListItem> items) { _items = std::move(items); }
    const std::vector<ListItem>& Items() const { return _items; }

    // Fills the rows from the catalogue and the player's stars, then the base open.
    void Open(Done done = {}) override;
    void HandleItemClicked(int32_t index);
    void HandleBackButtonClicked();

private:
    std::vector<ListItem> _items;
};

// The levels of the selected chapter or of the classic collection. A tap on an unlocked level
// starts it as a standard game, after the continue question when a level is saved.
class UILevelsScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UILevelsScreen";

    void SetItems(std::vector<ListItem> items) { _items = std::move(items); }
    void SetTitle(Platform::UI::Label* title) { _title = title; }
    const std::vector<ListItem>& Items() const { return _items; }

    void Open(Done done = {}) override;
    void HandleItemClicked(int32_t index);
    // Discards a saved level and starts the selected one.
    void LoadSelectedLevel();
    void HandleActionTaked(ActionType actionType);
    void HandleBackButtonClicked();

protected:
    void OnDestroy() override;

private:
    std::vector<ListItem> _items;
    Platform::Ref<Platform::UI::Label> _title;
    int32_t _selectedLevel = 0;
};

// Today's daily challenge, played as a daily game (after the continue question when a level
// is saved).
class UIDailyScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIDailyScreen";

    void SetLabels(Platform::UI::Label* date, Platform::UI::Label* result) {
        _date = date;
        _result = result;
    }
    // The day played: today.
    std::chrono::year_month_day Date() const;

    void Open(Done done = {}) override;
    void HandlePlayButtonClicked();
    void LoadSelectedDaily();
    void HandleActionTaked(ActionType actionType);
    void HandleBackButtonClicked();

protected:
    void OnDestroy() override;

private:
    Platform::Ref<Platform::UI::Label> _date;
    Platform::Ref<Platform::UI::Label> _result;
};

}  // namespace Tessaro::UI
