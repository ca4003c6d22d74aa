#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Event.hpp"

// The moments of a start that the start-up benchmark measures, printed as they happen:
//
//   startup: first-frame <steady-clock ns>     the first scene has been drawn once
//   startup: menu-interactive <steady-clock ns> the main menu's buttons take taps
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

    bool Done() const { return _menuReported; }

private:
    void Print(const char* moment);

    std::function<void(const std::string&)> _out;
    Platform::EventToken _loaded{};
    // The frame at whose end the first scene was built; 0 until then.
    int64_t _loadFrame = 0;
    bool _firstReported = false;
    bool _menuReported = false;
};

}  // namespace App
