// SPDX-License-Identifier: MIT
// The statistics screen's figures and the streak's words, which need no scene.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>

#include "screens/menu/UIStatisticsScreen.hpp"

namespace {

using namespace std::chrono;
using Tessaro::PlayedMode;
using Tessaro::StatisticsData;
using Tessaro::UI::UIStatisticsScreen;

// Checks with fixed inputs how the statistics screen words its figures and which text term stands
// for the streak. Rates are cut to whole percents and held at 100, times lose their fractions, and
// a figure that does not exist yet shows as a dash. The streak checks pass in their own dates, so
// the real day plays no part.
TEST(StatisticsFigures, ReadAsTheScreenShowsThem) {
    struct Rate {
        int32_t won, started;
        const char* text;
    };
    // 41 of 57 is 71.9 percent and reads 71%. With nothing started there is no rate at all.
    for (const Rate r : {Rate{0, 0, "\u2013"}, Rate{0, 4, "0%"}, Rate{2, 3, "66%"},
                         Rate{3, 3, "100%"}, Rate{2, 1, "100%"}, Rate{41, 57, "71%"}}) {
        EXPECT_EQ(UIStatisticsScreen::WinRateText(r.won, r.started), r.text)
            << r.won << " of " << r.started;
    }
    struct Time {
        double seconds;
        const char* text;
    };
    // Hours do not wrap at a day: 90061 seconds are 25 hours, 1 minute and 1 second.
    for (const Time t :
         {Time{0, "00:00"}, Time{59.9, "00:59"}, Time{605, "10:05"}, Time{3599, "59:59"},
          Time{3600, "1:00:00"}, Time{90061, "25:01:01"}, Time{-5, "00:00"},
          Time{std::numeric_limits<double>::quiet_NaN(), "00:00"}}) {
        EXPECT_EQ(UIStatisticsScreen::PlayTimeText(t.seconds), t.text) << t.seconds;
    }
    EXPECT_EQ(UIStatisticsScreen::BestTimeText(73.0f), "01:13");
    EXPECT_EQ(UIStatisticsScreen::BestTimeText(Tessaro::LevelData::NeverCompleted), "\u2013");
}

TEST(StreakWords, SayWhereTheStreakStandsAndAnEndedOneRests) {
    const year_month_day day = 2026y / March / 5;
    StatisticsData never;
    StatisticsData streak;
    // Won on the 3rd and 4th, the streak can still be kept on the 5th; by the 6th a day was
    // missed.
    streak.RecordWin(PlayedMode::Daily, 60.0f, 2026y / March / 3);
    streak.RecordWin(PlayedMode::Daily, 60.0f, 2026y / March / 4);
    StatisticsData today = streak;
    today.RecordWin(PlayedMode::Daily, 60.0f, day);
    StatisticsData other;  // other games keep no streak
    other.RecordWin(PlayedMode::Standard, 60.0f, day);

    EXPECT_STREQ(Tessaro::UI::StreakTextTerm(never, day), "STREAK_START_TEXT");
    EXPECT_STREQ(Tessaro::UI::StreakTextTerm(other, day), "STREAK_START_TEXT");
    EXPECT_STREQ(Tessaro::UI::StreakTextTerm(today, day), "STREAK_DONE_TEXT");
    EXPECT_STREQ(Tessaro::UI::StreakTextTerm(streak, day), "STREAK_KEEP_TEXT");
    EXPECT_STREQ(Tessaro::UI::StreakTextTerm(streak, 2026y / March / 6), "STREAK_RESTING_TEXT");
}

}  // namespace
