// SPDX-License-Identifier: MIT
// What the game costs on each screen and while it sits still, beside a bare SDL program in the
// same display: a window of the game's size with the game's renderer that clears and presents,
// and then waits for events, presenting again after each one.
//
// For each device profile (desktop and low-end by default):
//   - a still board (the Turtle, started with --level -1:0): resident memory once it has gone
//     quiet, the peak while it loaded (VmHWM), threads, and its idle CPU and wake-ups over the
//     idle period, with no audio device, then with one (SDL's dummy driver stands in for a
//     sound card) and music off, and with one and music on;
//   - a still main menu, the same way;
//   - every screen in turn, opened by a scripted session (twinstack --script) that says where
//     it is with `print`: the menu, the settings, the chapter list, a chapter's level page, the
//     classic collection, the daily calendar and a board started from the level page; each
//     one's resident memory once it has settled;
//   - the first still board's growth: its resident memory again after the growth period (ten
//     minutes by default), the process left idle meanwhile.
// The phone and tablet windows (--device phone, tablet) take the screens only.
//
// Memory is VmRSS from /proc/PID/status. CPU is the run time of every thread from
// /proc/PID/task/*/schedstat (nanoseconds), and wake-ups are the context switches of every
// thread: both are counts, so a loaded machine changes them little.
//
// The display: the one DISPLAY names when an X server answers there, else a private Xvfb
// (VirtualDisplay.hpp); where neither can be had it says so and exits 0 without a figure.
//
// Ends with: footprint: rss=<MB> MB idle=<percent>% threads=<n>: of the desktop and low-end
// profiles, the worst screen's memory (the grown board's included), the worst still board's
// idle without a device and the most threads.
//
// Options: --device NAME (one profile only), --idle SECONDS (idle period, 20),
// --growth SECONDS (600; 0 leaves it out), --renderer NAME (passed on to the game; by default
// it chooses), --game PATH (the twinstack program; the build's by default).

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "VirtualDisplay.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---- The bare program (this executable started with --bare W H RENDERER) -------------------

int RunBare(int width, int height, const std::string& renderer) {
    if (renderer == "software") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && renderer == info.name) {
            index = i;
        }
    }
    SDL_Renderer* drawer = window != nullptr ? SDL_CreateRenderer(window, index, 0) : nullptr;
    if (drawer == nullptr) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    bool running = true;
    while (running) {
        SDL_SetRenderDrawColor(drawer, 30, 50, 56, 255);
        SDL_RenderClear(drawer);
        SDL_RenderPresent(drawer);
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 1 && event.type == SDL_QUIT) {
            running = false;
        }
        while (SDL_PollEvent(&event) == 1) {
            running = running && event.type != SDL_QUIT;
        }
    }
    SDL_DestroyRenderer(drawer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// ---- Processes ------------------------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    std::string out;  // its stdout goes here
    std::string log;  // its stderr goes here
};

