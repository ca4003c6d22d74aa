// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/testing/Screen.hpp"
#include "screens/game/WinScene.hpp"

namespace {

using Tessaro::UI::UIWinScreenBase;
using WinTest::SpotPosition;
using WinTest::SpotRotation;
using WinTest::WinScene;

float Alpha(const Platform::UI::CanvasGroup* group) {
    return group->Alpha();
}
// Reads only the x axis, so a check made through it says nothing about y or z. The overload below
// does the same for parts held as a rect.
float ScaleOf(const Platform::Component* component) {
    return component->GetTransform().LocalScale().x;
}
float ScaleOf(const Platform::UI::RectTransform* rect) {
    return rect->LocalScale().x;
}
// The position is relative to the star's anchors, the same terms in which SpotPosition gives the
// place a star lands on.
Platform::Vector2 PositionOf(const Platform::UI::CanvasGroup* star) {
    return Platform::UI::AsRect(star->GetTransform())->AnchoredPosition();
}

// Frames are 1/60 s: after n frames of the celebration its clock reads n / 60 s. Each check
// lies at least a frame away from a step's edge.
TEST(WinCelebrationTest, TheMainSequenceFollowsItsTimeline) {
    WinScene s;
    s.Win(50.0f);
    const UIWinScreenBase::Parts& p = s.win->GetParts();
    // The frame is counted from the start of the celebration, not from the previous call, so the
    // targets below must rise: 6, 18, 20 and so on.
    auto runTo = [&](int frames) {
        s.RunCelebrationTo(frames);
    };

    runTo(6);  // 0.10 s: still waiting for the slide
    EXPECT_EQ(Alpha(p.topBar), 0.0f);
    EXPECT_EQ(ScaleOf(p.topBar), 0.0f);
    EXPECT_FALSE(p.firework->IsPlaying());
    EXPECT_TRUE(p.firework->GetGameObject().ActiveSelf()) << "shown, not yet playing";
    runTo(18);  // 0.30 s: half faded in, not grown
    EXPECT_NEAR(Alpha(p.topBar), 0.5f, 1e-3f);
    EXPECT_NEAR(Alpha(p.time), 0.5f, 1e-3f);
    EXPECT_EQ(ScaleOf(p.time), 0.0f);
    runTo(20);  // 0.333 s
    // Frames 20 and 22 bracket 0.35 s (frame 21), where the sound is due. The edge frame itself is
    // left out because rounding could put the step on either side of it.
    EXPECT_EQ(s.play.EffectsPlayed("Win"), 0u);
    runTo(22);  // 0.367 s
    EXPECT_EQ(s.play.EffectsPlayed("Win"), 1u);
    runTo(33);  // 0.55 s: faded in, half grown
    EXPECT_EQ(Alpha(p.topBar), 1.0f);
    EXPECT_NEAR(ScaleOf(p.topBar), 0.5f, 1e-3f);
    EXPECT_NEAR(ScaleOf(p.time), 0.5f, 1e-3f);
    runTo(51);  // 0.85 s: the caption's punch
    EXPECT_EQ(ScaleOf(p.topBar), 1.0f);
    // Only a difference from 1 is asked for, since the size in mid-punch depends on the shape of
    // the punch. The check at 1.05 s pins where it ends.
    EXPECT_NE(ScaleOf(p.winLabel), 1.0f);
    EXPECT_EQ(Alpha(p.light), 0.0f);
    EXPECT_EQ(ScaleOf(p.light), 0.5f);
    runTo(63);  // 1.05 s
    EXPECT_NEAR(ScaleOf(p.winLabel), 1.0f, 1e-5f) << "the punch ends where it started";
    EXPECT_NEAR(Alpha(p.light), 0.5f, 1e-3f);
    // The light grows from 0.5 to 1, so 0.625 is a quarter of the way while its alpha is already
    // at half: fade and growth do not advance at the same pace.
    EXPECT_NEAR(ScaleOf(p.light), 0.625f, 1e-3f);
    runTo(80);  // 1.333 s
    EXPECT_EQ(Alpha(p.light), 1.0f);
    // Frames 80 and 82 bracket 1.35 s, which is also StarDelay(0): the firework starts as the
    // first star sets off.
    EXPECT_FALSE(p.firework->IsPlaying());
    runTo(82);  // 1.367 s
    EXPECT_TRUE(p.firework->IsPlaying());
    EXPECT_EQ(ScaleOf(p.light), 1.0f);
    // Counted again at the end so that a sound played twice would show.
    EXPECT_EQ(s.play.EffectsPlayed("Win"), 1u);
}

TEST(WinCelebrationTest, StarsFlyOneAfterAnotherAndOnlyAsManyAsWon) {
    struct Case {
        const char* what;
        float timer;
        int32_t hints;
        int32_t stars;
    };
    // Time and hints both cost stars: at 20 s a single hint brings three stars down to one, while
    // 130 s without hints still gives two.
    for (const Case& c : {Case{"one star", 20.0f, 1, 1}, Case{"two stars", 130.0f, 0, 2},
                          Case{"three stars", 20.0f, 0, 3}}) {
        SCOPED_TRACE(c.what);
        WinScene s;
        s.Win(c.timer, c.hints);
        const UIWinScreenBase::Parts& p = s.win->GetParts();
        ASSERT_EQ(s.win->RecordedStars(), c.stars);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Alpha(p.stars[i]), 0.0f);
            EXPECT_EQ(ScaleOf(p.stars[i]), 7.0f);
        }
        // Just before each star sets off it is still invisible; once it has landed it sits on
        // its spot while a later one is still on its way.
        for (int32_t i = 0; i < c.stars; ++i) {
            // For the second star 1.50 s is frame 90, so the check runs at about frame 89. With
            // three stars this loop ends near frame 107, before the first landing at frame 117, so
            // the next loop never has to turn the clock back.
            const float delay = UIWinScreenBase::StarDelay(i);
            s.RunCelebrationTo(static_cast<int>(std::floor(delay / WinTest::Dt)) - 1);
            EXPECT_EQ(Alpha(p.stars[static_cast<size_t>(i)]), 0.0f) << "star " << i;
        }
        for (int32_t i = 0; i < c.stars; ++i) {
            SCOPED_TRACE(i);
            const auto index = static_cast<size_t>(i);
            const float delay = UIWinScreenBase::StarDelay(i);
            // A flight takes 0.6 s. The first star lands at 1.95 s (frame 117) and is checked just
            // after, when the second, under way from frame 90 to 126, must be partly faded in.
            s.RunCelebrationTo(static_cast<int>(std::ceil((delay + 0.6f) / WinTest::Dt)) + 1);
            const auto* star = p.stars[index];
            EXPECT_NEAR(Alpha(star), 1.0f, 1e-5f);
            EXPECT_NEAR(ScaleOf(star), 1.0f, 1e-5f);
            EXPECT_NEAR(PositionOf(star).x, SpotPosition(index).x, 1e-3f);
            EXPECT_NEAR(PositionOf(star).y, SpotPosition(index).y, 1e-3f);
            EXPECT_NEAR(star->GetTransform().LocalEulerAngles().z, SpotRotation(index), 1e-3f);
            if (i + 1 < c.stars) {
                const float next = Alpha(p.stars[index + 1]);
                EXPECT_GT(next, 0.0f);
                EXPECT_LT(next, 1.0f);
            }
        }
        // One more second takes even the one-star case past frame 144, where a third star would
        // have landed, so a star flying without being won would be seen.
        s.play.Step(60);
        for (size_t i = static_cast<size_t>(c.stars); i < 3; ++i) {
            EXPECT_EQ(Alpha(p.stars[i]), 0.0f) << "star " << i << " was not won";
        }
    }
    // The loops above take their times from StarDelay and would follow any change to it; these
    // fixed values pin the schedule itself. The gaps are uneven, 0.15 s and then 0.30 s.
    EXPECT_FLOAT_EQ(UIWinScreenBase::StarDelay(0), 1.35f);
    EXPECT_FLOAT_EQ(UIWinScreenBase::StarDelay(1), 1.50f);
    EXPECT_FLOAT_EQ(UIWinScreenBase::StarDelay(2), 1.80f);
}

