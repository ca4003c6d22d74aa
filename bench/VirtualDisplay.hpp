// SPDX-License-Identifier: MIT
#pragma once

// The X display a benchmark opens its windows on: the one DISPLAY names when an X server
// answers there, else a private Xvfb (3000 x 3000, so that a tablet's 1600 x 2560 window opens at
// its own size rather than fitted to a smaller monitor) started for the run and stopped with it.
// Header-only: the benchmarks that need it link SDL2 (to ask whether a server answers).

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace Bench {

class VirtualDisplay {
public:
    // DISPLAY set to the display found or started; none when neither can be had.
    static std::optional<VirtualDisplay> Open() {
        const char* given = std::getenv("DISPLAY");
        if (given != nullptr && *given != '\0' && Answers(given)) {
            VirtualDisplay display;
            display._name = given;
            return display;
        }
        const std::optional<std::string> xvfb = FindProgram("Xvfb");
        if (!xvfb) {
            return std::nullopt;
        }
        namespace fs = std::filesystem;
        for (int number = 90; number < 140; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (fs::exists("/tmp/.X" + std::to_string(number) + "-lock") || fs::exists(socket)) {
                continue;
            }
            VirtualDisplay display;
            // Appended rather than concatenated: GCC 12 warns (-Wrestrict) about ":" + string
            // with optimisation, wrongly.
            display._name = ":";
            display._name += std::to_string(number);
            const char* argv[] = {xvfb->c_str(),  display._name.c_str(), "-screen", "0",
                                  "3000x3000x24", "-nolisten",           "tcp",     nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            const int spawned = posix_spawn(&display._server, argv[0], &actions, nullptr,
                                            const_cast<char**>(argv), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0) {
                return std::nullopt;
            }
            for (int i = 0; i < 50; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (fs::exists(socket) && Answers(display._name)) {
                    return display;
                }
                int status = 0;
                if (waitpid(display._server, &status, WNOHANG) == display._server) {
                    display._server = -1;  // the number was taken after all
                    break;
                }
            }
        }
        return std::nullopt;
    }

    VirtualDisplay(VirtualDisplay&& other) noexcept
        : _name(std::move(other._name)), _server(other._server) {
        other._server = -1;
    }
    VirtualDisplay& operator=(VirtualDisplay&&) = delete;
    ~VirtualDisplay() {
        if (_server > 0) {
            kill(_server, SIGTERM);
            int status = 0;
            waitpid(_server, &status, 0);
        }
    }

    const std::string& Name() const { return _name; }
    // Started for this run (not the one DISPLAY named).
    bool Private() const { return _server > 0; }

private:
    VirtualDisplay() = default;

    static bool Answers(const std::string& display) {
        setenv("DISPLAY", display.c_str(), 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        const bool answers = SDL_VideoInit("x11") == 0;
        if (answers) {
            SDL_VideoQuit();
        }
        return answers;
    }

    static std::optional<std::string> FindProgram(const std::string& name) {
        const char* path = std::getenv("PATH");
        std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
        std::string folder;
        while (std::getline(folders, folder, ':')) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / name;
            if (access(candidate.c_str(), X_OK) == 0) {
                return candidate.string();
            }
        }
        return std::nullopt;
    }

    std::string _name;
    pid_t _server = -1;
};

}  // namespace Bench
