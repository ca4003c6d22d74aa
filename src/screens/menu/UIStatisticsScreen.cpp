// SPDX-License-Identifier: MIT
#include "screens/menu/UIStatisticsScreen.hpp"

#include <algorithm>
#include <cmath>

#include "common/Constants.hpp"
#include "common/StringExtension.hpp"
#include "platform/core/Clock.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/ui/RectTransform.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

namespace {

using Platform::Localization::Format;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Shown where there is no figure yet.
constexpr const char* NoFigure = "\u2013";

// A null label is skipped, so a template may leave out a part and Refresh still fills the others.
void SetText(Platform::UI::Label* label, const std::string& text) {
    if (label != nullptr) {
        label->SetText(text);
    }
}

// The day as the language names it ("March 5", "5. März").
std::string DayText(year_month_day date) {
    // The month number picks the term, and that term's translation is itself a pattern taking the
    // day number, so each language decides where the day stands.
    const std::string term =
        Format(Constants::Localization::MonthDay, static_cast<unsigned>(date.month()));
    return Format(Platform::Localization::LocalizationManager::GetTranslation(term),
                  static_cast<unsigned>(date.day()));
}

}  // namespace

// The order of the tests matters: a win today is answered first, before a streak that is merely
// still running. BestStreak only separates a player whose streak has ended from one who never had
// any. The ok() test keeps an unset day from matching.
const char* StreakTextTerm(const StatisticsData& statistics, year_month_day today) {
    if (statistics.StreakDay.ok() && statistics.StreakDay == today) {
        return "STREAK_DONE_TEXT";
    }
    if (statistics.CurrentStreak(today) > 0) {
        return "STREAK_KEEP_TEXT";
    }
    return statistics.BestStreak > 0 ? "STREAK_RESTING_TEXT" : "STREAK_START_TEXT";
}

std::string UIStatisticsScreen::WinRateText(int32_t won, int32_t started) {
    // With 5 won and 3 started, games is 5 and the rate 100%.
    const int64_t games = std::max<int64_t>(started, won);
    if (games <= 0) {
        return NoFigure;
    }
    // Rounding down keeps 100% for a player who won every game: 199 of 200 gives 99%. Multiplying
    // before dividing keeps whole results exact, where 0.29 * 100 would fall just under 29 and be
    // floored to 28.
    const auto percent = static_cast<int64_t>(
        std::floor(100.0 * static_cast<double>(won) / static_cast<double>(games)));
    return std::to_string(percent) + "%";
}

std::string UIStatisticsScreen::PlayTimeText(double seconds) {
    // NaN, infinity and negative times count as 0 and show "00:00"; casting NaN or infinity to an
    // integer would be undefined.
    const auto whole =
        std::isfinite(seconds) && seconds > 0.0 ? static_cast<int64_t>(std::floor(seconds)) : 0;
    const int64_t hours = whole / 3600;
    // For 11261 seconds: 3 hours, 187 whole minutes of which 7 are left over, and 41 seconds,
    // giving "3:07:41".
    const int64_t minutes = whole / 60 % 60;
    const int64_t rest = whole % 60;
    if (hours == 0) {
        return Format("{0:00}:{1:00}", minutes, rest);
    }
    return Format("{0}:{1:00}:{2:00}", hours, minutes, rest);
}

std::string UIStatisticsScreen::BestTimeText(float seconds) {
    // The comparison is negated so that NaN, which is less than nothing, also gives the dash.
    if (!(seconds < LevelData::NeverCompleted) || seconds < 0.0f) {
        return NoFigure;
    }
    return StringExtension::GetFormattedTime(seconds);
}

void UIStatisticsScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    // Filled before the base opens the screen, so the slide already shows current figures.
    Refresh();
    UIScreen::Open(std::move(done));
}

void UIStatisticsScreen::HandleBackButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