// Starts argv with `variables` ("NAME=value") added to the environment.
Child Spawn(const std::vector<std::string>& argv, const std::string& outFile,
            const std::string& logFile, const std::vector<std::string>& variables = {}) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** at = environ; *at != nullptr; ++at) {
        const std::string entry = *at;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced =
            std::any_of(variables.begin(), variables.end(),
                        [&](const std::string& v) { return v.substr(0, v.find('=')) == name; });
        if (!replaced) {
            environment.push_back(entry);
        }
    }
    environment.insert(environment.end(), variables.begin(), variables.end());
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child child;
    child.out = outFile;
    child.log = logFile;
    if (posix_spawn(&child.pid, pointers[0], &actions, nullptr, pointers.data(), envp.data()) !=
        0) {
        child.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Whether the child still runs; an ended one is left to be reaped by Stop or Wait.
bool Alive(pid_t pid) {
    siginfo_t info{};
    return pid > 0 &&
           waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

void Stop(Child& child) {
    if (child.pid <= 0) {
        return;
    }
    kill(child.pid, SIGTERM);
    for (int i = 0; i < 50 && Alive(child.pid); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (Alive(child.pid)) {
        kill(child.pid, SIGKILL);
    }
    int status = 0;
    waitpid(child.pid, &status, 0);
    child.pid = -1;
}

// Waits for the child to end by itself; its exit status (-1 when it did not end in time).
int Wait(Child& child, double seconds) {
    const Clock::time_point give_up = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(seconds));
    while (Clock::now() < give_up) {
        int status = 0;
        if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
            child.pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Stop(child);
    return -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Status {
    double rssMb = 0;
    double peakMb = 0;
    int threads = 0;
};

double Kilobytes(const std::string& line, size_t after) {
    return std::strtod(line.c_str() + after, nullptr) / 1024.0;
}

Status ReadStatus(pid_t pid) {
    Status status;
    std::istringstream lines(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("VmRSS:")) {
            status.rssMb = Kilobytes(line, 6);
        } else if (line.starts_with("VmHWM:")) {
            status.peakMb = Kilobytes(line, 6);
        } else if (line.starts_with("Threads:")) {
            status.threads = std::atoi(line.c_str() + 8);
        }
    }
    return status;
}

// The run time (ns) and the context switches of every thread of the process so far.
struct Usage {
    double cpuSeconds = 0;
    long long switches = 0;
};

Usage ReadUsage(pid_t pid) {
    Usage usage;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr) {
        return usage;
    }
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string task = tasks + "/" + entry->d_name;
        usage.cpuSeconds += std::strtod(ReadFile(task + "/schedstat").c_str(), nullptr) / 1e9;
        std::istringstream lines(ReadFile(task + "/status"));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.starts_with("voluntary_ctxt_switches:")) {
                usage.switches += std::atoll(line.c_str() + 24);
            } else if (line.starts_with("nonvoluntary_ctxt_switches:")) {
                usage.switches += std::atoll(line.c_str() + 27);
            }
        }
    }
    closedir(folder);
    return usage;
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Waits until the process has used less than 1 % of a core over a second, at most `limit` s.
void WaitUntilQuiet(pid_t pid, double limit = 30) {
    const Clock::time_point give_up = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(limit));
    double last = ReadUsage(pid).cpuSeconds;
    while (Clock::now() < give_up && Alive(pid)) {
        Sleep(1);
        const double now = ReadUsage(pid).cpuSeconds;
        if (now - last < 0.01) {
            return;
        }
        last = now;
    }
}

// ---- The game ---------------------------------------------------------------------------------

struct Settings {
    std::string game = TS_GAME_PATH;
    std::string self;
    std::string renderer;
    double idleSeconds = 20;
    double growthSeconds = 600;
    fs::path work;
};

// The game's window: "Display: window W x H, renderer NAME" in its log.
bool ReadWindow(const std::string& log, int& width, int& height, std::string& renderer) {
    const std::string text = ReadFile(log);
    const size_t at = text.find("Display: window ");
    if (at == std::string::npos) {
        return false;
    }
    char name[64] = {};
    if (std::sscanf(text.c_str() + at, "Display: window %d x %d, renderer %63s", &width, &height,
                    name) != 3) {
        return false;
    }
    renderer = name;
    return true;
}

// How a run is started: the audio device and the music setting.
enum class Sound { None, DeviceMusicOff, DeviceMusicOn };

const char* SoundName(Sound sound) {
    switch (sound) {
        case Sound::None:
            return "no audio device";
        case Sound::DeviceMusicOff:
            return "audio device, music off";
        case Sound::DeviceMusicOn:
            return "audio device, music on";
    }
    return "";
}

std::vector<std::string> SoundVariables(Sound sound) {
    if (sound == Sound::None) {
        return {"TWINSTACK_AUDIO=silent"};
    }
    return {"SDL_AUDIODRIVER=dummy", "TWINSTACK_AUDIO="};
}

int runs = 0;

// A data directory of a returning player: the tutorial offer and the consent question behind
// them (a headless first start that opens the settings), the renderer probe's answer kept
// from an earlier run as a player's would be, and music switched off when asked.
fs::path PrepareData(const Settings& settings, const std::string& device, bool musicOff) {
    const fs::path data = settings.work / ("data" + std::to_string(++runs));
    fs::create_directories(data);
    const fs::path script = settings.work / "first-start.txt";
    std::ofstream(script) << "wait-scene Menu\npress HandleSettingsClicked\n"
                             "wait-screen UISettingsScreen\n";
    Child first = Spawn({settings.game, "--headless", "--device", device, "--consent",
                         "not-required", "--data-dir", data.string(), "--script", script.string()},
                        "/dev/null", "/dev/null");
    Wait(first, 120);
    std::error_code ignored;
    if (fs::exists(settings.work / "renderer.json")) {
        fs::copy_file(settings.work / "renderer.json", data / "renderer.json",
                      fs::copy_options::overwrite_existing, ignored);
    }
    if (musicOff) {
        std::string preferences = ReadFile((data / "Preferences.json").string());
        const size_t open = preferences.find('{');
        if (open != std::string::npos) {
            preferences.insert(open + 1, "\n  \"MusicOn\": false,");
            std::ofstream(data / "Preferences.json") << preferences;
        }
    }
    return data;
}

