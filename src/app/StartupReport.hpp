// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Event.hpp"

// The moments of a start that the start-up benchmark measures, printed as they happen:
//
//   startup: first-frame <steady-clock ns>     the first scene has been drawn once
//   startup: menu-interactive <steady-clock ns> the main menu's buttons take taps
//   startup: board-complete <steady-clock ns>   (a level started directly) the first frame
//                                               drawn with every tile of the board in its
//                                               place, shown whole
//
// then the run is asked to end. The times are of std::chrono::steady_clock (CLOCK_MONOTONIC),
// which the benchmark reads too, so that it can take them from the moment it started the
// program.
namespace App {

class StartupReport {
public:
    // Where the lines go (standard output when unset).
    // Create it before the first scene is asked for.
    explicit StartupReport(std::function<void(const std::string&)> out = {});
    ~StartupReport();
    StartupReport(const StartupReport&) = delete;
    StartupReport& operator=(const StartupReport&) = delete;

    // Called after every frame of the program's loop.
    void AfterFrame();

    bool Done() const { return _menuReported || _boardReported; }

private:
    void Print(const char* moment);

    std::function<void(const std::string&)> _out;
    Platform::EventToken _loaded{};
    // The frame at whose end the first scene was built; 0 until then.
    // The frame count when the first scene was loaded (0 when built before the first frame).
    std::optional<int64_t> _loadFrame;
    bool _firstReported = false;
    bool _menuReported = false;
    bool _boardReported = false;
};

}  // namespace App
