// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Scripted sessions: a text file of commands that plays the game through its real input path,
// for end-to-end tests, demos and bug reports (twinstack --script FILE). One command a line;
// '#' starts a comment, blank lines are skipped:
//
//   wait SECONDS                 let the frame loop run that long (game time)
//   press HANDLER [N]            tap the middle of the N-th (from 0) control bound to that
//                                handler, once it can take the tap (at most 15 s of real time)
//   tap X Y                      a tap at screen pixels (origin top left, as in a screenshot)
//   drag X1 Y1 X2 Y2 [FRAMES]    a finger put down at X1 Y1, moved to X2 Y2 over FRAMES frames
//                                (8 unless given) and lifted there; 0: all read in one frame,
//                                a flick faster than a frame
//   wheel X Y NOTCHES            the mouse wheel turned with the pointer at X Y: NOTCHES > 0
//                                rolled away (up), < 0 towards the player (down)
//   key NAME                     a key: Escape, H, Z, S, Backspace... (once no scene change is
//                                under way, when keys are not taken)
//   autoplay [PAIRS]             the bot plays the current level to its end (or that many
//                                pairs of it)
//   expect-scene NAME            the loaded scene is NAME, now
//   expect-screen NAME           the top open screen is of class NAME, now
//   wait-scene NAME [SECONDS]    run frames until the scene is NAME and has been drawn
//                                (at most SECONDS of real time, default 15)
//   wait-screen NAME [SECONDS]   run frames until the top open screen is NAME and the screens
//                                have stopped sliding
//   wait-playing [SECONDS]       run frames until the scene's level is being played (its
//                                board is dealt, built and shown)
//   screenshot FILE              write the last frame as PNG
//   expect-texts-fit             every text shown fits its rectangle, its panel and the window
//                                at a size no less than half its own (app/TextFit.hpp), now
//   print TEXT                   write the words of TEXT, one space apart, as a line of
//                                standard output (where a watcher of the run can see how far
//                                it got)
//   resize W H                   resize the window (or the headless frame) to W x H pixels and
//                                let the screens lay themselves out for it
//   expect-onscreen HANDLER [N]  the N-th control bound to that handler lies whole inside the
//                                window, shown, and nothing covers any part of it, now
//
// A bad line or a failed expectation ends the run with "script: line N: <what was expected and
// what was found>"; a script that runs to its end prints "script ok".
namespace App {

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

// Parses and checks every line; false with "script: line N: ..." in `error` at the first bad
// one.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error);
// The same for a file; a file that cannot be read is named in the error.
bool LoadScript(const std::string& path, std::vector<ScriptCommand>& commands, std::string& error);

struct ScriptOptions {
    // Pace the frames to the engine's target frame rate (a window someone watches); unpaced,
    // frames follow each other at once (headless, fixed step), each once the workers are idle.
    bool paced = false;
    // Seconds a press waits for its control, and the default of the wait-commands; seconds the
    // autoplay command gives the bot. They are seconds of the engine's real-time clock, which a
    // headless run advances by its fixed step each frame (15 s: 900 frames).
    float pressTimeout = 15.0f;
    float waitTimeout = 15.0f;
    float autoplayTimeout = 300.0f;
    // Where "script ok" and the bot's line go (standard output when unset), and failures
    // (standard error when unset).
    std::function<void(const std::string&)> out;
    std::function<void(const std::string&)> err;
};

// Runs the commands in the frame loop of the initialised runtime (the first scene already
// asked for); they start once that scene is loaded and drawn. 0 when every command held, 1 at
// the first that did not.
int RunScript(const std::vector<ScriptCommand>& commands, const ScriptOptions& options);

}  // namespace App
