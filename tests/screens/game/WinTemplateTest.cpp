// SPDX-License-Identifier: MIT
// The win screens as the game scene's template builds them: wired parts, texts, and taps on
// their buttons.

// First, as in the other screen tests (see GameScreensFixture.hpp).
#include "play/PlayScene.hpp"
// The rest.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/DialogTemplates.hpp"
#include "app/ScreenTemplate.hpp"
#include "app/TextFit.hpp"
#include "app/WinScreenTemplates.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "progress/Player.hpp"
#include "screens/game/GameScreensFixture.hpp"
#include "screens/game/UIScoringScreen.hpp"
#include "screens/game/UIWinDailyScreen.hpp"
#include "screens/game/UIWinScreen.hpp"

namespace {

using GameScreensTest::Part;
using Platform::Vector2;
using Tessaro::UI::UIManager;
using Tessaro::UI::UIWinScreenBase;

// Plays a two-pair level to its win in a headless game scene whose interface comes from the
// templates, then checks the win screen that appears. Build has to run first, since it makes the
// scene, the display and the canvas that the other helpers work on. OpenedWin then steps the scene
// until the win screen is open and its show is over, and TapOn presses a part at the place where
// it is laid out. Scene loads are only counted, so a test can tell where a button leads. Page is
// the plain default screen beneath the others.
class Page : public Tessaro::UI::UIScreen {};

class WinTemplate : public ::testing::Test {
protected:
    void Build(Tessaro::GameType type) {
        _scene = std::make_unique<PlayTest::Scene>(GameScreensTest::TwoPairs(), type);
        _screen = std::make_unique<Platform::Testing::HeadlessScreen>(*_scene->runner, 540, 960);
        // The tests compare English texts, and the language is a global setting that an earlier
        // test may have left changed.
        Platform::Localization::LocalizationManager::SetCurrentLanguage("en");
        Tessaro::RegisterSceneFadeTemplate();
        for (const char* scene : {"Menu", "Game"}) {
            // Copied into the handler by value, because the handler stays registered after this
            // loop has ended.
            const std::string name = scene;
            Platform::SceneManager::Register(name, [this, name] { ++_loads[name]; });
        }
        Tessaro::Player::Instance().Init();
        const App::SceneUi ui = App::SceneUi::Create();
        _canvas = &ui.Canvas();
        ui.Screen<Page>("Page").Escapable(false).Animated(false).Default();
        _decision = &App::AddDecisionScreen(ui);
        App::AddWinScreens(ui);
        _scene->Step();
        _scene->StartAndPlay();
        Core::LevelController& level = *_scene->level;
        // Selected two by two: (0, 0) with (6, 0), then (2, 0) with (8, 0). That clears both pairs
        // and wins the level.
        for (const auto& [x, y] : {std::pair{0, 0}, {6, 0}, {2, 0}, {8, 0}}) {
            level.SelectTileView(*_scene->At(x, y));
        }
    }

    // Takes the screen type that the game type leads to and gives it 200 steps to open. The checks
    // are EXPECT because gtest's ASSERT returns without a value, which a function returning a
    // reference cannot do.
    template <class S>
    S& OpenedWin() {
        S* win = UIManager::Instance().GetScreen<S>();
        EXPECT_NE(win, nullptr);
        EXPECT_TRUE(_scene->RunUntil([win] { return win->IsOpened(); }, 200));
        _scene->Step(200);  // the whole celebration
        return *win;
    }

    // The layout is in canvas units and the display takes pixels, so the centre is multiplied by
    // the canvas's scale: at a scale of 0.5, a centre of (540, 200) is tapped at (270, 100). The
    // 40 steps let the screens that the tap opens or closes finish moving before the test looks.
    void TapOn(const Platform::UI::RectTransform& rect) {
        const Platform::UI::Rect area = rect.CanvasRect();
        const Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
        _screen->Tap(centre * _canvas->RawScaleFactor());
        _scene->Step(40);
    }

    bool IsOpen(const Tessaro::UI::UIScreen* screen) const {
        return UIManager::Instance().IsScreenOpen(screen);
    }

