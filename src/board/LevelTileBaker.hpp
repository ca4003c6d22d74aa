// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "board/CardGenerator.hpp"
#include "board/LevelLayout.hpp"
#include "board/TileDescription.hpp"
#include "board/VisualLevelLayout.hpp"
#include "platform/tasks/Task.hpp"

namespace Core {

// Deals faces so that a board can be cleared. It deals them at random, then plays the board
// through by itself, removing free matching pairs sweep by sweep; when it gets stuck it re-deals
// the faces still on the board among their positions. The removal order is written back as the
// layers' baked-tile lists, so each layer's list is in the order of one known solution.
//
// Bakes run on a worker thread, one at a time; the main thread leaves the board and these
// static lists alone until the bake's continuation has run.
class LevelTileBaker {
public:
    // Bound for the re-deals of one sweep and for the attempts of a bake.
    static constexpr int32_t MaxDepth = 1000;

    // False while a board is being prepared; play sets it true once the new board's tile views
    // exist, and the game flow polls it.
    static bool Finished;

    // What one layout bake did: the attempts it made and whether the last one cleared the board.
    struct Result {
        int32_t attempts = 0;
        bool solved = false;
    };

    static void Initialize();

    // Sets Finished false and returns the layout bake as a task that is not started yet: the
    // caller attaches its continuation and starts it.
    static Platform::Tasks::Task Bake(std::shared_ptr<Data::Level::LevelLayout> level);

    // Sets Finished false and starts the re-deal of the faces still on the live board. `tiles`
    // are the tiles still on the board: descriptions, or views that carry one (anything
    // DescriptionOf() accepts, or pointers to it). Their descriptions are read here, on the
    // calling thread, so the worker never touches the views.
    template <class Range>
    static Platform::Tasks::Task Bake(::Visualization::Level::VisualLevelLayout visualLevel,
                                      const Range& tiles) {
        std::vector<Data::Level::TileDescription> descriptions;
        for (const auto& tile : tiles) {
            descriptions.push_back(Describe(tile));
        }
        return StartBoardBake(std::move(visualLevel), std::move(descriptions));
    }

    // The body of the layout bake: up to MaxDepth + 2 attempts; a daily layout keeps its
    // authored tiles (no attempt). When every attempt fails, the last attempt's faces stay.
    static Result BakeLayout(Data::Level::LevelLayout& level);
    // The body of the board bake.
    static Result BakeBoard(::Visualization::Level::VisualLevelLayout& visualLevel,
                            const std::vector<Data::Level::TileDescription>& tiles);

    // One attempt of the layout bake, without the retry loop and the daily test.
    static void BakeSync(Data::Level::LevelLayout& level);
    // Authoring: seeds the stream, clears the lists, then as BakeSync.
    static void EditorBake(Data::Level::LevelLayout& level);

    // The steps of a bake.
    static void FillAllowedCards(const std::vector<Data::Level::TileDescription>& tiles);
    static int32_t GetAllowedCardIndex(const Data::Level::TileDescription& tile);
    static void BakeLayerRandomly(Data::Level::Layer& layer, int32_t layerIndex);
    static void BakeLayerRandomly(::Visualization::Level::VisualLayer& layer, int32_t layerIndex);
    static bool FixLevel(Data::Level::LevelLayout& level);
    static bool FixLevel(::Visualization::Level::VisualLevelLayout& visualLevel);
    static void SetLevelLayoutBakedTiles(Data::Level::LevelLayout& level,
                                         const std::vector<Data::Level::TileDescription>& tiles);
    static void SetVisualLevelLayoutBakedTiles(
        ::Visualization::Level::VisualLevelLayout& visualLevel,
        const std::vector<Data::Level::TileDescription>& tiles);

    // The list forms of one sweep's steps. The solving pass computes the same answers
    // incrementally; these are the plain definitions, for tools and tests.
    static void FindPairs(const std::vector<Data::Level::TileDescription>& tiles,
                          std::vector<Data::Level::TileDescription>& free);
    static void FindFreeTiles(const std::vector<Data::Level::TileDescription>& tiles,
                              std::vector<Data::Level::TileDescription>& free);
    static bool CheckTileForFree(const Data::Level::TileDescription& tile,
                                 const std::vector<Data::Level::TileDescription>& tiles);
    static void ShuffleTiles(std::vector<Data::Level::TileDescription>& tiles);

    static const std::vector<Data::Level::AllowedCard>& AllowedCards() { return _allowedCards; }
    static const std::vector<Data::Level::TileDescription>& Pairs() { return _pairs; }

private:
    template <class T>
    static const Data::Level::TileDescription& Describe(const T& tile) {
        if constexpr (std::is_pointer_v<T> || requires { tile.get(); }) {
            return Describe(*tile);
        } else {
            using Data::Level::DescriptionOf;
            return DescriptionOf(tile);
        }
    }

    static Platform::Tasks::Task StartBoardBake(
        ::Visualization::Level::VisualLevelLayout visualLevel,
        std::vector<Data::Level::TileDescription> tiles);

    // The solving pass over a removal-ordered list; true when it cleared the board. `removed`
    // receives the tiles in the order to write back.
    static bool Solve(const std::vector<Data::Level::TileDescription>& tiles,
                      std::vector<Data::Level::TileDescription>& removed);

    static std::optional<CardGenerator> _cardGenerator;
    static std::vector<Data::Level::AllowedCard> _allowedCards;
    static std::vector<Data::Level::TileDescription> _pairs;
};

}  // namespace Core
