// SPDX-License-Identifier: MIT
// Progress survives the game being killed at any moment: the real game binary plays and wins
// small levels with the autoplay bot, over and over on the same data directory, and is killed
// with SIGKILL after a random delay (while it starts, bakes, plays or records a win). After every
// run the progress file must load as it is (no fall-back copy, no set-aside damaged file), and
// no level's stars or best time may have gone backwards since the previous run.
//
// The progress is read back by the progress store itself, in a forked process over a copy of
// the data directory (the store fills in missing records when it starts, and the game's own
// files must stay as the killed game left them). The test process never starts the engine
// itself: a fork keeps only the forking thread.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/storage/DataDirectory.hpp"
#include "progress/Player.hpp"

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

// The first levels of chapter 0: small boards, so the bot wins them in a few seconds.
constexpr int32_t Chapter = 0;
constexpr int32_t Levels = 4;
// The levels from this one on get a record faster than the bot can play (RecordFasterWins).
constexpr size_t SeededFrom = 2;

// What the store reads for each of the levels, and the number of wins.
struct Progress {
    std::array<float, Levels> bestTime{};
    std::array<int32_t, Levels> stars{};
    int32_t wins = 0;
};

// Exit codes of the reading process.
enum Verdict : int {
    Read = 0,
    Crashed = 20,
    NotWritten = 21,
};

// The reading process: the progress store over `data`; the figures go to `out` as binary.
int ReadProgress(const fs::path& data, int out) {
    Platform::Storage::SetDataDirectory(data.string());
    Tessaro::Player& player = Tessaro::Player::Instance();
    player.Init();
    Progress progress;
    progress.wins = player.WinCount();
    for (int32_t level = 0; level < Levels; ++level) {
        const Tessaro::LevelData record = player.GetLevel(Chapter, level);
        progress.bestTime[static_cast<size_t>(level)] = record.BestTime;
        progress.stars[static_cast<size_t>(level)] = record.Stars;
    }
    const auto size = static_cast<ssize_t>(sizeof progress);
    return ::write(out, &progress, sizeof progress) == size ? Read : NotWritten;
}

// Runs ReadProgress in a child process; false (with the reason) when it did not report.
bool ReadInChild(const fs::path& data, Progress& progress, std::string& problem) {
    std::array<int, 2> pipeEnds{};
    if (::pipe(pipeEnds.data()) != 0) {
        problem = "no pipe";
        return false;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        int code = Crashed;
        try {
            code = ReadProgress(data, pipeEnds[1]);
        } catch (...) {
            code = Crashed;
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(pipeEnds[1]);
    ssize_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&progress);
    while (pid > 0 && got < static_cast<ssize_t>(sizeof progress)) {
        const ssize_t n =
            ::read(pipeEnds[0], bytes + got, sizeof progress - static_cast<size_t>(got));
        if (n <= 0) {
            break;
        }
        got += n;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) {
        problem = "no reading process";
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != Read ||
        got != static_cast<ssize_t>(sizeof progress)) {
        problem = "the store did not read the progress (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

// The progress file as the killed game left it: absent (the game was killed before its first
// write) or one JSON object. Anything else would make the store fall back to an older copy.
bool ProgressFileIsWhole(const fs::path& data, std::string& problem) {
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("PlayerData.json.corrupt", 0) == 0) {
            problem = "the store set a damaged file aside: " + name;
            return false;
        }
    }
    const fs::path file = data / "PlayerData.json";
    if (!fs::exists(file)) {
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        problem = "PlayerData.json is not one JSON object";
        return false;
    }
    return true;
}

// The bot plays a level the same way every time, so its wins of a level all take the same time.
// To see that a slower win never replaces a faster best time, the record is given wins faster
// than the bot's for the levels from `firstLevel` on (with every star), between two runs.
// False when the file does not hold the chapter's record in the form the store writes.
bool RecordFasterWins(const fs::path& data, size_t firstLevel) {
    const fs::path file = data / "PlayerData.json";
    nlohmann::json document;
    {
        std::ifstream in(file, std::ios::binary);
        document = nlohmann::json::parse(in, nullptr, false);
    }
    const std::string key = std::to_string(Chapter) + "_Chapter";
    if (document.is_discarded() || !document.contains(key) || !document[key].contains("Levels") ||
        !document[key]["Levels"].is_array() ||
        document[key]["Levels"].size() < static_cast<size_t>(Levels)) {
        return false;
    }
    for (size_t level = firstLevel; level < static_cast<size_t>(Levels); ++level) {
        nlohmann::json& entry = document[key]["Levels"][level];
        entry["BestTime"] = 0.0;
        entry["Stars"] = 3;
        entry["Unlocked"] = true;
    }
    const fs::path temporary = data / "PlayerData.json.seeding";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << document.dump();
    }
    fs::rename(temporary, file);
    return true;
}

