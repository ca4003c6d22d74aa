// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Log.hpp"
#include "play/SaveSupport.hpp"

namespace {

using PlayTest::Authored;
using PlayTest::Scene;

// Two touching pairs and a third pair apart: faces 0 1 . 0 1 . 2 2.
std::shared_ptr<Data::Level::LevelLayout> Row() {
    // Tiles are two cells wide, so x 0 and 2 touch while 12 and 16 stand alone. The two moves of
    // MakeSaves leave the last pair on the board, and UnusableSaves addresses that pair as baked
    // tiles 4 and 5, so the order of this list matters.
    return Authored(20, 2, {{{0, 0}, {2, 0}, {6, 0}, {8, 0}, {12, 0}, {16, 0}}},
                    {0, 1, 0, 1, 2, 2});
}

// A save made after one move (it becomes the last good copy) and one after two moves.
struct Saves {
    // Two tiles in the stash, four on the board.
    std::string afterOne;
    // Four tiles in the stash, two on the board.
    std::string afterTwo;
};

// Each completed pair writes the save, so reading the file between the moves yields both stages.
// They are returned as text because the next scene starts with a fresh data directory.
Saves MakeSaves() {
    Scene s(Row());
    s.StartAndPlay();
    s.level->SelectTileView(*s.At(0, 0));
    s.level->SelectTileView(*s.At(6, 0));
    Saves saves;
    saves.afterOne = SaveTest::ReadSave();
    s.level->SelectTileView(*s.At(2, 0));
    s.level->SelectTileView(*s.At(8, 0));
    saves.afterTwo = SaveTest::ReadSave();
    return saves;
}

// Works on a parsed copy and leaves the given text alone. The text must be valid JSON, or parse
// throws.
std::string Edited(const std::string& text, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json json = nlohmann::json::parse(text);
    edit(json);
    return json.dump();
}

// The save with the JSON text `value` under `key`.
std::string WithRawValue(const std::string& text, const char* key, const std::string& value) {
    // Some values, such as 1e400, cannot be held by a parsed document, so a marker string is
    // stored first and swapped in the finished text. The result may no longer parse, so this has
    // to be the last edit.
    std::string edited = Edited(text, [&](nlohmann::json& j) { j[key] = "@raw@"; });
    // The 7 characters are the five of the marker and its two quotes, so the value lands unquoted.
    // The marker must not occur earlier in the text.
    return edited.replace(edited.find("\"@raw@\""), 7, value);
}

struct Damage {
    const char* name;
    std::string text;
    // Only a part of the log line, searched for when there is no earlier save to fall back to.
    const char* logged;  // names the problem
};

// A save that cannot be resumed, made from a good one: the whole file broken, or one value in
// each key the resume reads.
std::vector<Damage> UnusableSaves(const std::string& good) {
    // The edits count on a save after two moves: four stash entries, so that erasing entry 3
    // leaves three, and one untouched pair on the board. Each entry should break a single rule, or
    // another message could be logged first.
    return {
        {"truncated", good.substr(0, good.size() / 2), "is truncated"},
        {"not JSON", "{\"Level\": ]]", "is not valid JSON"},
        {"empty", "", "is empty"},
        {"not an object", "[1, 2, 3]", "instead of an object"},
        {"a key missing", Edited(good, [](nlohmann::json& j) { j.erase("UndoStack"); }),
         "the key \"UndoStack\" is missing"},
        {"a counter of the wrong type",
         Edited(good, [](nlohmann::json& j) { j["MovesCounter"] = "two"; }),
         "\"MovesCounter\" holds a value of the wrong type"},
        {"a negative counter", Edited(good, [](nlohmann::json& j) { j["HintCounter"] = -3; }),
         "below 0"},
        {"a negative hint count", Edited(good, [](nlohmann::json& j) { j["HintCounter"] = -1; }),
         "\"HintCounter\" holds -1, below 0"},
        {"a negative undo count", Edited(good, [](nlohmann::json& j) { j["UndoCounter"] = -1; }),
         "\"UndoCounter\" holds -1, below 0"},
        {"a reshuffle count of the wrong type",
         Edited(good, [](nlohmann::json& j) { j["ReshuffleCounter"] = true; }),
         "\"ReshuffleCounter\" holds a value of the wrong type"},
        {"a broken level", Edited(good, [](nlohmann::json& j) { j["Level"].erase("_layers"); }),
         "_layers"},
        {"a board of another size",
         Edited(good, [](nlohmann::json& j) { j["VisualLevelLayout"]["_width"] = 40; }),
         "cells, the level"},
        {"a tile outside the grid",
         Edited(good,
                [](nlohmann::json& j) {
                    // The grid has columns 0 to 19. A tile anchored at 19 would also need column
                    // 20.
                    j["VisualLevelLayout"]["_layers"][0]["_bakedTiles"][0]["Coords"]["x"] = 19;
                }),
         "outside the grid"},
        {"an unknown face",
         Edited(good,
                [](nlohmann::json& j) {
                    j["VisualLevelLayout"]["_layers"][0]["_bakedTiles"][0]["CardDescriptionId"] =
                        100000;
                }),
         "unknown face"},
        {"a stash tile not on the board",
         Edited(good,
                [](nlohmann::json& j) { j["UndoStack"][0]["TileDescription"]["Coords"]["x"] = 4; }),
         "not a tile of the board's lists"},
        {"half a pair in the stash",
         Edited(good, [](nlohmann::json& j) { j["UndoStack"].erase(3); }), "not whole pairs"},
        {"a stash side that is no side",
         Edited(good, [](nlohmann::json& j) { j["UndoStack"][1]["Delta"] = 0; }),
         "neither -1 nor 1"},
        {"cells that disagree with the stash",
         Edited(good,
                [](nlohmann::json& j) {
                    // The tile at 0,0 went to the stash with the first move, so its cell has to be
                    // empty.
                    j["VisualLevelLayout"]["_layers"][0]["_grid"][0]["_row"][0] = true;
                }),
         "although it is in the stash"},
        {"a board with nothing left",
         Edited(good,
                [](nlohmann::json& j) {
                    // Moves the remaining pair to the stash with proper sides, making six entries,
                    // so the stash itself stays well formed.
                    auto& stack = j["UndoStack"];
                    stack.push_back({{"TileDescription",
                                      j["VisualLevelLayout"]["_layers"][0]["_bakedTiles"][4]},
                                     {"Delta", -1}});
                    stack.push_back({{"TileDescription",
                                      j["VisualLevelLayout"]["_layers"][0]["_bakedTiles"][5]},
                                     {"Delta", 1}});
                    // The cells are emptied too, or they would contradict the stash and fail the
                    // check tried in the case before.
                    for (auto& row : j["VisualLevelLayout"]["_layers"][0]["_grid"]) {
                        for (auto& cell : row["_row"]) {
                            cell = false;
                        }
                    }
                }),
         "no tile is left"},
        {"a timer that is no time",
         Edited(good, [](nlohmann::json& j) { j["TimerCounter"] = "NaN"; }), "not a time"},
        {"a number beyond a double", WithRawValue(good, "TimerCounter", "1e400"),
         "\"TimerCounter\" holds a number beyond the range of a double"},
        {"the level nested far too deep",
         WithRawValue(good, "Level", std::string(100000, '[') + std::string(100000, ']')),
         "nests deeper than 64 levels"},
    };
}

TEST(SaveRobustnessTest, AnUnusableSaveIsDiscardedWithALogLineAndTheLevelStartsAnew) {
    const Saves saves = MakeSaves();
    for (const Damage& c : UnusableSaves(saves.afterTwo)) {
        SCOPED_TRACE(c.name);
        // A new scene for each case brings an empty data directory, so no earlier save can stand
        // in for the damaged one.
        Scene s(Row());
        SaveTest::WriteSave(c.text);
        // Opened just before the start, so the lines it holds come from the resume.
        Platform::Log::Capture log;
        s.StartAndPlay();

        EXPECT_TRUE(log.Contains(c.logged)) << "the problem is logged";
        EXPECT_TRUE(log.Contains("discarded the saved level"));
        EXPECT_EQ(s.level->Tiles().size(), 6u) << "the level starts anew";
        EXPECT_EQ(s.level->UndoStackCount(), 0);
        EXPECT_EQ(s.game->MovesCounter(), 0);
        EXPECT_FALSE(Core::LevelController::IsLevelSaved()) << "the unusable save is gone";
        // And play saves again as usual.
        s.level->SelectTileView(*s.At(0, 0));
        s.level->SelectTileView(*s.At(6, 0));
        // One move counted from zero; parsing the file also shows that the new save is valid JSON.
        EXPECT_EQ(SaveTest::SaveJson()["MovesCounter"], 1);
    }
}

TEST(SaveRobustnessTest, AnUnusableSaveResumesTheSaveBeforeIt) {
    const Saves saves = MakeSaves();
    for (const Damage& c : UnusableSaves(saves.afterTwo)) {
        SCOPED_TRACE(c.name);
        Scene s(Row());
        SaveTest::WriteSave(saves.afterOne);
        // The good save is copied to the backup name before the damaged text replaces it.
        // copy_file throws if the target exists, which the fresh directory rules out.
        std::filesystem::copy_file(SaveTest::SavePath(), SaveTest::SavePath() + ".bak");
        SaveTest::WriteSave(c.text);
        Platform::Log::Capture log;
        s.StartAndPlay();

        EXPECT_GE(log.Count(Platform::Log::Severity::Error), 1u);
        EXPECT_TRUE(log.Contains("SaveFile.json")) << "the damage is logged";
        EXPECT_FALSE(log.Contains("discarded the saved level"));
        // The level as it was one move earlier; or, where only a value that the board does not
        // depend on was lost (the clock, the level's own record), at the second move with that
        // value from the save before.
        const int32_t moves = s.game->MovesCounter();
        EXPECT_TRUE(moves == 1 || moves == 2) << moves;
        EXPECT_EQ(s.level->UndoStackCount(), 2 * moves);
        EXPECT_EQ(s.level->Tiles().size(), static_cast<size_t>(6 - 2 * moves));
        // The damaged file is kept for a look, and the next save goes on from the good copy.
        bool keptAside = false;
        // Only the start of the name is fixed, so the directory is searched for it.
        for (const auto& entry :
             std::filesystem::directory_iterator(Platform::Storage::DataDirectory())) {
            keptAside =
                keptAside || entry.path().filename().string().starts_with("SaveFile.json.corrupt-");
        }
        EXPECT_TRUE(keptAside);
        // After one move, taking the pair at 12 and 16 still leaves two tiles and a level to save.
        // After two moves it is the last pair, and taking it would clear the board.
        if (moves == 1) {
            s.level->SelectTileView(*s.At(12, 0));
            s.level->SelectTileView(*s.At(16, 0));
            EXPECT_EQ(SaveTest::SaveJson()["MovesCounter"], 2);
        }
    }
}

TEST(SaveRobustnessTest, KeysASaveDoesNotHoldAreNotCarriedOn) {
    const Saves saves = MakeSaves();
    // The plain key goes in first, since the raw value must be the last edit. Deep nesting spoils
    // a save only under a key the resume reads, as with "Level" in UnusableSaves.
    const std::string text =
        WithRawValue(Edited(saves.afterTwo, [](nlohmann::json& j) { j["Extra"] = 1; }), "Notes",
                     std::string(50000, '[') + std::string(50000, ']'));
    Scene s(Row());
    SaveTest::WriteSave(text);
    s.StartAndPlay();
    EXPECT_EQ(s.game->MovesCounter(), 2) << "the level resumes";
    // The undo makes the level write its save again; until then the file on disk is still the text
    // put there above.
    s.level->Undo();
    const nlohmann::json written = SaveTest::SaveJson();
    EXPECT_FALSE(written.contains("Notes"));
    EXPECT_FALSE(written.contains("Extra"));
    // The nesting alone is 100000 characters, so a size near that of the original save shows it
    // was not carried along in some other form.
    EXPECT_LT(SaveTest::ReadSave().size(), saves.afterTwo.size() * 2);
}

TEST(SaveRobustnessTest, ATornWriteFallsBackToTheLastGoodCopy) {
    const Saves saves = MakeSaves();
    for (const bool truncated : {true, false}) {
        SCOPED_TRACE(truncated ? "the file stops half way" : "the file is garbage");
        Scene s(Row());
        SaveTest::WriteSave(saves.afterOne);
        std::filesystem::copy_file(SaveTest::SavePath(), SaveTest::SavePath() + ".bak");
        // Dropping the last 7 characters loses at least the closing brace, so the text no longer
        // parses. Nothing can be taken from either damaged file, which is why exactly one move is
        // expected here.
        SaveTest::WriteSave(truncated ? saves.afterTwo.substr(0, saves.afterTwo.size() - 7)
                                      : std::string("\x01\x02garbage"));
        Platform::Log::Capture log;
        s.StartAndPlay();

        EXPECT_TRUE(log.Contains("using the last good copy")) << "the storage layer says so";
        EXPECT_FALSE(log.Contains("discarded the saved level"));
        EXPECT_EQ(s.game->MovesCounter(), 1) << "the level as it was one move earlier";
        EXPECT_EQ(s.level->UndoStackCount(), 2);
        EXPECT_EQ(s.level->Tiles().size(), 4u);
    }
}

}  // namespace
