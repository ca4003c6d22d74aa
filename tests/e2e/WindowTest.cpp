// SPDX-License-Identifier: MIT
// The game in a window, or refusing to run without one: the program itself, started as a
// player starts it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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
using namespace std::chrono_literals;

// How long a game that should end or answer may take before it counts as hung: far beyond what
// a loaded machine needs.
constexpr std::chrono::milliseconds HangLimit = 120s;

fs::path GameBinary() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path().parent_path() / "src" / "app" / "twinstack";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A child process with its output in a file, and the environment it was given.
struct Process {
    pid_t pid = -1;

    Process() = default;
    Process(Process&& other) noexcept : pid(other.pid) { other.pid = -1; }
    Process& operator=(Process&& other) noexcept {
        if (this != &other) {
            Stop();
            pid = other.pid;
            other.pid = -1;
        }
        return *this;
    }

    // Waits up to the limit; the exit status, or none when it is still running.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            if (!Wait(5s)) {
                kill(pid, SIGKILL);
                Wait(5s);
            }
        }
    }
    ~Process() { Stop(); }
};

// Starts the program with these arguments and environment changes ("NAME=value" sets, "NAME="
// with nothing after removes); both output streams go to the file.
Process Start(const std::vector<std::string>& arguments, const std::vector<std::string>& changes,
              const fs::path& output) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool changed = false;
        for (const std::string& change : changes) {
            changed = changed || change.substr(0, change.find('=')) == name;
        }
        if (!changed) {
            environment.push_back(variable);
        }
    }
    for (const std::string& change : changes) {
        if (!change.ends_with('=')) {
            environment.push_back(change);
        }
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    Process process;
    if (posix_spawn(&process.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        process.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return process;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
        _dir = fs::temp_directory_path() /
               ("twinstack-window-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
    }
    void TearDown() override {
        _server.Stop();
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }

    std::vector<std::string> Game(std::vector<std::string> more = {}) const {
        std::vector<std::string> arguments = {GameBinary().string(), "--level", "0:0", "--data-dir",
                                              (_dir / "data").string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    // A private X server, when Xvfb is installed; its display name.
    std::optional<std::string> StartXvfb() {
        if (system("command -v Xvfb >/dev/null 2>&1") != 0) {
            return std::nullopt;
        }
        for (int number = 150 + getpid() % 100; number < 400; number += 7) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
                continue;
            }
            const std::string display = ":" + std::to_string(number);
            _server = Start(
                {"/bin/sh", "-c", "exec Xvfb " + display + " -screen 0 1024x768x24 -nolisten tcp"},
                {}, _dir / "xvfb.log");
            // A server that neither opens its socket nor exits within a minute is taken for
            // one that cannot start.
            const auto until = std::chrono::steady_clock::now() + 60s;
            while (!fs::exists(socket) && !_server.Wait(0ms) &&
                   std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(20ms);
            }
            if (fs::exists(socket)) {
                return display;
            }
            _server.Stop();
        }
        return std::nullopt;
    }

    fs::path _dir;
    Process _server;
};

// Without a display the game does not fall back to drawing where nobody sees it: it says it
// cannot open a window and ends with a failure, at once.
TEST_F(WindowTest, WithoutADisplayTheGameSaysSoAndEndsWithAFailure) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a display nobody answers at",
         {"DISPLAY=:7919", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR="},
         "cannot open a window: DISPLAY=:7919 does not answer"},
        {"no display at all",
         {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="},
         "cannot open a window: neither DISPLAY nor WAYLAND_DISPLAY is set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Process game = Start(Game(), c.environment, _dir / "out.txt");
        const std::optional<int> status = game.Wait(HangLimit);
        ASSERT_TRUE(status.has_value()) << "still running: " << ReadFile(_dir / "out.txt");
        EXPECT_EQ(*status, 1);
        const std::string out = ReadFile(_dir / "out.txt");
        EXPECT_NE(out.find(std::string("twinstack: ") + c.says), std::string::npos) << out;
        EXPECT_NE(out.find("--headless"), std::string::npos) << "it says how to run without";
    }
}

// In a real window on a display without a hardware OpenGL driver, the game draws with the
// software renderer and keeps OpenGL out of the process: no GL library mapped, a handful of
// threads. An unknown renderer asked for is refused with the names there are.
TEST_F(WindowTest, ASoftwareWindowLoadsNoOpenGl) {
    const auto display = StartXvfb();
    if (!display) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    // The game itself says when the board is built and drawn: a session that waits for the
    // level to be played, writes the frame and then stays.
    const fs::path shown = _dir / "shown.png";
    {
        std::ofstream script(_dir / "session.txt");
        script << "wait-playing\nscreenshot " << shown.string() << "\nwait 3600\n";
    }
    Process game = Start(
        Game({"--script", (_dir / "session.txt").string()}),
        {"DISPLAY=" + *display, "SDL_VIDEODRIVER=", "SDL_RENDER_DRIVER=", "SDL_AUDIODRIVER=dummy"},
        _dir / "out.txt");
    const auto until = std::chrono::steady_clock::now() + HangLimit;
    while (!fs::exists(shown) && std::chrono::steady_clock::now() < until) {
        ASSERT_FALSE(game.Wait(0ms).has_value()) << ReadFile(_dir / "out.txt");
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(fs::exists(shown)) << "the board was not shown: " << ReadFile(_dir / "out.txt");
    const std::string out = ReadFile(_dir / "out.txt");
    ASSERT_NE(out.find("renderer software"), std::string::npos) << out;
    ASSERT_FALSE(game.Wait(0ms).has_value()) << ReadFile(_dir / "out.txt");
    const std::string maps = ReadFile("/proc/" + std::to_string(game.pid) + "/maps");
    for (const char* library : {"libGL", "libGLX", "libEGL", "libLLVM", "swrast", "libgallium"}) {
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is mapped";
    }
    const std::string status = ReadFile("/proc/" + std::to_string(game.pid) + "/status");
    const size_t threads = status.find("Threads:");
    ASSERT_NE(threads, std::string::npos);
    EXPECT_LE(std::atoi(status.c_str() + threads + 8), 6);
    game.Stop();

    Process refused =
        Start(Game({"--renderer", "nosuch"}), {"DISPLAY=" + *display}, _dir / "refused.txt");
    const std::optional<int> exit = refused.Wait(HangLimit);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 1);
    const std::string said = ReadFile(_dir / "refused.txt");
    EXPECT_NE(said.find("no renderer \"nosuch\"; this SDL has"), std::string::npos) << said;
    EXPECT_NE(said.find("software"), std::string::npos) << said;
}

// The width and height a PNG file's header gives, or 0 x 0.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return {0, 0};
    }
    const auto word = [&header](int at) {
        return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) |
                                (header[at + 2] << 8) | header[at + 3]);
    };
    return {word(16), word(20)};
}

