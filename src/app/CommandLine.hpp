// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

// What the twinstack command line asks for.
struct CommandLine {
    bool headless = false;
    // The scene to start: the splash, then the main menu. --scene Game without a level opens
    // the first level of the first chapter (`level` is 0:0).
    std::string scene = "Splash";
    std::optional<int> frames;       // run this many frames, then stop
    std::string screenshot;          // after the frames, write the last one here
    std::string device = "desktop";  // window size, DPI and insets of a device profile
    std::string renderer;            // the window's SDL renderer; empty: chosen for the machine
    std::string orientation;         // "portrait" or "landscape"; empty: the window's own
    // The window (headless: the frame) at this size in pixels; none: the device's own.
    struct WindowSize {
        int width = 0;
        int height = 0;
    };
    std::optional<WindowSize> window;
    std::string screenshots;  // write the demo's screenshots into this folder, then stop
    std::string dataDirectory;
    std::string contentRoot;
    std::optional<uint32_t> seed;
    // Which level the "Game" scene starts with (at most one of the three); any of them starts
    // that scene.
    struct LevelChoice {
        int32_t chapter = 0;  // -1 the classic collection
        int32_t level = 0;
    };
    std::optional<LevelChoice> level;
    std::string layoutFile;
    std::optional<std::chrono::year_month_day> daily;
    // The bot plays the level to the end and the run quits after its result line.
    bool autoplay = false;
    // With autoplay: games played in a row in this one process, each on the next level (the
    // next day for a daily, the same layout again for a file), each with the seed after the
    // previous game's when a seed is given.
    int games = 1;
    // Write pictures of the level being played into this folder, then stop.
    std::string gameScreenshots;
    // The tileset to show ("Default", "Flower"...); empty: the player's setting.
    std::string tileset;
    // When the run ends, print what it holds in memory (textures, buffers, fonts, caches,
    // pools) to stdout.
    bool memoryReport = false;
    // Run the commands of this script file in the frame loop, then quit (see ScriptDriver).
    std::string script;
    // Keep no event log in this run, whatever the player's setting.
    bool noAnalytics = false;
    // The rewarded videos of the ads stand-in: "" load, "none" find no fill, "fail" fail.
    std::string ads;
    // The network reads as unreachable.
    bool offline = false;
    // Whether consent is asked in this run; none: the project profile's answer.
    std::optional<bool> consentRequired;
    // Print when the first scene was first shown and when the main menu took taps, then quit
    // (the start-up benchmark).
    bool startupReport = false;
    bool help = false;
    // Print "twinstack VERSION" and quit.
    bool version = false;
    // Print only errors to the console (the log file still gets every line).
    bool quiet = false;
};

// Parses argv; std::invalid_argument with a one-line message for the player when it cannot
// (main adds where to look for help). "--opt=value" reads as "--opt value"; names (scenes,
// devices, tilesets...) are matched without regard to case and stored as the game spells them.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// What --help prints: the player's options first, then those for testing and development.
std::string Usage();
// The same as the man page twinstack(6), in roff.
std::string ManPage();

}  // namespace App