// A copy of the game's files for the reading process: its start-up writes.
void CopyDataDirectory(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), to / entry.path().filename());
        }
    }
}

// The best time in a result line "won <label> moves=<n> time=<seconds>"; negative when the line
// has no time.
float WonTime(const std::string& line) {
    const size_t at = line.find(" time=");
    return line.rfind("won ", 0) == 0 && at != std::string::npos
               ? std::strtof(line.c_str() + at + 6, nullptr)
               : -1.0f;
}

// One player's device: a data directory used by every run of the game in turn, each run
// started, then killed at its deadline unless it ended before, then checked.
struct Lane {
    fs::path data;
    fs::path copy;
    fs::path scratch;
    std::mt19937 random;
    pid_t pid = 0;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point deadline;
    int32_t level = 0;
    int runs = 0;
    int kills = 0;
    int finished = 0;
    // How long a whole run takes here: the quickest of the runs that finished (the first one is
    // left to finish). The kills are spread over that span, so they land in every phase of a
    // run however fast this machine is.
    double wholeRun = 0.0;
    // Time spent reading the progress back.
    double checking = 0.0;
    Progress before;
};

// The share of a whole run after which the next run is killed: a third of the kills during
// start-up and the bake (the selection is written then), a fifth during play, the rest around
// the win and its recording (and a few after the end: those runs finish).
double KillPoint(std::mt19937& random) {
    const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    const auto within = [&](double from, double to) {
        return std::uniform_real_distribution<double>(from, to)(random);
    };
    return roll < 0.35 ? within(0.0, 0.3) : roll < 0.55 ? within(0.3, 0.8) : within(0.8, 1.08);
}

// Starts the game on the lane's next level; its standard output goes to a file (a kill can
// leave it half written, which the checks allow).
void StartRun(Lane& lane, const std::vector<std::string>& environment) {
    lane.level = static_cast<int32_t>(lane.runs % Levels);
    const std::string binary = GameBinary().string();
    const std::string levelArgument = std::to_string(Chapter) + ":" + std::to_string(lane.level);
    const std::string seedArgument = std::to_string(lane.random() % 1000);
    const std::string dataArgument = lane.data.string();
    const std::string outFile = (lane.scratch / "out.txt").string();
    std::vector<const char*> argv = {
        binary.c_str(), "--headless",         "--level",    levelArgument.c_str(), "--autoplay",
        "--seed",       seedArgument.c_str(), "--data-dir", dataArgument.c_str(),  nullptr};
    std::vector<const char*> envp;
    for (const std::string& entry : environment) {
        envp.push_back(entry.c_str());
    }
    // The killed game cannot clean up after itself: its scratch files go under the lane.
    const std::string tmp = "TMPDIR=" + lane.scratch.string();
    envp.push_back(tmp.c_str());
    envp.push_back(nullptr);

    lane.started = std::chrono::steady_clock::now();
    // The first run is only stopped should it hang: ten minutes, far beyond what a loaded
    // machine takes.
    std::chrono::milliseconds delay{600000};
    if (lane.runs > 0) {
        delay = std::chrono::milliseconds(
            static_cast<int64_t>(KillPoint(lane.random) * lane.wholeRun * 1000.0));
    }
    lane.deadline = lane.started + delay;
    lane.pid = ::fork();
    if (lane.pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = ::open("/dev/null", O_WRONLY);
        if (out < 0 || null < 0 || ::dup2(out, 1) < 0 || ::dup2(null, 2) < 0) {
            ::_exit(127);
        }
        ::execve(binary.c_str(), const_cast<char* const*>(argv.data()),
                 const_cast<char* const*>(envp.data()));
        ::_exit(127);
    }
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// After the lane's run ended (`status`): the progress file is whole, the store reads it, and
// nothing went backwards; a finished run's win is on record.
void CheckRun(Lane& lane, int status) {
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const bool exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::string out = ReadText(lane.scratch / "out.txt");
    SCOPED_TRACE(lane.data.filename().string() + " run " + std::to_string(lane.runs) + " level " +
                 std::to_string(lane.level));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - lane.started).count();
    if (lane.runs == 0) {
        ASSERT_TRUE(exitedWell) << "the first run plays its level to the end: " << out;
        lane.wholeRun = seconds;
    } else if (exitedWell) {
        lane.wholeRun = std::min(lane.wholeRun, seconds);
    }
    ASSERT_TRUE(killed || exitedWell) << "the game failed by itself (" << status << "): " << out;
    lane.kills += killed ? 1 : 0;
    lane.finished += exitedWell ? 1 : 0;

    std::string problem;
    ASSERT_TRUE(ProgressFileIsWhole(lane.data, problem)) << problem;
    const auto reading = std::chrono::steady_clock::now();
    CopyDataDirectory(lane.data, lane.copy);
    Progress now;
    ASSERT_TRUE(ReadInChild(lane.copy, now, problem)) << problem;
    lane.checking +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - reading).count();

    const Progress& before = lane.before;
    EXPECT_GE(now.wins, before.wins) << "the number of wins went down";
    for (size_t l = 0; l < static_cast<size_t>(Levels); ++l) {
        EXPECT_GE(now.stars[l], before.stars[l]) << "level " << l << " lost stars";
        EXPECT_LE(now.bestTime[l], before.bestTime[l]) << "level " << l << "'s best time grew";
    }
    if (exitedWell) {
        // The bot reports once the win is recorded: the level has stars, and a best time no
        // slower than this win.
        const float time = WonTime(out);
        ASSERT_GT(time, 0.0f) << "a finished run prints its win: " << out;
        const auto l = static_cast<size_t>(lane.level);
        EXPECT_GT(now.stars[l], 0) << "the level was won";
        EXPECT_LE(now.bestTime[l], time + 0.006f);
        EXPECT_GT(now.wins, before.wins) << "the win was counted";
    }
    lane.before = now;
}

