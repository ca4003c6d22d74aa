// SPDX-License-Identifier: MIT
#include "screens/menu/UIDailyScreen.hpp"

#include <algorithm>

#include "common/Constants.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Templates.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/resources/Resources.hpp"
#include "play/LevelController.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/menu/ContinueQuestion.hpp"
#include "screens/menu/UIStatisticsScreen.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

using Platform::Localization::Format;
using Platform::Localization::LocalizationManager;
using namespace std::chrono;

namespace {

// Runs the daily calendar from its first opening to the start of a game. The screen gathers the
// days that have a challenge and hands them to the month view, which builds and fills one page per
// month. A tap goes from a cell to its page, which moves the marker and raises an event; the month
// view answers by storing the day, updating the progress and clearing the other pages. That stored
// day is what the play button loads, so nothing starts until a valid one is there.
constexpr int32_t ToInt(unsigned value) {
    return static_cast<int32_t>(value);
}

// Months are compared and counted by their first day, so any day of a month stands for the whole
// of it.
CalendarDate FirstOfMonth(CalendarDate date) {
    return date.year() / date.month() / day{1};
}

bool SameMonth(CalendarDate a, CalendarDate b) {
    return a.year() == b.year() && a.month() == b.month();
}

// The day is ignored and the year carries twelve months: November 2023 to February 2024 gives 1 *
// 12 + 2 - 11 = 3. The result is negative when `to` is the earlier month.
int32_t MonthsBetween(CalendarDate from, CalendarDate to) {
    return (static_cast<int>(to.year()) - static_cast<int>(from.year())) * 12 +
           ToInt(static_cast<unsigned>(to.month())) - ToInt(static_cast<unsigned>(from.month()));
}

// Puts the month number, 1 to 12, into the term pattern; the caller gives the term to a
// LocalizedLabel.
std::string MonthTerm(CalendarDate date) {
    return Format(Constants::Localization::Month, ToInt(static_cast<unsigned>(date.month())));
}

}  // namespace

// ---- A day ----

void UICalendarItem::SetDateTime(CalendarDate date, CalendarDate today, bool playable) {
    _date = date;
    // Both conditions must hold: a shipped challenge dated after today stays closed until its day
    // comes.
    _enabled = sys_days(date) <= sys_days(today) && playable;
    if (_parts.label != nullptr) {
        _parts.label->SetText(std::to_string(static_cast<unsigned>(date.day())));
        _parts.label->SetColor(_enabled ? _parts.enabledColor : _parts.disabledColor);
    }
    if (_parts.button != nullptr) {
        _parts.button->SetInteractable(_enabled);
        // SetBlank hides the button, so a cell that gets a day again has to show it.
        _parts.button->GetGameObject().SetActive(true);
    }
}

// Resets the cell before a month is laid out. The value-initialised date has month 0 and day 0, so
// its ok() is false, and UICalendarPage::HandleItemClicked refuses the cell for that reason.
void UICalendarItem::SetBlank() {
    _date = {};
    _enabled = false;
    SetPassed(false);
    SetSelected(false);
    if (_parts.label != nullptr) {
        _parts.label->SetText("");
    }
    if (_parts.button != nullptr) {
        _parts.button->SetInteractable(false);
        _parts.button->GetGameObject().SetActive(false);
    }
}

// Number and mark exclude each other: passing false brings the number's object back, which a
// reused cell needs after a won day.
void UICalendarItem::SetPassed(bool value) {
    _passedShown = value;
    if (_parts.passed != nullptr) {
        _parts.passed->SetActive(value);
    }
    if (_parts.label != nullptr) {
        _parts.label->GetGameObject().SetActive(!value);
    }
}

void UICalendarItem::SetSelected(bool value) {
    _selectedShown = value;
    if (_parts.selected != nullptr) {
        _parts.selected->SetActive(value);
    }
}

// Leaves the date, the won mark and the selection as they are; the page refuses later taps because
// IsEnabled() is now false.
void UICalendarItem::Disable() {
    _enabled = false;
    if (_parts.label != nullptr) {
        _parts.label->SetColor(_parts.disabledColor);
    }
    if (_parts.button != nullptr) {
        _parts.button->SetInteractable(false);
    }
}