TEST(WinCelebrationTest, TheFirstWinEverOpensTheScoringScreenWhenTheLastStarLands) {
    struct Case {
        float timer;
        int32_t hints;
        float landing;
    };
    // Each landing is the last won star's delay plus its 0.6 s flight, for example 1.80 + 0.6 =
    // 2.40 s for three stars.
    for (const Case& c : {Case{20.0f, 1, 1.95f}, Case{130.0f, 0, 2.10f}, Case{20.0f, 0, 2.40f}}) {
        SCOPED_TRACE(c.landing);
        WinScene s;
        s.Win(c.timer, c.hints);
        // Rounded rather than cut off, because 1.95 s divided by the frame time may come out just
        // below 117. The checks then fall on frames 116 and 118.
        const int frames = static_cast<int>(std::lround(c.landing / WinTest::Dt));
        s.RunCelebrationTo(frames - 1);
        EXPECT_FALSE(s.IsOpen(s.scoring));
        s.RunCelebrationTo(frames + 1);
        EXPECT_TRUE(s.IsOpen(s.scoring));
        EXPECT_TRUE(s.IsOpen(s.win)) << "the scoring screen opens over the win screen";
    }
    {
        SCOPED_TRACE("a later win");
        WinScene s;
        // Set before the win, so that the win played here is the second one.
        s.player->SetWinCount(1);
        s.Win(20.0f);
        // 240 frames are 4 s, well past the latest landing at 2.40 s.
        s.play.Step(240);
        EXPECT_FALSE(s.IsOpen(s.scoring));
    }
    {
        SCOPED_TRACE("a first win that is a daily challenge");
        WinScene s(Tessaro::GameType::Daily);
        s.Win(20.0f);
        s.play.Step(240);
        EXPECT_FALSE(s.IsOpen(s.scoring));
    }
}

