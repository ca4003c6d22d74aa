// SPDX-License-Identifier: MIT
// The soak: one game process plays many games in a row (the autoplay bot, headless, each game
// on the next level with the next seed) while this program reads the process's resident memory
// from /proc/PID/status each time a game ends. Memory that grows with the games played is a
// leak; the last line compares the end of the run with the memory after the first games, when
// every cache the game fills on first use is full.
//
//   bench_soak [GAMES] [--level C:L | --daily YYYY-MM-DD | --layout FILE] [--seed N]
//
// (1000 games from level 9:0, seed 1, by default).
//
// Prints a sample every tenth of the run (and at every game the bot gave up), then
//   soak: 1000 games, 1000 won, 0 stuck; anonymous resident memory after the warm-up ...
//   soak: growth after the warm-up 0.1 KB a game (anonymous, fitted over games 100 to 1000)
//   soak: rss_last/rss_after_warmup=1.00x (anonymous)
// The growth is the slope of a straight line fitted to the anonymous resident memory read at
// the end of every game after the warm-up: a leak of a few hundred bytes a game shows in it
// long before it shows in the ratio.
// and exits 0 when the game process played every game and exited well.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Seconds a game may take before the run counts as hung.
constexpr int GameTimeoutSeconds = 600;

// The process's resident memory in kB, from its status file (-1 where it cannot be read): all
// of it, and its anonymous part (heap, stacks, the game's own data). The file-backed rest, the
// program and its libraries, shrinks and grows as the system needs the page cache elsewhere, so
// it says nothing of the game; the anonymous part is what a leak grows.
struct Resident {
    long totalKb = -1;
    long anonymousKb = -1;
};

Resident ResidentOf(pid_t pid) {
    Resident resident;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            resident.totalKb = std::strtol(line.c_str() + 6, nullptr, 10);
        } else if (line.rfind("RssAnon:", 0) == 0) {
            resident.anonymousKb = std::strtol(line.c_str() + 8, nullptr, 10);
        }
    }
    return resident;
}

double Mb(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

struct Sample {
    int game = 0;
    Resident rss;
};

}  // namespace

int main(int argc, char** argv) {
    int games = 1000;
    std::string choice = "--level";
    std::string level = "9:0";
    std::string seed = "1";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--level" || arg == "--daily" || arg == "--layout") && i + 1 < argc) {
            choice = arg;
            level = argv[++i];
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = argv[++i];
        } else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
            games = std::max(1, std::atoi(arg.c_str()));
        } else {
            std::fprintf(stderr,
                         "usage: bench_soak [GAMES] [--level C:L | --daily YYYY-MM-DD | "
                         "--layout FILE] [--seed N]\n");
            return 2;
        }
    }
    const fs::path game = TS_GAME_PATH;
    std::error_code error;
    if (!fs::exists(game, error)) {
        std::fprintf(stderr, "soak: the game %s is not built\n", game.c_str());
        return 1;
    }
    std::string dataTemplate = (fs::temp_directory_path() / "twinstack-soak-XXXXXX").string();
    if (mkdtemp(dataTemplate.data()) == nullptr) {
        std::fprintf(stderr, "soak: no temporary folder: %s\n", std::strerror(errno));
        return 1;
    }
    const fs::path data = dataTemplate;

    int out[2];
    if (pipe(out) != 0) {
        std::perror("soak: pipe");
        return 1;
    }
    const std::string gamesText = std::to_string(games);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("soak: fork");
        return 1;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // The game's log lines go to its log file in the data folder as well.
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), STDERR_FILENO);
        }
        const std::string dataDir = data.string();
        execl(game.c_str(), game.c_str(), "--headless", "--autoplay", choice.c_str(), level.c_str(),
              "--games", gamesText.c_str(), "--seed", seed.c_str(), "--data-dir", dataDir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);

    std::printf("soak: %d games from %s, seed %s, by %s\n", games, level.c_str(), seed.c_str(),
                game.filename().c_str());
    std::fflush(stdout);
    std::vector<Sample> samples;
    int won = 0;
    int stuck = 0;
    std::string pending;
    std::string summary;
    bool hung = false;
    char buffer[4096];
    while (true) {
        pollfd watch{out[0], POLLIN, 0};
        const int ready = poll(&watch, 1, GameTimeoutSeconds * 1000);
        if (ready == 0) {
            hung = true;
            kill(pid, SIGKILL);
            break;
        }
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        pending.append(buffer, static_cast<size_t>(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            const bool win = line.rfind("won ", 0) == 0;
            if (!win && line.rfind("stuck ", 0) != 0) {
                summary = line;
                continue;
            }
            (win ? won : stuck) += 1;
            const Resident rss = ResidentOf(pid);
            samples.push_back({won + stuck, rss});
            const int played = won + stuck;
            if (played == 1 || played % std::max(1, games / 10) == 0 || !win) {
                std::printf("  game %4d  %-32s rss %6.1f MB, anonymous %6.1f MB\n", played,
                            line.c_str(), Mb(rss.totalKb), Mb(rss.anonymousKb));
                std::fflush(stdout);
            }
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    fs::remove_all(data, error);

    if (!summary.empty()) {
        std::printf("  the game said: %s\n", summary.c_str());
    }
    const bool exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (hung) {
        std::printf("soak: game %d gave no result within %d s; the run was stopped\n",
                    won + stuck + 1, GameTimeoutSeconds);
    } else if (!exitedWell) {
        std::printf("soak: the game process ended badly (status %d) after %d games\n", status,
                    won + stuck);
    }
    // The first tenth of the run (at least one game) fills the caches.
    const size_t warmup = std::max<size_t>(1, static_cast<size_t>(games) / 10);
    if (samples.size() <= warmup) {
        std::printf("soak: too few games (%zu) to compare memory\n", samples.size());
        return 1;
    }
    const Sample& after = samples[warmup - 1];
    const Sample& last = samples.back();
    long rssMax = 0;
    for (size_t i = warmup - 1; i < samples.size(); ++i) {
        rssMax = std::max(rssMax, samples[i].rss.anonymousKb);
    }
    std::printf(
        "soak: %d games, %d won, %d stuck; anonymous resident memory after the warm-up (game %d) "
        "%.1f MB, at most %.1f MB after it, at the end %.1f MB; all resident memory %.1f MB -> "
        "%.1f MB\n",
        won + stuck, won, stuck, after.game, Mb(after.rss.anonymousKb), Mb(rssMax),
        Mb(last.rss.anonymousKb), Mb(after.rss.totalKb), Mb(last.rss.totalKb));
    // Least squares over every game from the end of the warm-up on.
    double n = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    double sumXX = 0.0;
    double sumXY = 0.0;
    for (size_t i = warmup - 1; i < samples.size(); ++i) {
        const double x = samples[i].game;
        const double y = static_cast<double>(samples[i].rss.anonymousKb);
        n += 1.0;
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    const double spread = n * sumXX - sumX * sumX;
    const double slopeKb = spread > 0.0 ? (n * sumXY - sumX * sumY) / spread : 0.0;
    std::printf(
        "soak: growth after the warm-up %.2f KB a game (anonymous, fitted over games %d "
        "to %d)\n",
        slopeKb, after.game, last.game);
    std::printf(
        "soak: rss_last/rss_after_warmup=%.2fx (anonymous)\n",
        static_cast<double>(last.rss.anonymousKb) / static_cast<double>(after.rss.anonymousKb));
    return exitedWell && !hung && won + stuck == games ? 0 : 1;
}