// ---- A month ----

int32_t UICalendarPage::DaysInMonth(year y, month m) {
    return ToInt(static_cast<unsigned>((y / m / last).day()));
}

int32_t UICalendarPage::DayOfWeek(CalendarDate date) {
    return ToInt(weekday(sys_days(date)).c_encoding());
}

// Lays the month out in two passes: every cell is blanked, then the days are written from the
// offset of the first weekday. Cells before day 1 and after the last day therefore stay blank,
// whatever the page showed before.
void UICalendarPage::SetDate(CalendarDate date, CalendarDate today,
                             const std::set<CalendarDate>* playable) {
    date = FirstOfMonth(date);
    const ChapterData month = Player::Instance().GetDaily(date);
    _date = date;
    _totalDays = DaysInMonth(date.year(), date.month());
    // Day d sits at cell offset + d - 1. In a month that starts on a Wednesday the offset is 3, so
    // day 1 is cell 3 and day 31 is cell 33. The worst case, 31 days from a Saturday, ends at cell
    // 36, hence the 37 cells.
    _daysOffset = DayOfWeek(date);
    for (UICalendarItem* item : _days) {
        if (item != nullptr) {
            item->SetBlank();
        }
    }
    for (int32_t d = 1; d <= _totalDays; ++d) {
        const auto index = static_cast<size_t>(_daysOffset + d - 1);
        // A grid with too few cells or a null entry loses those days only; the rest of the month
        // is still filled.
        if (index >= _days.size() || _days[index] == nullptr) {
            continue;
        }
        UICalendarItem& item = *_days[index];
        const CalendarDate day_ = date.year() / date.month() / day{static_cast<unsigned>(d)};
        item.SetDateTime(day_, today, playable == nullptr || playable->contains(day_));
        // The month's Levels are indexed by day, day 1 at 0. The list may be shorter than the
        // month; days past its end count as not won.
        const auto entry = static_cast<size_t>(d - 1);
        item.SetPassed(entry < month.Levels.size() && month.Levels[entry].Stars > 0);
        if (Platform::UI::Button* button = item.Button()) {
            const auto cell = static_cast<int32_t>(index);
            // Cleared first so that filling the page again leaves one handler per button instead
            // of stacking another. The lambda keeps the cell index, not the day.
            button->OnClick().Clear();
            button->OnClick().Add([this, cell] { HandleItemClicked(cell); });
            button->SetHandlerName("HandleDayClicked_" + std::to_string(d));
        }
    }
}

// Raises no event, so the view can call it on the other pages from inside its own selection
// handler. The bounds are checked because SetDays may have put in a shorter list since the
// selection.
void UICalendarPage::Deselect() {
    if (_lastIndex != -1) {
        if (static_cast<size_t>(_lastIndex) < _days.size() && _days[_lastIndex] != nullptr) {
            _days[static_cast<size_t>(_lastIndex)]->SetSelected(false);
        }
        _lastIndex = -1;
    }
}

void UICalendarPage::HandleItemClicked(int32_t index) {
    if (index == _lastIndex || index < 0 || static_cast<size_t>(index) >= _days.size()) {
        return;
    }
    UICalendarItem* item = _days[static_cast<size_t>(index)];
    // A cell that carries no day of this month, or cannot be played, is never selected.
    if (item == nullptr || !item->DateTime().ok() || !item->IsEnabled()) {
        return;
    }
    // The old marker goes and the new index is stored before the event is raised, so listeners
    // find the page already in its new state.
    Deselect();
    _lastIndex = index;
    item->SetSelected(true);
    _onItemSelected.Raise(item->DateTime());
}

// Uses the same cell formula as SetDate, so it holds only once the page has been filled; the month
// test keeps a day of another month from landing on a cell here.
UICalendarItem* UICalendarPage::ItemOf(CalendarDate date) const {
    if (!SameMonth(date, _date)) {
        return nullptr;
    }
    const auto index =
        static_cast<size_t>(_daysOffset + ToInt(static_cast<unsigned>(date.day())) - 1);
    return index < _days.size() ? _days[index] : nullptr;
}

// ---- The progress ----

