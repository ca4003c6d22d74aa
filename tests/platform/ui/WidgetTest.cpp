// SPDX-License-Identifier: MIT
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/ListView.hpp"
#include "platform/ui/Pager.hpp"

namespace UiTest {
namespace {

// Builds small widget trees and checks where the widgets end up, in canvas units with y growing
// upward from the lower-left corner. Layout tests call Rebuild and then compare rectangles, since
// a layout change is read back only after it. List tests take cells from Numbers, which creates
// one only when the list has none to recycle, and change the scroll position directly or by
// pointer. Pointer tests inject input and then step the engine, because a frame has to run for the
// input to act. ExpectRect compares the four sides within a thousandth and prints the given label
// on failure.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// The row spans y 100 to 150, and the paddings leave 105 to 145. Middle alignment centres each
// child in those 40 units, so A at 20 high starts at 115 and C at 30 high at 110. Along x, A
// starts at the padding, B at 10 + 30 + 5 = 45 and C at 45 + 50 + 5 = 100.
TEST_F(UiTest, AHorizontalLayoutPlacesChildrenSideBySide) {
    RectTransform* row = MakeBox(Root(), 0, 100, 200, 50, "Row");
    auto* layout = row->GetGameObject().AddComponent<HorizontalLayout>();
    layout->SetPadding({.left = 10, .right = 10, .top = 5, .bottom = 5});
    layout->SetSpacing(5);
    layout->SetAlignment(ChildAlignment::MiddleLeft);
    RectTransform* a = MakeBox(*row, 0, 0, 30, 20, "A");
    RectTransform* b = MakeBox(*row, 0, 0, 30, 20, "B");
    // The preferred width wins over the box's own width of 30, which is why B is expected 50 wide
    // and C is pushed to 100.
    b->GetGameObject().AddComponent<LayoutElement>()->SetPreferredWidth(50);
    RectTransform* skipped = MakeBox(*row, 0, 0, 30, 20, "Skipped");
    skipped->GetGameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    RectTransform* hidden = MakeBox(*row, 0, 0, 30, 20, "Hidden");
    // An inactive child takes neither width nor spacing: C follows B after a single gap of 5.
    hidden->GetGameObject().SetActive(false);
    RectTransform* c = MakeBox(*row, 0, 0, 40, 30, "C");
    layout->Rebuild();
    ExpectRect(a->CanvasRect(), {10, 115, 30, 20}, "A");
    ExpectRect(b->CanvasRect(), {45, 115, 50, 20}, "B");
    ExpectRect(c->CanvasRect(), {100, 110, 40, 30}, "C");
    ExpectRect(skipped->CanvasRect(), {0, 100, 30, 20}, "ignored child left alone");

    // Force-expanded children share the free width; controlled heights fill the row.
    layout->SetChildForceExpandWidth(true);
    // The controlled height is the row less its paddings, 50 - 5 - 5 = 40, so the children's own
    // heights of 20 and 30 no longer count.
    layout->SetChildControlHeight(true);
    layout->Rebuild();
    // Free width: 180 - (30 + 50 + 40 + 10) = 50, a third each.
    ExpectRect(a->CanvasRect(), {10, 105, 30 + 50.0f / 3, 40}, "A expanded");
    // C ends at the right padding, x = 200 - 10 = 190. Its width is 40 + 16.67 = 56.67, so it
    // starts at 133.33.
    ExpectRect(c->CanvasRect(), {190 - 40 - 50.0f / 3, 105, 40 + 50.0f / 3, 40}, "C expanded");
}

TEST_F(UiTest, AGridLayoutFillsRowsOfCells) {
    RectTransform* grid = MakeBox(Root(), 0, 0, 200, 200, "Grid");
    auto* layout = grid->GetGameObject().AddComponent<GridLayout>();
    layout->SetCellSize({40, 30});
    layout->SetSpacing({10, 5});
    layout->SetPadding({.left = 5, .right = 0, .top = 10, .bottom = 0});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) {
        // The boxes are made 1 x 1 so that the 40 x 30 checked later can only come from the
        // layout's cell size.
        cells.push_back(MakeBox(*grid, 0, 0, 1, 1, "Cell"));
    }
    struct Case {
        GridLayout::Constraint constraint;
        int count;
        int columns;
        int rows;
    };
    // Seven cells in 3 fixed columns need 3 rows, the last with one cell. Seven cells in 2 fixed
    // rows need 4 columns.
    const Case cases[] = {
        {GridLayout::Constraint::Flexible, 0, 3, 3},  // (195 + 10) / 50 = 4 columns fit
        {GridLayout::Constraint::FixedColumnCount, 3, 3, 3},
        {GridLayout::Constraint::FixedRowCount, 2, 4, 2},
    };
    for (const Case& c : cases) {
        layout->SetConstraint(c.constraint);
        // A count of 0 means that the case sets no constraint count.
        if (c.count > 0) {
            layout->SetConstraintCount(c.count);
        }
        layout->Rebuild();
        int columns = 0;
        int rows = 0;
        layout->Dimensions(columns, rows);
        if (c.constraint == GridLayout::Constraint::Flexible) {
            EXPECT_EQ(columns, 4);
            EXPECT_EQ(rows, 2);
            continue;
        }
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
        // Cell 4 is at column 4 % columns, row 4 / columns, from the upper-left corner.
        const float x = 5 + static_cast<float>(4 % columns) * 50;
        // Rows are counted downward while y grows upward, so the row offset is subtracted, and 30
        // more gives the lower edge. With 3 columns, cell 4 is at column 1, row 1: x = 5 + 50 =
        // 55, top = 200 - 10 - 35 = 155, lower edge 125. With 4 columns it is at column 0, row 1,
        // so x is 5.
        const float top = 200 - 10 - static_cast<float>(4 / columns) * 35;
        ExpectRect(cells[4]->CanvasRect(), {x, top - 30, 40, 30},
                   "cell 4, " + std::to_string(columns) + " columns");
    }
    // Centred: the block of 3 columns (140 wide) sits in the middle of the 195 inside.
    layout->SetConstraint(GridLayout::Constraint::FixedColumnCount);
    layout->SetConstraintCount(3);
    layout->SetAlignment(ChildAlignment::UpperCenter);
    layout->Rebuild();
    // The block is 3 * 40 + 2 * 10 = 140 wide, which leaves 55 units, half on each side: the first
    // cell starts at 5 + 27.5 = 32.5.
    EXPECT_NEAR(cells[0]->CanvasRect().x, 5 + (195 - 140) / 2.0f, 1e-3f);
}

// Cells named by their index, with a count of how often each view was set up.
class NumberCell : public ListCell {
public:
    int refreshes = 0;
    void RefreshCellView() override { ++refreshes; }
};

// Feeds a list with a changeable number of cells and counts the cell objects really created. A
// reused cell does not raise the count, so it shows how well recycling works. After changing the
// number of cells, a test calls ReloadData to make the list read it again.
class Numbers : public ListDataSource {
public:
    int count = 20;
    int created = 0;
    int GetNumberOfCells(ListView& /*list*/) override { return count; }
    float GetCellViewSize(ListView& /*list*/, int dataIndex) override {
        // The first cell is taller than the others, so a cell's offset cannot be found by
        // multiplying its index by one size.
        return dataIndex == 0 ? 60.0f : 40.0f;
    }
    ListCell* GetCellView(ListView& list, int dataIndex, int /*cellIndex*/) override {
        // Null means that there is nothing to reuse, and only then is a new cell built.
        ListCell* cell = list.DequeueRecycledCell();
        if (cell == nullptr) {
            GameObject* object = GameObject::Create("Cell");
            object->UseTransform<RectTransform>();
            object->AddComponent<Image>()->SetColor({0, 1, 0, 1});
            cell = object->AddComponent<NumberCell>();
            ++created;
        }
        // Set on recycled cells too, since they still carry the name of the index they showed
        // before.
        cell->GetGameObject().SetName("Cell " + std::to_string(dataIndex));
        return cell;
    }
};

TEST_F(UiTest, AListViewKeepsOnlyVisibleCellsAndRecyclesThem) {
    RectTransform* viewport = MakeBox(Root(), 0, 0, 100, 100, "List");
    viewport->GetGameObject().AddComponent<RectMask>();
    viewport->GetGameObject().AddComponent<Image>()->SetColor({0, 0, 0, 0});
    auto* list = viewport->GetGameObject().AddComponent<ListView>();
    Numbers numbers;
    list->SetDataSource(&numbers);
    list->SetSpacing(10);
    list->ReloadData();
    // Tops: 0, 70, 120, ...: the first two cells are in the 100-unit view.
    EXPECT_EQ(list->VisibleCount(), 2u);
    // Position 1 is the top of the list and 0 the bottom.
    EXPECT_FLOAT_EQ(list->NormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(list->ContentSize(), 60 + 19 * 40 + 19 * 10);
    ASSERT_NE(list->VisibleCell(1), nullptr);
    // The second cell's top is 60 + 10 = 70 below the view's top edge at 100, so it spans y 30
    // down to -10 and is only partly in view.
    ExpectRect(AsRect(list->VisibleCell(1)->GetTransform())->CanvasRect(), {0, -10, 100, 40},
               "second cell");

    list->SetNormalizedPosition(0.0f);  // the bottom
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollableSize());
    ASSERT_NE(list->VisibleCell(19), nullptr);
    EXPECT_EQ(list->VisibleCell(0), nullptr);
    ExpectRect(AsRect(list->VisibleCell(19)->GetTransform())->CanvasRect(), {0, 0, 100, 40},
               "last cell at the bottom");
    // Walks from the bottom back up to the top. Even if float rounding ends the loop at 0.95, the
    // list is about 45 of its 910 scrollable units from the top, so the 60 units of cell 0 are
    // still partly visible for the checks below.
    for (float p = 0.0f; p <= 1.0f; p += 0.05f) {
        list->SetNormalizedPosition(p);
    }
    // Scrolling through the whole list made no more cells than fit at once.
    EXPECT_LE(numbers.created, 4);

    list->RefreshActiveCells();
    // The cast holds because GetCellView adds only NumberCell components to the cells it creates.
    auto* first = static_cast<NumberCell*>(list->VisibleCell(0));
    ASSERT_NE(first, nullptr);
    // Exactly one refresh: the reload and the scrolling before it must not have called
    // RefreshCellView on this cell.
    EXPECT_EQ(first->refreshes, 1);

    // Fewer cells: the position stays within what can scroll.
    list->SetNormalizedPosition(0.0f);
    // The list is at the bottom when its data shrinks to one cell of 60 units in a view of 100.
    // Nothing is left to scroll, so the position must come back to the top.
    numbers.count = 1;
    list->ReloadData();
    EXPECT_EQ(list->VisibleCount(), 1u);
    EXPECT_FLOAT_EQ(list->NormalizedPosition(), 1.0f);
}

TEST_F(UiTest, DraggingAListScrollsItAndCancelsTheClickUnderThePointer) {
    RectTransform* viewport = MakeBox(Root(), 0, 0, 100, 100, "List");
    viewport->GetGameObject().AddComponent<Image>()->SetColor({0, 0, 0, 0});
    auto* list = viewport->GetGameObject().AddComponent<ListView>();
    Numbers numbers;
    list->SetDataSource(&numbers);
    list->ReloadData();
    int clicks = 0;
    // The button sits on cell 0, which covers y 40 to 100, so the press at y 70 lands on it while
    // the list behind handles the drag.
    list->VisibleCell(0)->GetGameObject().AddComponent<Button>()->OnClick() += [&] {
        ++clicks;
    };
    EventSystem::SetDragThresholdPixels(8);

    Input::InjectPointerDown({50, 70});
    Engine::Step(1.0f / 60.0f);
    Input::InjectPointerMove({50, 75});  // under the threshold
    Engine::Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    // This move is 20 from the press and passes the threshold of 8. It only begins the drag, and
    // scrolling is measured from here: the next move from 90 to 100 gives 10, not 30.
    Input::InjectPointerMove({50, 90});
    Engine::Step(1.0f / 60.0f);
    Input::InjectPointerMove({50, 100});
    Engine::Step(1.0f / 60.0f);
    EXPECT_TRUE(EventSystem::Dragging());
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 10);  // moved 10 after the drag began
    // The pointer returns to the pressed point before the release, so the release is over the same
    // cell again. Only the drag can be what cancels the click.
    Input::InjectPointerMove({50, 70});
    Input::InjectPointerUp({50, 70});
    Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(clicks, 0);

