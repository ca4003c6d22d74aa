// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Clock.hpp"

// Runs the program's frame loop without a window, for whole-program tests:
//
//   Platform::Testing::HeadlessRunner runner;
//   Platform::SceneManager::Register("Menu", BuildMenu);
//   Platform::SceneManager::LoadScene("Menu");
//   ASSERT_TRUE(runner.RunUntil([] { return MenuIsShown(); }, 120, "the menu is shown"));
//
// Each runner works in a fresh temporary data directory (removed when it goes), steps frames
// with a fixed time step, fixes the wall clock and seeds the random source, so a run is the same
// every time. Only one runner can be alive at a time; its destructor shuts the runtime down,
// so the next one starts clean. Main thread only.
namespace Platform::Testing {

struct HeadlessOptions {
    // Seconds each frame advances the clocks by.
    float fixedTimeStep = 1.0f / 60.0f;
    // What Platform::Clock reports as now, and the local time's offset from UTC.
    Clock::TimePoint now = DefaultNow();
    std::chrono::minutes utcOffset{0};
    uint32_t randomSeed = 1;
    // Empty: the usual content discovery (the source tree's content in development builds).
    std::string contentRoot;
    // A log file of this name in the temporary data directory; empty: none.
    std::string logFileName;

    // Thursday 15 January 2026, 12:00 UTC.
    static Clock::TimePoint DefaultNow() {
        using namespace std::chrono;
        return sys_days{year{2026} / January / day{15}} + hours{12};
    }
};

class HeadlessRunner {
public:
    // Creates the data directory and initializes the runtime; std::logic_error when the runtime
    // is already initialized (another runner is alive), std::runtime_error when no temporary
    // directory can be made.
    explicit HeadlessRunner(HeadlessOptions options = {});
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Runs this many frames (a negative count is std::invalid_argument).
    void Step(int frames = 1);
    // Runs frames until the condition holds, checking it before each frame, at most maxFrames
    // frames. Returns whether it held; when it did not, a warning names the condition (when
    // described) and the frames run.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames,
                  std::string_view description = {});

    // Frames run since the runner started.
    int64_t Frame() const;
    const std::string& DataDirectory() const { return _dataDirectory; }
    const HeadlessOptions& Options() const { return _options; }

private:
    HeadlessOptions _options;
    std::string _dataDirectory;
};

}  // namespace Platform::Testing
