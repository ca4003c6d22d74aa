// The game binary itself, run as a player or a soak script would run it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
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

// Runs the game with these arguments; standard output is kept, standard error dropped.
GameRun RunGame(const std::string& arguments) {
    GameRun run;
    const std::string command = GameBinary().string() + " " + arguments + " 2>/dev/null";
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
        _data =
            fs::temp_directory_path() /
            ("twinstack-e2e-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
          "--layout no-such-file.json", "--autoplay"}) {
        const GameRun run = RunGame(std::string("--headless ") + arguments + " " + DataDir());
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out.find("won"), std::string::npos) << arguments;
    }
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

    // The game entered without a level choice resumes the saved one and names it.
    const GameRun second = RunGame("--headless --scene Game --frames 120 " + DataDir());
    ASSERT_EQ(second.status, 0);
    const std::vector<std::string> starts = logged();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NE(starts.back().find("Level=-1_2"), std::string::npos) << starts.back();
}

}  // namespace
