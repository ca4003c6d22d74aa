// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

namespace Visualization {
class TileView;
}

// A bot that plays the level of the game scene to the end the way a player does: it looks for a
// free matching pair and taps its two tiles on the screen, through the same input path a finger
// takes (the pointer goes down over the tile and up again a frame later; the input controller
// picks the tile with the board camera). A board without a free pair is rescued with the HUD's
// reshuffle, or the one-free-tile fix when at most one tile is free. When the win screen is
// asked for, it reports one line; then the next game of the run starts (AutoplayOptions.games),
// or the run ends if asked to.
namespace App {

// "won <label> moves=<n> time=<seconds with two decimals>".
std::string WinLine(const std::string& label, int32_t moves, float seconds);

// How the bots of this process ended: 0 still playing (or none), 1 every game won, -1 the bot
// gave up on a game.
int& AutoplayOutcome();

// The line after the last of several games: "3 games: 3 won, 0 stuck".
std::string SeriesLine(int32_t games, int32_t won, int32_t stuck);

// Forgets the games played so far in this process (a new run of games begins); SetAutoplay
// does this.
void ResetAutoplaySeries();

class AutoplayBot : public Platform::Component {
public:
    // Where the line goes (standard output when unset) and whether the run ends after it.
    void SetReport(std::function<void(const std::string&)> report) { _report = std::move(report); }
    void SetQuitOnWin(bool quit) { _quitOnWin = quit; }
    // Game seconds to wait after each pair (0: none).
    void SetPairPause(float seconds) { _pairPause = seconds; }
    // Stop after this many pairs (0: play to the end); the bot then counts as finished
    // without a win, and reports nothing.
    void SetPairLimit(int32_t pairs) { _pairLimit = pairs; }
    int32_t Pairs() const { return _pairs; }

    bool Won() const { return _won; }
    // Won, or given up (taps that never reach the tiles).
    bool Finished() const { return _finished; }
    const std::string& Line() const { return _line; }
    // Taps made and rescues asked for.
    int32_t Taps() const { return _taps; }
    int32_t Rescues() const { return _rescues; }

    // The free matching pair the bot would play next: the one highest on the board (most
    // layers above the ground, summed); false when there is none.
    static bool ChoosePair(Visualization::TileView*& first, Visualization::TileView*& second);

protected:
    void Start() override;

private:
    Platform::Routine Play();
    // Presses the pointer over the tile's middle; the release follows a frame later.
    static bool PressOver(const Visualization::TileView& tile);
    // Reports the line (the win, or that the bot gave up); then starts the next game of the
    // run, or reports the run's summary and ends it if asked to.
    void Finish(bool won);
    void Report(const std::string& line) const;

    std::function<void(const std::string&)> _report;
    bool _quitOnWin = false;
    float _pairPause = 0.0f;
    // Game seconds when the board was cleared; negative until then.
    float _winSeconds = -1.0f;
    bool _won = false;
    bool _finished = false;
    int32_t _missedTaps = 0;
    std::string _line;
    int32_t _taps = 0;
    int32_t _rescues = 0;
    int32_t _pairLimit = 0;
    int32_t _pairs = 0;
};

}  // namespace App