void UICalendarProgress::SetMonthAndDay(const std::string& text) {
    if (_parts.monthDayText != nullptr) {
        // A LocalizedLabel on the same object, such as the one ShowMonthAndDay adds, has its term
        // cleared before the plain text is written.
        if (auto* localized = _parts.monthDayText->GetGameObject().GetComponent<LocalizedLabel>()) {
            localized->SetTerm("");
        }
        _parts.monthDayText->SetText(text);
    }
}

void UICalendarProgress::ShowMonthAndDay(CalendarDate date) {
    Platform::UI::Label* label = _parts.monthDayText;
    if (label == nullptr) {
        return;
    }
    auto* localized = label->GetGameObject().GetComponent<LocalizedLabel>();
    // The component is added on first use and bound to the label; later calls find it and only
    // change its argument and term.
    if (localized == nullptr) {
        localized = label->GetGameObject().AddComponent<LocalizedLabel>();
        localized->SetLabel(label);
    }
    localized->SetArguments({std::to_string(static_cast<unsigned>(date.day()))});
    localized->SetTerm(
        Format(Constants::Localization::MonthDay, ToInt(static_cast<unsigned>(date.month()))));
}

void UICalendarProgress::SetYear(const std::string& text) {
    if (_parts.yearText != nullptr) {
        _parts.yearText->SetText(text);
    }
}

void UICalendarProgress::SetProgress(int32_t current, int32_t total) {
    if (_parts.progressText != nullptr) {
        _parts.progressText->SetText(Format("{0}/{1}", current, total));
    }
    if (_parts.progressBar != nullptr) {
        // A total of 0 gives an empty bar instead of a division by zero. 7 of 28 fills 0.25; a
        // current above the total fills the bar, while the text still shows the raw numbers.
        _parts.progressBar->SetFillAmount(
            total > 0
                ? std::clamp(static_cast<float>(current) / static_cast<float>(total), 0.0f, 1.0f)
                : 0.0f);
    }
}

// ---- The months ----

void UICalendarView::Init(CalendarDate firstMonth, CalendarDate today,
                          const std::set<CalendarDate>* playable) {
    firstMonth = FirstOfMonth(firstMonth);
    const CalendarDate thisMonth = FirstOfMonth(today);
    // A first month later than today's would make the page count zero or less; pulling it back
    // leaves at least the current month.
    if (sys_days(firstMonth) > sys_days(thisMonth)) {
        firstMonth = thisMonth;
    }
    // Both end months count: November 2023 to February 2024 is 3 + 1 = 4 pages.
    const int32_t count = MonthsBetween(firstMonth, thisMonth) + 1;
    Platform::GameObject* pager =
        _parts.scrollSnap != nullptr ? &_parts.scrollSnap->GetGameObject() : nullptr;
    // Pages from an earlier call are kept and only the lacking ones are made. A template that
    // gives no page must end the loop, since the list would never reach the count.
    while (static_cast<int32_t>(_pages.size()) < count) {
        Platform::GameObject* object = Platform::Templates::Instantiate(_pageTemplate, pager);
        UICalendarPage* page = object != nullptr ? object->GetComponent<UICalendarPage>() : nullptr;
        if (page == nullptr) {
            Platform::Log::Write(
                Platform::Log::Severity::Error,
                "calendar: the page template \"" + _pageTemplate + "\" gives no month page");
            break;
        }
        object->SetName("Month " + std::to_string(_pages.size()));
        _pages.push_back(page);
    }
    const auto n = static_cast<int32_t>(_pages.size());

    // The player's last choice; one before the first month or after today (the clock was set
    // back) selects today.
    CalendarDate selected = Player::Instance().SelectedDailyDate();
    // ok() is tested first because converting an invalid date to sys_days gives no meaningful
    // value.
    if (!selected.ok() || sys_days(selected) > sys_days(today) ||
        sys_days(selected) < sys_days(firstMonth)) {
        selected = today;
    }
    // The last page is the fallback when no page holds the selected month.
    _currentPage = n - 1;
    for (int32_t i = 0; i < n; ++i) {
        // Adding months to a year_month carries into the next year: November 2023 plus 3 is
        // February 2024.
        const year_month ym = year_month(firstMonth.year(), firstMonth.month()) + months{i};
        const CalendarDate month = ym / day{1};
        UICalendarPage& page = *_pages[static_cast<size_t>(i)];
        page.SetDate(month, today, playable);
        // Removing before adding keeps one subscription per page when Init runs again.
        page.OnItemSelected().Remove(this, &UICalendarView::HandleItemSelected);
        page.OnItemSelected().Add(this, &UICalendarView::HandleItemSelected);
        if (SameMonth(selected, month)) {
            _currentPage = i;
        }
    }
    _subscribed = true;
    if (_parts.scrollSnap != nullptr) {
        _parts.scrollSnap->OnPageChanged().Remove(this, &UICalendarView::HandlePageChanged);
        _parts.scrollSnap->OnPageChanged().Add(this, &UICalendarView::HandlePageChanged);
        _parts.scrollSnap->SetStartingPage(_currentPage);
        _parts.scrollSnap->GoToPage(_currentPage, false);
    }
    // Called directly so that the header, the arrows and the drawn pages are set even without a
    // pager.
    HandlePageChanged(_currentPage);
    if (n > 0) {
        UICalendarPage& page = *_pages[static_cast<size_t>(_currentPage)];
        // Goes through the same path as a tap, so the 15th with offset 3 clicks cell 17.
        // _currentPage must be set by then, as the selection handler reads the month's total from
        // it. A day that is not enabled is refused, and the stored date stays as it was.
        page.HandleItemClicked(ToInt(static_cast<unsigned>(selected.day())) + page.DaysOffset() -
                               1);
    }
}