    std::unique_ptr<PlayTest::Scene> _scene;
    std::unique_ptr<Platform::Testing::HeadlessScreen> _screen;
    // Borrowed, not owned: Build sets both, and a second Build points them at the new scene's
    // objects.
    Platform::UI::Canvas* _canvas = nullptr;
    Tessaro::UI::UIDecisionScreen* _decision = nullptr;
    // Loads counted by scene name. An empty map means that neither Menu nor Game was loaded.
    std::map<std::string, int> _loads;
};

TEST_F(WinTemplate, TheStandardWinScreenIsWiredAndItsButtonsWork) {
    Build(Tessaro::GameType::Standard);
    auto& win = OpenedWin<Tessaro::UI::UIWinScreen>();
    const UIWinScreenBase::Parts& parts = win.GetParts();
    // Star i belongs to spot i, and the loop reads three of each, so a wrong count has to stop the
    // test here.
    ASSERT_EQ(parts.stars.size(), 3u);
    ASSERT_EQ(parts.spots.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(parts.stars[i]->Alpha(), 1.0f, 1e-5f);
        const Vector2 star =
            Platform::UI::AsRect(parts.stars[i]->GetTransform())->AnchoredPosition();
        EXPECT_NEAR(star.x, parts.spots[i]->AnchoredPosition().x, 1e-3f);
        EXPECT_NEAR(star.y, parts.spots[i]->AnchoredPosition().y, 1e-3f);
    }
    ASSERT_NE(parts.firework, nullptr);
    EXPECT_TRUE(parts.firework->GetGameObject().ActiveSelf());
    EXPECT_EQ(
        Part(win, "Caption/Title").GetGameObject().GetComponent<Platform::UI::Label>()->GetText(),
        "Well done!");
    // On a first win the time just played is also the best one, so the two labels must agree
    // whatever the time was.
    EXPECT_EQ(parts.currentTime->GetText(), parts.bestTime->GetText());
    EXPECT_TRUE(parts.newBadge->ActiveSelf()) << "the first win of the level";

    // The first win ever has opened the scoring screen over it.
    auto* scoring = UIManager::Instance().GetScreen<Tessaro::UI::UIScoringScreen>();
    ASSERT_TRUE(IsOpen(scoring));
    // The scoring screen lies over the win screen and has to go before the win screen's own
    // buttons can be tapped.
    TapOn(Part(*scoring, "Cross"));
    EXPECT_FALSE(IsOpen(scoring));
    TapOn(Part(win, "Scoring"));
    EXPECT_TRUE(IsOpen(scoring));
    _screen->PressBack();
    _scene->Step(40);
    EXPECT_FALSE(IsOpen(scoring)) << "the scoring screen goes with the back key";

    _screen->PressBack();
    _scene->Step(40);
    EXPECT_TRUE(IsOpen(&win)) << "the win screen does not";

    TapOn(Part(win, "Restart"));
    ASSERT_TRUE(IsOpen(_decision));
    EXPECT_EQ(_decision->TitleLabel()->GetText(), "Restart");
    EXPECT_EQ(_decision->LeftButtonLabel()->GetText(), "New game");
    EXPECT_EQ(_decision->RightButtonLabel()->GetText(), "Restart");
    // Right carries the "Restart" text checked above. It closes both screens and plays on in the
    // scene already there, which is why no load is counted.
    TapOn(Part(*_decision, "Right"));
    EXPECT_FALSE(IsOpen(&win));
    EXPECT_FALSE(IsOpen(_decision));
    EXPECT_TRUE(_loads.empty());
}

TEST_F(WinTemplate, TheDailyWinScreenLeadsBackToTheCalendarAfterToday) {
    Build(Tessaro::GameType::Daily);
    auto& win = OpenedWin<Tessaro::UI::UIWinDailyScreen>();
    EXPECT_EQ(
        Part(win, "Caption/Title").GetGameObject().GetComponent<Platform::UI::Label>()->GetText(),
        "Challenge solved!");
    // What was earned, the one star of a daily, in the middle, and no empty slots beside it
    // that would read as stars missed.
    const UIWinScreenBase::Parts& parts = win.GetParts();
    ASSERT_EQ(parts.stars.size(), 1u);
    ASSERT_EQ(parts.spots.size(), 1u);
    EXPECT_NEAR(parts.stars[0]->Alpha(), 1.0f, 1e-5f);
    const Platform::UI::RectTransform& row = Part(win, "StarsRow");
    size_t slots = 0;
    // Counts only the row's direct children that show the empty-slot sprite; children without an
    // image or with another sprite are passed over.
    for (const Platform::Transform* child : row.Children()) {
        const auto* image = child->GetGameObject().GetComponent<Platform::UI::Image>();
        if (image != nullptr &&
            image->GetSprite() == App::InterfaceKit()->GetSprite("win_star_off")) {
            ++slots;
        }
    }
    EXPECT_EQ(slots, 1u) << "the earned star's own place, under it";
    EXPECT_NEAR(Platform::UI::AsRect(parts.stars[0]->GetTransform())->AnchoredPosition().x, 0.0f,
                1e-3f);
    // The way out takes two taps in this order, Next and then Done, both on the win screen.
    TapOn(Part(win, "Next"));
    TapOn(Part(win, "Done"));
    _scene->Step(120);
    // Comparing the whole map also rules out a second Menu load and a load of Game.
    EXPECT_EQ(_loads, (std::map<std::string, int>{{"Menu", 1}}));
    EXPECT_EQ(Tessaro::Settings::MenuType(), Tessaro::MenuType::Levels);
}

// The round buttons of a win screen, in a row: each is named, labelled under it with its term in
// every language (the text drawn inside its cell), and they stand at even gaps across the panel.
// Replay shows the replay icon, which is not the HUD's reshuffle icon.
void ExpectLabelledEvenRow(const Tessaro::UI::UIScreen& win,
                           const std::vector<std::pair<const char*, const char*>>& buttons) {
    const Platform::UI::Rect panel = Part(win, "Panel").CanvasRect();
    std::vector<Platform::UI::Rect> rects;
    for (const auto& [name, term] : buttons) {
        SCOPED_TRACE(name);
        const Platform::UI::RectTransform& button = Part(win, name);
        rects.push_back(button.CanvasRect());
        // Relies on the template's naming: the button Menu has a cell MenuCell, which holds a
        // label named Caption.
        const Platform::UI::RectTransform& cell = Part(win, std::string(name) + "Cell");
        const auto* caption = Part(win, std::string(name) + "Cell/Caption")
                                  .GetGameObject()
                                  .GetComponent<Platform::UI::Label>();
        ASSERT_NE(caption, nullptr);
        const Platform::UI::Rect under = caption->Rect()->CanvasRect();
        // Canvas y grows upwards, so the caption's top edge may not pass the button's bottom edge.
        // With the button's bottom at 200, a caption top of up to 200.5 passes.
        EXPECT_LE(under.YMax(), button.CanvasRect().y + 0.5f) << "the caption is under the button";
        for (const auto& language : Platform::Localization::LocalizationManager::Languages()) {
            Platform::Localization::LocalizationManager::SetCurrentLanguage(language.Code);
            EXPECT_EQ(caption->GetText(),
                      Platform::Localization::LocalizationManager::GetTranslation(term))
                << language.Code;
            // An empty translation would pass the comparison above, so it is ruled out separately.
            EXPECT_FALSE(caption->GetText().empty()) << language.Code;
            EXPECT_LE(caption->DrawnSize().x, cell.RectSize().x) << language.Code;
        }
        // Back to English before the next button is measured, so that the rects compared below all
        // come from one language.
        Platform::Localization::LocalizationManager::SetCurrentLanguage("en");
    }
    // And every text of the screen fits, in every language.
    for (const auto& language : Platform::Localization::LocalizationManager::Languages()) {
        Platform::Localization::LocalizationManager::SetCurrentLanguage(language.Code);
        // ADD_FAILURE does not stop the loop, so one run lists the overflows of all languages.
        for (const App::TextOverflow& overflow : App::OverflowingTexts()) {
            ADD_FAILURE() << language.Code << ": " << App::Describe(overflow);
        }
    }
    Platform::Localization::LocalizationManager::SetCurrentLanguage("en");
    // Two gaps are needed for a comparison, hence three buttons at least.
    ASSERT_GE(rects.size(), 3u);
    // The first gap is the measure for the rest: buttons at 100 to 200, 240 to 340 and 380 to 480
    // give 40, and the next gap is 40 as well.
    const float gap = rects[1].x - rects[0].XMax();
    EXPECT_GT(gap, 20.0f);
    for (size_t i = 1; i + 1 < rects.size(); ++i) {
        EXPECT_NEAR(rects[i + 1].x - rects[i].XMax(), gap, 0.5f) << "gap after button " << i;
        EXPECT_NEAR(rects[i].y, rects[0].y, 0.5f) << "button " << i << " is in the row";
    }
    EXPECT_NEAR(rects.front().x - panel.x, panel.XMax() - rects.back().XMax(), 0.5f)
        << "the row is centred on the panel";

    const auto* replay =
        Part(win, "Restart/Icon").GetGameObject().GetComponent<Platform::UI::Image>();
    ASSERT_NE(replay, nullptr);
    const auto kit = App::InterfaceKit();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(replay->GetSprite(), kit->GetSprite("icon_replay"));
    // Together with the check above, this also proves that the two names give different sprites.
    EXPECT_NE(replay->GetSprite(), kit->GetSprite("icon_reshuffle"));
}

TEST_F(WinTemplate, RoundButtonsAreLabelledInEveryLanguageAndStandAtEvenGaps) {
    Build(Tessaro::GameType::Standard);
    ExpectLabelledEvenRow(OpenedWin<Tessaro::UI::UIWinScreen>(), {{"Menu", "MENU_LABEL"},
                                                                  {"Restart", "REPLAY_LABEL"},
                                                                  {"Share", "SHARE_LABEL"},
                                                                  {"Scoring", "SCORING_LABEL"}});
    // Build makes the new scene before it lets go of the old one, so without these resets two
    // scenes would exist at once for a moment.
    _scene.reset();
    _screen.reset();
    Build(Tessaro::GameType::Daily);
    ExpectLabelledEvenRow(
        OpenedWin<Tessaro::UI::UIWinDailyScreen>(),
        {{"Menu", "MENU_LABEL"}, {"Restart", "REPLAY_LABEL"}, {"Share", "SHARE_LABEL"}});
}

}  // namespace
