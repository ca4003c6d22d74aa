// SPDX-License-Identifier: MIT
// The game binary itself, run as a player or a soak script would run it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/WinLine.hpp"

namespace {

namespace fs = std::filesystem;

// The game built beside this test program: <build>/tests/<test> -> <build>/src/app/twinstack.
fs::path GameBinary() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return self.parent_path().parent_path() / "src" / "app" / "twinstack";
}

using TestSupport::ParseWinLine;
using TestSupport::WinLineParts;

struct GameRun {
    int status = -1;
    std::string out;
};

// Runs the game with these arguments; standard output is kept, standard error dropped unless
// it is asked for (then it is kept after standard output).
GameRun RunGame(const std::string& arguments, bool withErrors = false) {
    GameRun run;
    const std::string command =
        GameBinary().string() + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        run.out += buffer.data();
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class AutoplayCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
        _data = fs::temp_directory_path() /
                ("twinstack-e2e-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_data);
        fs::create_directories(_data);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(_data, ignored);
    }
    std::string DataDir() const { return "--data-dir " + _data.string(); }

    fs::path _data;
};

TEST_F(AutoplayCommand, PlaysTheFirstLevelToTheWinAndPrintsOneLine) {
    const GameRun run = RunGame("--headless --level 0:0 --autoplay --seed 7 " + DataDir());
    EXPECT_EQ(run.status, 0);
    WinLineParts parts;
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.back(), '\n');
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
    ASSERT_TRUE(ParseWinLine(run.out, parts)) << run.out;
    EXPECT_EQ(parts.label, "0:0");
    EXPECT_GT(parts.moves, 0);
    EXPECT_GT(parts.time, 0.0f);
    // The run kept its files where it was told to.
    EXPECT_TRUE(fs::exists(_data / "twinstack.log"));

    // The same seed deals the same board, and the bot plays it the same way.
    const GameRun again = RunGame("--headless --level 0:0 --autoplay --seed 7 " + DataDir());
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, run.out);
}

TEST_F(AutoplayCommand, RefusesALevelTheContentDoesNotHave) {
    for (const char* arguments :
         {"--level 0:999", "--level 99:0", "--level x", "--daily 2026-02-30",
          "--layout no-such-file.json", "--scene uitest --autoplay", "--games 2"}) {
        const GameRun run = RunGame(std::string("--headless ") + arguments + " " + DataDir());
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out.find("won"), std::string::npos) << arguments;
    }
}

// Whether some line of the text has the shape: '#' stands for a run of digits, every other
// character for itself.
bool HasLineShaped(const std::string& text, const std::string& shape) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        size_t at = 0;
        bool fits = true;
        for (const char want : shape) {
            if (want == '#') {
                const size_t digits = line.find_first_not_of("0123456789", at);
                const size_t end = digits == std::string::npos ? line.size() : digits;
                fits = end > at;
                at = end;
            } else {
                fits = at < line.size() && line[at] == want;
                ++at;
            }
            if (!fits) {
                break;
            }
        }
        if (fits && at == line.size()) {
            return true;
        }
    }
    return false;
}

TEST_F(AutoplayCommand, AChoiceTheContentCannotServeSaysWhatThereIs) {
    struct Case {
        const char* arguments;
        const char* says;  // the shape of the line
    };
    for (const Case& c : {
             Case{"--daily 2024-06-01",
                  "twinstack: there is no daily challenge for 2024-06-01; there are daily "
                  "challenges from #-#-# on"},
             Case{"--level 99:99",
                  "twinstack: there is no chapter 99; the chapters are -1 (the classic "
                  "collection) and 0 to #"},
             Case{"--level 0:99", "twinstack: chapter 0 has levels 0 to #, not 99"},
             Case{"--level -1:999",
                  "twinstack: chapter -1 (the classic collection) has levels 0 to #, not 999"},
             Case{"--autoplay --games 0",
                  "twinstack: --games 0: must be 1 \u2026 # (try twinstack --help)"},
         }) {
        const GameRun run = RunGame(std::string("--headless ") + c.arguments + " " + DataDir(),
                                    /*withErrors=*/true);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_TRUE(HasLineShaped(run.out, c.says)) << c.arguments << ":\n" << run.out;
        // The player's mistake is the only complaint: no asset or internal error before it.
        EXPECT_EQ(run.out.find("[error]"), std::string::npos) << c.arguments << ":\n" << run.out;
        EXPECT_EQ(run.out.find("[warning]"), std::string::npos) << c.arguments << ":\n" << run.out;
    }
}

