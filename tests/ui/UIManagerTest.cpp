// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>

#include "UiSceneFixture.hpp"
#include "common/Constants.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Canvas.hpp"

namespace UiFrameworkTest {

using Tessaro::UI::Orientation;

namespace {

// Drives a whole screen manager through a small scene, frame by frame, and checks which screens
// are active, where they stand and what they announce. Opening or closing changes the manager's
// list at once, while the slide and its "opened" or "closed" entry in the journal come frames
// later, so the tests check both moments. Simulated frames last 1/60 s, which makes a 0.35 s slide
// 21 frames. Positions are in canvas units, two for each screen pixel at the scale of 0.5 used in
// nearly all the tests.
bool Receives(const UIScreen* screen) {
    const auto* receiver = screen->GetComponent<Platform::UI::InputReceiver>();
    return receiver != nullptr && receiver->Enabled();
}

}  // namespace

class UIManagerTest : public UiSceneTest {};

TEST_F(UIManagerTest, StartRegistersEveryScreenHidesItAndOpensTheDefaultScreen) {
    BuildAndStart();
    UIManager& manager = *_scene.manager;
    EXPECT_EQ(manager.GetScreen<HudScreen>(), _scene.hud);
    EXPECT_EQ(manager.GetScreen<PauseDialog>(), _scene.pause);
    EXPECT_EQ(manager.GetScreen<SidePanel>(), _scene.side);
    // Looked up by exact class only.
    EXPECT_EQ(manager.GetScreen<NeverAdded>(), nullptr);
    EXPECT_EQ(manager.GetScreen<UIScreen>(), nullptr);

    ASSERT_EQ(manager.ActiveScreens(), std::vector<UIScreen*>{_scene.hud});
    EXPECT_TRUE(_scene.hud->GetGameObject().ActiveSelf());
    EXPECT_TRUE(_scene.hud->IsOpened());
    EXPECT_FALSE(_scene.pause->GetGameObject().ActiveSelf());
    EXPECT_FALSE(_scene.side->GetGameObject().ActiveSelf());
    // The default screen appears with the shortest duration instead of the usual slide, while the
    // other screens keep the normal one.
    EXPECT_FLOAT_EQ(_scene.hud->AnimationTime(), Tessaro::Constants::Animations::MinimumDuration);
    EXPECT_FLOAT_EQ(_scene.pause->AnimationTime(), Tessaro::Constants::UI::ScreenMove);

    Frames(1);  // the instant open completes in the next tween step
    EXPECT_EQ(_journal.entries, std::vector<std::string>{"opened Hud"});
    EXPECT_TRUE(Receives(_scene.hud));

    // Opening null is ignored: it adds no entry to the list, so the count below stays at 1.
    manager.OpenScreen(nullptr);
    EXPECT_FALSE(manager.IsScreenOpen(nullptr));
    EXPECT_EQ(manager.ActiveScreens().size(), 1u);
}

TEST_F(UIManagerTest, ASecondScreenOfTheSameClassIsAConfigurationError) {
    // The scene is built but no frame has run yet, so the extra screens are added before the
    // manager starts up.
    _scene.Build(0.5f);
    RectTransform& rect = UiScene::Stretched("Pause2", &_scene.manager->GetGameObject());
    auto* twin = rect.GetGameObject().AddComponent<PauseDialog>();
    // The clash is reported by AddScreen itself, not later at start-up or lookup.
    EXPECT_THROW(_scene.manager->AddScreen(twin), std::logic_error);
    // A subclass of a registered class is a class of its own.
    struct LongPause : PauseDialog {};
    RectTransform& other = UiScene::Stretched("LongPause", &_scene.manager->GetGameObject());
    EXPECT_NO_THROW(_scene.manager->AddScreen(other.GetGameObject().AddComponent<LongPause>()));
    // The first frame runs the start-up. The rejected twin must not have replaced the original,
    // which the last lookup confirms.
    Frames(1);
    EXPECT_NE(_scene.manager->GetScreen<LongPause>(), nullptr);
    EXPECT_EQ(_scene.manager->GetScreen<PauseDialog>(), _scene.pause);
}

TEST_F(UIManagerTest, OpeningAScreenThatIsOpenChangesNothing) {
    BuildAndStart();
    UIManager& manager = *_scene.manager;
    manager.OpenScreen(_scene.pause);
    ASSERT_TRUE(RunUntil([&] { return _journal.Count("opened Pause") == 1; }, 30, "pause open"));
    const Vector2 at = _scene.pause->Rect().AnchoredPosition();

    manager.OpenScreen(_scene.pause);
    manager.OpenScreen(_scene.hud);
    // Half a second, longer than a slide, so that an animation started by mistake would have
    // finished and left a second "opened" entry.
    Frames(30);
    EXPECT_EQ(manager.ActiveScreens(), (std::vector<UIScreen*>{_scene.hud, _scene.pause}));
    EXPECT_EQ(_journal.Count("opened Pause"), 1u);
    EXPECT_EQ(_journal.Count("opened Hud"), 1u);
    EXPECT_EQ(_scene.pause->Rect().AnchoredPosition(), at);
    // Open and Close called directly are ignored the same way, without calling done.
    int done = 0;
    // The pause dialog is already open and the side panel already closed, so each call asks for
    // the state the screen is in.
    _scene.pause->Open([&] { ++done; });
    _scene.side->Close([&] { ++done; });
    Frames(30);
    EXPECT_EQ(done, 0);
}

TEST_F(UIManagerTest, ReopeningDuringTheSlideOutSlidesBackFromWhereItWas) {
    BuildAndStart();
    UIManager& manager = *_scene.manager;
    manager.OpenScreen(_scene.pause);
    ASSERT_TRUE(RunUntil([&] { return _journal.Count("opened Pause") == 1; }, 30, "pause open"));
    EXPECT_EQ(_scene.pause->Rect().AnchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(_scene.pauseFade->OnClick().Count(), 1u);

    manager.CloseActiveScreen();
    // Input is cut off at the moment of closing, not when the slide-out ends.
    EXPECT_FALSE(Receives(_scene.pause));
    Frames(10);
    const float outAt = _scene.pause->Rect().AnchoredPosition().y;
    // Makes sure the slide-out is really under way: 0 is the open position and -1920 the hidden
    // one, a full canvas height below.
    ASSERT_LT(outAt, 0.0f);
    ASSERT_GT(outAt, -1920.0f);

    manager.OpenScreen(_scene.pause);
    Frames(1);
    const float back = _scene.pause->Rect().AnchoredPosition().y;
    EXPECT_GT(back, outAt);  // on its way in from where the slide-out stopped
    EXPECT_LT(back, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return _journal.Count("opened Pause") == 2; }, 30, "reopened"));
    // Gives the interrupted slide-out time to reach its end. If it were still alive, it would hide
    // the dialog and log "closed Pause" here.
    Frames(30);
    EXPECT_EQ(_journal.Count("closed Pause"), 0u);
    EXPECT_TRUE(_scene.pause->GetGameObject().ActiveSelf());
    EXPECT_EQ(_scene.pause->Rect().AnchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(manager.TopScreen(), _scene.pause);
    EXPECT_TRUE(Receives(_scene.pause));
    // One backdrop handler, not two.
    EXPECT_EQ(_scene.pauseFade->OnClick().Count(), 1u);
}

TEST_F(UIManagerTest, ClosingDuringTheSlideInNeverAnnouncesTheOpen) {
    BuildAndStart();
    UIManager& manager = *_scene.manager;
    manager.OpenScreen(_scene.pause);
    Frames(5);
    // The premise of the test: after 5 of the 21 frames the dialog must not have arrived yet, or
    // there would be no open to interrupt.
    ASSERT_FALSE(_scene.pause->Rect().AnchoredPosition() == Vector2(0, 0));
    manager.CloseActiveScreen();
    // The dialog leaves the list at once, though its object stays active until the slide-out is
    // over.
    EXPECT_EQ(manager.TopScreen(), _scene.hud);
    // The interrupted open added the backdrop handler; the end of the slide-out removes it.
    EXPECT_EQ(_scene.pauseFade->OnClick().Count(), 1u);
    // The backdrop stops catching taps as soon as the close begins, even though its click handler
    // is still attached.
    EXPECT_FALSE(_scene.pauseFade->GetImage()->RaycastTarget());
    // 20 frames are 0.333 s, just short of the 0.35 s slide.
    Frames(20);
    EXPECT_TRUE(_scene.pause->GetGameObject().ActiveSelf());  // still sliding out
    EXPECT_EQ(_journal.Count("closed Pause"), 0u);
    ASSERT_TRUE(RunUntil([&] { return _journal.Count("closed Pause") == 1; }, 30, "closed"));
    EXPECT_FALSE(_scene.pause->GetGameObject().ActiveSelf());
    EXPECT_EQ(_journal.Count("opened Pause"), 0u);
    // It ends exactly at the hidden position, though the slide-out began partway in.
    EXPECT_EQ(_scene.pause->Rect().AnchoredPosition().y, -1920.0f);
    EXPECT_EQ(_scene.pauseFade->OnClick().Count(), 0u);
}

TEST_F(UIManagerTest, TheBackKeyClosesEscapableScreensAndRunsTheEscapeActionsOtherwise) {
    BuildAndStart();
    UIManager& manager = *_scene.manager;
    // With only the HUD open there is nothing for the back key to close, so the escape action runs
    // instead.
    _screen->PressBack();
    EXPECT_EQ(_scene.escapes, 1);
    EXPECT_EQ(manager.ActiveScreens(), std::vector<UIScreen*>{_scene.hud});
    // Closing directly doesn't remove the last screen either; the HUD stays.
    manager.CloseActiveScreen();
    EXPECT_EQ(manager.ActiveScreens(), std::vector<UIScreen*>{_scene.hud});

    // Two quick presses over two dialogs pop both; the second close starts while the first
    // still slides.
    manager.OpenScreen(_scene.pause);
    manager.OpenScreen(_scene.info);
    ASSERT_TRUE(RunUntil([&] { return _journal.Count("opened Info") == 1; }, 30, "info open"));
    _screen->PressBack();
    Frames(2);
    // Info has already left the list, so this press reaches Pause although Info is still visible
    // and moving.
    _screen->PressBack();
    EXPECT_EQ(manager.ActiveScreens(), std::vector<UIScreen*>{_scene.hud});
    EXPECT_TRUE(_scene.info->GetGameObject().ActiveSelf());
    EXPECT_TRUE(_scene.pause->GetGameObject().ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return _journal.Count("closed Pause") == 1; }, 30, "both closed"));
    EXPECT_EQ(_journal.Count("closed Info"), 1u);
    // Still the one from the first press: neither of the two later presses fell through to the
    // escape action.
    EXPECT_EQ(_scene.escapes, 1);
    EXPECT_FALSE(_scene.info->GetGameObject().ActiveSelf());
    EXPECT_FALSE(_scene.pause->GetGameObject().ActiveSelf());
}

