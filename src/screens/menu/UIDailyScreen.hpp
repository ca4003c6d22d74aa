// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Event.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/Types.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Pager.hpp"
#include "progress/Enumerations.hpp"
#include "ui/LocalizedLabel.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

using CalendarDate = std::chrono::year_month_day;

// One day of a month page: its number, or the won mark instead, and the selection marker.
// A day can be chosen up to today, when its challenge is there to be played.
class UICalendarItem : public Platform::Component {
public:
    static constexpr const char* TypeName = "UICalendarItem";

    struct Parts {
        Platform::UI::Label* label = nullptr;
        Platform::Render::Color enabledColor{0.13f, 0.16f, 0.24f, 1.0f};
        Platform::Render::Color disabledColor{0.13f, 0.16f, 0.24f, 0.35f};
        Platform::GameObject* passed = nullptr;
        Platform::GameObject* selected = nullptr;
        Platform::UI::Button* button = nullptr;
        Platform::UI::Image* background = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    // The cell's day; it can be chosen when it is not after today and `playable` (its
    // challenge exists).
    void SetDateTime(CalendarDate date, CalendarDate today, bool playable = true);
    // A cell outside the month: empty and inert.
    void SetBlank();
    // A won day shows the mark instead of its number.
    void SetPassed(bool value);
    void SetSelected(bool value);
    // Takes the day out of play (its challenge failed to load).
    void Disable();

    Platform::UI::Button* Button() const { return _parts.button; }
    CalendarDate DateTime() const { return _date; }
    bool IsEnabled() const { return _enabled; }
    bool IsPassed() const { return _passedShown; }
    bool IsSelected() const { return _selectedShown; }

private:
    Parts _parts;
    CalendarDate _date{};
    bool _enabled = false;
    bool _passedShown = false;
    bool _selectedShown = false;
};

// One month: a grid of at least 37 cells, seven a row from Sunday; day 1 sits at the cell of
// its day of the week.
class UICalendarPage : public Platform::Component {
public:
    static constexpr const char* TypeName = "UICalendarPage";

    void SetDays(std::vector<UICalendarItem*> days) { _days = std::move(days); }
    const std::vector<UICalendarItem*>& Days() const { return _days; }
    // The part drawn: hidden while the page is far from the one shown.
    void SetContent(Platform::GameObject* content) { _content = content; }
    Platform::GameObject* Content() const { return _content; }

    // Fills the page with the month of `date` (its first day); `playable` says whether a day
    // has its challenge (none: every day has).
    void SetDate(CalendarDate date, CalendarDate today,
                 const std::set<CalendarDate>* playable = nullptr);
    void Deselect();
    // Selects a cell (again: nothing) and raises OnItemSelected with its day.
    void HandleItemClicked(int32_t index);
    // The cell of a day of this month, or nullptr.
    UICalendarItem* ItemOf(CalendarDate date) const;

    CalendarDate Date() const { return _date; }
    int32_t TotalDays() const { return _totalDays; }
    int32_t DaysOffset() const { return _daysOffset; }
    int32_t LastIndex() const { return _lastIndex; }
    Platform::Event<CalendarDate>& OnItemSelected() { return _onItemSelected; }

    static int32_t DaysInMonth(std::chrono::year year, std::chrono::month month);
    // Sunday 0 ... Saturday 6.
    static int32_t DayOfWeek(CalendarDate date);

private:
    std::vector<UICalendarItem*> _days;
    Platform::GameObject* _content = nullptr;
    CalendarDate _date{};
    int32_t _totalDays = 0;
    int32_t _daysOffset = 0;
    int32_t _lastIndex = -1;
    Platform::Event<CalendarDate> _onItemSelected;
};

// The selected day's caption and the progress of its month.
class UICalendarProgress : public Platform::Component {
public:
    static constexpr const char* TypeName = "UICalendarProgress";

    struct Parts {
        Platform::UI::Label* monthDayText = nullptr;
        Platform::UI::Label* yearText = nullptr;
        Platform::UI::Label* progressText = nullptr;
        Platform::UI::Image* progressBar = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    void SetMonthAndDay(const std::string& text);
    // The day as the language names it ("December 19", "19. Dezember"), following language
    // changes.
    void ShowMonthAndDay(CalendarDate date);
    void SetYear(const std::string& text);
    // "{current}/{total}", the bar filled to current / total.
    void SetProgress(int32_t current, int32_t total);

private:
    Parts _parts;
};

// The pager of months with its header and page buttons: the months from the first that has
// daily challenges up to this month, this month last. One day is selected across all pages.
class UICalendarView : public Platform::Component {
public:
    static constexpr const char* TypeName = "UICalendarView";

    struct Parts {
        LocalizedLabel* header = nullptr;
        Platform::GameObject* previousButton = nullptr;
        Platform::GameObject* nextButton = nullptr;
        Platform::UI::Pager* scrollSnap = nullptr;
        UICalendarProgress* calendarProgress = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }
    // The object template of one month page ("Menu/CalendarPage"); Init builds one page per
    // month from it under the pager.
    void SetPageTemplate(std::string path) { _pageTemplate = std::move(path); }
    const std::vector<UICalendarPage*>& Pages() const { return _pages; }

    // Fills the pages and selects the player's last chosen day (today when it lies outside
    // the pages or after today).
    void Init(CalendarDate firstMonth, CalendarDate today,
              const std::set<CalendarDate>* playable = nullptr);
    void HandlePageChanged(int32_t page);
    void HandleItemSelected(CalendarDate date);
    void HandleNextButtonClicked();
    void HandlePreviousButtonClicked();

    CalendarDate Id() const { return _id; }
    int32_t CurrentPage() const { return _currentPage; }
    // The cell of a day, on its month's page, or nullptr.
    UICalendarItem* ItemOf(CalendarDate date) const;

protected:
    void OnDestroy() override;

private:
    // Only the pages near the one shown are drawn.
    void ShowNear(int32_t page);

    Parts _parts;
    std::string _pageTemplate;
    std::vector<UICalendarPage*> _pages;
    int32_t _currentPage = 0;
    CalendarDate _id{};
    bool _subscribed = false;
};

// The daily challenges: the calendar, the selected day's progress, the play button and the
// daily streak (said gently when it has ended). The calendar is built the first time the
// screen opens in a menu scene; the streak is shown as it stands at every opening.
class UIDailyScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIDailyScreen";

    struct Parts {
        UICalendarView* calendarView = nullptr;
        UICalendarProgress* calendarProgress = nullptr;
        Platform::UI::RectTransform* calendarRect = nullptr;
        Platform::UI::RectTransform* progressRect = nullptr;
        Platform::UI::RectTransform* pushNotifications = nullptr;
        // The daily streak ("Streak: 3 · Best: 5") and a word on where it stands.
        LocalizedLabel* streakCaption = nullptr;
        LocalizedLabel* streakText = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    void Open(Done done = {}) override;
    void HandleOrientationChanged() override;

    void HandlePlayButtonClicked();
    void LoadSelectedDaily();
    void HandleActionTaked(ActionType actionType);
    void HandleBackButtonClicked();

    // The day played: the calendar's selection.
    CalendarDate Date() const;
    bool IsBuilt() const { return _built; }
    // The first month with a daily challenge in the content, and the days that have one.
    static CalendarDate FirstDailyMonth(const std::set<CalendarDate>& days, CalendarDate today);
    static std::set<CalendarDate> DailyDays();

protected:
    void OnDestroy() override;

private:
    void Build();
    void ShowStreak();

    Parts _parts;
    bool _built = false;
};

}  // namespace Tessaro::UI
