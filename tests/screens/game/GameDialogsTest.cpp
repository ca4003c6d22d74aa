// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScreensFixture.hpp"
#include "app/TextFit.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "progress/Settings.hpp"

namespace GameScreensTest {
namespace {

using Tessaro::ActionType;
using Tessaro::GameType;
using Tessaro::UI::Orientation;
using Tessaro::UI::UIScreen;

// Expected texts are looked up by term, so a reworded translation does not break a test, while a
// label showing the wrong term does.
std::string Translation(const char* term) {
    return Platform::Localization::LocalizationManager::GetTranslation(term);
}

// Adds two ways to open a dialog: directly through the manager, or by tapping the HUD. Both end
// with an ASSERT inside a helper, and a failed ASSERT leaves just that helper: the test that
// called it goes on.
class DialogTest : public GameScreens {
protected:
    // Opens a dialog the way the game does and waits until it has slid in.
    void OpenFully(UIScreen* screen) {
        Manager().OpenScreen(screen);
        Settle();
        ASSERT_TRUE(IsOpen(screen));
    }
    void PauseFromHud() {
        TapOn(Part(Hud(), "Pause"));
        Settle();
        ASSERT_TRUE(IsOpen(_set.pause));
    }
};

// The timer is compared twice: exactly while the screen is open, then within a tolerance once play
// has resumed.
TEST_F(DialogTest, PauseStopsTheTimerExactlyWhileItIsOpen) {
    Play(TwoPairs());
    Step(60);
    PauseFromHud();
    EXPECT_TRUE(Game().IsPaused());
    // Read after PauseFromHud has settled, so the 120 frames that follow, two seconds of play, all
    // fall inside the pause and the value must match exactly.
    const float stopped = Game().Timer();
    Step(120);
    EXPECT_EQ(Game().Timer(), stopped);
    EXPECT_TRUE(_set.pause->GetParts().logo->GetGameObject().ActiveSelf());

    TapOn(Part(*_set.pause, "Resume/Button"));
    EXPECT_FALSE(Game().IsPaused()) << "from the moment it starts to close";
    Step(30);
    EXPECT_FALSE(IsOpen(_set.pause));
    // 30 frames of 1/60 s add 0.5 s. The tolerance of 1.5 frames, 0.025 s, accepts one frame more
    // or less around the tap, but not a timer that waits for the closing slide.
    EXPECT_NEAR(Game().Timer(), stopped + 30.0f / 60.0f, 1.5f / 60.0f)
        << "the timer goes on from where it stopped";
}

TEST_F(DialogTest, TheRulesOpenAbovePauseAndTheTimerWaitsForThePauseScreen) {
    Play(TwoPairs());
    PauseFromHud();
    TapOn(Part(*_set.pause, "Rules/Button"));
    Settle();
    // The comparison covers order as well as membership: the HUD at the bottom, pause on it and
    // the rules on top.
    EXPECT_EQ(Manager().ActiveScreens(), (std::vector<UIScreen*>{&Hud(), _set.pause, _rules}));
    const float stopped = Game().Timer();
    // One press must close just the top screen. If it also reached the pause screen, the timer
    // would start again and the last check would fail.
    _screen->PressBack();
    Settle();
    EXPECT_FALSE(IsOpen(_rules));
    EXPECT_TRUE(IsOpen(_set.pause));
    EXPECT_TRUE(Game().IsPaused());
    EXPECT_EQ(Game().Timer(), stopped);
}

// The replay question of a standard game, answered each way.
TEST_F(DialogTest, ReplayAsksRestartOrNewGameAndRunsTheAnswer) {
    // The state is the one expected straight after the tap, before any hiding has finished.
    // Pausing is not a state of its own, so a dismissed question leaves PlayingState while
    // IsPaused stays true.
    struct Case {
        const char* name;
        const char* button;  // on the decision screen
        bool pauseStaysOpen;
        int32_t state;
    };
    const std::vector<Case> cases = {
        {"restart", "Right", false, GameController::RestartHideState},
        {"new game", "Left", false, GameController::NewGameHideState},
        {"dismissed", "Cross", true, GameController::PlayingState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(TwoPairs());
        // The tiles at x = 0 and x = 6 both have face 0, so they match. Without a move made first,
        // the later checks for zero moves and a board of four tiles would prove nothing.
        Level().SelectTileView(*_scene->At(0, 0));
        Level().SelectTileView(*_scene->At(6, 0));
        Step(30);
        PauseFromHud();
        TapOn(Part(*_set.pause, "Replay/Button"));
        Settle();
        Tessaro::UI::UIDecisionScreen& decision = *_set.decision;
        ASSERT_TRUE(IsOpen(&decision));
        EXPECT_EQ(decision.TitleLabel()->GetText(), Translation("RESTART_LABEL"));
        EXPECT_EQ(decision.BodyLabel()->GetText(), Translation("RESTART_DESCRIPTION"));
        EXPECT_EQ(decision.LeftButtonLabel()->GetText(), Translation("NEW_GAME_LABEL"));
        EXPECT_EQ(decision.RightButtonLabel()->GetText(), Translation("RESTART_LABEL"));
        EXPECT_TRUE(Game().IsPaused()) << "still paused under the question";

        TapOn(Part(decision, c.button));
        EXPECT_EQ(Game().State(), c.state);
        // Checked before Settle: timer and move counter must be reset by the answer itself, not at
        // the end of the hiding. A dismissed question resets neither, so it is left out.
        if (!c.pauseStaysOpen) {
            EXPECT_EQ(Game().Timer(), 0.0f);
            EXPECT_EQ(Game().MovesCounter(), 0);
        }
        Settle();
        EXPECT_FALSE(IsOpen(&decision));
        EXPECT_EQ(IsOpen(_set.pause), c.pauseStaysOpen);
        EXPECT_EQ(Game().IsPaused(), c.pauseStaysOpen);
        EXPECT_TRUE(IsOpen(&Hud()));
        if (!c.pauseStaysOpen) {
            // Restart and new game pass through a hide state first, so the tiles can be counted
            // only once play has begun again.
            ASSERT_TRUE(
                RunUntil([this] { return Game().State() == GameController::PlayingState; }));
            EXPECT_EQ(Level().Tiles().size(), 4u) << "the whole board again";
        }
        // The answer handler was removed: the next question, asked by someone else, reaches
        // only its own handler.
        EXPECT_EQ(decision.OnActionTaken().Count(), 0u);
        // Play builds a new scene each round. Without this call, replacing _scene would destroy
        // the old one while _screen, built on its runner, still exists; TearDown releases the
        // screen first. The framework calls it once more at the end, when both pointers are
        // already null.
        TearDown();
    }
}

// Both routes must reach RestartHideState directly, where a standard game's replay button opens
// the decision screen.
TEST_F(DialogTest, InADailyChallengeReplayAndRestartRestartAtOnce) {
    for (const bool fromPause : {true, false}) {
        SCOPED_TRACE(fromPause ? "pause screen" : "failed screen");
        // Each route needs its own board. TwoPairs has moves left, so the failed screen does not
        // get in the way of pausing; TwoFreeNoPair is stuck from the start, so that screen opens
        // unasked.
        Play(fromPause ? TwoPairs() : TwoFreeNoPair(), GameType::Daily);
        if (fromPause) {
            PauseFromHud();
            TapOn(Part(*_set.pause, "Replay/Button"));
        } else {
            ASSERT_TRUE(RunUntil([this] { return IsOpen(_set.failed); }, 300));
            Settle();
            EXPECT_FALSE(_set.failed->ReshuffleControl()->ActiveSelf())
                << "no reshuffle in a daily challenge";
            TapOn(Part(*_set.failed, "Restart"));
        }
        // Checked before Settle, so a restart that waited for the dialog to slide out would fail
        // here.
        EXPECT_EQ(Game().State(), GameController::RestartHideState);
        Settle();
        EXPECT_FALSE(IsOpen(_set.decision)) << "no question";
        EXPECT_FALSE(IsOpen(_set.pause));
        EXPECT_FALSE(IsOpen(_set.failed));
        EXPECT_FALSE(Game().IsPaused());
        TearDown();
    }
}

TEST_F(DialogTest, FailedScreenReshuffleClosesItAndReshufflesTheBoard) {
    Play(TwoFreeNoPair());
    ASSERT_TRUE(RunUntil([this] { return IsOpen(_set.failed); }, 300));
    Settle();
    EXPECT_TRUE(Game().IsPaused());
    EXPECT_TRUE(_set.failed->ReshuffleControl()->ActiveSelf());

    // Not while a rewarded video is being shown.
    _video.inProgress = true;
    // The refused tap gets three frames, though an accepted one, as seen below, needs just one to
    // change the state. So the tap was ignored and is not merely late.
    TapOn(Part(*_set.failed, "Reshuffle"));
    Step(3);
    EXPECT_TRUE(IsOpen(_set.failed));
    EXPECT_EQ(Game().State(), GameController::PlayingState);

    _video.inProgress = false;
    // Dealing the board at the start also shows tiles. Clearing the record leaves only the
    // reshuffle's own calls for the counts below.
    _scene->visual->calls.clear();
    TapOn(Part(*_set.failed, "Reshuffle"));
    EXPECT_EQ(Game().State(), GameController::PlayingState) << "run from the work queue";
    Step();
    EXPECT_EQ(Game().State(), GameController::ReshuffleHideState);
    Settle();
    EXPECT_FALSE(IsOpen(_set.failed));
    EXPECT_FALSE(Game().IsPaused());
    ASSERT_TRUE(RunUntil([this] { return Game().State() == GameController::PlayingState; }));
    EXPECT_EQ(Game().ReshuffleCounter(), 1);
    EXPECT_EQ(Level().Tiles().size(), 2u);
    // Hidden, dealt again and shown, tile by tile.
    EXPECT_EQ(_scene->visual->Count("HideTile"), 2u);
    EXPECT_EQ(_scene->visual->Count("ShowTile"), 2u);
}

// Both buttons lift the pause and leave the game alone: same state, same two tiles, although there
// is still no pair to play.
TEST_F(DialogTest, FailedScreenResumeAndCrossGoBackToTheStuckBoard) {
    for (const char* button : {"Resume", "Cross"}) {
        SCOPED_TRACE(button);
        Play(TwoFreeNoPair());
        ASSERT_TRUE(RunUntil([this] { return IsOpen(_set.failed); }, 300));
        Settle();
        TapOn(Part(*_set.failed, button));
        Settle();
        EXPECT_FALSE(IsOpen(_set.failed));
        EXPECT_FALSE(Game().IsPaused());
        EXPECT_EQ(Game().State(), GameController::PlayingState);
        EXPECT_EQ(Level().Tiles().size(), 2u);
        TearDown();
    }
}

TEST_F(DialogTest, MenuButtonsLeaveForTheLevelList) {
    for (const bool fromPause : {true, false}) {
        SCOPED_TRACE(fromPause ? "pause screen" : "failed screen");
        Play(fromPause ? TwoPairs() : TwoFreeNoPair());
        // An empty builder is enough: the change needs a registered scene to go to, and the test
        // looks only at its name.
        Platform::SceneManager::Register("Menu", [] {});
        // Starts from a different menu type, so that Levels can come only from the button. The
        // setting is static and would otherwise carry over from the previous round.
        Tessaro::Settings::SetMenuType(Tessaro::MenuType::Start);
        if (fromPause) {
            PauseFromHud();
            TapOn(Part(*_set.pause, "Menu/Button"));
        } else {
            ASSERT_TRUE(RunUntil([this] { return IsOpen(_set.failed); }, 300));
            Settle();
            TapOn(Part(*_set.failed, "Menu"));
        }
        EXPECT_EQ(Tessaro::Settings::MenuType(), Tessaro::MenuType::Levels);
        EXPECT_TRUE(Tessaro::SceneFade::Instance().IsLoading()) << "a covered change";
        // The change runs behind the fade, so the old scene is still there after the tap. The two
        // null checks below make sense only once the new scene is active.
        ASSERT_TRUE(
            RunUntil([] { return Platform::SceneManager::ActiveSceneName() == "Menu"; }, 300));
        // Both are static accessors that outlive the scene. If they were not cleared, they would
        // go on pointing to destroyed objects.
        EXPECT_EQ(Core::GameHud::Current(), nullptr) << "the HUD went with its scene";
        EXPECT_EQ(Core::Visualization::HudLayout(), nullptr);
        TearDown();
    }
}

TEST_F(DialogTest, AutoReshuffleDoneFixesTheBoardAndTheCrossOnlyCloses) {
    // Two tiles of one face, one on the other: only the top one is free.
    const auto stacked = [] {
        // Two layers with one tile each at the same place, both of face 0. The tiles match, but
        // the lower one is covered, so no pair can be played.
        return PlayTest::Authored(4, 2, {{{0, 0}}, {{0, 0}}}, {0, 0});
    };
    Play(stacked());
    ASSERT_TRUE(RunUntil([this] { return IsOpen(_set.autoReshuffle); }, 300));
    Settle();
    EXPECT_TRUE(Game().IsPaused());
    TapOn(Part(*_set.autoReshuffle, "Cross"));
    Settle();
    EXPECT_FALSE(IsOpen(_set.autoReshuffle));
    EXPECT_FALSE(Game().IsPaused());
    EXPECT_EQ(Game().State(), GameController::PlayingState);
    EXPECT_TRUE(Level().OnlyOneFree()) << "the board is left as it was";

    // Opened by hand on the same board, which still has a single free tile, so Done has something
    // to fix.
    OpenFully(_set.autoReshuffle);
    TapOn(Part(*_set.autoReshuffle, "Done"));
    EXPECT_EQ(Game().State(), GameController::ReshuffleWhenOneFreeHideState);
    EXPECT_FALSE(Game().IsPaused());
    Settle();
    EXPECT_FALSE(IsOpen(_set.autoReshuffle));
    ASSERT_TRUE(RunUntil([this] { return Game().State() == GameController::PlayingState; }));
    // Swapping faces could not achieve this, since both tiles have face 0. The tiles themselves
    // must end up where both are free.
    EXPECT_FALSE(Level().OnlyOneFree());
    EXPECT_TRUE(Level().CheckForPair());
    EXPECT_EQ(Game().ReshuffleCounter(), 0) << "the fix is not the player's reshuffle";
}

// The dialogs of a stuck board, which no scripted walk reaches: their texts fit in every
// language, in portrait and in landscape.
TEST_F(DialogTest, TheStuckBoardDialogsFitInEveryLanguage) {
    using Platform::Localization::LocalizationManager;
    // A board with moves left opens neither dialog by itself, so each one is opened and measured
    // alone.
    Play(TwoPairs());
    for (const bool portrait : {true, false}) {
        // Swapping the two sizes gives 540 x 960 and 960 x 540. The two frames let the layout
        // follow before a dialog opens.
        _screen->Resize(portrait ? Width : Height, portrait ? Height : Width);
        Step(2);
        for (const auto& language : LocalizationManager::Languages()) {
            LocalizationManager::SetCurrentLanguage(language.Code);
            for (UIScreen* dialog : {static_cast<UIScreen*>(_set.failed),
                                     static_cast<UIScreen*>(_set.autoReshuffle)}) {
                SCOPED_TRACE(language.Code + (portrait ? " portrait" : " landscape"));
                OpenFully(dialog);
                // ADD_FAILURE does not stop the loop, so one run reports the overflowing texts of
                // every language and both orientations.
                for (const App::TextOverflow& overflow : App::OverflowingTexts()) {
                    ADD_FAILURE() << App::Describe(overflow);
                }
                Manager().CloseActiveScreen();
                Settle();
            }
        }
    }
    // The language is static and outlasts the test. Build sets it again, but the fixture for the
    // level list's dialog below does not.
    LocalizationManager::SetCurrentLanguage("en");
}

// The dialogs of a level slide up over a dimmed backdrop; the back key and a tap on the
// backdrop close them as their cross does, while the HUD below stays.
TEST_F(DialogTest, BackKeyAndBackdropCloseEveryDialogButNeverTheHud) {
    Play(TwoPairs());
    EXPECT_FALSE(Hud().IsEscapable());
    EXPECT_EQ(Manager().ActiveScreens(), (std::vector<UIScreen*>{&Hud()}));
    const std::vector<UIScreen*> dialogs = {_set.pause, _set.failed, _set.autoReshuffle,
                                            _set.decision};
    for (UIScreen* dialog : dialogs) {
        for (const bool backKey : {true, false}) {
            SCOPED_TRACE(dialog->Name() + (backKey ? ", back key" : ", backdrop"));
            OpenFully(dialog);
            ASSERT_NE(dialog->Fade(), nullptr);
            if (backKey) {
                _screen->PressBack();
            } else {
                // Screen pixels, not canvas units: the middle of the width and 4 pixels below the
                // top edge, as y grows upwards.
                _screen->Tap({Width * 0.5f, Height - 4.0f});  // above every panel
            }
            Settle();
            EXPECT_FALSE(IsOpen(dialog));
            EXPECT_FALSE(Game().IsPaused());
            EXPECT_EQ(Manager().ActiveScreens(), (std::vector<UIScreen*>{&Hud()}));
        }
    }
    // With every dialog closed the key reaches the HUD, which is not escapable: it stays open and
    // brings up the pause screen instead.
    _screen->PressBack();
    Settle();
    EXPECT_TRUE(IsOpen(&Hud()));
    EXPECT_TRUE(IsOpen(_set.pause)) << "the back key on the HUD pauses";
}

TEST_F(DialogTest, RotatingWithThePauseScreenOpenTurnsTheRowOfButtonsIntoAColumn) {
    Play(TwoPairs());
    PauseFromHud();
    const Tessaro::UI::UIPauseScreen::Parts& parts = _set.pause->GetParts();
    Platform::UI::GridLayout& grid = *parts.buttons;
    RectTransform& buttons = Part(*_set.pause, "Buttons");
    // Cell and separator sizes come from the screen itself, so the expected values below check the
    // proportions and survive a change of these sizes.
    const Vector2 cell = grid.CellSize();
    const float s = parts.separatorSize;
    const size_t n = buttons.ChildCount();
    // The expected row and column lengths are written as four cells, so another number of buttons
    // must stop the test here.
    ASSERT_EQ(n, 4u);

    struct Case {
        const char* name;
        int width;
        int height;
    };
    // Landscape comes first because the display starts in portrait: this way both rounds are real
    // rotations, there and back.
    for (const Case& c : {Case{"landscape", Height, Width}, Case{"portrait", Width, Height}}) {
        SCOPED_TRACE(c.name);
        _screen->Resize(c.width, c.height);
        Step(2);
        const bool portrait = c.width < c.height;
        ASSERT_EQ(Manager().CurrentOrientation(),
                  portrait ? Orientation::Portrait : Orientation::Landscape);
        const Vector2 safe = _set.pause->SafeArea()->RectSize();
        const Vector2 b = buttons.RectSize();
        const Vector2 window = parts.window->RectSize();
        const Vector2 separator = parts.separator->RectSize();
        if (portrait) {
            // One fixed row: with cells of 200 x 200, for example, the row is 800 x 200, shifted
            // up by 160, and the separator is 880 long. The window is as wide as the safe area and
            // adds the row and separator to a square of that width.
            EXPECT_EQ(grid.GetConstraint(), Platform::UI::GridLayout::Constraint::FixedRowCount);
            EXPECT_EQ(b, (Vector2{cell.x * 4, cell.y}));
            EXPECT_EQ(buttons.AnchoredPosition(), (Vector2{0, cell.y * 0.8f}));
            EXPECT_EQ(separator, (Vector2{b.x * 1.1f, s}));
            EXPECT_EQ(window, (Vector2{safe.x, safe.x + b.y + s}));
            EXPECT_EQ(parts.logo->AnchoredPosition(), parts.portraitLogoPosition);
        } else {
            // The same layout turned by a quarter: the column takes its room from the window's
            // width, and the square beside it has the height of the safe area as its side.
            EXPECT_EQ(grid.GetConstraint(), Platform::UI::GridLayout::Constraint::FixedColumnCount);
            EXPECT_EQ(b, (Vector2{cell.x, cell.y * 4}));
            EXPECT_EQ(buttons.AnchoredPosition(), (Vector2{cell.x * -0.8f, 0}));
            EXPECT_EQ(separator, (Vector2{s, b.y * 1.2f}));
            EXPECT_EQ(window, (Vector2{safe.y + b.x + s, safe.y}));
            EXPECT_EQ(parts.logo->AnchoredPosition(), parts.landscapeLogoPosition);
        }
        // The cells themselves: side by side, or one above the other.
        const Vector2 first = Platform::UI::AsRect(*buttons.GetChild(0))->AnchoredPosition();
        const Vector2 last = Platform::UI::AsRect(*buttons.GetChild(n - 1))->AnchoredPosition();
        if (portrait) {
            EXPECT_EQ(first.y, last.y);
            EXPECT_LT(first.x, last.x);
        } else {
            EXPECT_EQ(first.x, last.x);
            // y grows upwards, so the first button is the top one of the column.
            EXPECT_GT(first.y, last.y);
        }
        // The separator line stays on the window, clear of its rounded edge.
        const Platform::UI::Rect line = parts.separator->CanvasRect();
        const Platform::UI::Rect frame = parts.window->CanvasRect();
        EXPECT_GE(line.x - frame.x, 16.0f);
        EXPECT_GE(frame.XMax() - line.XMax(), 16.0f);
        EXPECT_GE(line.y - frame.y, 16.0f);
        EXPECT_GE(frame.YMax() - line.YMax(), 16.0f);
        EXPECT_TRUE(parts.logo->GetGameObject().ActiveSelf());
        EXPECT_TRUE(IsOpen(_set.pause));
        EXPECT_TRUE(Game().IsPaused());
    }
    // Replay has an icon of its own, not the HUD's reshuffle one.
    const auto* replay =
        Part(*_set.pause, "Replay/Button/Icon").GetGameObject().GetComponent<Platform::UI::Image>();
    const auto* reshuffle =
        Part(Hud(), "Reshuffle/Icon").GetGameObject().GetComponent<Platform::UI::Image>();
    // Both are dereferenced below, so a missing image has to end the test. The check for a sprite
    // on the replay icon matters too: an empty one would also count as different.
    ASSERT_TRUE(replay != nullptr && reshuffle != nullptr);
    ASSERT_NE(replay->GetSprite(), nullptr);
    EXPECT_NE(replay->GetSprite(), reshuffle->GetSprite());
}

// The level list's dialog, on a scene of its own.
class UnlockLevelTest : public ::testing::Test {
protected:
    // An empty default screen, so that the dialog has something to open over. It is not escapable,
    // so the back key cannot close it.
    class Home : public UIScreen {};

    void SetUp() override {
        _screen = std::make_unique<Platform::Testing::HeadlessScreen>(_runner, 540, 960);
        Tessaro::UI::RewardedVideo::Set(&_video);
        const App::SceneUi ui = App::SceneUi::Create();
        _canvas = &ui.Canvas();
        ui.Screen<Home>("Home").Escapable(false).Animated(false).Default();
        _unlock = &App::AddUnlockLevelScreen(ui);
        _runner.Step(2);
        // Runs when Watch is chosen, not when the dialog opens: the other ways out log no OnShow.
        // Marking a video as in progress here lets the test see that the flag is still set after
        // the dialog has closed.
        _unlock->OnShow = [this] {
            _log.push_back("OnShow");
            _video.inProgress = true;
        };
        _unlock->OnClosed = [this] {
            _log.push_back("OnClosed");
        };
        // Records whether the dialog was still open at the moment the video was asked for, so a
        // wrong order shows up in the log as a different entry.
        _video.onShow = [this] {
            _log.push_back(_unlock->IsOpened() ? "video over an open dialog" : "video");
        };
    }
    void TearDown() override {
        // The service is registered as a bare pointer to a member of this fixture, so it has to be
        // withdrawn before the member is destroyed.
        Tessaro::UI::RewardedVideo::Set(nullptr);
        _screen.reset();
    }

    void OpenDialog() {
        UIManager::Instance().OpenScreen(_unlock);
        _runner.Step(40);
        ASSERT_TRUE(_unlock->IsOpened());
    }
    void Tap(const std::string& name) {
        const RectTransform& rect = Part(*_unlock, name);
        const Platform::UI::Rect area = rect.CanvasRect();
        // CanvasRect is in canvas units, while a tap takes screen pixels. At two units per pixel
        // the factor is 0.5, so a centre at x = 540 is tapped at 270.
        _screen->Tap(Vector2{area.x + area.width * 0.5f, area.y + area.height * 0.5f} *
                     _canvas->RawScaleFactor());
    }

    class Video : public FakeVideo {
    public:
        // Has to be set before a video is shown, as calling an empty std::function throws. SetUp
        // does so.
        std::function<void()> onShow;
        void ShowRewardedVideo() override {
            FakeVideo::ShowRewardedVideo();
            onShow();
        }
    };

    // Declared before _screen, which is built on it: members are destroyed in reverse order, so
    // the runner outlives the screen.
    Platform::Testing::HeadlessRunner _runner;
    std::unique_ptr<Platform::Testing::HeadlessScreen> _screen;
    Platform::UI::Canvas* _canvas = nullptr;
    Tessaro::UI::UIUnlockLevelScreen* _unlock = nullptr;
    Video _video;
    std::vector<std::string> _log;
};

TEST_F(UnlockLevelTest, WatchClosesTheDialogBeforeTheVideoStarts) {
    OpenDialog();
    Tap("Watch");
    // Read straight after the tap. The exact list fixes the order: the choice is announced, the
    // dialog reports its closing, and then the video starts.
    EXPECT_EQ(_log, (std::vector<std::string>{"OnShow", "OnClosed", "video"}));
    EXPECT_TRUE(_video.inProgress);
    _runner.Step(40);
    EXPECT_FALSE(UIManager::Instance().IsScreenOpen(_unlock));
    EXPECT_EQ(_log.size(), 3u) << "one closing, one OnClosed";
}

TEST_F(UnlockLevelTest, EveryOtherWayOutClosesWithoutAVideo) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const std::vector<Case> cases = {
        {"cross",
         [this] {
             Tap("Cross");
         }},
        {"back key",
         [this] {
             _screen->PressBack();
         }},
        {"backdrop",
         [this] {
             // In pixels: the middle of the 540 wide display and 20 from the bottom edge, below
             // the dialog's panel.
             _screen->Tap({270, 20});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rounds share one dialog and one fake service, so the records of the round before
        // must go first.
        _log.clear();
        _video.calls.clear();
        OpenDialog();
        c.leave();
        _runner.Step(40);
        EXPECT_FALSE(UIManager::Instance().IsScreenOpen(_unlock));
        EXPECT_EQ(_log, (std::vector<std::string>{"OnClosed"}));
        EXPECT_TRUE(_video.calls.empty());
        // A close of the closed dialog reports nothing more.
        _unlock->Close();
        // Still the one entry from the real closing: OnClosed belongs to the change from open to
        // closed, not to each call of Close.
        EXPECT_EQ(_log.size(), 1u);
    }
}

}  // namespace
}  // namespace GameScreensTest
