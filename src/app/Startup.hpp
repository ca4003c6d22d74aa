// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Event.hpp"
#include "platform/storage/DataDirectory.hpp"

// The program's start-up, shared by main() and the whole-game tests, so that both run the game
// exactly the same way:
//
//   App::StartupFailure failure;
//   auto program = App::Program::Start(App::ProgramOptionsFor(line, directory), failure);
//   if (!program) { std::cerr << "twinstack: " << failure.message << "\n"; return failure.status; }
//   Platform::SceneManager::LoadScene("Game");
//   program->Run();  // until the player quits
//
// Start brings up, in this order: the device profile, the ownership of the data directory (a
// second process on the same one is refused), the runtime (data directory, content,
// log file, random seed, frame step), the display (a window, or a headless surface) with its
// frame hooks, input, audio, the window's bridge to the device layer, the object templates and
// scenes, the services every scene relies on, and the settings given on the command line.
// Destroying the Program stops all of it again in the reverse order, so a test can start
// another. One Program at a time. Main thread only.
namespace App {

struct CommandLine;

struct ProgramOptions {
    // Device profile: window size, DPI, insets and memory class ("desktop", "phone"...).
    std::string device = "desktop";
    // Where the executable lies (content is looked for beside it).
    std::string executableDirectory;
    // Empty: the default data directory; the usual content discovery.
    std::string dataDirectory;
    std::string contentRoot;
    // A log file of this name in the data directory; empty: none.
    std::string logFileName = "twinstack.log";
    std::optional<uint32_t> seed;
    // Draw into memory without a window.
    bool headless = false;
    // The window's SDL renderer ("software", "opengl"...); empty: chosen for the machine.
    std::string renderer;
    // Every frame advances the clocks by this step (scripted runs); none: real time.
    std::optional<float> fixedTimeStep;
    // Frames follow each other at once instead of being paced to the target rate (a headless
    // bot, which nobody watches, with the fixed step).
    bool unpaced = false;
    // Play nothing aloud (the record of what was played is kept all the same).
    bool silentAudio = false;
    // Seconds of nothing heard after which the audio device is closed (0: kept open).
    float audioIdleSeconds = 2.0f;
    // "portrait" or "landscape" turns the window to that aspect; empty: as it opens.
    std::string orientation;
    // The window (or the headless frame) at this size in pixels, turned to `orientation` when
    // one is given; the device profile keeps its screen, DPI, insets and class. None: the
    // profile's window, scaled to fit the monitor.
    struct WindowSize {
        int width = 0;
        int height = 0;
    };
    std::optional<WindowSize> window;
    // A tileset name ("Default", "Farm"...) to show; empty: the player's setting.
    std::string tileset;
    // The ads stand-in's answers: "" (videos load), "none" (no fill), "fail" (load errors).
    std::string ads;
    // The network reads as unreachable (the ads stand-in is local, so otherwise reachable).
    bool offline = false;
    // Whether the attribution tracker asks consent of this user; none: the profile's answer.
    std::optional<bool> consentRequired;
};

// The options main() starts with for this command line.
ProgramOptions ProgramOptionsFor(const CommandLine& line, const std::string& executableDirectory);

// Why the program could not start: a message for the player and the exit status.
struct StartupFailure {
    int status = 0;
    std::string message;
};

// Takes the data directory (empty: the default one) for this process. A second process on the
// same directory is refused at start-up (Busy), so that two copies of the game never write the
// same progress file.
Platform::Storage::DirectoryLock TakeDataDirectory(const std::string& dataDirectory);

// Registers the object templates (the covered scene change, the audio manager) and every scene
// of the app.
void RegisterTemplatesAndScenes();

// Connects the open display to the device layer for as long as it lives: choosing an
// orientation resizes the window (or the headless surface) to that aspect, and every size
// change of the frame reaches the device's display facts (screen pixels, orientation, safe
// area).
class WindowBridge {
public:
    WindowBridge();
    ~WindowBridge();
    WindowBridge(const WindowBridge&) = delete;
    WindowBridge& operator=(const WindowBridge&) = delete;

private:
    Platform::EventToken _resized;
};

class Program {
public:
    // Starts the program; nullptr (with the reason) when it cannot, leaving nothing started.
    static std::unique_ptr<Program> Start(const ProgramOptions& options, StartupFailure& failure);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The program's frame loop, until the engine is asked to quit: frames are paced to the
    // target rate while something moves; when nothing does, the loop sleeps until the next OS
    // event or the next moment something must change, and draws nothing in between (see
    // Platform::Pacing). An event is handled, and its effect drawn, in the frame it wakes; the
    // game clock counts the time slept in full. `afterFrame` (when given) runs on the main
    // thread after every frame, before the loop decides whether to wait. Returns the number of
    // frames run.
    int64_t Run(const std::function<void()>& afterFrame = {});

    const ProgramOptions& Options() const { return _options; }

private:
    explicit Program(ProgramOptions options);
    void Stop();

    ProgramOptions _options;
    std::unique_ptr<WindowBridge> _bridge;
    bool _displayOpen = false;
    // Every text follows the player's text size for as long as the program runs.
    std::optional<Platform::EventToken> _textSize;
    Platform::Storage::DirectoryLock _dataLock;
};

}  // namespace App
