// SPDX-License-Identifier: MIT
// The game played without a pointer: scripted sessions that use only keys, the focus they move
// and the labels a screen reader would say.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Session.hpp"
#include "platform/ui/Focus.hpp"
#include "play/InputController.hpp"
#include "play/LevelController.hpp"
#include "visual/TileView.hpp"

namespace {

using SessionTest::Session;
using KeyboardSession = Session;

// The menu's first play button, the first start's tutorial offer declined with the keyboard:
// the first level is being played.
constexpr const char* IntoTheFirstLevel = R"(
wait-screen UIMenuScreen
key Tab
expect-focus Classic
key Return
wait-screen UITutorialPromptScreen
expect-focus No
key Return
wait-playing
)";

TEST_F(KeyboardSession, TheMenuChaptersLevelPauseMenuPathIsWalkedWithKeysOnly) {
    Start("phone");
    ASSERT_TRUE(Run(IntoTheFirstLevel)) << Errors();
    // The pause dialog's row: the arrows and Tab go along it; Enter presses Menu.
    ASSERT_TRUE(Run(R"(
key Escape
wait-screen UIPauseScreen
expect-focus Resume
key Right
expect-focus Replay
key Left
expect-focus Resume
key Right
key Right
key Right
expect-focus Menu
key Return
wait-screen UILevelsScreen
expect-focus Level 1, 0 of 3 stars
key Escape
wait-screen UIMenuScreen
expect-focus Classic
key Down
expect-focus Chapters
key Shift+Tab
expect-focus Classic
key Tab
key Return
wait-screen UIDecisionScreen
expect-focus New game
key Return
wait-screen UIChaptersScreen
expect-focus Chapter 1
)")) << Errors();
    // Down past the last chapter in view scrolls the list on to the next one.
    ASSERT_TRUE(Run(R"(
key Down
key Down
key Down
key Down
key Down
key Down
key Down
key Down
expect-focus Chapter 9
expect-onscreen HandleItemClicked_8
key Up
expect-focus Chapter 8
key Return
wait-screen UILevelsScreen
expect-focus Level 1, 0 of 3 stars
key Right
expect-focus Level 2, locked
key Left
key Return
wait-playing
key Escape
wait-screen UIPauseScreen
expect-focus Resume
key Tab
key Tab
key Tab
expect-focus Menu
key Return
wait-screen UILevelsScreen
key Escape
wait-screen UIChaptersScreen
key Escape
wait-screen UIMenuScreen
expect-focus Classic
)")) << Errors();
}

// The arrow keys that take the focus from one free tile to another, as a player looking at the
// board would plan them: the board's own rule (NearestInDirection) followed from tile to tile,
// the shortest way. Empty when the target cannot be reached.
std::vector<std::string> ArrowsBetween(const std::vector<Platform::Render::RectF>& rects,
                                       size_t from, size_t to) {
    using Platform::UI::MoveDirection;
    constexpr std::pair<MoveDirection, const char*> Arrows[] = {{MoveDirection::Up, "Up"},
                                                                {MoveDirection::Down, "Down"},
                                                                {MoveDirection::Left, "Left"},
                                                                {MoveDirection::Right, "Right"}};
    std::vector<int> cameFrom(rects.size(), -1);
    std::vector<const char*> arrowTo(rects.size(), nullptr);
    std::vector<size_t> queue{from};
    cameFrom[from] = static_cast<int>(from);
    for (size_t head = 0; head < queue.size() && cameFrom[to] < 0; ++head) {
        const size_t at = queue[head];
        std::vector<Platform::Render::RectF> others;
        std::vector<size_t> indices;
        for (size_t i = 0; i < rects.size(); ++i) {
            if (i != at) {
                others.push_back(rects[i]);
                indices.push_back(i);
            }
        }
        for (const auto& [direction, name] : Arrows) {
            const int found = Platform::UI::NearestInDirection(rects[at], others, direction);
            if (found >= 0 && cameFrom[indices[static_cast<size_t>(found)]] < 0) {
                const size_t next = indices[static_cast<size_t>(found)];
                cameFrom[next] = static_cast<int>(at);
                arrowTo[next] = name;
                queue.push_back(next);
            }
        }
    }
    std::vector<std::string> arrows;
    if (cameFrom[to] < 0) {
        return arrows;
    }
    for (size_t at = to; at != from; at = static_cast<size_t>(cameFrom[at])) {
        arrows.insert(arrows.begin(), arrowTo[at]);
    }
    return arrows;
}

TEST_F(KeyboardSession, ALevelIsClearedWithKeysOnly) {
    Start("phone");
    ASSERT_TRUE(Run(IntoTheFirstLevel)) << Errors();
    ASSERT_TRUE(Run("wait 1\nkey Right\n")) << Errors();
    Core::LevelController* level = Core::LevelController::Instance();
    Core::InputController* input = Core::InputController::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(input, nullptr);
    int pairs = 0;
    int rescues = 0;
    while (!level->Win()) {
        ASSERT_LT(pairs + rescues, 200) << "the level does not end";
        // A free pair, as the player sees it (a tile the focus can reach).
        Visualization::TileView* first = nullptr;
        Visualization::TileView* second = nullptr;
        const auto& tiles = level->Tiles();
        for (size_t i = 0; i < tiles.size() && second == nullptr; ++i) {
            for (size_t j = i + 1; j < tiles.size() && second == nullptr; ++j) {
                if (level->CheckTileViewForFree(*tiles[i]) &&
                    level->CheckTileViewForFree(*tiles[j]) && tiles[i]->EqualTileView(*tiles[j]) &&
                    !tiles[i]->InStash() && !tiles[j]->InStash()) {
                    first = tiles[i];
                    second = tiles[j];
                }
            }
        }
        if (second == nullptr) {
            // No free pair left: the S key reshuffles (or the game does it by itself).
            ++rescues;
            ASSERT_TRUE(Run("key S\nwait 3\nwait-playing\n")) << Errors();
            continue;
        }
        for (Visualization::TileView* target : {first, second}) {
            // Planned again when the board moved under the keys (it zooms in as it empties).
            for (int plans = 0; input->FocusedTile() != target; ++plans) {
                ASSERT_LT(plans, 5) << "the focus does not come to "
                                    << Core::InputController::SpokenTile(*target, false);
                std::vector<Visualization::TileView*> free;
                std::vector<Platform::Render::RectF> rects;
                input->FreeTiles(free, rects);
                const auto at = std::find(free.begin(), free.end(), input->FocusedTile());
                const auto goal = std::find(free.begin(), free.end(), target);
                ASSERT_NE(at, free.end())
                    << "the focus is not on a free tile: " << Platform::UI::Focus::SpokenLabel();
                ASSERT_NE(goal, free.end()) << "a free tile the focus cannot rest on";
                const std::vector<std::string> arrows =
                    ArrowsBetween(rects, static_cast<size_t>(at - free.begin()),
                                  static_cast<size_t>(goal - free.begin()));
                ASSERT_FALSE(arrows.empty())
                    << "the arrows do not lead from " << Platform::UI::Focus::SpokenLabel()
                    << " to " << Core::InputController::SpokenTile(*target, false);
                std::string keys;
                for (const std::string& arrow : arrows) {
                    keys += "key " + arrow + "\n";
                }
                ASSERT_TRUE(Run(keys)) << Errors();
            }
            ASSERT_EQ(Platform::UI::Focus::SpokenLabel(),
                      Core::InputController::SpokenTile(*target, false));
            ASSERT_TRUE(Run(pairs % 2 == 0 ? "key Return\n" : "key Space\n")) << Errors();
            if (target == first) {
                ASSERT_EQ(Platform::UI::Focus::SpokenLabel(),
                          Core::InputController::SpokenTile(*target, true));
            }
        }
        ++pairs;
        ASSERT_TRUE(Run("wait 0\n")) << Errors();
    }
    EXPECT_GE(pairs, 72);
    ASSERT_TRUE(Run("wait-screen UIScoringScreen 30\n")) << Errors();
}

using ControllerSession = Session;

TEST_F(ControllerSession,
       TheMenuChaptersLevelPauseMenuPathIsWalkedWithAControllerPluggedInOnTheWay) {
    Start("phone");
    // Plugged in while the game runs; the d-pad shows the focus, A presses, Start pauses.
    ASSERT_TRUE(Run(R"(
wait-screen UIMenuScreen
controller connect
button dpdown
expect-focus Classic
button a
wait-screen UITutorialPromptScreen
expect-focus No
button a
wait-playing
button start
wait-screen UIPauseScreen
expect-focus Resume
stick 1 0
stick 0 0
expect-focus Replay
button dpright
button dpright
expect-focus Menu
button a
wait-screen UILevelsScreen
expect-focus Level 1, 0 of 3 stars
button b
wait-screen UIMenuScreen
expect-focus Classic
stick 0 0.9
stick 0 0
expect-focus Chapters
button a
wait-screen UIDecisionScreen
expect-focus New game
button a
wait-screen UIChaptersScreen
expect-focus Chapter 1
button a
wait-screen UILevelsScreen
expect-focus Level 1, 0 of 3 stars
button a
wait-playing
button start
wait-screen UIPauseScreen
button rightshoulder
button rightshoulder
button rightshoulder
expect-focus Menu
button a
wait-screen UILevelsScreen
)")) << Errors();
    // Unplugged and plugged in again: the new one is opened and plays on.
    ASSERT_TRUE(Run(R"(
controller disconnect
controller connect
button b
wait-screen UIChaptersScreen
expect-focus Chapter 1
)")) << Errors();
}

TEST_F(ControllerSession, XShowsAHintAndYUndoesOnTheBoard) {
    Start("phone");
    ASSERT_TRUE(Run(std::string(IntoTheFirstLevel) + "controller connect\nwait 1\n")) << Errors();
    Core::LevelController* level = Core::LevelController::Instance();
    ASSERT_NE(level, nullptr);
    const size_t tiles = level->Tiles().size();
    ASSERT_TRUE(Run("button x\nwait 0.5\n")) << Errors();
    EXPECT_EQ(level->HintIndex(), 1);
    ASSERT_TRUE(Run("autoplay 1\nwait 1\n")) << Errors();
    EXPECT_EQ(level->Tiles().size(), tiles - 2);
    ASSERT_TRUE(Run("button y\nwait 1\n")) << Errors();
    EXPECT_EQ(level->Tiles().size(), tiles);
}

}  // namespace
