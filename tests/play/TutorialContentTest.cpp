// SPDX-License-Identifier: MIT
// The tutorial board's marks: pairs of positions, each read against the list of tiles as it is
// after the previous guided pairs have left it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/Headless.hpp"
#include "play/TutorialContent.hpp"

namespace {

using Core::TutorialContent;

TEST(TutorialContentTest, MarksAreCheckedAgainstTheTilesLeftAtTheirMove) {
    struct Case {
        int32_t tiles;
        std::vector<int32_t> indexes;
        bool sound;
        const char* problem;
    };
    const Case cases[] = {
        {20, {18, 19, 6, 11, 6, 9, 0, 6}, true, ""},
        // Eight tiles: the second pair is marked among six, the third among four.
        {8, {0, 7}, true, ""},
        {8, {0, 8}, false, "pair 0 marks position 8, but 8 tiles are left then"},
        {8, {0, 1, 5, 0}, true, ""},
        {8, {0, 1, 6, 0}, false, "pair 1 marks position 6, but 6 tiles are left then"},
        {8, {0, 1, 0, 1, 3, 2}, true, ""},
        {8, {0, 1, 0, 1, 4, 2}, false, "pair 2 marks position 4, but 4 tiles are left then"},
        {8, {-1, 2}, false, "pair 0 marks position -1"},
        {8, {3, 3}, false, "pair 0 marks position 3 twice"},
        {8, {}, false, "needs pairs of positions, at least one pair, not 0 entries"},
        {8, {1, 2, 3}, false, "not 3 entries"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(TutorialContent::CheckIndexes(c.indexes, c.tiles, problem), c.sound)
            << testing::PrintToString(c.indexes);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(TutorialContentTest, TheContentsBoardIsSoundAndKeepsItsFaces) {
    Platform::Testing::HeadlessRunner runner;
    std::string problem;
    const auto board = TutorialContent::Load(problem);
    ASSERT_TRUE(board) << problem;
    EXPECT_EQ(board->layout->TotalTiles(), 20);
    EXPECT_EQ(board->tileIndexes, (std::vector<int32_t>{18, 19, 6, 11, 6, 9, 0, 6}));
    int32_t faces = 0;
    for (int32_t layer = 0; layer < board->layout->LayersNumber(); ++layer) {
        faces += static_cast<int32_t>((*board->layout)[layer].BakedTiles().size());
    }
    EXPECT_EQ(faces, 20);
}

}  // namespace