void UIStatisticsScreen::Refresh() {
    Player& player = Player::Instance();
    const StatisticsData statistics = player.Statistics();
    // Read once, so the streak, its text and the chart agree on the day even if midnight passes
    // meanwhile.
    const year_month_day today = Platform::Clock::Today();

    for (const PlayedMode mode : {PlayedMode::Standard, PlayedMode::Classic, PlayedMode::Daily}) {
        const ModeStatistics& figures = statistics.Of(mode);
        // The mode's value is the index here, so PlayedMode's values must stay within the three
        // rows of cells.
        const auto& cells = _parts.cells[static_cast<size_t>(mode)];
        SetText(cells[Started], std::to_string(figures.Started));
        SetText(cells[Won], std::to_string(figures.Won));
        SetText(cells[WinRate], WinRateText(figures.Won, figures.Started));
        SetText(cells[BestTime], BestTimeText(figures.BestTime));
        SetText(cells[PlayTime], PlayTimeText(figures.PlayTime));
    }

    // The stars of every level of the chapters and the classic collection.
    int64_t levels = 0;
    const ResourcesManager& catalogue = ResourcesManager::Instance();
    for (const int32_t index : catalogue.GetAllIndexes()) {
        // A negative level count adds nothing instead of lowering the total.
        levels += std::max(catalogue.GetChapter(index).LevelsCount, 0);
    }
    SetText(_parts.stars,
            Format("{0}/{1}", player.TotalStars(), levels * Constants::Player::MaxStarsPerLevel));
    SetText(_parts.hints, std::to_string(statistics.Hints));
    SetText(_parts.undos, std::to_string(statistics.Undos));

    SetText(_parts.currentStreak, std::to_string(statistics.CurrentStreak(today)));
    SetText(_parts.bestStreak, std::to_string(statistics.BestStreak));
    if (_parts.streakText != nullptr) {
        _parts.streakText->SetTerm(StreakTextTerm(statistics, today));
    }

    // The chart: the day with the most wins fills the bar's height.
    std::array<int32_t, ChartDays> wins{};
    // Starting at 1 keeps the divisor of the bar heights above zero when no day has a win.
    int32_t most = 1;
    int64_t recent = 0;
    for (int32_t i = 0; i < ChartDays; ++i) {
        // Slot 0 is ChartDays - 1 days ago and the last slot is today. Counting in sys_days
        // carries the subtraction across month and year ends.
        const year_month_day day(sys_days(today) - std::chrono::days{ChartDays - 1 - i});
        wins[static_cast<size_t>(i)] = statistics.WinsOn(day);
        most = std::max(most, wins[static_cast<size_t>(i)]);
        recent += wins[static_cast<size_t>(i)];
    }
    for (int32_t i = 0; i < ChartDays; ++i) {
        Platform::UI::Image* bar = _parts.bars[static_cast<size_t>(i)];
        if (bar == nullptr) {
            continue;
        }
        const int32_t count = wins[static_cast<size_t>(i)];
        // With the default heights of 200 and 8 and a best day of 4 wins, 1 win gives 8 + 192 * 1
        // / 4 = 56 and 4 wins give 200.
        const float height =
            count == 0
                ? _parts.emptyBarHeight
                : _parts.emptyBarHeight + (_parts.barHeight - _parts.emptyBarHeight) *
                                              static_cast<float>(count) / static_cast<float>(most);
        if (auto* rect = Platform::UI::AsRect(bar->GetGameObject().GetTransform())) {
            rect->SetSizeWithCurrentAnchors(Platform::UI::Axis::Vertical, height);
        }
        // Emptiness is tested first, so today takes its own colour only once it has a win.
        bar->SetColor(count == 0           ? _parts.emptyColor
                      : i == ChartDays - 1 ? _parts.todayColor
                                           : _parts.barColor);
    }
    SetText(_parts.recentWins, std::to_string(recent));

    if (_parts.since != nullptr) {
        // Wins from before the statistics began are not in them: say since when they count.
        _parts.since->GetGameObject().SetActive(statistics.EarlierPlay);
        // DayText carries no year, so the year goes along as the second argument.
        _parts.since->SetArguments(
            {DayText(statistics.Since), std::to_string(static_cast<int>(statistics.Since.year()))});
        _parts.since->SetTerm("STATS_SINCE_TEXT");
    }
}

}  // namespace Tessaro::UI