    // A tap without movement still clicks the cell.
    Engine::StepFrames(120, 1.0f / 60.0f);  // let any glide finish
    list->SetNormalizedPosition(1.0f);
    Tap({50, 80});
    EXPECT_EQ(clicks, 1);
}

// Sets up a 200 x 100 pager with three pages and records each page change it reports. The pages
// are made 10 x 10, so the full-size rectangles in the tests show that the pager resizes them.
class PagerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* rect = MakeBox(Root(), 0, 0, 200, 100, "Pager");
        rect->GetGameObject().AddComponent<Image>()->SetColor({0, 0, 0, 0});
        _pager = rect->GetGameObject().AddComponent<Pager>();
        for (int i = 0; i < 3; ++i) {
            _pages.push_back(MakeBox(*rect, 0, 0, 10, 10, "Page"));
        }
        _pager->OnPageChanged() += [this](int page) {
            _changes.push_back(page);
        };
        EventSystem::SetDragThresholdPixels(10);
    }

    // Drags in four equal moves with a frame after each, as a finger would: from 150 to 60 the
    // pointer passes 127.5, 105 and 82.5. The 30 frames at the end let the slide finish, so
    // callers can check resting positions.
    void Swipe(float fromX, float toX) {
        Input::InjectPointerDown({fromX, 50});
        Engine::Step(1.0f / 60.0f);
        for (int step = 1; step <= 4; ++step) {
            Input::InjectPointerMove({fromX + (toX - fromX) * static_cast<float>(step) / 4, 50});
            Engine::Step(1.0f / 60.0f);
        }
        Input::InjectPointerUp({toX, 50});
        Engine::Step(1.0f / 60.0f);
        Engine::StepFrames(30, 1.0f / 60.0f);
    }

    Pager* _pager = nullptr;
    std::vector<RectTransform*> _pages;
    std::vector<int> _changes;
};

