// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Focus.hpp"

namespace {

using namespace UiTest;
using Platform::Render::RectF;
using Platform::UI::MoveDirection;

// Where each arrow goes from a tile of a board, as the focus steps between free tiles.
struct Case {
    const char* name;
    RectF from;
    std::vector<RectF> candidates;
    MoveDirection direction;
    int expected;
};

// Tiles 60 x 80 (frame pixels, y down), as the boards lay them out: rows 80 apart, and the
// upper layers half a tile off.
const Case Cases[] = {
    {"the next one in the row",
     {100, 100, 60, 80},
     {{40, 100, 60, 80}, {160, 100, 60, 80}},
     MoveDirection::Right,
     1},
    {"the row's next before one farther but level",
     {100, 100, 60, 80},
     {{400, 100, 60, 80}, {160, 100, 60, 80}},
     MoveDirection::Right,
     1},
    {"nothing that way", {100, 100, 60, 80}, {{40, 100, 60, 80}}, MoveDirection::Right, -1},
    {"one half a tile off before one two rows down",
     {100, 100, 60, 80},
     {{100, 340, 60, 80}, {163, 180, 60, 80}},
     MoveDirection::Down,
     1},
    {"the one below rather than the one touching at a corner",
     {100, 100, 60, 80},
     {{160, 180, 60, 80}, {100, 180, 60, 80}},
     MoveDirection::Down,
     1},
    {"within 45 degrees before the nearer one off to the side",
     {100, 100, 60, 80},
     {{100, 20, 60, 80}, {400, 260, 60, 80}, {130, 400, 60, 80}},
     MoveDirection::Down,
     2},
    {"the half of the screen when nothing lies within 45 degrees",
     {100, 100, 60, 80},
     {{40, 100, 60, 80}, {170, 400, 60, 80}},
     MoveDirection::Right,
     1},
    {"up to the row above",
     {100, 300, 60, 80},
     {{100, 380, 60, 80}, {110, 220, 60, 80}},
     MoveDirection::Up,
     1},
    {"left across a gap",
     {300, 100, 60, 80},
     {{0, 100, 60, 80}, {360, 100, 60, 80}},
     MoveDirection::Left,
     0},
    {"a tie goes to the earlier",
     {100, 100, 60, 80},
     {{100, 180, 60, 80}, {100, 180, 60, 80}},
     MoveDirection::Down,
     0},
    {"one lying over the tile itself is not beyond it",
     {100, 100, 60, 80},
     {{100, 100, 60, 80}},
     MoveDirection::Down,
     -1},
};

TEST(NearestInDirection, GoesToTheNearestTileThatWay) {
    for (const Case& test : Cases) {
        EXPECT_EQ(Platform::UI::NearestInDirection(test.from, test.candidates, test.direction),
                  test.expected)
            << test.name;
    }
}

// A screen of three buttons: two side by side at the top, one wide below them.
class FocusTest : public UiTest::UiTest {
protected:
    void SetUp() override {
        UiTest::UiTest::SetUp();
        Focus::Reset();
        _left = MakeButton(Root(), 10, 140, 80, 40, _leftClicks);
        _right = MakeButton(Root(), 110, 140, 80, 40, _rightClicks);
        _wide = MakeButton(Root(), 10, 20, 180, 40, _wideClicks);
        _left->SetSpokenLabel("Left");
        _right->SetSpokenLabel("Right");
        _wide->SetHandlerName("HandleNewGameButtonClicked");
        Step();
    }
    void TearDown() override {
        Focus::Reset();
        UiTest::UiTest::TearDown();
    }

    static void Step() { Engine::Step(1.0f / 60.0f); }
    static void Press(SDL_Keycode key, SDL_Keymod modifiers = KMOD_NONE) {
        Input::InjectKey(key, modifiers);
        Step();
    }

    Button* _left = nullptr;
    Button* _right = nullptr;
    Button* _wide = nullptr;
    int _leftClicks = 0;
    int _rightClicks = 0;
    int _wideClicks = 0;
};

TEST_F(FocusTest, TabGoesRoundInReadingOrderAndEnterPresses) {
    EXPECT_EQ(Focus::SpokenLabel(), "");
    EXPECT_FALSE(Focus::Visible());
    // The first key shows the focus where it starts, and moves nothing yet.
    Press(SDLK_TAB);
    EXPECT_TRUE(Focus::Visible());
    EXPECT_EQ(Focus::SpokenLabel(), "Left");
    Press(SDLK_TAB);
    EXPECT_EQ(Focus::SpokenLabel(), "Right");
    // A control without a label or a text is said by the words of its handler.
    Press(SDLK_TAB);
    EXPECT_EQ(Focus::SpokenLabel(), "New game");
    Press(SDLK_TAB);
    EXPECT_EQ(Focus::SpokenLabel(), "Left");
    Press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(Focus::SpokenLabel(), "New game");
    Press(SDLK_RETURN);
    Press(SDLK_SPACE);
    EXPECT_EQ(_wideClicks, 2);
    EXPECT_EQ(_leftClicks + _rightClicks, 0);
}

TEST_F(FocusTest, ArrowsGoToTheNearestControlThatWay) {
    Press(SDLK_DOWN);
    ASSERT_EQ(Focus::Current(), _left);
    Press(SDLK_RIGHT);
    EXPECT_EQ(Focus::Current(), _right);
    Press(SDLK_RIGHT);  // nothing that way: it stays
    EXPECT_EQ(Focus::Current(), _right);
    Press(SDLK_DOWN);
    EXPECT_EQ(Focus::Current(), _wide);
    Press(SDLK_UP);
    EXPECT_EQ(Focus::Current(), _left);
}

TEST_F(FocusTest, OnlyWhatATapReachesTakesTheFocus) {
    _right->SetInteractable(false);
    // A panel over the wide button covers it.
    MakeImage(Root(), 0, 0, 200, 100, {1, 1, 1, 1});
    Step();
    Press(SDLK_TAB);
    Press(SDLK_TAB);
    Press(SDLK_TAB);
    EXPECT_EQ(Focus::Current(), _left);
    // The focused control going away moves the focus on to what is left.
    _left->GetGameObject().SetActive(false);
    _right->SetInteractable(true);
    Step();
    EXPECT_EQ(Focus::Current(), _right);
}

TEST_F(FocusTest, ThePointerHidesTheRingAndTheNextKeyShowsItWhereItWas) {
    Press(SDLK_TAB);
    Press(SDLK_TAB);
    ASSERT_EQ(Focus::Current(), _right);
    auto shown = StepAndCapture();
    // The ring lies just outside the button: gold between dark edges.
    const Rgba ring = shown->At(110 - 5, 200 - 160);
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 150);
    EXPECT_LT(ring.b, 100);
    Tap({20, 30});
    EXPECT_FALSE(Focus::Visible());
    EXPECT_EQ(_wideClicks, 1);
    auto hidden = StepAndCapture();
    EXPECT_NE(hidden->At(110 - 5, 200 - 160).r, ring.r);
    Press(SDLK_TAB);
    EXPECT_TRUE(Focus::Visible());
    EXPECT_EQ(Focus::Current(), _right);
}

}  // namespace