// Turning the page leaves the selection alone: the caption, progress and day to play still belong
// to the day chosen earlier, perhaps on another page.
void UICalendarView::HandlePageChanged(int32_t page) {
    const auto n = static_cast<int32_t>(_pages.size());
    if (n == 0) {
        return;
    }
    _currentPage = std::clamp(page, 0, n - 1);
    if (_parts.header != nullptr) {
        _parts.header->SetTerm(MonthTerm(_pages[static_cast<size_t>(_currentPage)]->Date()));
    }
    if (_parts.previousButton != nullptr) {
        _parts.previousButton->SetActive(_currentPage > 0);
    }
    if (_parts.nextButton != nullptr) {
        _parts.nextButton->SetActive(_currentPage < n - 1);
    }
    ShowNear(_currentPage);
}

void UICalendarView::ShowNear(int32_t page) {
    for (size_t i = 0; i < _pages.size(); ++i) {
        if (Platform::GameObject* content = _pages[i]->Content()) {
            // The neighbours stay drawn so that a swipe does not uncover an empty page: on page 5,
            // pages 4, 5 and 6 are on. Only the content is switched, not the page object.
            content->SetActive(std::abs(static_cast<int32_t>(i) - page) <= 1);
        }
    }
}

void UICalendarView::HandleItemSelected(CalendarDate date) {
    _id = date;
    if (UICalendarProgress* progress = _parts.calendarProgress) {
        progress->ShowMonthAndDay(date);
        progress->SetYear(std::to_string(static_cast<int>(date.year())));
        const ChapterData month = Player::Instance().GetDaily(date);
        // The total comes from the page shown, which is where the selected day lies when it is
        // tapped or chosen by Init.
        const int32_t total =
            _pages.empty() ? 0 : _pages[static_cast<size_t>(_currentPage)]->TotalDays();
        progress->SetProgress(std::min(month.Progress(), total), total);
    }
    for (size_t i = 0; i < _pages.size(); ++i) {
        // The page shown has already moved its own marker; clearing the others leaves one selected
        // day in the whole calendar.
        if (static_cast<int32_t>(i) != _currentPage) {
            _pages[i]->Deselect();
        }
    }
}

// Only asks the pager to move; _currentPage follows when OnPageChanged reaches HandlePageChanged.
void UICalendarView::HandleNextButtonClicked() {
    if (_parts.scrollSnap != nullptr) {
        _parts.scrollSnap->NextPage();
    }
}

void UICalendarView::HandlePreviousButtonClicked() {
    if (_parts.scrollSnap != nullptr) {
        _parts.scrollSnap->PreviousPage();
    }
}

