// SPDX-License-Identifier: MIT
// How fast the game starts: from the exec of `twinstack --headless` to its first splash frame
// and to the main menu taking taps, against a bare SDL program started the same way that opens
// a window and a renderer and presents one frame. Each program runs several times in this run;
// the medians are compared. The last line is "startup: <first frame / bare program>".
//
//   build/release/bench/bench_startup
//
// Targets on this machine: the first splash frame within 3 times the bare program, the menu
// taking taps within the splash delay and 150 ms (for a returning player; a first start ever
// also writes the player's new progress file, shown for information).
//
// Then, in a real window (the display DISPLAY names, else a private Xvfb), a level started
// directly (`twinstack --level -1:0`): from its exec to the first frame drawn with the whole
// board, against the bare program's first present in a window of the same size. Target: 3
// times. The line before the last is "board: <whole-board frame / bare window>".

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VirtualDisplay.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Runs = 7;
// The game's splash delay on a desktop, seconds (App::SplashDelay).
constexpr double SplashDelayMs = 500.0;
constexpr double MenuBudgetMs = 150.0;

long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Starts the program and reads its standard output; the lines "<word> <ns>" become word -> ns.
// The exec time is taken right before the spawn.
struct Run {
    long long started = 0;
    std::map<std::string, long long> moments;
    int status = -1;
};

Run Start(const std::vector<std::string>& argv) {
    Run run;
    int out[2];
    if (pipe(out) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    run.started = Now();
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    FILE* input = fdopen(out[0], "r");
    char line[256];
    while (input != nullptr && std::fgets(line, sizeof line, input) != nullptr) {
        char word[64];
        char moment[64];
        long long ns = 0;
        if (std::sscanf(line, "startup: %63s %lld", moment, &ns) == 2) {
            run.moments[moment] = ns;
        } else if (std::sscanf(line, "%63s %lld", word, &ns) == 2) {
            run.moments[word] = ns;
        }
    }
    if (input != nullptr) {
        std::fclose(input);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double Since(const Run& run, const std::string& moment) {
    const auto found = run.moments.find(moment);
    return found == run.moments.end() ? -1.0
                                      : static_cast<double>(found->second - run.started) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace

int main() {
    const std::string game = TS_GAME_BINARY;
    const std::string bare = TS_BARE_BINARY;
    const fs::path data =
        fs::temp_directory_path() / ("twinstack-bench-startup-" + std::to_string(getpid()));
    std::error_code ignored;

    std::vector<double> bareMs;
    std::vector<double> firstFrameMs;
    std::vector<double> menuMs;
    std::vector<double> firstEverMs;
    for (int i = 0; i < Runs; ++i) {
        const Run b = Start({bare});
        if (b.status != 0 || Since(b, "presented") < 0) {
            std::fprintf(stderr, "bench_startup: the bare SDL program failed\n");
            return 1;
        }
        bareMs.push_back(Since(b, "presented"));

        // A first start ever: an empty data folder (in a region where no consent dialog stands
        // between the splash and the menu).
        fs::remove_all(data, ignored);
        fs::create_directories(data);
        const std::vector<std::string> args = {game,         "--headless",   "--startup-report",
                                               "--consent",  "not-required", "--data-dir",
                                               data.string()};
        const Run fresh = Start(args);
        // A returning player: the same folder again.
        const Run again = Start(args);
        for (const Run* run : {&fresh, &again}) {
            if (run->status != 0 || Since(*run, "menu-interactive") < 0) {
                std::fprintf(stderr, "bench_startup: the game did not reach its menu\n");
                return 1;
            }
        }
        firstEverMs.push_back(Since(fresh, "menu-interactive"));
        firstFrameMs.push_back(Since(again, "first-frame"));
        menuMs.push_back(Since(again, "menu-interactive"));
    }
    // The whole board of a level started directly, in a window.
    std::vector<double> bareWindowMs;
    std::vector<double> boardMs;
    std::vector<double> boardFirstMs;
    std::optional<Bench::VirtualDisplay> display = Bench::VirtualDisplay::Open();
    if (display) {
        unsetenv("SDL_VIDEODRIVER");
        fs::remove_all(data, ignored);
        fs::create_directories(data);
        // A returning player's folder: the renderer probe's answer is kept in it.
        Start({game, "--level", "-1:0", "--startup-report", "--data-dir", data.string()});
        for (int i = 0; i < Runs; ++i) {
            const Run b = Start({bare, "--window", "540", "960"});
            const Run board = Start({game, "--level", "-1:0", "--seed", "1", "--startup-report",
                                     "--data-dir", data.string()});
            if (b.status != 0 || Since(b, "presented") < 0 || Since(board, "board-complete") < 0) {
                std::fprintf(stderr, "bench_startup: a window run failed\n");
                return 1;
            }
            bareWindowMs.push_back(Since(b, "presented"));
            boardMs.push_back(Since(board, "board-complete"));
            boardFirstMs.push_back(Since(board, "first-frame"));
        }
        display.reset();
    }
    fs::remove_all(data, ignored);

    const double bareMedian = Median(bareMs);
    const double firstFrame = Median(firstFrameMs);
    const double menu = Median(menuMs);
    const double firstEver = Median(firstEverMs);
    const double ratio = bareMedian > 0.0 ? firstFrame / bareMedian : 0.0;
    std::printf("medians of %d runs, milliseconds from exec\n", Runs);
    std::printf("bare SDL window, renderer and one frame: %8.1f\n", bareMedian);
    std::printf(
        "game, first splash frame:                %8.1f  (%.2fx the bare program, "
        "target 3x)\n",
        firstFrame, ratio);
    std::printf(
        "game, main menu taking taps:             %8.1f  (target %.0f: splash delay "
        "%.0f + %.0f)\n",
        menu, SplashDelayMs + MenuBudgetMs, SplashDelayMs, MenuBudgetMs);
    std::printf("game, the same on a first start ever:    %8.1f\n", firstEver);
    if (!boardMs.empty()) {
        const double bareWindow = Median(bareWindowMs);
        const double board = Median(boardMs);
        std::printf("in a 540 x 960 window:\n");
        std::printf("bare SDL window, renderer and one frame: %8.1f\n", bareWindow);
        std::printf("game --level -1:0, first frame:          %8.1f\n", Median(boardFirstMs));
        std::printf(
            "game --level -1:0, the whole board drawn: %7.1f  (%.2fx the bare program, target "
            "3x)\n",
            board, board / bareWindow);
        std::printf("board: %.2f\n", board / bareWindow);
    } else {
        std::printf("no display for the window runs (no X server at DISPLAY, no Xvfb)\n");
    }
    std::printf("startup: %.2f\n", ratio);
    return 0;
}