TEST_F(AutoplayCommand, HelpTellsTheDefaultsAndExitsWell) {
    const GameRun run = RunGame("--help");
    EXPECT_EQ(run.status, 0);
    // What a run without options does, and where it keeps the player's files.
    EXPECT_NE(run.out.find("With no option the game opens on its splash"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("$XDG_DATA_HOME/twinstack"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--games N"), std::string::npos) << run.out;
}

TEST_F(AutoplayCommand, PlaysGamesInARowOnTheNextLevelsAndSumsThemUp) {
    // Across the end of the first chapter.
    const GameRun run =
        RunGame("--headless --level 0:22 --autoplay --games 3 --seed 5 " + DataDir());
    EXPECT_EQ(run.status, 0) << run.out;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 4u) << run.out;
    const std::vector<std::string> labels = {"0:22", "0:23", "1:0"};
    for (size_t i = 0; i < labels.size(); ++i) {
        WinLineParts parts;
        ASSERT_TRUE(ParseWinLine(lines[i], parts)) << lines[i];
        EXPECT_EQ(parts.label, labels[i]);
        EXPECT_GT(parts.moves, 0);
    }
    EXPECT_EQ(lines[3], "3 games: 3 won, 0 stuck");
    // Every win was recorded as a player's would be.
    std::ifstream file(_data / "PlayerData.json");
    ASSERT_TRUE(file) << "no progress file";
    const nlohmann::json progress = nlohmann::json::parse(file);
    EXPECT_EQ(progress.value("WinCount", -1), 3);
    EXPECT_EQ(progress.value("ChapterIndex", -1), 1);
    EXPECT_EQ(progress.value("LevelIndex", -1), 0);
}

// The player moves on with Next on the win screen: the bot's line names the level it played.
TEST_F(AutoplayCommand, AfterNextTheLineNamesTheLevelPlayedNotTheOneAskedFor) {
    const fs::path script = _data / "next.txt";
    std::ofstream(script) << "wait-playing\n"
                             "autoplay\n"
                             "wait-screen UIScoringScreen\n"
                             "press HandleCrossButtonClicked\n"
                             "wait-screen UIWinScreen\n"
                             "press HandleNextButtonClicked\n"
                             "wait 1\n"
                             "wait-playing\n"
                             "autoplay\n";
    const GameRun run =
        RunGame("--headless --level 0:0 --seed 7 --script " + script.string() + " " + DataDir());
    EXPECT_EQ(run.status, 0) << run.out;
    std::vector<std::string> labels;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        WinLineParts parts;
        if (ParseWinLine(line, parts)) {
            labels.push_back(parts.label);
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"0:0", "0:1"})) << run.out;
}

// Deals that got stuck after their first reshuffle: views back from the stash kept the stash's
// scale in their depth, so they were drawn and hit in front of the tiles covering them, and taps
// on the board reached the wrong tiles. (scripts/autoplay-sweep plays many more.)
struct Deal {
    const char* level;
    const char* seed;
};

void PrintTo(const Deal& deal, std::ostream* out) {
    *out << deal.level << " seed " << deal.seed;
}

class StuckDeal : public AutoplayCommand, public ::testing::WithParamInterface<Deal> {};

TEST_P(StuckDeal, IsPlayedToTheWin) {
    const Deal deal = GetParam();
    const GameRun run = RunGame(std::string("--headless --autoplay --level ") + deal.level +
                                " --seed " + deal.seed + " " + DataDir());
    EXPECT_EQ(run.status, 0);
    WinLineParts parts;
    ASSERT_TRUE(ParseWinLine(run.out, parts)) << run.out;
    EXPECT_EQ(parts.label, deal.level);
}

INSTANTIATE_TEST_SUITE_P(AutoplayCommand, StuckDeal,
                         ::testing::Values(Deal{"8:0", "87853"}, Deal{"6:22", "829963"}),
                         [](const ::testing::TestParamInfo<Deal>& param) {
                             std::string name = std::string("Level") + param.param.level + "Seed" +
                                                param.param.seed;
                             std::replace(name.begin(), name.end(), ':', '_');
                             std::replace(name.begin(), name.end(), '-', 'm');
                             return name;
                         });

TEST_F(AutoplayCommand, AResumedLevelIsReportedAsTheLevelItIs) {
    // Nothing saved: the Game scene without a level choice opens the first level.
    const GameRun fresh = RunGame("--headless --scene Game --frames 60 " + DataDir());
    ASSERT_EQ(fresh.status, 0);
    {
        std::ifstream log(_data / "twinstack.log");
        const std::string text((std::istreambuf_iterator<char>(log)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("Level=0_0"), std::string::npos) << text;
    }
    fs::remove(_data / "twinstack.log");
    fs::remove(_data / "SaveFile.json");

    // A few moves of a classic level, then the run ends with the level saved unfinished.
    const GameRun first =
        RunGame("--headless --level -1:2 --autoplay --seed 3 --frames 250 " + DataDir());
    ASSERT_EQ(first.status, 0);
    ASSERT_TRUE(fs::exists(_data / "SaveFile.json")) << "the level is saved as it is played";
    const auto logged = [this] {
        std::ifstream log(_data / "twinstack.log");
        std::vector<std::string> starts;
        for (std::string line; std::getline(log, line);) {
            if (line.find("analytics: Game_Start") != std::string::npos) {
                starts.push_back(line);
            }
        }
        return starts;
    };
    ASSERT_EQ(logged().size(), 1u);

    // The game entered without a level choice resumes the saved one and names it (with
    // nothing saved it opens the first level, as above).
    const GameRun second = RunGame("--headless --scene Game --frames 120 " + DataDir());
    ASSERT_EQ(second.status, 0);
    const std::vector<std::string> starts = logged();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NE(starts.back().find("Level=-1_2"), std::string::npos) << starts.back();
}

}  // namespace
