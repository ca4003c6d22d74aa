// SPDX-License-Identifier: MIT
// What the game costs while it sits still on the Turtle, beside a bare SDL program in the same
// display: a window of the game's size with the game's renderer that clears and presents, and
// then waits for events, presenting again after each one.
//
// Both run twice. After each start, the benchmark waits until the game has gone quiet (its
// entry animation over), then reads each process's resident memory and thread count from
// /proc/PID/status and the CPU time each used over 20 s of idle from /proc/PID/stat.
//
// The display: the one DISPLAY names when an X server answers there, else a private Xvfb; where
// neither can be had it says so and exits 0 without a figure.
//
// Ends with: footprint: rss=<MB> MB idle=<percent>% threads=<n> (the game's worst run).
//
// Also printed: the CPU the game used from its window opening until it went quiet (the board's
// entry animation: the cost of its frames on this renderer).
//
// Options: --device NAME (the game's device profile, desktop by default), --idle SECONDS (20),
// --renderer NAME (passed on to the game; by default it chooses), --game PATH (the twinstack
// program; the build's by default).

#include <SDL.h>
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
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
    std::string log;  // its stderr goes here
};

Child Spawn(const std::vector<std::string>& argv, const std::string& logFile) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child child;
    child.log = logFile;
    if (posix_spawn(&child.pid, pointers[0], &actions, nullptr, pointers.data(), environ) != 0) {
        child.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

bool Alive(pid_t pid) {
    int status = 0;
    return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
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

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Status {
    double rssMb = 0;
    int threads = 0;
};

Status ReadStatus(pid_t pid) {
    Status status;
    std::istringstream lines(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("VmRSS:")) {
            status.rssMb = std::strtod(line.c_str() + 6, nullptr) / 1024.0;
        } else if (line.starts_with("Threads:")) {
            status.threads = std::atoi(line.c_str() + 8);
        }
    }
    return status;
}

// utime + stime of the process, in seconds.
double CpuSeconds(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14 || index == 15) {
            ticks += std::strtod(field.c_str(), nullptr);
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// ---- The display ----------------------------------------------------------------------------

bool DisplayAnswers(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const bool answers = SDL_VideoInit("x11") == 0;
    if (answers) {
        SDL_VideoQuit();
    }
    return answers;
}

struct Server {
    pid_t pid = -1;
    std::string display;
};

std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return std::nullopt;
}

std::optional<Server> StartXvfb() {
    const auto xvfb = FindProgram("Xvfb");
    if (!xvfb) {
        return std::nullopt;
    }
    for (int number = 90; number < 140; ++number) {
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (fs::exists(lock) || fs::exists(socket)) {
            continue;
        }
        Server server;
        // Appended rather than concatenated: GCC 12 warns (-Wrestrict) about ":" + string
        // with optimisation, wrongly.
        server.display = ":";
        server.display += std::to_string(number);
        const Child child =
            Spawn({*xvfb, server.display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                  "/dev/null");
        server.pid = child.pid;
        if (server.pid <= 0) {
            return std::nullopt;
        }
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (fs::exists(socket) && DisplayAnswers(server.display)) {
                return server;
            }
            if (!Alive(server.pid)) {
                break;  // the number was taken after all
            }
        }
        Child stop{server.pid, ""};
        Stop(stop);
    }
    return std::nullopt;
}

// ---- One run ---------------------------------------------------------------------------------

struct Figures {
    Status status;
    double idlePercent = 0;
};

// Waits until the game has used less than 1 % of a core over a second (its entry animation
// over), at most 30 s.
void WaitUntilQuiet(pid_t pid) {
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(30);
    double last = CpuSeconds(pid);
    while (Clock::now() < give_up && Alive(pid)) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double now = CpuSeconds(pid);
        if (now - last < 0.01) {
            return;
        }
        last = now;
    }
}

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

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--bare") == 0) {
        return RunBare(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    }
    std::string device = "desktop";
    double idleSeconds = 20;
    std::string game = TS_GAME_PATH;
    std::string rendererAsked;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--device") {
            device = argv[i + 1];
        } else if (option == "--idle") {
            idleSeconds = std::max(1.0, std::strtod(argv[i + 1], nullptr));
        } else if (option == "--renderer") {
            rendererAsked = argv[i + 1];
        } else if (option == "--game") {
            game = argv[i + 1];
        }
    }
    std::error_code ignored;
    const std::string self = fs::read_symlink("/proc/self/exe", ignored).string();

    std::optional<Server> server;
    const char* given = std::getenv("DISPLAY");
    std::string display = given != nullptr ? given : "";
    if (display.empty() || !DisplayAnswers(display)) {
        server = StartXvfb();
        if (!server) {
            std::printf(
                "footprint: no display (no X server answers at DISPLAY and Xvfb cannot "
                "start); nothing measured\n");
            return 0;
        }
        display = server->display;
    }
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    std::printf("display %s%s, device %s, %.0f s of idle per run\n", display.c_str(),
                server ? " (a private Xvfb)" : "", device.c_str(), idleSeconds);

    const fs::path work =
        fs::temp_directory_path() / ("bench_footprint." + std::to_string(getpid()));
    fs::create_directories(work);
    Figures worst;
    bool measured = false;
    for (int run = 1; run <= 2; ++run) {
        // A data directory of its own each run, with the renderer probe's answer kept between
        // runs, as a player's would be.
        const fs::path data = work / ("data" + std::to_string(run));
        fs::create_directories(data);
        if (fs::exists(work / "renderer.json")) {
            fs::copy_file(work / "renderer.json", data / "renderer.json", ignored);
        }
        std::vector<std::string> arguments = {game,       "--level",    "-1:0",
                                              "--device", device,       "--seed",
                                              "1",        "--data-dir", data.string()};
        if (!rendererAsked.empty()) {
            arguments.insert(arguments.end(), {"--renderer", rendererAsked});
        }
        Child gameProcess =
            Spawn(arguments, (work / ("game" + std::to_string(run) + ".log")).string());
        int width = 0;
        int height = 0;
        std::string renderer;
        for (int i = 0; i < 100 && !ReadWindow(gameProcess.log, width, height, renderer); ++i) {
            if (!Alive(gameProcess.pid)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (renderer.empty()) {
            std::printf("run %d: the game opened no window:\n%s", run,
                        ReadFile(gameProcess.log).c_str());
            Stop(gameProcess);
            continue;
        }
        Child bare =
            Spawn({self, "--bare", std::to_string(width), std::to_string(height), renderer},
                  (work / ("bare" + std::to_string(run) + ".log")).string());
        const double opened = CpuSeconds(gameProcess.pid);
        WaitUntilQuiet(gameProcess.pid);
        const double entry = CpuSeconds(gameProcess.pid) - opened;
        WaitUntilQuiet(bare.pid);
        const double gameStart = CpuSeconds(gameProcess.pid);
        const double bareStart = CpuSeconds(bare.pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
        Figures gameFigures{ReadStatus(gameProcess.pid),
                            (CpuSeconds(gameProcess.pid) - gameStart) / idleSeconds * 100.0};
        Figures bareFigures{ReadStatus(bare.pid),
                            (CpuSeconds(bare.pid) - bareStart) / idleSeconds * 100.0};
        const bool bothAlive = Alive(gameProcess.pid) && Alive(bare.pid);
        if (fs::exists(data / "renderer.json")) {
            fs::copy_file(data / "renderer.json", work / "renderer.json",
                          fs::copy_options::overwrite_existing, ignored);
        }
        Stop(gameProcess);
        Stop(bare);
        if (!bothAlive) {
            std::printf("run %d: a program ended early:\n%s", run,
                        ReadFile(gameProcess.log).c_str());
            continue;
        }
        std::printf("run %d (%d x %d, %s renderer):\n", run, width, height, renderer.c_str());
        std::printf("  bare: rss %6.1f MB  threads %2d  idle %.3f %%\n", bareFigures.status.rssMb,
                    bareFigures.status.threads, bareFigures.idlePercent);
        std::printf("  game: rss %6.1f MB  threads %2d  idle %.3f %%\n", gameFigures.status.rssMb,
                    gameFigures.status.threads, gameFigures.idlePercent);
        std::printf("  game: %.0f ms of CPU from its window to quiet (the entry animation)\n",
                    entry * 1000.0);
        std::printf("  game - bare: %+.1f MB, %+d threads\n",
                    gameFigures.status.rssMb - bareFigures.status.rssMb,
                    gameFigures.status.threads - bareFigures.status.threads);
        worst.status.rssMb = std::max(worst.status.rssMb, gameFigures.status.rssMb);
        worst.status.threads = std::max(worst.status.threads, gameFigures.status.threads);
        worst.idlePercent = std::max(worst.idlePercent, gameFigures.idlePercent);
        measured = true;
    }
    if (server) {
        Child stop{server->pid, ""};
        Stop(stop);
    }
    fs::remove_all(work, ignored);
    if (!measured) {
        std::printf("footprint: nothing measured (see above)\n");
        return 1;
    }
    std::printf("footprint: rss=%.1f MB idle=%.2f%% threads=%d\n", worst.status.rssMb,
                worst.idlePercent, worst.status.threads);
    return 0;
}