TEST(WinCelebrationTest, ClosingHidesTheCelebrationAfterTheSlideAndTheNextWinRecordsAgain) {
    WinScene s(Tessaro::GameType::Daily);
    s.Win(20.0f);
    // 200 frames are about 3.3 s, so all the stars have landed before the screen is closed.
    s.play.Step(200);
    const UIWinScreenBase::Parts& p = s.daily->GetParts();
    ASSERT_EQ(Alpha(p.stars[0]), 1.0f);
    s.daily->HandleRestartButtonClicked();
    EXPECT_FALSE(s.daily->IsOpened());
    EXPECT_FALSE(p.firework->GetGameObject().ActiveSelf()) << "the firework goes at once";
    EXPECT_EQ(s.play.game->State(), Core::GameController::RestartHideState);
    // The screen already counts as closed, but its parts must keep their look while it is still
    // visible; they are reset only between 0.30 s and 0.40 s.
    s.play.Step(18);  // 0.30 s: still sliding out
    EXPECT_EQ(Alpha(p.topBar), 1.0f);
    EXPECT_EQ(Alpha(p.stars[0]), 1.0f);
    s.play.Step(6);  // 0.40 s
    EXPECT_EQ(Alpha(p.topBar), 0.0f);
    EXPECT_EQ(ScaleOf(p.topBar), 0.0f);
    EXPECT_EQ(ScaleOf(p.light), 0.5f);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float index = static_cast<float>(i);
        EXPECT_EQ(Alpha(p.stars[i]), 0.0f);
        EXPECT_EQ(ScaleOf(p.stars[i]), 7.0f);
        EXPECT_EQ(PositionOf(p.stars[i]).x, 0.0f);
        EXPECT_EQ(PositionOf(p.stars[i]).y, 0.0f);
        // The starting tilt differs for each star: -2 times its spot's rotation for the first, -3
        // times less 1 degree for the second, -4 times less 2 degrees for the third.
        EXPECT_NEAR(p.stars[i]->GetTransform().LocalEulerAngles().z,
                    -(index + 2.0f) * SpotRotation(i) - index, 1e-3f);
    }

    // Drops the first win's events, so the list below holds just those of the second.
    Tessaro::AnalyticsController::ClearRecorded();
    s.Win(30.4f);
    EXPECT_EQ(s.player->WinCount(), 2);
    EXPECT_EQ(s.EventNames(), (std::vector<std::string>{"Win", "Daily_Win"}));
    s.play.Step(200);
    EXPECT_EQ(Alpha(p.stars[0]), 1.0f) << "the celebration plays again";
}

TEST(WinCelebrationTest, DoneCutsTheCelebrationShort) {
    WinScene s;
    s.Win(20.0f);
    // Half a second in, the main sequence is running and the first star, due at 1.35 s, has not
    // set off.
    s.play.Step(30);
    ASSERT_TRUE(s.win->MainSequence().IsActive());
    s.win->HandleDoneButtonClicked();
    EXPECT_FALSE(s.win->MainSequence().IsActive());
    EXPECT_FALSE(s.win->StarsSequence().IsActive());
    const float light = Alpha(s.win->GetParts().light);
    s.play.Step(10);
    EXPECT_EQ(Alpha(s.win->GetParts().light), light) << "nothing completes the cut steps";
    EXPECT_FALSE(s.win->GetParts().firework->IsPlaying());
}

TEST(WinCelebrationTest, TheBackKeyAndTheBackdropLeaveTheWinScreenOpen) {
    WinScene s;
    // Built on the runner that steps the scene, so the key press reaches the screens under test.
    Platform::Testing::HeadlessScreen screen(*s.play.runner, 540, 960);
    s.Win(20.0f);
    s.play.Step(30);
    screen.PressBack();
    // Half a second is longer than the slide out, so a close set off by the key would be over
    // before the next input.
    s.play.Step(30);
    s.win->HandleBackClicked();
    s.play.Step(30);
    EXPECT_TRUE(s.IsOpen(s.win));
    EXPECT_TRUE(s.win->IsOpened());
}

}  // namespace