void KeepProbe(const Settings& settings, const fs::path& data) {
    std::error_code ignored;
    if (fs::exists(data / "renderer.json") && !fs::exists(settings.work / "renderer.json")) {
        fs::copy_file(data / "renderer.json", settings.work / "renderer.json", ignored);
    }
}

struct Game {
    Child process;
    fs::path data;
    int width = 0;
    int height = 0;
    std::string renderer;
};

std::optional<Game> StartGame(const Settings& settings, const std::string& device, Sound sound,
                              std::vector<std::string> arguments) {
    Game game;
    game.data = PrepareData(settings, device, sound == Sound::DeviceMusicOff);
    std::vector<std::string> argv = {settings.game,  "--device",   device,
                                     "--seed",       "1",          "--consent",
                                     "not-required", "--data-dir", game.data.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    if (!settings.renderer.empty()) {
        argv.insert(argv.end(), {"--renderer", settings.renderer});
    }
    const std::string name = (settings.work / ("game" + std::to_string(runs))).string();
    game.process = Spawn(argv, name + ".out", name + ".log", SoundVariables(sound));
    for (int i = 0; i < 200; ++i) {
        if (ReadWindow(game.process.log, game.width, game.height, game.renderer) ||
            !Alive(game.process.pid)) {
            break;
        }
        Sleep(0.05);
    }
    if (game.renderer.empty()) {
        std::printf("  the game opened no window:\n%s", ReadFile(game.process.log).c_str());
        Stop(game.process);
        return std::nullopt;
    }
    return game;
}

struct Idle {
    Status status;
    double percent = 0;
    double wakeups = 0;  // per second
};

Idle MeasureIdle(pid_t pid, double seconds) {
    const Usage before = ReadUsage(pid);
    Sleep(seconds);
    const Usage after = ReadUsage(pid);
    Idle idle;
    idle.status = ReadStatus(pid);
    idle.percent = (after.cpuSeconds - before.cpuSeconds) / seconds * 100.0;
    idle.wakeups = static_cast<double>(after.switches - before.switches) / seconds;
    return idle;
}

void PrintIdle(const char* what, const Idle& idle, bool peak) {
    std::printf("  %-38s rss %6.1f MB", what, idle.status.rssMb);
    if (peak) {
        std::printf("  peak %5.1f MB", idle.status.peakMb);
    } else {
        std::printf("                ");
    }
    std::printf("  threads %2d  idle %.3f %%  wake-ups %5.1f/s\n", idle.status.threads,
                idle.percent, idle.wakeups);
}

// The screens of the tour, in the order it opens them: what `print` says, and the name shown.
const char* TourScript = R"(wait-scene Menu
wait-screen UIMenuScreen
print screen menu
wait WAIT
press HandleSettingsClicked
wait-screen UISettingsScreen
print screen settings
wait WAIT
key Escape
wait-screen UIMenuScreen
press HandleArcadeButtonClicked
wait-screen UIChaptersScreen
print screen chapter-list
wait WAIT
press HandleItemClicked_0
wait-screen UILevelsScreen
print screen level-page
wait WAIT
key Escape
wait-screen UIChaptersScreen
key Escape
wait-screen UIMenuScreen
press HandleClassicButtonClicked
wait-screen UILevelsScreen
print screen classic-list
wait WAIT
key Escape
wait-screen UIMenuScreen
press HandleDailyClicked
wait-screen UIDailyScreen
print screen calendar
wait WAIT
key Escape
wait-screen UIMenuScreen
press HandleArcadeButtonClicked
wait-screen UIChaptersScreen
press HandleItemClicked_0
wait-screen UILevelsScreen
press HandleItemClicked_0
wait-scene Game
wait-playing
print screen board
wait WAIT
print end
)";

