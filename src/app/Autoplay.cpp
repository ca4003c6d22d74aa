// SPDX-License-Identifier: MIT
#include "app/Autoplay.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/GameScene.hpp"
#include "board/CustomRandom.hpp"
#include "common/Constants.hpp"
#include "common/TypeName.hpp"
#include "flow/GameController.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/device/Device.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "play/GameScreens.hpp"
#include "play/LevelController.hpp"
#include "play/TutorialLevelController.hpp"
#include "screens/game/UITutorialScreens.hpp"
#include "screens/game/UIWinDailyScreen.hpp"
#include "screens/game/UIWinScreen.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"
#include "visual/BaseVisualizationController.hpp"
#include "visual/TileView.hpp"

namespace App {

using Core::GameController;
using Core::LevelController;
using Visualization::TileView;

namespace {

// Frames a tap is given to land before the bot looks again: the press is read in the next
// frame, the release one frame later.
constexpr int SettleFrames = 2;
// Frames the bot waits for a rescue to start before it asks the controller itself.
constexpr int RescueWaitFrames = 30;
// Pairs in a row whose taps did not land (a tile not selected, a pair not removed) before the
// bot gives up.
constexpr int MaxMissedTaps = 60;
// Real seconds without a pair removed before the bot gives the game up: far more than a bake or
// a reshuffle takes, so only a game that no longer moves (a board that cannot be played, a
// state that never ends) reaches it, and a run of games goes on with the next one.
constexpr double MaxSecondsWithoutPair = 60.0;

// True once the win has been recorded: the win screen records it (stars, best time, the next
// level unlocked, the progress file flushed) as it opens, so the run leaves the progress a
// player would have. A scene without win screens (tests of the board alone) counts the request.
bool WinRecorded() {
    if (Platform::FindObjectOfType<Core::TutorialLevelController>() != nullptr) {
        // The tutorial records nothing: its win is the completion screen.
        const Tessaro::UI::UIManager* manager = Tessaro::UI::UIManager::Existing();
        const Tessaro::UI::UIScreen* complete =
            manager != nullptr ? manager->GetScreen<Tessaro::UI::UITutorialCompleteScreen>()
                               : nullptr;
        return complete == nullptr || complete->IsOpened();
    }
    const auto& requests = Core::GameScreens::Requests();
    const bool requested =
        std::any_of(requests.begin(), requests.end(), [](const std::string& name) {
            return name == Tessaro::TypeName<Tessaro::UI::UIWinScreen>() ||
                   name == Tessaro::TypeName<Tessaro::UI::UIWinDailyScreen>();
        });
    if (!requested) {
        return false;
    }
    const Tessaro::UI::UIManager* manager = Tessaro::UI::UIManager::Existing();
    if (manager == nullptr) {
        return true;
    }
    const Tessaro::UI::UIScreen* standard = manager->GetScreen<Tessaro::UI::UIWinScreen>();
    const Tessaro::UI::UIScreen* daily = manager->GetScreen<Tessaro::UI::UIWinDailyScreen>();
    if (standard == nullptr && daily == nullptr) {
        return true;
    }
    return (standard != nullptr && standard->IsOpened()) || (daily != nullptr && daily->IsOpened());
}

// Closes the dialogs above the HUD (a failed or auto-reshuffle screen that opened on the stuck
// board), as a player would before choosing a rescue.
void CloseDialogs() {
    Tessaro::UI::UIManager* manager = Tessaro::UI::UIManager::Existing();
    if (manager == nullptr) {
        return;
    }
    for (int guard = 0; guard < 8 && manager->ActiveScreens().size() > 1; ++guard) {
        manager->CloseActiveScreen();
    }
}

// The games played so far by the bots of this process, and the one being played.
struct Series {
    int32_t played = 0;
    int32_t won = 0;
    std::optional<GameStart> current;
};

Series& PlayedSeries() {
    static Series series;
    return series;
}

}  // namespace

int& AutoplayOutcome() {
    static int outcome = 0;
    return outcome;
}

void ResetAutoplaySeries() {
    PlayedSeries() = Series{};
    AutoplayOutcome() = 0;
}

std::string SeriesLine(int32_t games, int32_t won, int32_t stuck) {
    return std::to_string(games) + (games == 1 ? " game: " : " games: ") + std::to_string(won) +
           " won, " + std::to_string(stuck) + " stuck";
}

std::string WinLine(const std::string& label, int32_t moves, float seconds) {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", static_cast<double>(seconds));
    return "won " + label + " moves=" + std::to_string(moves) + " time=" + time;
}

bool AutoplayBot::ChoosePair(TileView*& first, TileView*& second) {
    first = nullptr;
    second = nullptr;
    LevelController* level = LevelController::Instance();
    if (level == nullptr) {
        return false;
    }
    std::vector<TileView*> free;
    for (TileView* view : level->Tiles()) {
        if (!view->InStash() && level->CheckTileViewForFree(*view)) {
            free.push_back(view);
        }
    }
    // In the tutorial the marked pair comes first, as the steps ask.
    if (const auto* guided = dynamic_cast<const Core::TutorialLevelController*>(level)) {
        const auto& marked = guided->MarkedTiles();
        if (marked.size() == 2 && marked[0]->EqualTileView(*marked[1]) &&
            std::find(free.begin(), free.end(), marked[0]) != free.end() &&
            std::find(free.begin(), free.end(), marked[1]) != free.end()) {
            first = marked[0];
            second = marked[1];
            return true;
        }
    }
    int32_t best = -1;
    for (size_t i = 0; i < free.size(); ++i) {
        for (size_t j = i + 1; j < free.size(); ++j) {
            if (!free[i]->EqualTileView(*free[j])) {
                continue;
            }
            const int32_t height =
                free[i]->TileDescription.LayerIndex + free[j]->TileDescription.LayerIndex;
            if (height > best) {
                best = height;
                first = free[i];
                second = free[j];
            }
        }
    }
    return first != nullptr;
}

void AutoplayBot::Start() {
    StartRoutine(Play());
}

bool AutoplayBot::PressOver(const TileView& tile) {
    auto* visual = Core::Visualization::BaseVisualizationController::Instance();
    const Platform::Render::Camera* camera = visual != nullptr ? visual->Camera() : nullptr;
    if (camera == nullptr) {
        return false;
    }
    TileView& view = const_cast<TileView&>(tile);
    const Platform::Vector3 screen = camera->WorldToScreenPoint(view.Transform().Position());
    Platform::Input::InjectPointerDown({screen.x, screen.y});
    return true;
}

Platform::Routine AutoplayBot::Play() {
    int playingFrames = 0;
    int32_t lastMoves = -1;
    auto lastPair = std::chrono::steady_clock::now();
    while (true) {
        co_await Platform::NextFrame{};
        GameController* game = GameController::Instance();
        LevelController* level = LevelController::Instance();
        if (game == nullptr || level == nullptr) {
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (game->MovesCounter() != lastMoves || game->State() == GameController::WinState) {
            lastMoves = game->MovesCounter();
            lastPair = now;
        } else if (std::chrono::duration<double>(now - lastPair).count() > MaxSecondsWithoutPair) {
            Platform::Log::Write(Platform::Log::Severity::Error,
                                 "autoplay: no pair could be removed for " +
                                     std::to_string(static_cast<int>(MaxSecondsWithoutPair)) +
                                     " s (game state " + std::to_string(game->State()) + ")");
            Finish(false);
            co_return;
        }
        if (game->State() == GameController::WinState) {
            // The time of the clearing move: recording the win rounds the clock down.
            if (_winSeconds < 0.0f) {
                _winSeconds = game->Timer();
            }
            if (WinRecorded()) {
                Finish(true);
                co_return;
            }
            continue;
        }
        if (game->State() != GameController::PlayingState || level->Win()) {
            playingFrames = 0;
            continue;
        }
        // The input controller learns the board camera in its first frame of play and picks
        // from the next one on.
        if (++playingFrames < 2) {
            continue;
        }
        TileView* first = nullptr;
        TileView* second = nullptr;
        if (!ChoosePair(first, second)) {
            // Stuck: the HUD's reshuffle, or the fix of a board with one free tile.
            ++_rescues;
            CloseDialogs();
            if (level->OnlyOneFree()) {
                game->ReshuffleWhenOnlyOneFree();
            } else if (GamePlayActions().reshuffle) {
                GamePlayActions().reshuffle();
            }
            for (int i = 0; i < RescueWaitFrames && game->State() == GameController::PlayingState;
                 ++i) {
                co_await Platform::NextFrame{};
            }
            if (game->State() == GameController::PlayingState) {
                game->Reshuffle();
            }
            continue;
        }
        const int32_t movesBefore = game->MovesCounter();
        const int32_t stashBefore = level->UndoStackCount();
        bool reached = true;
        for (TileView* tile : {first, second}) {
            if (!PressOver(*tile)) {
                reached = false;
                break;
            }
            ++_taps;
            co_await Platform::NextFrame{};
            Platform::Input::InjectPointerUp(Platform::Input::PrimaryPosition());
            for (int i = 0; i < SettleFrames; ++i) {
                co_await Platform::NextFrame{};
            }
            // The first tap should have selected the tile and the second removed the pair; when
            // something else came of it (the board moved under the pointer, another tile took
            // the tap), the pair is looked for again.
            reached = tile == first ? level->SelectedTileView() == first
                                    : game->MovesCounter() > movesBefore ||
                                          level->UndoStackCount() > stashBefore;
            if (!reached) {
                break;
            }
        }
        if (!reached) {
            if (++_missedTaps >= MaxMissedTaps) {
                Platform::Log::Write(Platform::Log::Severity::Error,
                                     "autoplay: taps on the board do not reach its tiles");
                Finish(false);
                co_return;
            }
            continue;
        }
        _missedTaps = 0;
        if (level->UndoStackCount() > stashBefore) {
            ++_pairs;
        }
        if (_pairLimit > 0 && _pairs >= _pairLimit) {
            _finished = true;
            co_return;
        }
        if (_pairPause > 0.0f) {
            co_await Platform::WaitForSeconds{_pairPause};
        }
    }
}

void AutoplayBot::Finish(bool won) {
    const GameController* game = GameController::Instance();
    _won = won;
    _finished = true;
    const int32_t moves = game != nullptr ? game->MovesCounter() : 0;
    const float seconds =
        _winSeconds >= 0.0f ? _winSeconds : (game != nullptr ? game->Timer() : 0.0f);
    _line = won ? WinLine(CurrentGameLabel(), moves, seconds)
                : "stuck " + CurrentGameLabel() + " moves=" + std::to_string(moves);
    Report(_line);

    const AutoplayOptions& options = Autoplay();
    Series& series = PlayedSeries();
    ++series.played;
    series.won += won ? 1 : 0;
    if (!series.current) {
        series.current = options.first;
    }
    const int32_t stuck = series.played - series.won;
    if (series.played < options.games) {
        // The next game, as a player moving on from the win screen would start it. A run of one
        // game with this seed deals the same board.
        const GameStart next = NextGameStart(*series.current);
        if (options.seed) {
            const uint32_t seed = *options.seed + static_cast<uint32_t>(series.played);
            Platform::Random::Seed(seed);
            Core::CustomRandom::InitWithSeed(seed);
        }
        std::string error;
        if (StartGame(next, error)) {
            series.current = next;
            Tessaro::SceneFade::Instance().LoadScene(Tessaro::Constants::Scenes::Game);
            return;
        }
        Platform::Log::Write(Platform::Log::Severity::Error,
                             "autoplay: the next game cannot start: " + error);
    }
    if (options.games > 1) {
        Report(SeriesLine(series.played, series.won, stuck));
    }
    AutoplayOutcome() = stuck == 0 && series.played >= options.games ? 1 : -1;
    if (_quitOnWin) {
        Platform::Device::Quit();
    }
}

void AutoplayBot::Report(const std::string& line) const {
    if (_report) {
        _report(line);
    } else {
        std::cout << line << std::endl;
    }
}

}  // namespace App
