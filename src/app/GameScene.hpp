// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"

namespace Platform::Render {
class Camera;
class SpriteRenderer;
}  // namespace Platform::Render

// The "Game" scene: a standard level or a daily challenge being played. It holds the board
// camera with the background behind the board and the layer camera that draws the match
// effects over it, the scene's controllers (game, level, input, skin, the drawing visualization
// and the inert one), the tile-view pool, the match effects, and the scene's interface: the
// HUD as the default screen and the in-game dialogs. The level played is
// Core::LevelController::CurrentLevel, set before the scene loads (StartGame below, or a menu).
namespace App {

// How a game is entered from the command line, as picking it in a list would.
struct GameStart {
    enum class Kind { Level, Layout, Daily };
    Kind kind = Kind::Level;
    int32_t chapter = 0;  // chapter index; -1 the classic collection
    int32_t level = 0;    // 0-based
    std::string layoutFile;
    std::chrono::year_month_day date{};

    static GameStart OfLevel(int32_t chapter, int32_t level) {
        GameStart start;
        start.kind = Kind::Level;
        start.chapter = chapter;
        start.level = level;
        return start;
    }
    static GameStart OfLayout(std::string file) {
        GameStart start;
        start.kind = Kind::Layout;
        start.layoutFile = std::move(file);
        return start;
    }
    static GameStart OfDaily(std::chrono::year_month_day day) {
        GameStart start;
        start.kind = Kind::Daily;
        start.date = day;
        return start;
    }
};

// Chooses the level to play: the player's chapter and level (or the daily date) are stored,
// the layout becomes Core::LevelController::CurrentLevel and Settings.GameType is set; a saved
// unfinished level is discarded first. A layout file is read and checked like content. False
// with a message for the player when the level cannot be served (an unknown chapter, a level
// outside it, a missing or malformed layout).
bool StartGame(const GameStart& start, std::string& error);
// The next game scene built shows its board at once: uncovered from its first frame, the level
// started without the HUD's opening delay, every tile in place without the layers' entry (a
// level the program was started on, which has no scene change to wait out).
void ShowNextBoardAtOnce();

// The game a player moving on after this one plays: the next level of the chapter, past its
// last the first of the next chapter by index (past the last chapter, the lowest index again);
// for a daily the next day, or the first day there is one when the next has none; a layout
// file again. Needs the content catalogue (StartGame has initialised it).
GameStart NextGameStart(const GameStart& start);

// What the result line names: "C:L", the layout file, or the date "yyyy-MM-dd": as StartGame
// chose while its layout is played; otherwise (the scene entered without it, or the player moved
// on with Next) the player's place: "chapter:level", or the daily's date.
std::string CurrentGameLabel();

// Forgets the label StartGame set (a scene entered without it names the player's place).
void ForgetGameStart();

// Registers the "Game" scene and the templates it needs (the tile view).
void RegisterGameScene();
// Registers the "Tutorial" scene: the game scene's parts with the guided tutorial's board,
// level and flow, and its step and completion screens instead of the win screens.
void RegisterTutorialScene();

// Whether the scene about to be built gets the autoplay bot, and where its result line goes
// (standard output when unset). `quitOnWin` ends the run after the line.
struct AutoplayOptions {
    bool enabled = false;
    bool quitOnWin = true;
    // Game seconds between two pairs, so that a player can follow the solve (0: at once).
    float pairPause = 0.0f;
    // Games the bot plays in a row (after each, the next one of NextGameStart starts through
    // the covered scene change), beginning with `first`; with a seed, game i of the run is
    // dealt with seed + i, as a run of that one game with that seed would be.
    int games = 1;
    GameStart first;
    std::optional<uint32_t> seed;
    std::function<void(const std::string&)> report;
};
void SetAutoplay(AutoplayOptions options);
const AutoplayOptions& Autoplay();

// The four play actions of the HUD's tab bar, as the scene binds them: the HUD's own handlers,
// with the conditions of those handlers (the level is being played, no video is shown) but not
// the button's own (shown, interactable, not covered); for the bot, benchmarks and tools.
struct PlayActions {
    std::function<void()> pause;
    std::function<void()> reshuffle;
    std::function<void()> hint;
    std::function<void()> undo;
};
const PlayActions& GamePlayActions();

// Desktop shortcuts of the game scene: H hint, Z or Backspace undo, S reshuffle, and a game
// controller's X hint, Y undo and Start pause (Escape, and the controller's B, are the
// engine's back key and reach the screen manager on their own; Start stands for it). Each presses
// its HUD button as a tap on it would, so a key is refused whenever the tap would be: the button
// hidden (the reshuffle in a daily challenge), not interactable, or covered by a dialog.
class DesktopKeys : public Platform::Component {
protected:
    void Update() override;
};

// Keeps the board fitted when the window changes size without turning (a resize that turns it
// reaches the HUD as an orientation change, which refits the board itself): refits as the HUD
// does on a turn, once the board is being played.
class BoardRefit : public Platform::Component {
protected:
    void LateUpdate() override;

private:
    int _width = 0;
    int _height = 0;
};

// Keeps the background picture centred on the board camera and large enough to cover its view,
// whatever the window's aspect and the camera's zoom; shows the player's background style.
class BackgroundFit : public Platform::Component {
public:
    void SetParts(Platform::Render::Camera* camera, Platform::Render::SpriteRenderer* renderer);
    // The picture comes once the board is built, decoded on the worker meanwhile the board is
    // shown on the camera's colour (a board shown at once; set before SetParts).
    void SetAfterBoard(bool afterBoard) { _afterBoard = afterBoard; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void HandleBackgroundStyleChanged();

    Platform::Render::Camera* _camera = nullptr;
    Platform::Render::SpriteRenderer* _renderer = nullptr;
    // The screen size in pixels the picture was decoded to cover.
    int _coverWidth = 0;
    int _coverHeight = 0;
    bool _subscribed = false;
    bool _afterBoard = false;
};

}  // namespace App