// Opens every screen in turn and reads its resident memory once it has settled; name -> MB,
// in the tour's order.
std::vector<std::pair<std::string, double>> Tour(const Settings& settings,
                                                 const std::string& device) {
    std::vector<std::pair<std::string, double>> screens;
    constexpr double Settle = 6.0;
    constexpr double Hold = 8.0;  // the script's wait on each screen, game seconds
    // Built piece by piece: GCC 12 warns (-Wrestrict) about replace here, wrongly.
    std::string script;
    const std::string_view text = TourScript;
    for (size_t from = 0; from < text.size();) {
        const size_t at = text.find("WAIT", from);
        script.append(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) {
            break;
        }
        script.append(std::to_string(static_cast<int>(Hold)));
        from = at + 4;
    }
    const fs::path file = settings.work / ("tour-" + device + ".txt");
    std::ofstream(file) << script;
    auto game = StartGame(settings, device, Sound::None, {"--script", file.string()});
    if (!game) {
        return screens;
    }
    size_t seen = 0;
    const Clock::time_point give_up = Clock::now() + std::chrono::minutes(5);
    while (Alive(game->process.pid) && Clock::now() < give_up) {
        std::istringstream lines(ReadFile(game->process.out));
        std::vector<std::string> names;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("screen ")) {
                names.push_back(line.substr(7));
            }
        }
        if (names.size() > seen) {
            // A screen just reached: let it settle, then read the memory, within its hold.
            Sleep(Settle);
            screens.emplace_back(names[seen], ReadStatus(game->process.pid).rssMb);
            ++seen;
            continue;
        }
        Sleep(0.1);
    }
    const int status = Wait(game->process, 30);
    if (status != 0) {
        std::printf("  the tour did not end well (status %d):\n%s%s", status,
                    ReadFile(game->process.out).c_str(), ReadFile(game->process.log).c_str());
    }
    KeepProbe(settings, game->data);
    return screens;
}

struct Totals {
    double worstRss = 0;
    double worstIdle = 0;
    int threads = 0;
    bool measured = false;
};

// A still board left running for its growth.
struct Growing {
    std::string device;
    Game game;
    double rss = 0;
    Clock::time_point quietAt{};
};

// The still runs of a profile; the first board stays running for its growth.
std::optional<Growing> MeasureStill(const Settings& settings, const std::string& device,
                                    Totals& totals) {
    auto board = StartGame(settings, device, Sound::None, {"--level", "-1:0"});
    if (!board) {
        return std::nullopt;
    }
    KeepProbe(settings, board->data);
    std::printf("  window %d x %d, %s renderer\n", board->width, board->height,
                board->renderer.c_str());
    const std::string name = (settings.work / (device + "-bare")).string();
    Child bare = Spawn({settings.self, "--bare", std::to_string(board->width),
                        std::to_string(board->height), board->renderer},
                       "/dev/null", name + ".log");
    WaitUntilQuiet(board->process.pid);
    Growing growing{device, *board, 0, Clock::now()};
    WaitUntilQuiet(bare.pid);
    const Usage bareBefore = ReadUsage(bare.pid);
    const Idle still = MeasureIdle(board->process.pid, settings.idleSeconds);
    const Usage bareAfter = ReadUsage(bare.pid);
    Idle bareIdle;
    bareIdle.status = ReadStatus(bare.pid);
    bareIdle.percent =
        (bareAfter.cpuSeconds - bareBefore.cpuSeconds) / settings.idleSeconds * 100.0;
    bareIdle.wakeups =
        static_cast<double>(bareAfter.switches - bareBefore.switches) / settings.idleSeconds;
    Stop(bare);
    if (!Alive(board->process.pid)) {
        std::printf("  the game ended early:\n%s", ReadFile(board->process.log).c_str());
        return std::nullopt;
    }
    PrintIdle("bare program", bareIdle, false);
    PrintIdle("board, still, no audio device", still, true);
    growing.rss = still.status.rssMb;
    totals.worstRss = std::max(totals.worstRss, still.status.rssMb);
    totals.worstIdle = std::max(totals.worstIdle, still.percent);
    totals.threads = std::max(totals.threads, still.status.threads);
    totals.measured = true;

    for (const Sound sound : {Sound::DeviceMusicOff, Sound::DeviceMusicOn}) {
        auto other = StartGame(settings, device, sound, {"--level", "-1:0"});
        if (!other) {
            continue;
        }
        WaitUntilQuiet(other->process.pid);
        // The game closes a device a couple of seconds after the last thing heard.
        Sleep(3.0);
        const Idle idle = MeasureIdle(other->process.pid, settings.idleSeconds);
        PrintIdle((std::string("board, still, ") + SoundName(sound)).c_str(), idle, false);
        Stop(other->process);
    }
    for (const Sound sound : {Sound::None, Sound::DeviceMusicOff}) {
        auto menu = StartGame(settings, device, sound, {});
        if (!menu) {
            continue;
        }
        WaitUntilQuiet(menu->process.pid);
        if (sound != Sound::None) {
            Sleep(3.0);
        }
        const Idle idle = MeasureIdle(menu->process.pid, settings.idleSeconds);
        PrintIdle((std::string("menu, still, ") + SoundName(sound)).c_str(), idle, false);
        Stop(menu->process);
    }
    return growing;
}