TEST_F(UIManagerTest, ATapOnTheBackdropClosesTheDialogAndSlidesRunOnRealTime) {
    BuildAndStart();
    UIManager& manager = *_scene.manager;
    Platform::Time::SetTimeScale(0.0f);  // the game is paused; the UI still moves
    manager.OpenScreen(_scene.pause);
    Platform::UI::Image* backdrop = _scene.pauseFade->GetImage();
    // Catches taps from the moment of opening, before the fade has reached its full strength.
    EXPECT_TRUE(backdrop->RaycastTarget());
    ASSERT_TRUE(RunUntil([&] { return _journal.Count("opened Pause") == 1; }, 30, "pause open"));
    EXPECT_NEAR(backdrop->GetColor().a, Tessaro::Constants::UI::ScreenFade, 1e-4f);

    _screen->Tap({20.0f, 20.0f});  // outside the dialog's panel, on the backdrop
    EXPECT_EQ(manager.ActiveScreens(), std::vector<UIScreen*>{_scene.hud});
    // As with any close, the backdrop lets taps through at once; its colour fades out during the
    // slide.
    EXPECT_FALSE(backdrop->RaycastTarget());
    ASSERT_TRUE(RunUntil([&] { return _journal.Count("closed Pause") == 1; }, 30, "closed"));
    EXPECT_NEAR(backdrop->GetColor().a, 0.0f, 1e-4f);
    EXPECT_EQ(_scene.pauseFade->OnClick().Count(), 0u);
}

