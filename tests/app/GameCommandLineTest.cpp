// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/CommandLine.hpp"

// Checks what a command line means for the game: which scene it opens, which level, day or layout
// it picks, and which options need or exclude one another. App::ParseCommandLine does the work in
// all but the last test; accepted lines are read from the returned fields, and refused ones must
// throw std::invalid_argument, whatever the wording. The last test calls the two result-line
// formatters directly with plain numbers, so no game is run here.
TEST(GameCommandLine, ALevelChoiceStartsTheGameScene) {
    // "-1:3" is taken as the value of --level although it starts with a dash. No scene is named,
    // yet the result must be "Game".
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

    // 2024 is a leap year, so this day exists; the same day of 2023 is among the refusals below.
    const auto daily = App::ParseCommandLine({"--daily", "2024-02-29"});
    ASSERT_TRUE(daily.daily);
    EXPECT_EQ(*daily.daily,
              std::chrono::year_month_day(std::chrono::year{2024}, std::chrono::February,
                                          std::chrono::day{29}));
    EXPECT_EQ(daily.scene, "Game");

    // The bot may also play the first level, chosen when no level is.
    EXPECT_TRUE(App::ParseCommandLine({"--scene", "Game", "--autoplay"}).autoplay);

    const auto soak =
        App::ParseCommandLine({"--headless", "--level", "2:5", "--autoplay", "--games", "200"});
    EXPECT_EQ(soak.games, 200);
    // Without --games the count is 1.
    EXPECT_EQ(App::ParseCommandLine({"--level", "2:5", "--autoplay"}).games, 1);
}

TEST(GameCommandLine, WithNothingChosenTheGameOpensOnTheSplash) {
    // The Game scene without a level resumes the level left unfinished, else it opens the
    // first one: the program decides that once it knows the player's files, not the parser.
    struct Case {
        std::vector<std::string> args;
        const char* scene;
        // Whether the level field is set, which is not the same as whether a game starts: --daily
        // opens "Game" with this field empty.
        bool level;
    };
    // Options for the display or the run, such as --device or --frames, leave the scene at
    // "Splash"; --screenshots moves it to "uidemo".
    for (const Case& c : std::vector<Case>{
             {{}, "Splash", false},
             {{"--headless", "--frames", "5"}, "Splash", false},
             {{"--device", "phone", "--orientation", "landscape"}, "Splash", false},
             {{"--scene", "uitest"}, "uitest", false},
             {{"--scene", "Game"}, "Game", false},
             {{"--screenshots", "shots"}, "uidemo", false},
             {{"--level", "0:3"}, "Game", true},
             {{"--daily", "2026-12-23"}, "Game", false},
         }) {
        std::string joined;
        for (const std::string& arg : c.args) {
            joined += arg + " ";
        }
        const auto line = App::ParseCommandLine(c.args);
        EXPECT_EQ(line.scene, c.scene) << joined;
        EXPECT_EQ(line.level.has_value(), c.level) << joined;
    }
    // What needs a level says so.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--autoplay", "--games", "3"},
             {"--game-screenshots", "shots"},
         }) {
        // Neither line picks a level or the Game scene. With --scene Game, --autoplay alone is
        // accepted, as the test above shows.
        EXPECT_THROW(App::ParseCommandLine(args), std::invalid_argument) << args.front();
    }
}

TEST(GameCommandLine, RefusesLevelChoicesThatCannotBeMeant) {
    // The rows cover malformed values, days that do not exist, choices that exclude each other,
    // and --games without --autoplay or with a count below 1. "24-01-01" fails because the year
    // needs four digits.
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
             {"--autoplay", "--scene", "uitest"},
             {"--autoplay", "--screenshots", "shots"},
             {"--level", "0:0", "--screenshots", "shots"},
             {"--level", "0:0", "--games", "3"},
             {"--level", "0:0", "--autoplay", "--games", "0"},
             {"--level", "0:0", "--autoplay", "--games", "-2"},
             {"--level", "0:0", "--autoplay", "--games", "many"},
             {"--level", "0:0", "--autoplay", "--games"},
         }) {
        std::string joined;
        for (const std::string& arg : bad) {
            joined += arg + " ";
        }
        // Only the exception's type is checked; the arguments joined above tell which row failed.
        EXPECT_THROW(App::ParseCommandLine(bad), std::invalid_argument) << joined;
    }
}

TEST(GameCommandLine, AWindowSizeIsWidthByHeightInPixels) {
    // Without the option the field stays empty, so a caller can tell "not given" from a size.
    EXPECT_FALSE(App::ParseCommandLine({}).window) << "the device's own size";
    const auto line = App::ParseCommandLine({"--device", "phone", "--window", "1400x400"});
    ASSERT_TRUE(line.window);
    EXPECT_EQ(line.window->width, 1400);
    EXPECT_EQ(line.window->height, 400);
    EXPECT_EQ(line.device, "phone") << "the profile is kept";
    // Both sides must be present and above zero, joined by a small x, with nothing after them.
    // There is an upper limit as well: a width of 1400 passes and 20000 does not.
    for (const char* bad : {"1400", "1400x", "x400", "0x400", "400x0", "-4x400", "1400X400",
                            "1400x400x2", "20000x400", "wide"}) {
        EXPECT_THROW(App::ParseCommandLine({"--window", bad}), std::invalid_argument) << bad;
    }
    EXPECT_THROW(App::ParseCommandLine({"--window"}), std::invalid_argument);
}

TEST(GameCommandLine, TheResultLinesHaveTheirFixedForm) {
    // The time has two decimals, padded with zeros: 125.5 is written 125.50. These values are
    // exact in a float, so the expected text does not hang on rounding.
    EXPECT_EQ(App::WinLine("0:0", 8, 41.25f), "won 0:0 moves=8 time=41.25");
    EXPECT_EQ(App::WinLine("-1:12", 72, 0.0f), "won -1:12 moves=72 time=0.00");
    // The label is put in as given, so a date serves as well as CHAPTER:LEVEL.
    EXPECT_EQ(App::WinLine("2026-12-23", 17, 125.5f), "won 2026-12-23 moves=17 time=125.50");
    EXPECT_EQ(App::SeriesLine(200, 199, 1), "200 games: 199 won, 1 stuck");
    // A single game is written "1 game", without the plural, and a zero count is still printed.
    EXPECT_EQ(App::SeriesLine(1, 1, 0), "1 game: 1 won, 0 stuck");
}
