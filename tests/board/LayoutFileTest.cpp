// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "board/CardsDatabase.hpp"
#include "board/LayoutFile.hpp"
#include "platform/core/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "support/Fixtures.hpp"

using Data::Level::ReadLevelLayout;
using nlohmann::json;

namespace {

// A sound 6 x 4 layout with two tiles side by side, as text to break in each case.
json SoundLayout() {
    // The two top rows each have cells 0 to 3 set, which makes two 2 x 2 tiles with top-left cells
    // (0, 0) and (2, 0). That number must agree with _actualTiles, _totalTiles and the sum of the
    // allowed counts, all 2 here. Many cases below break just one of these ties, so change them
    // together.
    return json::parse(R"({
      "_width": 6, "_height": 4,
      "_layers": [{
        "_grid": [
          {"_raw": [true, true, true, true, false, false]},
          {"_raw": [true, true, true, true, false, false]},
          {"_raw": [false, false, false, false, false, false]},
          {"_raw": [false, false, false, false, false, false]}],
        "_bakedTiles": []}],
      "_actualTiles": 2, "_totalTiles": 2, "_allowlAllCards": false,
      "_allowedCards": [{"CardDescriptionId": 5, "Count": 2}],
      "_timeLimit": 300, "_daily": false})");
}

// The sound layout's text with one piece replaced.
std::string SoundLayoutWith(const std::string& from, const std::string& to) {
    // dump() without arguments writes no spaces, so the piece to replace must be spelled the same
    // way, as in "_width":6 with nothing after the colon.
    std::string text = SoundLayout().dump();
    const size_t at = text.find(from);
    // A fatal ASSERT cannot be used in a function that returns a value. The failure is recorded
    // here and the unchanged text is returned, which keeps replace() from being called with npos.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string Problems(const std::string& text) {
    auto result = ReadLevelLayout(text, "levels/test.json", Core::CardsDatabase::Count());
    // A result has either a layout or problems, never both and never neither. Checking it here
    // applies the rule to each text passed through this helper.
    EXPECT_EQ(result.layout == nullptr, !result.problems.empty());
    return Data::Level::JoinProblems(result.problems);
}

}  // namespace

TEST(LayoutFile, ReadsASoundLayoutAndWritesItBackTheSame) {
    const json sound = SoundLayout();
    auto result = ReadLevelLayout(sound.dump(), "test", Core::CardsDatabase::Count());
    // Fatal, because the lines below dereference the layout.
    ASSERT_TRUE(result.layout) << Data::Level::JoinProblems(result.problems);
    EXPECT_EQ(result.layout->Width(), 6);
    EXPECT_EQ(result.layout->TimeLimit(), 300.0f);
    // Compares parsed JSON, not text, so spacing, key order and 300 against 300.0 make no
    // difference.
    EXPECT_EQ(json::parse(Data::Level::WriteLevelLayout(*result.layout)), sound);
}