TEST_F(PagerTest, StartsOnItsStartingPageAndGoesToPages) {
    _pager->SetStartingPage(1);
    // The starting page is set before the first frame, and that frame puts the pages in place.
    Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(_pager->CurrentPage(), 1);
    ExpectRect(_pages[1]->CanvasRect(), {0, 0, 200, 100}, "starting page shown");
    ExpectRect(_pages[2]->CanvasRect(), {200, 0, 200, 100}, "next page beyond the right side");

    _pager->NextPage();
    EXPECT_EQ(_pager->CurrentPage(), 2);
    // The current page changes at once, while the pages still slide for some frames.
    EXPECT_TRUE(_pager->IsMoving());
    Engine::StepFrames(30, 1.0f / 60.0f);
    EXPECT_FALSE(_pager->IsMoving());
    ExpectRect(_pages[2]->CanvasRect(), {0, 0, 200, 100}, "slid to page 2");
    _pager->NextPage();  // no page after the last
    _pager->GoToPage(0, false);
    // Checked without stepping a frame, because a move without animation must place the page
    // immediately.
    ExpectRect(_pages[0]->CanvasRect(), {0, 0, 200, 100}, "jumped to page 0");
    _pager->PreviousPage();
    // Neither the starting page nor the calls past either end are reported, so only the two real
    // changes are listed.
    EXPECT_EQ(_changes, (std::vector<int>{2, 0}));
}

TEST_F(PagerTest, ASwipeTurnsOnePageAndAShortDragSnapsBack) {
    Engine::Step(1.0f / 60.0f);
    _pager->SetSwipeThreshold(30);
    Swipe(150, 60);  // to the left: next page
    EXPECT_EQ(_pager->CurrentPage(), 1);
    ExpectRect(_pages[1]->CanvasRect(), {0, 0, 200, 100}, "page 1 after a swipe");
    // The 20 units pass the drag threshold of 10 but not the swipe threshold of 30, so the page
    // does move with the pointer and has to return.
    Swipe(60, 80);  // too short to turn
    EXPECT_EQ(_pager->CurrentPage(), 1);
    ExpectRect(_pages[1]->CanvasRect(), {0, 0, 200, 100}, "snapped back");
    Swipe(60, 150);  // to the right: previous page
    EXPECT_EQ(_pager->CurrentPage(), 0);
    Swipe(60, 150);  // nothing before the first
    EXPECT_EQ(_pager->CurrentPage(), 0);
    EXPECT_EQ(_changes, (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace UiTest
