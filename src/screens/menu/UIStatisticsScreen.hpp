// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/ui/Graphic.hpp"
#include "progress/StatisticsData.hpp"
#include "ui/LocalizedLabel.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// The localization term that says where the daily streak stands today, gently: won today (see
// you tomorrow), going on (a win today keeps it), resting (the last one ended; a win today
// begins a new one), or none yet.
const char* StreakTextTerm(const StatisticsData& statistics, std::chrono::year_month_day today);

// The player's statistics, from the main menu: per kind of game (the chapters, the classic
// collection, the daily challenges) the games started and won, the win rate, the best time and
// the time played; the stars earned of all, the hints and undos used; the daily streak now and
// at its best, with a word on where it stands; and a chart of the wins of each of the last 30
// days, today on the right. When the progress held wins from before the statistics began, a
// note says since when they count.
//
// Everything shown is read from the progress store when the screen opens; closed, it holds
// nothing of its own.
class UIStatisticsScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIStatisticsScreen";

    // The rows of the table, in the order of its cells.
    enum Row { Started = 0, Won, WinRate, BestTime, PlayTime, RowCount };
    static constexpr int32_t ChartDays = StatisticsData::RecentDays;

    // The parts the template sets. The table's cells are indexed by mode (PlayedMode's value)
    // and row.
    struct Parts {
        std::array<std::array<Platform::UI::Label*, RowCount>, 3> cells{};
        Platform::UI::Label* stars = nullptr;
        Platform::UI::Label* hints = nullptr;
        Platform::UI::Label* undos = nullptr;
        Platform::UI::Label* currentStreak = nullptr;
        Platform::UI::Label* bestStreak = nullptr;
        LocalizedLabel* streakText = nullptr;
        Platform::UI::Label* recentWins = nullptr;
        // One bar a day, the oldest first; each grows up from its bottom edge.
        std::array<Platform::UI::Image*, ChartDays> bars{};
        // The bars' height for the day with the most wins, and for a day without any.
        float barHeight = 200.0f;
        float emptyBarHeight = 8.0f;
        Platform::Render::Color barColor{0.98f, 0.74f, 0.22f, 1.0f};
        Platform::Render::Color todayColor{0.1f, 0.55f, 0.55f, 1.0f};
        Platform::Render::Color emptyColor{0.13f, 0.16f, 0.24f, 0.18f};
        LocalizedLabel* since = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    // Shows the statistics as they are now, then slides in.
    void Open(Done done = {}) override;
    void HandleBackButtonClicked();

    // Fills every part from the progress store, as of today.
    void Refresh();

    // "75%" of the games won; "–" before the first game. A game won that began before the
    // statistics did counts as begun too, so the rate never passes 100%.
    static std::string WinRateText(int32_t won, int32_t started);
    // The time played, "12:05" (minutes and seconds) or "3:07:41" (hours too, as many as
    // there are).
    static std::string PlayTimeText(double seconds);
    // A best time as the win screens show it; "–" before the first win.
    static std::string BestTimeText(float seconds);

private:
    Parts _parts;
};

}  // namespace Tessaro::UI
