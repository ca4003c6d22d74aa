// SPDX-License-Identifier: MIT
#include "app/GameShots.hpp"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/Autoplay.hpp"
#include "app/GameScene.hpp"
#include "app/UiDemoScene.hpp"
#include "board/CustomRandom.hpp"
#include "common/Constants.hpp"
#include "flow/GameController.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/device/Device.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Display.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/tween/Tween.hpp"
#include "play/LevelController.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UIWinScreenBase.hpp"
#include "ui/UIManager.hpp"
#include "visual/BaseVisualizationController.hpp"
#include "visual/TileView.hpp"

namespace App {

namespace {

using Core::GameController;
using Core::LevelController;
using Visualization::TileView;

// At 60 frames a second.
constexpr int FramesPerSecond = 60;
// Longest wait for the scene to be built, dealt and uncovered.
constexpr int MaxLoadFrames = 20 * FramesPerSecond;
// Longest wait for the board's opening animations to come to rest once play has started.
constexpr int MaxRestFrames = 4 * FramesPerSecond;
// A quarter of a second: the selection tint and the hint's frame are in place.
constexpr int ShortSettle = FramesPerSecond / 4;
// The hint is shown for two seconds; the match waits until it is gone.
constexpr int HintEndFrames = 2 * FramesPerSecond + ShortSettle;
// The pair flies to the point where it meets (0.3 s), bursts there and goes on to the stash
// (0.3 s more): at 0.42 s both tiles are on their way to the stash and the burst is young.
constexpr int MatchInFlightFrames = 25;
// Frames a tap is given before the pair is looked at again.
constexpr int TapFrames = 4;
// From the match to the pair's landing on the stash panel (twice the flight stage of 0.3 s),
// counted from the match shot: the panel has just begun to slide away with the pair on it.
constexpr int StashLandingFrames = 36 - MatchInFlightFrames + 1;
// A dialog's slide-in and backdrop are over.
constexpr int DialogFrames = FramesPerSecond * 3 / 4;
// The win screen opens 0.6 s after the last pair; its stars have landed 1.8 s + 0.6 s after
// that, and the firework has faded.
constexpr int WinFrames = 4 * FramesPerSecond;
// Pairs (and rescues) one board may take before the run gives up on reaching the win.
constexpr int MaxPlayedPairs = 200;

void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Platform::Runtime::StepFrame();
    }
}

bool Playing() {
    const GameController* game = GameController::Instance();
    const LevelController* level = LevelController::Instance();
    return game != nullptr && level != nullptr && game->State() == GameController::PlayingState &&
           !level->Tiles().empty();
}

// Runs frames until the predicate holds; false when it did not within `limit` frames.
template <class Predicate>
bool StepUntil(Predicate holds, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (holds()) {
            return true;
        }
        Platform::Runtime::StepFrame();
    }
    return holds();
}