void MeasureScreens(const Settings& settings, const std::string& device, Totals* totals) {
    const auto screens = Tour(settings, device);
    std::printf("  screens (rss, MB):");
    for (const auto& [name, rss] : screens) {
        std::printf("  %s %.1f", name.c_str(), rss);
        if (totals != nullptr) {
            totals->worstRss = std::max(totals->worstRss, rss);
            totals->measured = true;
        }
    }
    std::printf(screens.empty() ? "  none measured\n" : "\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--bare") == 0) {
        return RunBare(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    }
    Settings settings;
    std::vector<std::string> devices = {"desktop", "lowend", "phone", "tablet"};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--device") {
            devices = {argv[i + 1]};
        } else if (option == "--idle") {
            settings.idleSeconds = std::max(1.0, std::strtod(argv[i + 1], nullptr));
        } else if (option == "--growth") {
            settings.growthSeconds = std::max(0.0, std::strtod(argv[i + 1], nullptr));
        } else if (option == "--renderer") {
            settings.renderer = argv[i + 1];
        } else if (option == "--game") {
            settings.game = argv[i + 1];
        }
    }
    std::error_code ignored;
    settings.self = fs::read_symlink("/proc/self/exe", ignored).string();

    std::optional<Bench::VirtualDisplay> display = Bench::VirtualDisplay::Open();
    if (!display) {
        std::printf(
            "footprint: no display (no X server answers at DISPLAY and Xvfb cannot "
            "start); nothing measured\n");
        return 0;
    }
    unsetenv("SDL_VIDEODRIVER");
    std::printf("display %s%s, %.0f s of idle per still screen", display->Name().c_str(),
                display->Private() ? " (a private Xvfb)" : "", settings.idleSeconds);
    if (settings.growthSeconds > 0) {
        std::printf(", the still board's growth over %.0f s", settings.growthSeconds);
    }
    std::printf("\n");

    settings.work = fs::temp_directory_path() / ("bench_footprint." + std::to_string(getpid()));
    fs::create_directories(settings.work);
    Totals totals;
    std::vector<Growing> growing;
    for (const std::string& device : devices) {
        // The phone and tablet windows take the screens only, and their goal is another.
        const bool small = device != "phone" && device != "tablet";
        std::printf("%s:\n", device.c_str());
        if (small) {
            if (auto board = MeasureStill(settings, device, totals)) {
                growing.push_back(std::move(*board));
            }
        }
        MeasureScreens(settings, device, small ? &totals : nullptr);
        std::fflush(stdout);
    }
    for (Growing& board : growing) {
        if (settings.growthSeconds > 0) {
            std::this_thread::sleep_until(
                board.quietAt + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(settings.growthSeconds)));
            if (Alive(board.game.process.pid)) {
                const double later = ReadStatus(board.game.process.pid).rssMb;
                std::printf("%s: the still board after %.0f s: rss %.1f MB (%+.1f MB)\n",
                            board.device.c_str(), settings.growthSeconds, later, later - board.rss);
                totals.worstRss = std::max(totals.worstRss, later);
            } else {
                std::printf("%s: the still board ended before its growth was read\n",
                            board.device.c_str());
            }
        }
        Stop(board.game.process);
    }
    display.reset();
    fs::remove_all(settings.work, ignored);
    if (!totals.measured) {
        std::printf("footprint: nothing measured (see above)\n");
        return 1;
    }
    std::printf("footprint: rss=%.1f MB idle=%.3f%% threads=%d\n", totals.worstRss,
                totals.worstIdle, totals.threads);
    return 0;
}