TEST_F(UIManagerTest, TheOrientationIsAnnouncedOnceAtTheEndOfTheFrameOfTheChange) {
    // Counts the announcements and remembers, per frame, how many there were by LateUpdate.
    struct Probe : Platform::Component {
        int raised = 0;
        // -1 means that no LateUpdate has run yet, which differs from a LateUpdate that saw no
        // announcement.
        int raisedByLateUpdate = -1;
        void LateUpdate() override { raisedByLateUpdate = raised; }
    };
    _scene.Build(0.5f);
    auto* probe = Platform::GameObject::Create("Probe")->AddComponent<Probe>();
    std::vector<Orientation> seen;
    _scene.manager->OnOrientationChanged() += [&] {
        ++probe->raised;
        seen.push_back(_scene.manager->CurrentOrientation());
    };
    // No orientation is known until the first frame has looked at the display.
    EXPECT_EQ(_scene.manager->CurrentOrientation(), Orientation::Unknown);
    Frames(1);
    // LateUpdate saw 0 and the count is 1 after the frame, so the announcement came between
    // LateUpdate and the frame's end. The same gap, 1 against 2, is checked after the resize.
    EXPECT_EQ(probe->raisedByLateUpdate, 0);
    EXPECT_EQ(probe->raised, 1);
    EXPECT_EQ(_scene.manager->CurrentOrientation(), Orientation::Portrait);

    // Portrait 1080 x 1920 turned sideways.
    _screen->Resize(960, 540);
    Frames(1);
    EXPECT_EQ(probe->raisedByLateUpdate, 1);
    EXPECT_EQ(probe->raised, 2);
    // Further frames at the same size must not announce it again.
    Frames(5);
    EXPECT_EQ(probe->raised, 2);
    EXPECT_EQ(seen, (std::vector<Orientation>{Orientation::Portrait, Orientation::Landscape}));
    // The screens heard it too: the closed side panel was laid out for the new width.
    EXPECT_EQ(_scene.side->Rect().AnchoredPosition().x, 1920.0f);

    // Every resize is announced, once, whether it turns the display or not: the screens lay
    // themselves out for the new size.
    struct Case {
        int width, height;
        Orientation expected;
        int raises;  // announcements the resize causes
    };
    const Case cases[] = {
        {540, 540, Orientation::Landscape, 1},  // 1080 x 1080 is landscape
        {540, 960, Orientation::Portrait, 1},
        {539, 540, Orientation::Portrait, 1},
        {541, 540, Orientation::Landscape, 1},
        {541, 540, Orientation::Landscape, 0},  // the same size: nothing
    };
    // The count is compared with its value before each resize, so a row doesn't depend on the rows
    // above it. Only the width against the height decides: 539 x 540 is portrait, 541 x 540 and
    // the square are landscape.
    for (const Case& c : cases) {
        const int before = probe->raised;
        _screen->Resize(c.width, c.height);
        Frames(2);
        EXPECT_EQ(_scene.manager->CurrentOrientation(), c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(probe->raised - before, c.raises) << c.width << "x" << c.height;
    }

    // Forcing an orientation announces it even when it did not change.
    _scene.manager->ChangeOrientation(Orientation::Landscape);
    // 2 from before the table and 4 from its rows. The forced announcement isn't raised inside the
    // call but waits for the end of the next frame, which makes it 7.
    EXPECT_EQ(probe->raised, 6);
    Frames(1);
    EXPECT_EQ(probe->raised, 7);
    // Asking again without a change announces nothing.
    _scene.manager->CheckDeviceOrientation();
    Frames(1);
    EXPECT_EQ(probe->raised, 7);
}

TEST_F(UIManagerTest, AClosedRightEdgeScreenWaitsBeyondTheRightSideAndSlidesInIn035Seconds) {
    BuildAndStart();
    _screen->Resize(960, 540);  // 1920 x 1080 canvas units
    Frames(1);
    ASSERT_EQ(_scene.manager->CurrentOrientation(), Orientation::Landscape);
    RectTransform& rect = _scene.side->Rect();
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(1920.0f, 0.0f));

    _scene.manager->OpenScreen(_scene.side);
    // Opening alone doesn't move it: the panel still starts at the canvas's right side, completely
    // out of view, until the next frame.
    EXPECT_EQ(rect.CanvasRect(), (Platform::UI::Rect{1920.0f, 0.0f, 1920.0f, 1080.0f}));
    Frames(19);  // 0.317 s
    EXPECT_GT(rect.AnchoredPosition().x, 0.0f);
    // Within the last tenth, 192 units, although 2 of the 21 frames remain.
    EXPECT_LT(rect.AnchoredPosition().x, 1920.0f * 0.1f);  // eased out: nearly there
    Frames(2);                                             // 0.35 s
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect.CanvasRect(), (Platform::UI::Rect{0.0f, 0.0f, 1920.0f, 1080.0f}));
    // The arrival is visible in the position first; the journal entry is looked for one frame
    // later.
    Frames(1);
    EXPECT_EQ(_journal.Count("opened Side"), 1u);

    // Turned back to portrait while open, it covers the new display at once.
    _screen->Resize(540, 960);
    Frames(1);
    // The open panel keeps its position of 0 and takes the new size, where a closed one would have
    // been moved beyond the new width.
    EXPECT_EQ(rect.CanvasRect(), (Platform::UI::Rect{0.0f, 0.0f, 1080.0f, 1920.0f}));
}

TEST_F(UIManagerTest, TheScaleFactorIsRoundedDownToTwoDecimals) {
    // 2.6789 becomes 267.89 hundredths, cut to 267, so 2.67. 1.999 must give 1.99, where ordinary
    // rounding would give 2, and values with no more than two decimals stay as they are.
    const struct {
        float factor, expected;
    } cases[] = {{2.6789f, 2.67f}, {0.5f, 0.5f}, {1.999f, 1.99f}, {3.0f, 3.0f}};
    _scene.Build(1.0f);
    for (const auto& c : cases) {
        _scene.canvas->SetConstantScaleFactor(c.factor);
        // No frame runs between setting the factor and reading it, so the manager must give the
        // new value straight away.
        EXPECT_FLOAT_EQ(_scene.manager->ScaleFactor(), c.expected) << c.factor;
    }
}

}  // namespace UiFrameworkTest