// Presses and releases the pointer over the tile's middle, as a finger does.
bool Tap(TileView& tile) {
    auto* visual = Core::Visualization::BaseVisualizationController::Instance();
    const Platform::Render::Camera* camera = visual != nullptr ? visual->Camera() : nullptr;
    if (camera == nullptr) {
        return false;
    }
    const Platform::Vector3 screen = camera->WorldToScreenPoint(tile.Transform().Position());
    Platform::Input::InjectPointerDown({screen.x, screen.y});
    Step(1);
    Platform::Input::InjectPointerUp({screen.x, screen.y});
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

void Complain(const std::string& what) {
    Platform::Log::Write(Platform::Log::Severity::Error, "game screenshots: " + what);
}

// Starts the level afresh with the seed and loads the game scene; true once the board is being
// played, uncovered and at rest.
bool LoadFreshBoard(const GameShotsOptions& options) {
    std::string error;
    if (!StartGame(options.start, error)) {
        Complain(error);
        return false;
    }
    Platform::Random::Seed(options.seed);
    Core::CustomRandom::InitWithSeed(options.seed);
    SetAutoplay({});
    Platform::SceneManager::LoadScene(Tessaro::Constants::Scenes::Game);
    // The scene loads at the end of this frame; a reload goes under the cover first.
    Step(2);
    if (!StepUntil([] { return Playing() && SceneIsUncovered(); }, MaxLoadFrames)) {
        Complain("the level was not being played after " +
                 std::to_string(MaxLoadFrames / FramesPerSecond) + " s");
        return false;
    }
    // The layers slide in and the camera settles; the HUD may keep a tween of its own running,
    // so the wait is bounded.
    StepUntil([] { return Platform::Tweening::Tweens::TotalPlaying() == 0; }, MaxRestFrames);
    // The deal is made on a worker thread, so play may have begun a few frames sooner or later
    // than the cover lifted: the clock starts from nought here, and the time bar and the time
    // shown are the same on every run.
    GameController::Instance()->SetTimer(0.0f);
    Step(ShortSettle);
    return true;
}

// Taps the pair the bot would play and waits for the move; false when none is free or the
// taps did not match it.
bool PlayOnePair() {
    TileView* first = nullptr;
    TileView* second = nullptr;
    if (!AutoplayBot::ChoosePair(first, second)) {
        return false;
    }
    const int32_t moves = GameController::Instance()->MovesCounter();
    Tap(*first);
    Step(TapFrames);
    Tap(*second);
    return StepUntil([&] { return GameController::Instance()->MovesCounter() > moves; }, TapFrames);
}

bool WinScreenOpen() {
    Tessaro::UI::UIManager* manager = Tessaro::UI::UIManager::Existing();
    if (manager == nullptr) {
        return false;
    }
    for (const Tessaro::UI::UIScreen* screen : manager->ActiveScreens()) {
        if (dynamic_cast<const Tessaro::UI::UIWinScreenBase*>(screen) != nullptr) {
            return true;
        }
    }
    return false;
}

// Closes the screens opened over the win screen; true when there were any.
bool CloseScreensAboveTheWin() {
    Tessaro::UI::UIManager* manager = Tessaro::UI::UIManager::Existing();
    bool closed = false;
    while (manager != nullptr && !manager->ActiveScreens().empty() &&
           dynamic_cast<const Tessaro::UI::UIWinScreenBase*>(manager->ActiveScreens().back()) ==
               nullptr) {
        manager->CloseActiveScreen();
        closed = true;
    }
    return closed;
}

// Plays the board to the end as the bot does, reshuffling a board without a free pair, and
// waits for the win screen; false when the board could not be cleared.
bool PlayToTheWin(const PlayActions& actions) {
    for (int pairs = 0; pairs < MaxPlayedPairs && !LevelController::Instance()->Tiles().empty();
         ++pairs) {
        if (!StepUntil([] { return Playing(); }, MaxLoadFrames)) {
            return false;
        }
        if (!PlayOnePair()) {
            if (!actions.reshuffle) {
                return false;
            }
            actions.reshuffle();
            Step(2);
        }
    }
    return StepUntil(WinScreenOpen, MaxRestFrames);
}

}  // namespace

std::string ToString(GameShotKind kind) {
    switch (kind) {
        case GameShotKind::Fresh:
            return "fresh";
        case GameShotKind::Selected:
            return "selected";
        case GameShotKind::Hint:
            return "hint";
        case GameShotKind::Match:
            return "match";
        case GameShotKind::Stash:
            return "stash";
        case GameShotKind::Pause:
            return "pause";
        case GameShotKind::Win:
            return "win";
    }
    return "unknown";
}

std::string GameShotFileName(const std::string& device, bool landscape, Tessaro::Tileset tileset,
                             GameShotKind kind) {
    return Lower(device) + (landscape ? "-landscape-" : "-portrait-") +
           Lower(Tessaro::ToString(tileset)) + "-" + ToString(kind) + ".png";
}

