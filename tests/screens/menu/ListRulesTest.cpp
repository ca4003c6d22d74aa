// SPDX-License-Identifier: MIT
// The level lists' rules that need no scene: the chapter percentage and the start page.

#include <gtest/gtest.h>

#include "screens/menu/UIChaptersScreen.hpp"
#include "screens/menu/UILevelsScreen.hpp"

namespace {

using Tessaro::UI::UIChapterView;
using Tessaro::UI::UILevelsScreen;

TEST(ChapterPercent, RoundsUpToAWholePercentWithoutFloatingPointError) {
    struct Case {
        int passed, total, percent;
    };
    for (const Case c :
         {Case{3, 10, 30}, Case{1, 3, 34}, Case{0, 10, 0}, Case{10, 10, 100}, Case{1, 24, 5},
          Case{23, 24, 96}, Case{7, 100, 7}, Case{0, 0, 0}, Case{12, 10, 100}}) {
        EXPECT_EQ(UIChapterView::Percent(c.passed, c.total), c.percent)
            << c.passed << " of " << c.total;
    }
}

TEST(LevelsStartPage, OpensOnTheLastUnlockedOrTheFirstUnfinishedLevelsPage) {
    struct Case {
        int pages, levels, lastUnlocked, incompleted;
        bool classic;
        int classicPage, page;
    };
    for (const Case c : {
             Case{4, 24, 0, 0, false, 0, 0},    // a fresh chapter
             Case{4, 24, 13, 13, false, 0, 2},  // the last unlocked level's page
             Case{4, 24, 23, 0, false, 0, 3},   // all open, level 1 unfinished: not used
             Case{4, 24, 23, 7, false, 0, 1},   // all open, level 8 the first unfinished
             Case{4, 24, 23, -1, false, 0, 3},  // all won
             Case{2, 7, 6, 6, false, 0, 1},     // 7 levels: 2 pages
             Case{1, 1, 0, 0, false, 0, 0},     // a single level
             Case{4, 24, 0, -1, true, 2, 2},    // the classic collection's remembered page
             Case{4, 24, 0, -1, true, 9, 3},    // ... kept within its pages
         }) {
        EXPECT_EQ(UILevelsScreen::StartPage(c.pages, c.levels, c.lastUnlocked, c.incompleted,
                                            c.classic, c.classicPage),
                  c.page)
            << c.lastUnlocked << " " << c.incompleted;
    }
}

}  // namespace