// A device's window taller or wider than the monitor (a phone's 1080 x 2340 on a 1024 x 768
// screen) would open with its top and its corners' buttons out of reach: it opens scaled to
// the monitor's usable area, with the device's aspect.
TEST_F(WindowTest, ADeviceWindowLargerThanTheMonitorIsScaledToFitIt) {
    const auto display = StartXvfb();
    if (!display) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const struct {
        const char* device;
        double aspect;  // width / height in portrait
    } cases[] = {
        {"phone", 1080.0 / 2340.0}, {"tablet", 1600.0 / 2560.0}, {"lowend", 720.0 / 1280.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const fs::path shot = _dir / (std::string(c.device) + ".png");
        const fs::path script = _dir / "session.txt";
        std::ofstream(script) << "wait-scene Menu\nwait-screen UIMenuScreen\nwait 1.5\n"
                                 "expect-onscreen HandleSettingsClicked\n"
                                 "expect-onscreen HandleQuit\nscreenshot "
                              << shot.string() << "\n";
        Process game = Start(
            {GameBinary().string(), "--device", c.device, "--consent", "not-required", "--data-dir",
             (_dir / "data").string(), "--script", script.string()},
            {"DISPLAY=" + *display, "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy"}, _dir / "out.txt");
        const std::optional<int> status = game.Wait(60s);
        ASSERT_TRUE(status.has_value()) << "still running: " << ReadFile(_dir / "out.txt");
        // The session's own verdict (under LeakSanitizer the exit status also counts what the
        // system's libraries keep of a real window, such as D-Bus's buffers).
        ASSERT_NE(ReadFile(_dir / "out.txt").find("script ok"), std::string::npos)
            << ReadFile(_dir / "out.txt");
        const auto [width, height] = PngSize(shot);
        EXPECT_LE(height, 768 * 9 / 10);
        EXPECT_LE(width, 1024 * 9 / 10);
        EXPECT_GE(height, 768 * 8 / 10) << "as large as fits";
        EXPECT_NEAR(static_cast<double>(width) / height, c.aspect, 0.01);
    }
}

// The display going away under the game (its X server killed while a level is played): the game
// ends at once with one line saying why and the level kept as at any other quit. It neither
// crashed (a double free from exit() run inside Xlib) nor spun.
TEST_F(WindowTest, ALostDisplayEndsTheGameWithOneLineAndKeepsTheLevel) {
    const auto display = StartXvfb();
    if (!display) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    // When the server goes away inside an Xlib call, Xlib's error path lets go of its display
    // lock in a way ThreadSanitizer reports as a misuse of that mutex (inside libX11, on the
    // main thread alone, after the connection is gone): a ThreadSanitizer build of the game
    // leaves mutex misuse unreported here, and still reports every data race.
    Process game = Start(Game({"--autoplay"}),
                         {"DISPLAY=" + *display, "SDL_VIDEODRIVER=", "SDL_RENDER_DRIVER=",
                          "SDL_AUDIODRIVER=dummy", "TSAN_OPTIONS=report_mutex_bugs=0"},
                         _dir / "out.txt");
    // The bot takes a pair every half second in a window; each one saves the level.
    const fs::path save = _dir / "data" / "SaveFile.json";
    const auto moves = [&save] {
        const std::string text = ReadFile(save);
        const size_t at = text.find("\"MovesCounter\": ");
        return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 16);
    };
    for (int i = 0; i < 600 && moves() < 2; ++i) {
        ASSERT_FALSE(game.Wait(0ms).has_value()) << ReadFile(_dir / "out.txt");
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_GE(moves(), 2) << ReadFile(_dir / "out.txt");

    kill(_server.pid, SIGKILL);
    ASSERT_TRUE(_server.Wait(10s).has_value());
    // Bounded only so that a hang fails instead of stalling the suite.
    const std::optional<int> exit = game.Wait(60s);
    ASSERT_TRUE(exit.has_value()) << "still running: " << ReadFile(_dir / "out.txt");
    EXPECT_EQ(*exit, 1) << ReadFile(_dir / "out.txt");
    const std::string out = ReadFile(_dir / "out.txt");
    const std::string line = "twinstack: the display " + *display + " went away";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_EQ(out.find(line), out.rfind(line)) << "said once: " << out;
    for (const char* crash : {"double free", "corrupted", "XIO", "X connection to"}) {
        EXPECT_EQ(out.find(crash), std::string::npos) << crash << " in:\n" << out;
    }
    EXPECT_GE(moves(), 2) << "the level is kept";
}

}  // namespace
