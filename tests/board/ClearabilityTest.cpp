// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "board/CardsDatabase.hpp"
#include "board/Clearability.hpp"
#include "board/CustomRandom.hpp"
#include "board/LayoutFile.hpp"
#include "support/Fixtures.hpp"

namespace {

using Data::Level::CheckClearable;
using Data::Level::LevelLayout;
using Staff::CoordsInt;

// The problems of a layout as one text.
std::string Verdict(const LevelLayout& layout) {
    return Data::Level::JoinProblems(CheckClearable(layout, "board.json"));
}

// A daily copy of a layout: its faces as authored, one per tile in anchor order.
LevelLayout Daily(LevelLayout layout, const std::vector<int32_t>& faces) {
    // One index runs on across the layers, so faces go to layer 0 first and then to the layers
    // above it. With a list shorter than the number of tiles, at() throws instead of reading past
    // the end.
    size_t next = 0;
    for (int32_t l = 0; l < layout.LayersNumber(); ++l) {
        std::vector<Data::Level::TileDescription> tiles;
        for (const CoordsInt& anchor : layout[l].GetGridTileCoords()) {
            tiles.push_back({anchor, faces.at(next++), l});
        }
        layout[l].SetBakedTiles(std::move(tiles));
    }
    layout.SetDaily(true);
    return layout;
}

TEST(Clearability, RefusesLayoutsNoOneCanWinAndSaysWhy) {
    Core::CardsDatabase::Initialize();
    // Two free tiles side by side, two more on a second row: geometry that clears easily.
    const LevelLayout open4 =
        TestSupport::MakeLayout(8, 4, {{{0, 0}, {4, 0}, {0, 2}, {4, 2}}}, {0, 0, 1, 1});
    // Takes the layout by value, so open4 keeps its own counts for the cases that follow.
    auto withCounts = [](LevelLayout layout, std::vector<Data::Level::AllowedCard> counts) {
        layout._allowedCards = std::move(counts);
        return layout;
    };
    struct Case {
        const char* name;
        LevelLayout layout;
        std::string says;  // empty: the layout can be cleared
    };
    // Both refused count cases still total 4 tiles, as many as the grid holds: 3 + 1 for faces 0
    // and 1, and 1 + 1 + 1 + 1 for faces 34, 35, 36 and 0. The refusal therefore has to come from
    // counting within each group of matching faces, not from the overall sum.
    const std::vector<Case> cases = {
        {"sound", open4, ""},
        {"the shipped turtle", *TestSupport::LoadLayout("turtle"), ""},
        {"no tiles", *TestSupport::LoadLayout("empty"),
         "board.json: cannot be cleared: it has no tiles"},
        {"one face three times", withCounts(open4, {{0, 3}, {1, 1}}),
         "face 0, which pairs only with itself, shows 3 tiles, an odd number"},
        // Faces 34 to 37 all pair with each other: three of them leave one without a partner.
        {"a group of faces three times", withCounts(open4, {{34, 1}, {35, 1}, {36, 1}, {0, 1}}),
         "faces 34, 35, 36, which pair only among themselves, show 3 tiles"},
        {"a group of faces four times", withCounts(open4, {{34, 1}, {35, 1}, {36, 1}, {37, 1}}),
         ""},
        {"a pair stacked on one spot", *TestSupport::LoadLayout("stacked_pair"),
         "cannot be cleared: its tiles are stacked so that no deal can be played to the end "
         "(1002 bakes all got stuck)"},
        {"a daily with an odd face", Daily(open4, {0, 0, 0, 1}), "face 0"},
        {"a daily with the faces of a sound deal", Daily(open4, {2, 2, 3, 3}), ""},
        {"a daily stacked", Daily(*TestSupport::LoadLayout("stacked_pair"), {4, 4}),
         "its tiles are stacked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string verdict = Verdict(c.layout);
        // An empty expectation needs its own branch: find("") succeeds on any text, so the
        // substring check below would pass even for a refused layout.
        if (c.says.empty()) {
            EXPECT_EQ(verdict, "");
        } else {
            EXPECT_NE(verdict.find(c.says), std::string::npos) << verdict;
        }
    }
}

TEST(Clearability, LeavesTheBakersRandomStreamAsItWas) {
    Core::CardsDatabase::Initialize();
    const auto turtle = TestSupport::LoadLayout("turtle");
    const auto stacked = TestSupport::LoadLayout("stacked_pair");
    Core::CustomRandom::InitWithSeed(77);
    // Peeks at the next draw and puts the state back, so the checks below start from the very
    // point this number was drawn from.
    const int32_t expected = [] {
        const auto state = Core::CustomRandom::Save();
        const int32_t draw = Core::CustomRandom::Next(0, 1000000);
        Core::CustomRandom::Restore(state);
        return draw;
    }();
    // One layout that passes and one that is refused, since the stream must be put back on both
    // ways out of CheckClearable. A single extra draw left behind by either would shift the final
    // comparison.
    EXPECT_TRUE(CheckClearable(*turtle, "").empty());
    EXPECT_FALSE(CheckClearable(*stacked, "").empty());
    EXPECT_EQ(Core::CustomRandom::Next(0, 1000000), expected) << "the next deal is unchanged";
}

}  // namespace