TEST(LayoutFile, RejectsBrokenLayoutsNamingTheProblem) {
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;  // null: the text below is used as it stands
        std::string text;
        std::string expected;
    };
    // Some faults can only be put in as text. 1e400 does not fit a double, so a json value could
    // not hold it. -1e300 does fit a double but not a float, and so reaches the check of the field
    // itself. 18446744073709551610 fits an unsigned 64-bit integer but not a signed one; converted
    // carelessly it would turn into -6. The 100000 nested brackets test that the depth limit stops
    // the parser early.
    const std::vector<Case> cases = {
        {"malformed JSON", nullptr, R"({"_width": 6,)", "levels/test.json: malformed JSON"},
        {"not an object", nullptr, "[1, 2]", "layout: must be an object, not an array"},
        {"missing field", [](json& j) { j.erase("_timeLimit"); }, "",
         "missing field \"_timeLimit\""},
        {"wrong type", [](json& j) { j["_width"] = "six"; }, "",
         "field \"_width\" must be a 32-bit integer, not a string"},
        {"cell not a bool", [](json& j) { j["_layers"][0]["_grid"][1]["_raw"][2] = 1; }, "",
         "layer 0, row 1, cell 2: must be a boolean, not an integer"},
        {"short row", [](json& j) { j["_layers"][0]["_grid"][3]["_raw"].erase(5); }, "",
         "layer 0, row 3: 5 cells, expected at least 6"},
        {"too few rows", [](json& j) { j["_layers"][0]["_grid"].erase(3); }, "",
         "layer 0: 3 rows, expected at least 4"},
        {"a lone cell", [](json& j) { j["_layers"][0]["_grid"][3]["_raw"][5] = true; }, "",
         "layer 0, row 3, cell 5: set cell is not part of a whole 2 x 2 tile"},
        {"a three-cell-wide run",
         [](json& j) {
             // Cell 4 is set in both rows, giving a run of five cells. Tiles at 0 and 2 use up
             // four of them, and the third tile would need cell 5, which is why the message names
             // that empty cell.
             j["_layers"][0]["_grid"][0]["_raw"][4] = true;
             j["_layers"][0]["_grid"][1]["_raw"][4] = true;
         },
         "", "layer 0, row 0, cell 5: empty, but the set cells beside it do not form whole 2 x 2"},
        {"odd total",
         [](json& j) {
             // Total and allowed count rise together, so these two still agree with each other
             // while the total becomes odd. The grid still holds 2 tiles.
             j["_totalTiles"] = 3;
             j["_allowedCards"][0]["Count"] = 3;
         },
         "", "odd total of tiles (_totalTiles 3)"},
        {"counts do not add up", [](json& j) { j["_allowedCards"][0]["Count"] = 4; }, "",
         "the allowed counts add up to 4 but the grids hold 2 tiles"},
        {"unknown face", [](json& j) { j["_allowedCards"][0]["CardDescriptionId"] = 42; }, "",
         "allowed card 0: unknown face id 42"},
        {"baked tile off the grid",
         [](json& j) {
             // Cell (1, 0) is set, but it is the right half of the tile at (0, 0). A baked tile
             // has to sit on the top-left cell of a tile, here (0, 0) or (2, 0).
             j["_layers"][0]["_bakedTiles"] = json::parse(
                 R"([{"Coords": {"x": 1, "y": 0}, "CardDescriptionId": 5, "LayerIndex": 0}])");
         },
         "", "layer 0, baked tile 0: no tile of the grid at x - 1; y - 0"},
        {"daily without all its faces", [](json& j) { j["_daily"] = true; }, "",
         "a daily layout needs a baked tile on each of its 2 tiles, it has 0"},
        {"a number beyond a double", nullptr,
         SoundLayoutWith("\"_timeLimit\":300", "\"_timeLimit\":1e400"),
         "malformed JSON: the number 1e400 at byte"},
        {"a time beyond a float", nullptr,
         SoundLayoutWith("\"_timeLimit\":300", "\"_timeLimit\":-1e300"),
         "field \"_timeLimit\" is beyond the range of a float"},
        {"a width beyond 64 bits signed", nullptr,
         SoundLayoutWith("\"_width\":6", "\"_width\":18446744073709551610"),
         "field \"_width\" must be a 32-bit integer, not out of range"},
        {"more layers than a board has",
         [](json& j) {
             // Copied out first, because the next line replaces the array it comes from.
             const json layer = j["_layers"][0];
             j["_layers"] = json::array();
             for (int l = 0; l < 20000; ++l) {
                 j["_layers"].push_back(layer);
             }
         },
         "", "the board has 20000 layers, more than 64"},
        {"a board wider than any", [](json& j) { j["_width"] = 100000; }, "",
         "the board is 100000 x 4 cells, more than 256 on a side"},
        {"more tiles than a board has", [](json& j) { j["_totalTiles"] = 1000000; }, "",
         "the board has 1000000 tiles (_totalTiles), more than 2048"},
        {"a grid larger than its board",
         [](json& j) { j["_layers"][0]["_grid"][0]["_raw"] = json(std::vector<bool>(300, false)); },
         "", "layer 0: a grid larger than 256 x 256 cells"},
        {"nesting far too deep", nullptr,
         SoundLayoutWith(
             "\"_daily\":false",
             "\"_daily\":false,\"_notes\":" + std::string(100000, '[') + std::string(100000, ']')),
         "malformed JSON: nests deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // An empty std::function tests as false, which marks the cases that bring their own text.
        if (c.breakIt) {
            // Built anew for each case, so one case's damage never carries over into the next.
            json broken = SoundLayout();
            c.breakIt(broken);
            text = broken.dump();
        }
        const std::string problems = Problems(text);
        // Looks for a part of the text, since one fault may lead to several problems and only the
        // named one matters here.
        EXPECT_NE(problems.find(c.expected), std::string::npos)
            << c.name << "\n  got: " << problems;
        // The source name must appear in each report, or a reader of the log could not tell which
        // file to mend.
        EXPECT_NE(problems.find("levels/test.json"), std::string::npos) << c.name;
    }
}

