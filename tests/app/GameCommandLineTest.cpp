#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/CommandLine.hpp"

TEST(GameCommandLine, ALevelChoiceStartsTheGameScene) {
    const auto level = App::ParseCommandLine({"--level", "-1:3", "--autoplay", "--seed", "9"});
    ASSERT_TRUE(level.level);
    EXPECT_EQ(level.level->chapter, -1);
    EXPECT_EQ(level.level->level, 3);
    EXPECT_EQ(level.scene, "Game");
    EXPECT_TRUE(level.autoplay);
    EXPECT_EQ(level.seed, 9u);

    const auto layout = App::ParseCommandLine({"--layout", "board.json", "--scene", "Game"});
    EXPECT_EQ(layout.layoutFile, "board.json");
    EXPECT_EQ(layout.scene, "Game");

    const auto daily = App::ParseCommandLine({"--daily", "2024-02-29"});
    ASSERT_TRUE(daily.daily);
    EXPECT_EQ(*daily.daily,
              std::chrono::year_month_day(std::chrono::year{2024}, std::chrono::February,
                                          std::chrono::day{29}));
    EXPECT_EQ(daily.scene, "Game");

    // The bot may also play the scene's default level.
    EXPECT_TRUE(App::ParseCommandLine({"--scene", "Game", "--autoplay"}).autoplay);
}

TEST(GameCommandLine, RefusesLevelChoicesThatCannotBeMeant) {
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--level"},
             {"--level", "3"},
             {"--level", "a:b"},
             {"--level", "0:-1"},
             {"--level", "-2:0"},
             {"--level", "0:1:2"},
             {"--daily", "2023-02-29"},
             {"--daily", "2024-13-01"},
             {"--daily", "24-01-01"},
             {"--daily", "2024/01/01"},
             {"--level", "0:0", "--daily", "2024-01-01"},
             {"--level", "0:0", "--layout", "a.json"},
             {"--level", "0:0", "--scene", "uidemo"},
             {"--autoplay"},
             {"--autoplay", "--scene", "uitest"},
         }) {
        std::string joined;
        for (const std::string& arg : bad) {
            joined += arg + " ";
        }
        EXPECT_THROW(App::ParseCommandLine(bad), std::invalid_argument) << joined;
    }
}

TEST(GameCommandLine, TheWinLineHasItsFixedForm) {
    EXPECT_EQ(App::WinLine("0:0", 8, 41.25f), "won 0:0 moves=8 time=41.25");
    EXPECT_EQ(App::WinLine("-1:12", 72, 0.0f), "won -1:12 moves=72 time=0.00");
    EXPECT_EQ(App::WinLine("2026-12-23", 17, 125.5f), "won 2026-12-23 moves=17 time=125.50");
}