TEST(CrashProgressTest, StarsAndBestTimesNeverGoBackwardsAcrossKills) {
    ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
    const fs::path root =
        fs::temp_directory_path() / ("twinstack-crash-progress-" + std::to_string(::getpid()));
    fs::remove_all(root);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind("TMPDIR=", 0) != 0) {
            environment.emplace_back(*entry);
        }
    }

    // Five players at once: a run mostly waits for its frames, so the lanes share the machine
    // well, and each lane's data directory sees only its own runs, one after another.
    constexpr int LaneCount = 5;
    constexpr int KillsPerLane = 12;
    constexpr int MaxRunsPerLane = 80;
    std::vector<Lane> lanes(LaneCount);
    for (int i = 0; i < LaneCount; ++i) {
        Lane& lane = lanes[static_cast<size_t>(i)];
        const fs::path base = root / ("lane" + std::to_string(i));
        lane.data = base / "data";
        lane.copy = base / "copy";
        lane.scratch = base / "scratch";
        fs::create_directories(lane.data);
        fs::create_directories(lane.scratch);
        lane.random.seed(20261223u + static_cast<uint32_t>(i));
        lane.before.bestTime.fill(std::numeric_limits<float>::max());
        StartRun(lane, environment);
        ASSERT_GT(lane.pid, 0);
    }

    const auto started = std::chrono::steady_clock::now();
    int running = LaneCount;
    while (running > 0 && !::testing::Test::HasFatalFailure()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (Lane& lane : lanes) {
            if (lane.pid <= 0) {
                continue;
            }
            int status = 0;
            pid_t ended = ::waitpid(lane.pid, &status, WNOHANG);
            if (ended == 0 && std::chrono::steady_clock::now() >= lane.deadline) {
                ::kill(lane.pid, SIGKILL);
                ended = ::waitpid(lane.pid, &status, 0);
            }
            if (ended == 0) {
                continue;
            }
            lane.pid = 0;
            CheckRun(lane, status);
            ++lane.runs;
            if (::testing::Test::HasFatalFailure()) {
                break;
            }
            if (lane.runs == 1) {
                // The first run won level 0 and left the chapter's record on disk.
                ASSERT_TRUE(RecordFasterWins(lane.data, SeededFrom));
                std::string problem;
                CopyDataDirectory(lane.data, lane.copy);
                ASSERT_TRUE(ReadInChild(lane.copy, lane.before, problem)) << problem;
                ASSERT_EQ(lane.before.bestTime[SeededFrom], 0.0f) << "the store reads the record";
            }
            if (lane.kills < KillsPerLane && lane.runs < MaxRunsPerLane) {
                StartRun(lane, environment);
                ASSERT_GT(lane.pid, 0);
            } else {
                --running;
            }
        }
    }
    // Nothing is left running after a failure.
    for (Lane& lane : lanes) {
        if (lane.pid > 0) {
            ::kill(lane.pid, SIGKILL);
            ::waitpid(lane.pid, nullptr, 0);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int runs = 0, kills = 0, finished = 0, wins = 0;
    double wholeRun = 0.0;
    double checking = 0.0;
    for (const Lane& lane : lanes) {
        EXPECT_GE(lane.kills, KillsPerLane) << "within " << MaxRunsPerLane << " runs";
        EXPECT_GE(lane.finished, 1);
        EXPECT_GE(lane.before.wins, lane.finished) << "every finished run's win is counted";
        runs += lane.runs;
        kills += lane.kills;
        finished += lane.finished;
        wins += lane.before.wins;
        wholeRun = std::max(wholeRun, lane.wholeRun);
        checking += lane.checking;
    }
    std::printf(
        "%d runs, %d kills, %d finished, %d wins recorded, whole run up to %.2f s, "
        "%.1f s checking, %.1f s in all\n",
        runs, kills, finished, wins, wholeRun, checking, seconds);
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

}  // namespace