UICalendarItem* UICalendarView::ItemOf(CalendarDate date) const {
    for (const UICalendarPage* page : _pages) {
        if (UICalendarItem* item = page->ItemOf(date)) {
            return item;
        }
    }
    return nullptr;
}

void UICalendarView::OnDestroy() {
    for (UICalendarPage* page : _pages) {
        page->OnItemSelected().Remove(this, &UICalendarView::HandleItemSelected);
    }
}

// ---- The screen ----

std::set<CalendarDate> UIDailyScreen::DailyDays() {
    std::set<CalendarDate> days;
    // The days after the last shipped challenge, up to today, have theirs too: they are made
    // when played.
    if (const auto last = ResourcesManager::LastShippedDaily()) {
        const sys_days today{Platform::Clock::Today()};
        // Starts the day after the last shipped one: last the 3rd and today the 5th adds the 4th
        // and 5th. Nothing is added when the last shipped day is today or later.
        for (sys_days day = sys_days(*last) + std::chrono::days{1}; day <= today;
             day += std::chrono::days{1}) {
            days.insert(CalendarDate(day));
        }
    }
    for (const std::string& name :
         Platform::Resources::ListFolder(Constants::Resources::Daily, ".json")) {
        int y = 0;
        unsigned m = 0;
        unsigned d = 0;
        // The name must yield year, month and day, so 2024_02_05 is 5 February 2024. Impossible
        // dates such as 2024_02_30 parse but fail ok() and are left out.
        if (std::sscanf(name.c_str(), "%d_%u_%u", &y, &m, &d) == 3) {
            const CalendarDate date = year{y} / month{m} / day{d};
            if (date.ok()) {
                days.insert(date);
            }
        }
    }
    return days;
}

CalendarDate UIDailyScreen::FirstDailyMonth(const std::set<CalendarDate>& days,
                                            CalendarDate today) {
    // The set is ordered, so its first entry is the earliest day. With no days, or only later
    // ones, the calendar is just the current month.
    if (days.empty() || sys_days(*days.begin()) > sys_days(today)) {
        return FirstOfMonth(today);
    }
    return FirstOfMonth(*days.begin());
}

void UIDailyScreen::Build() {
    if (_built || _parts.calendarView == nullptr) {
        return;
    }
    _built = true;
    const CalendarDate today = Platform::Clock::Today();
    const std::set<CalendarDate> days = DailyDays();
    // The set is local: Init and the pages use the pointer only during the call and keep only each
    // cell's enabled state.
    _parts.calendarView->Init(FirstDailyMonth(days, today), today, &days);
}

void UIDailyScreen::Open(Done done) {
    // An open screen ignores the call altogether, and `done` is not invoked.
    if (IsOpened()) {
        return;
    }
    Build();
    ShowStreak();
    UIScreen::Open(std::move(done));
}

void UIDailyScreen::ShowStreak() {
    const StatisticsData statistics = Player::Instance().Statistics();
    const CalendarDate today = Platform::Clock::Today();
    if (_parts.streakCaption != nullptr) {
        _parts.streakCaption->SetArguments({std::to_string(statistics.CurrentStreak(today)),
                                            std::to_string(statistics.BestStreak)});
        _parts.streakCaption->SetTerm("STREAK_CAPTION");
    }
    if (_parts.streakText != nullptr) {
        _parts.streakText->SetTerm(StreakTextTerm(statistics, today));
    }
}

CalendarDate UIDailyScreen::Date() const {
    return _parts.calendarView != nullptr ? _parts.calendarView->Id() : CalendarDate{};
}

void UIDailyScreen::HandlePlayButtonClicked() {
    // Taps during a scene change are dropped, so a second one cannot start another load.
    if (SceneFade::Instantiated() && SceneFade::Instance().IsLoading()) {
        return;
    }
    if (!Date().ok()) {
        return;
    }
    // When Ask returns true the decision is left to the player and comes back through
    // HandleActionTaked; otherwise the day loads at once.
    if (Core::LevelController::IsLevelSaved() &&
        ContinueQuestion::Ask(*this, &UIDailyScreen::HandleActionTaked)) {
        return;
    }
    LoadSelectedDaily();
}

