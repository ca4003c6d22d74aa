// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/GameScene.hpp"
#include "progress/Enumerations.hpp"

// Screenshots of the game scene for a look at the board, the tile art, the HUD, the match
// effects and the in-game dialogs on one device: in portrait and in landscape, for each chosen
// tileset, a fresh board, a selected tile, a hint, a match in flight, the pair in the stash, the
// pause dialog and the win screen. The same level and seed give the same pictures.
namespace App {

struct GameShotsOptions {
    std::string folder;
    // The level played, started afresh for every set (level 0 of chapter 0 unless set).
    GameStart start;
    uint32_t seed = 1;  // the deal and every other random choice of the run
    std::vector<Tessaro::Tileset> tilesets{Tessaro::Tileset::Default, Tessaro::Tileset::Farm};
    bool portrait = true;
    bool landscape = true;
};

// The moments of a game the screenshots show, in the order they are taken.
enum class GameShotKind { Fresh, Selected, Hint, Match, Stash, Pause, Win };
// "fresh", "selected", "hint", "match", "stash", "pause", "win"
std::string ToString(GameShotKind kind);

// "<device>-<orientation>-<tileset>-<kind>.png", all in lower case, e.g.
// "phone-landscape-farm-match.png".
std::string GameShotFileName(const std::string& device, bool landscape, Tessaro::Tileset tileset,
                             GameShotKind kind);

// Writes the screenshots into the folder (made when missing) for the current device profile:
// for every tileset, in portrait and then in landscape (those asked for), the level is started
// afresh with the seed and the game scene loaded; then the board as dealt, the first tile of a free
// pair selected by a tap, a hint, the pair tapped and caught on its way to the stash just after
// the burst, the pair landed on the stash panel, the pause dialog, and the win screen once the
// board has been played to the end and the celebration is over. The tileset goes through the
// settings store before each load and the player's own choice is put back at the end. Steps frames
// itself; the display must be open. The written paths, or an empty list (and a log line) when the
// level cannot be played or a picture cannot be taken or written.
std::vector<std::string> WriteGameScreenshots(const GameShotsOptions& options);

}  // namespace App
