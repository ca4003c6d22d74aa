// Two copies of the game started on one data directory: the second is refused at start-up with
// a line saying so, and the first keeps the directory to itself (before, both wrote the same
// progress file and each overwrote the other's wins).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/GameRun.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using TestSupport::GameBinary;
using TestSupport::GameRun;

// The game's output and errors together.
GameRun RunGame(const std::string& arguments) {
    GameRun run = TestSupport::RunGame(arguments);
    run.out += run.err;
    return run;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TwoInstancesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
        _data = fs::temp_directory_path() / ("twinstack-two-" + std::to_string(::getpid()));
        fs::remove_all(_data);
    }
    void TearDown() override {
        if (_first > 0) {
            ::kill(_first, SIGKILL);
            ::waitpid(_first, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(_data, ignored);
    }

    // Starts a game that runs until it is stopped, and waits until it owns the directory: its
    // process id is in the lock file.
    void StartFirst() {
        const std::string binary = GameBinary().string();
        const std::string dataDir = _data.string();
        std::vector<std::string> args = {binary,      "--headless", "--frames",
                                         "100000000", "--data-dir", dataDir};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawn(&_first, binary.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        const std::string owner = std::to_string(_first) + "\n";
        // Bounded only so that a broken build fails instead of hanging the suite.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadText(_data / "twinstack.lock") != owner) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first never started";
            ASSERT_EQ(::waitpid(_first, nullptr, WNOHANG), 0) << "the first ended";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    fs::path _data;
    pid_t _first = -1;
};

TEST_F(TwoInstancesTest, TheSecondOnOneDataDirectoryIsRefusedAndTheFirstKeepsIt) {
    StartFirst();
    const std::string dataDir = " --data-dir " + _data.string();
    const GameRun second = RunGame("--headless --level 0:0 --autoplay --seed 7" + dataDir);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.out.find("twinstack: another twinstack (process " + std::to_string(_first) +
                              ") is using the data directory " + _data.string()),
              std::string::npos)
        << second.out;
    EXPECT_EQ(second.out.find("won"), std::string::npos) << "nothing was played";
    EXPECT_FALSE(fs::exists(_data / "PlayerData.json")) << "nothing was written";

    // A game on a directory of its own runs beside it.
    const GameRun apart = RunGame("--headless --frames 2 --data-dir " + (_data / "other").string());
    EXPECT_EQ(apart.status, 0) << apart.out;

    // Once the first has gone, however it went, the directory is free again.
    ASSERT_EQ(::kill(_first, SIGKILL), 0);
    ASSERT_EQ(::waitpid(_first, nullptr, 0), _first);
    _first = -1;
    const GameRun next = RunGame("--headless --level 0:0 --autoplay --seed 7" + dataDir);
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_NE(next.out.find("won 0:0"), std::string::npos) << next.out;
}

}  // namespace