std::vector<std::string> WriteGameScreenshots(const GameShotsOptions& options) {
    std::error_code error;
    std::filesystem::create_directories(options.folder, error);
    const std::string device = Platform::Device::CurrentProfile().name;
    const Tessaro::Tileset playersTileset = Tessaro::Settings::Tileset();
    std::vector<std::string> written;

    const auto run = [&]() -> bool {
        for (const Tessaro::Tileset tileset : options.tilesets) {
            for (const bool landscape : {false, true}) {
                if (!(landscape ? options.landscape : options.portrait)) {
                    continue;
                }
                const auto shoot = [&](GameShotKind kind) {
                    const std::string path = (std::filesystem::path(options.folder) /
                                              GameShotFileName(device, landscape, tileset, kind))
                                                 .string();
                    if (!Platform::Render::Display::Screenshot(path)) {
                        Complain("cannot write " + path);
                        return false;
                    }
                    written.push_back(path);
                    return true;
                };
                Platform::Device::SetOrientation(landscape
                                                     ? Platform::Device::Orientation::LandscapeLeft
                                                     : Platform::Device::Orientation::Portrait);
                Step(2);
                // The skin is read as the scene builds the board.
                Tessaro::Settings::SetTileset(tileset);
                if (!LoadFreshBoard(options) || !shoot(GameShotKind::Fresh)) {
                    return false;
                }

                TileView* first = nullptr;
                TileView* second = nullptr;
                if (!AutoplayBot::ChoosePair(first, second)) {
                    Complain("the dealt board has no free pair");
                    return false;
                }
                LevelController* level = LevelController::Instance();
                if (!Tap(*first) ||
                    !StepUntil([&] { return level->SelectedTileView() == first; }, TapFrames)) {
                    Complain("a tap on a free tile did not select it");
                    return false;
                }
                Step(ShortSettle);
                if (!shoot(GameShotKind::Selected)) {
                    return false;
                }

                // The hint on a board without a selection, through the HUD's button.
                level->UnselectSelectedTileView();
                const PlayActions& actions = GamePlayActions();
                if (!actions.hint) {
                    Complain("the HUD's hint is not bound");
                    return false;
                }
                actions.hint();
                Step(ShortSettle);
                if (!shoot(GameShotKind::Hint)) {
                    return false;
                }
                Step(HintEndFrames);

                // Both tiles of the pair, tapped; the shot follows the removal by a fixed time.
                if (!PlayOnePair()) {
                    Complain("tapping a free pair did not match it");
                    return false;
                }
                Step(MatchInFlightFrames);
                if (!shoot(GameShotKind::Match)) {
                    return false;
                }
                Step(StashLandingFrames);
                if (!shoot(GameShotKind::Stash)) {
                    return false;
                }

                // The pause dialog over the board, through the HUD's button; Resume closes it.
                if (!actions.pause || !StepUntil([] { return Playing(); }, MaxRestFrames)) {
                    Complain("the HUD's pause is not bound, or play did not go on");
                    return false;
                }
                actions.pause();
                Step(DialogFrames);
                if (!shoot(GameShotKind::Pause)) {
                    return false;
                }
                Tessaro::UI::UIManager::Instance().CloseActiveScreen();
                Step(DialogFrames);

                if (!PlayToTheWin(actions)) {
                    Complain("the board could not be played to the win screen");
                    return false;
                }
                Step(WinFrames);
                // The player's first win ever explains the stars on a screen of its own.
                if (CloseScreensAboveTheWin()) {
                    Step(DialogFrames);
                }
                if (!shoot(GameShotKind::Win)) {
                    return false;
                }
            }
        }
        return true;
    };
    const bool done = run();
    Tessaro::Settings::SetTileset(playersTileset);
    if (!done) {
        Complain("stopped; the pictures could not all be written to " + options.folder);
        return {};
    }
    return written;
}

}  // namespace App
