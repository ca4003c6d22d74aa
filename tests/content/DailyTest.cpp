// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "board/CardsDatabase.hpp"
#include "board/CustomRandom.hpp"
#include "board/LayoutFile.hpp"
#include "platform/resources/Resources.hpp"
#include "progress/ResourcesManager.hpp"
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
        // Zero-padded, for example "Daily/2025_01_01": 16 characters and the terminator, well
        // within the 32 bytes.
        std::snprintf(path, sizeof path, "Daily/%04d_%02u_%02u", static_cast<int>(date.year()),
                      unsigned(date.month()), unsigned(date.day()));
        const auto level = Platform::Resources::Load<Data::Level::LevelLayout>(path);
        ASSERT_TRUE(level) << path;
        EXPECT_TRUE(level->Daily()) << path;
        EXPECT_TRUE(TestSupport::CanClearInListOrder(*level)) << path;
        Platform::Resources::Release<Data::Level::LevelLayout>(path);
        ++checked;
    }
    // Seven years of 365 days give 2555, plus 29 February 2028; a changed date range needs a new
    // count.
    EXPECT_EQ(checked, 2556);
}

// The game makes a day past the last shipped challenge itself, with the generator the build
// made the shipped ones with: made for a shipped day, it is that file byte for byte. The days
// cover the first and the last shipped day, leap days, and days all through the range; the
// baker's random stream is left as it was.
TEST(DailyContent, ADayMadeAtRunTimeIsTheShippedFileByteForByte) {
    using namespace std::chrono;
    const auto last = Tessaro::ResourcesManager::LastShippedDaily();
    ASSERT_EQ(last, 2031y / December / 31);
    std::vector<year_month_day> dates{2025y / January / 1, 2028y / February / 29,
                                      2031y / December / 31, 2026y / March / 15};
    for (sys_days day = sys_days(2025y / January / 7); day < sys_days(*last); day += days(211)) {
        dates.emplace_back(day);
    }
    Core::CustomRandom::InitWithSeed(4242);
    const Core::MersenneTwister before = Core::CustomRandom::Stream();
    for (const year_month_day date : dates) {
        const std::string path = Tessaro::ResourcesManager::DailyPath(date);
        SCOPED_TRACE(path);
        const auto shipped = Platform::Resources::ReadBytes(path, ".json");
        ASSERT_TRUE(shipped);
        const auto made = Tessaro::ResourcesManager::MakeDailyChallenge(date);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(Data::Level::WriteLevelLayout(*made, -1), *shipped);
    }
    Core::MersenneTwister expected = before;
    Core::MersenneTwister after = Core::CustomRandom::Stream();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(after(), expected());
    }
    // Past the last shipped day there is a challenge for every day, and each is a daily.
    for (const year_month_day date : {2032y / January / 1, 2040y / June / 30}) {
        EXPECT_TRUE(Tessaro::ResourcesManager::HasDailyChallenge(date));
        const auto made = Tessaro::ResourcesManager::MakeDailyChallenge(date);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->Daily());
        EXPECT_TRUE(TestSupport::CanClearInListOrder(*made));
    }
    EXPECT_FALSE(Tessaro::ResourcesManager::HasDailyChallenge(2024y / December / 31));
}