void UIDailyScreen::LoadSelectedDaily() {
    const CalendarDate date = Date();
    if (!date.ok()) {
        return;
    }
    auto layout = ResourcesManager::Instance().GetDailyChallenge(date);
    if (layout == nullptr) {
        // The catalogue logged the file and its problem; the day is taken out of play and the
        // saved level, if any, is kept.
        Platform::Log::Write(Platform::Log::Severity::Warning,
                             "calendar: " + ResourcesManager::DailyPath(date) +
                                 " cannot be played; its day is disabled");
        if (_parts.calendarView != nullptr) {
            if (UICalendarItem* item = _parts.calendarView->ItemOf(date)) {
                item->Disable();
            }
        }
        return;
    }
    // The saved level is given up only now that the new layout is in hand. Level and game type are
    // set before the scene is requested, so they are in place when it starts.
    Core::LevelController::SetIsLevelSaved(false);
    Core::LevelController::CurrentLevel = std::move(layout);
    Settings::SetGameType(GameType::Daily);
    SceneFade::Instance().LoadScene(Constants::Scenes::Game);
}

void UIDailyScreen::HandleActionTaked(ActionType actionType) {
    // Unsubscribes first, so one question yields one answer here. Right enters the game scene with
    // the saved level untouched, Left starts the selected day instead, and any other action does
    // nothing.
    ContinueQuestion::Unsubscribe(*this, &UIDailyScreen::HandleActionTaked);
    if (actionType == ActionType::Right) {
        SceneFade::Instance().LoadScene(Constants::Scenes::Game);
    } else if (actionType == ActionType::Left) {
        LoadSelectedDaily();
    }
}

void UIDailyScreen::HandleBackButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

void UIDailyScreen::HandleOrientationChanged() {
    UIScreen::HandleOrientationChanged();
    Platform::UI::RectTransform* v = _parts.calendarRect;
    Platform::UI::RectTransform* p = _parts.progressRect;
    Platform::UI::RectTransform* r = _parts.pushNotifications;
    const UIManager* manager = UIManager::Existing();
    if (v == nullptr || p == nullptr || manager == nullptr) {
        return;
    }
    const Platform::Vector2 vs = v->RectSize();
    const Platform::Vector2 ps = p->RectSize();
    const Platform::Vector2 rs = r != nullptr ? r->RectSize() : Platform::Vector2{};
    switch (manager->CurrentOrientation()) {
        case Orientation::Landscape: {
            // Calendar on the left, progress on the right. With an 800 by 800 calendar, a 400 by
            // 200 progress and a 400 by 100 notification block, they go to (-400, -10), (400, 40)
            // and (400, -160). Each position builds on the one before, so the order matters.
            v->SetAnchoredPosition({-0.5f * vs.x, -0.0125f * vs.y});
            p->SetAnchoredPosition({0.5f * vs.x, v->AnchoredPosition().y + 0.25f * ps.y});
            if (r != nullptr) {
                r->SetAnchoredPosition({0.5f * vs.x, p->AnchoredPosition().y - 0.5f * ps.y - rs.y});
            }
            break;
        }
        case Orientation::Portrait: {
            // Stacked in one column: with the same sizes the calendar sits at y -80, the progress
            // at -80 + 400 + 100 = 420 and the notifications at -80 - 400 - 50 = -530. With
            // centred pivots their edges just touch.
            v->SetAnchoredPosition({0.0f, -0.1f * vs.y});
            p->SetAnchoredPosition({0.0f, v->AnchoredPosition().y + 0.5f * vs.y + 0.5f * ps.y});
            if (r != nullptr) {
                r->SetAnchoredPosition({0.0f, v->AnchoredPosition().y - 0.5f * vs.y - 0.5f * rs.y});
            }
            break;
        }
        default:
            break;
    }
}

void UIDailyScreen::OnDestroy() {
    // The screen may go while the question is still waiting, so its handler is removed before the
    // base tears down.
    ContinueQuestion::Unsubscribe(*this, &UIDailyScreen::HandleActionTaked);
    UIScreen::OnDestroy();
}

}  // namespace Tessaro::UI
