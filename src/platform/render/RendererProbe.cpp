// SPDX-License-Identifier: MIT
#include "platform/render/RendererProbe.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/FileRead.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/DataDirectory.hpp"

// Finds out in a child process which OpenGL driver the machine has, and keeps the answer in a file
// for later starts. The same program plays both parts: StartInBackground spawns it again with
// ProbeArgument, and RunIfAsked recognises that, queries the driver and stores the answer.
// RunIfAsked has to come first in a normal start too, because it is what permits spawning. Reap
// later collects the child without waiting, and Cached accepts the file only while its fingerprint
// matches the machine's current one.
extern char** environ;

namespace Platform::Render::RendererProbe {
namespace {

namespace fs = std::filesystem;

// State of the parent's side. `started` limits a process to one attempt, `child` is above zero
// only while a spawned probe has not been collected, and an empty `processesAllowed` leaves the
// decision to detection.
struct State {
    bool canProbe = false;
    bool started = false;
    pid_t child = -1;
    std::optional<bool> processesAllowed;
};

State& S() {
    static State state;
    return state;
}

// An unset variable reads as empty, so the fingerprint does not tell unset from empty.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// GL_RENDERER of a context on a hidden window, or empty.
std::string QueryGlRenderer() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return "";
    }
    const std::string driver =
        SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    std::string renderer;
    // On these two drivers no window is tried, and the name stays empty, as it does after any
    // failure below.
    if (driver != "offscreen" && driver != "dummy") {
        SDL_Window* window =
            SDL_CreateWindow("probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window != nullptr) {
            SDL_GLContext context = SDL_GL_CreateContext(window);
            if (context != nullptr) {
                using GetString = const unsigned char* (*)(unsigned int);
                constexpr unsigned int GlRenderer = 0x1F01;
                // Looked up at run time, after SDL_GL_CreateContext has made the context current,
                // so the program need not link against OpenGL itself.
                auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
                const unsigned char* text = get != nullptr ? get(GlRenderer) : nullptr;
                if (text != nullptr) {
                    // Copied into the string here because the text belongs to the driver and may
                    // not outlive the context deleted below.
                    renderer = reinterpret_cast<const char*>(text);
                }
                SDL_GL_DeleteContext(context);
            }
            SDL_DestroyWindow(window);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return renderer;
}

}  // namespace

// Matches any listed name anywhere in the text, ignoring case, so "Mesa LLVMpipe" counts as
// software. An empty name does too, which makes a failed query read as no hardware.
bool IsSoftwareGl(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::string_view, 7> software = {"llvmpipe",
                                                                 "softpipe",
                                                                 "swrast",
                                                                 "software rasterizer",
                                                                 "swr",
                                                                 "lavapipe",
                                                                 "microsoft basic render"};
    return lower.empty() || std::any_of(software.begin(), software.end(), [&](auto name) {
               return lower.find(name) != std::string::npos;
           });
}

bool CanStartProcesses() {
    if (S().processesAllowed) {
        return *S().processesAllowed;
    }
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    return false;
#else
    std::error_code error;
    // Where the link cannot be read, as on systems without /proc, the answer is false:
    // StartInBackground needs the same link to find the program to run.
    return !fs::read_symlink("/proc/self/exe", error).empty() && !error;
#endif
}

std::optional<int> RunIfAsked(int argc, char** argv) {
    // An empty result tells the caller to carry on as the normal program; a number is the probe's
    // exit code. The probe itself leaves canProbe false, so it cannot spawn another.
    if (argc < 2 || argv[1] != ProbeArgument) {
        S().canProbe = true;
        return std::nullopt;
    }
    // Program name, ProbeArgument, cache file and fingerprint make four.
    if (argc != 4) {
        return 2;
    }
    // A driver that hangs must not leave the probe behind for good.
    alarm(20);
    Answer answer;
    // If the alarm ends the process in here, nothing has been stored, so a later start finds no
    // new answer and can ask again.
    answer.glRenderer = QueryGlRenderer();
    answer.hardware = !IsSoftwareGl(answer.glRenderer);
    return Detail::Store(argv[2], argv[3], answer) ? 0 : 1;
}

std::string Fingerprint() {
    std::ostringstream text;
    SDL_version version;
    SDL_GetVersion(&version);
    text << "sdl " << int(version.major) << "." << int(version.minor) << "." << int(version.patch)
         << "; DISPLAY=" << Env("DISPLAY") << "; WAYLAND_DISPLAY=" << Env("WAYLAND_DISPLAY")
         << "; LIBGL_ALWAYS_SOFTWARE=" << Env("LIBGL_ALWAYS_SOFTWARE") << "; devices:";
    std::vector<std::string> devices;
    for (const char* folder : {"/dev/dri", "/dev"}) {
        std::error_code error;
        // The error-code forms do not throw for a folder that is missing or unreadable; it just
        // adds no devices.
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            // Everything in /dev/dri counts, but from /dev only names starting with "nvidia",
            // since the rest of that folder says nothing about graphics.
            if (std::string_view(folder) == "/dev/dri" || name.starts_with("nvidia")) {
                devices.push_back(it->path().string());
            }
        }
    }
    // Directory order is unspecified; without sorting, the same devices could give a different
    // text and needlessly reject the cached answer.
    std::sort(devices.begin(), devices.end());
    for (const std::string& device : devices) {
        text << " " << device;
    }
    return text.str();
}

