// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "board/CardsDatabase.hpp"
#include "board/LayoutFile.hpp"
#include "platform/resources/Resources.hpp"
#include "support/ReferenceBaker.hpp"

// Every calendar day the game offers has its daily challenge, flagged daily, with faces that
// can be cleared pair by pair.
TEST(DailyContent, EveryDateHasAClearableLayout) {
    using namespace std::chrono;
    Core::CardsDatabase::Initialize();
    int checked = 0;
    for (sys_days day = sys_days(2025y / January / 1); day <= sys_days(2031y / December / 31);
         day += days(1)) {
        const year_month_day date(day);
        char path[32];
        std::snprintf(path, sizeof path, "Daily/%04d_%02u_%02u", static_cast<int>(date.year()),
                      unsigned(date.month()), unsigned(date.day()));
        const auto level = Platform::Resources::Load<Data::Level::LevelLayout>(path);
        ASSERT_TRUE(level) << path;
        EXPECT_TRUE(level->Daily()) << path;
        EXPECT_TRUE(TestSupport::CanClearInListOrder(*level)) << path;
        Platform::Resources::Release<Data::Level::LevelLayout>(path);
        ++checked;
    }
    EXPECT_EQ(checked, 2556);
}