TEST(LayoutFile, EveryFixtureLayoutIsSound) {
    // Goes by the directory's contents, so a new layout is checked as soon as it is added. Sound
    // here means well formed: stacked_pair.json passes too, although it can never be cleared.
    for (const auto& entry :
         std::filesystem::directory_iterator(TestSupport::FixturePath("layouts"))) {
        auto result = ReadLevelLayout(TestSupport::ReadText(entry.path().string()),
                                      entry.path().string(), Core::CardsDatabase::Count());
        EXPECT_TRUE(result.layout) << Data::Level::JoinProblems(result.problems);
    }
}

TEST(LayoutFile, ResourceLoadingLogsAndYieldsNoneForABrokenFile) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() /
                      ("twinstack-layouts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Levels");
    { std::ofstream(root / "Levels" / "01.json") << R"({"_width": 4})"; }
    // Well formed, but no one can ever win it.
    std::filesystem::copy_file(TestSupport::FixturePath("layouts/stacked_pair.json"),
                               root / "Levels" / "03.json");
    std::filesystem::copy_file(TestSupport::FixturePath("layouts/half_offset.json"),
                               root / "Levels" / "04.json");
    Core::CardsDatabase::CardDescriptions();  // the faces stay loaded from the real content
    Platform::Resources::SetContentRoot(root.string());
    Platform::Log::Capture log;
    // The four names cover four outcomes: 01 lacks fields, 02 does not exist, 03 is well formed
    // but cannot be won, and 04 loads. These are EXPECT checks, so after a failure the test still
    // goes on to reset the content root and remove the directory.
    EXPECT_EQ(Platform::Resources::Load<Data::Level::LevelLayout>("Levels/01"), nullptr);
    EXPECT_EQ(Platform::Resources::Load<Data::Level::LevelLayout>("Levels/02"), nullptr);
    EXPECT_EQ(Platform::Resources::Load<Data::Level::LevelLayout>("Levels/03"), nullptr);
    EXPECT_NE(Platform::Resources::Load<Data::Level::LevelLayout>("Levels/04"), nullptr);
    // The content root is shared by the whole process. It is reset before the directory goes, so
    // that later loads do not look in a place that is gone.
    Platform::Resources::SetContentRoot("");
    std::filesystem::remove_all(root);
    EXPECT_TRUE(log.Contains("Resource \"Levels/01\""));
    EXPECT_TRUE(log.Contains("missing field \"_height\""));
    EXPECT_TRUE(log.Contains("Resource \"Levels/02\""));
    EXPECT_TRUE(log.Contains("Resource \"Levels/03\""));
    EXPECT_TRUE(log.Contains("cannot be cleared: its tiles are stacked"));
    // One error for each of the three refused names; loading 04 must not add a fourth.
    EXPECT_EQ(log.Count(Platform::Log::Severity::Error), 3u);
}