std::optional<Answer> Cached() {
    return Detail::Load(Detail::CacheFile(), Fingerprint());
}

void StartInBackground() {
    State& s = S();
    // The checks on flags come before Cached, which lists device folders and reads a file.
    if (!s.canProbe || !CanStartProcesses() || s.started || Cached()) {
        return;
    }
    // Set before the steps that can fail, so a failed attempt is not repeated by the next call in
    // this process.
    s.started = true;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return;
    }
    const std::string file = Detail::CacheFile();
    // The child writes its temporary file beside the cache file, so the folder has to exist by
    // then.
    fs::create_directories(fs::path(file).parent_path(), error);
    const std::string program = self.string();
    const std::string fingerprint = Fingerprint();
    // These pointers lead into the named strings above, which must live until posix_spawn returns.
    // The order is the one RunIfAsked reads as argv[1] to argv[3], and the null ends the list.
    std::vector<char*> arguments = {
        const_cast<char*>(program.c_str()), const_cast<char*>(ProbeArgument.data()),
        const_cast<char*>(file.c_str()), const_cast<char*>(fingerprint.c_str()), nullptr};
    // The probe talks to nobody: its output (and the GL driver's chatter) goes nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    // posix_spawn returns the error number itself, which is why the message uses that value and
    // not errno.
    const int failed =
        posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        Log::Write(Log::Severity::Warning, std::string("Display: cannot start the renderer "
                                                       "probe: ") +
                                               std::strerror(failed));
        return;
    }
    s.child = child;
}

// Meant to be called repeatedly: with WNOHANG, waitpid returns 0 while the probe still runs, and
// the child is kept for the next call.
void Reap() {
    State& s = S();
    if (s.child <= 0) {
        return;
    }
    int status = 0;
    const pid_t done = waitpid(s.child, &status, WNOHANG);
    // ECHILD means there is no such child left to wait for, so the id is dropped in that case as
    // well instead of being polled forever.
    if (done == s.child || (done < 0 && errno == ECHILD)) {
        s.child = -1;
        // The result comes from the file, not the exit status; a probe that stored nothing leaves
        // nothing to log.
        if (auto answer = Cached()) {
            Log::Write(Log::Severity::Log,
                       "Display: the OpenGL driver is \"" + answer->glRenderer + "\" (" +
                           (answer->hardware ? "hardware: the next start draws with OpenGL"
                                             : "software: windows keep the software renderer") +
                           ")");
        }
    }
}

namespace Detail {

void SetCanStartProcesses(std::optional<bool> allowed) {
    S().processesAllowed = allowed;
}

// Stays true after the probe has exited, until Reap collects it.
bool ProbeRunning() {
    return S().child > 0;
}

std::string CacheFile() {
    return (fs::path(Storage::DataDirectory()) / "renderer.json").string();
}

bool Store(const std::string& file, const std::string& fingerprint, const Answer& answer) {
    const nlohmann::json document = {{"fingerprint", fingerprint},
                                     {"hardware", answer.hardware},
                                     {"glRenderer", answer.glRenderer}};
    // Written under another name and then renamed, so a reader meets the old file or the whole new
    // one. The process id keeps two probes from writing to the same temporary file.
    const std::string temporary = file + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << document.dump() << "\n";
        // Flushing brings out write errors, such as a full disk, before the rename can replace a
        // good file. The stream closes at the end of this block, ahead of the rename.
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

std::optional<Answer> Load(const std::string& file, const std::string& fingerprint) {
    // Only a small regular file is read: a FIFO in its place must not hold up start-up.
    const Files::ReadResult read = Files::ReadFile(file, Files::MaxSmallFileBytes);
    if (!read.Ok()) {
        return std::nullopt;
    }
    // With exceptions off, text that does not parse gives a discarded value, which is not an
    // object and fails the next check.
    const nlohmann::json document = nlohmann::json::parse(read.text, nullptr, false);
    if (!document.is_object()) {
        return std::nullopt;  // a broken cache only means asking again
    }
    const auto found = document.find("fingerprint");
    const auto hardware = document.find("hardware");
    const auto renderer = document.find("glRenderer");
    // Each field is checked for presence before it is dereferenced and for type before get, which
    // would throw on a mismatch. An answer stored with DISPLAY=:0 is refused when the variable is
    // now :1, which lets StartInBackground probe again.
    if (found == document.end() || !found->is_string() || *found != fingerprint ||
        hardware == document.end() || !hardware->is_boolean() || renderer == document.end() ||
        !renderer->is_string()) {
        return std::nullopt;
    }
    return Answer{hardware->get<bool>(), renderer->get<std::string>()};
}

}  // namespace Detail
}  // namespace Platform::Render::RendererProbe
