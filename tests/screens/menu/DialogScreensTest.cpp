// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/testing/Headless.hpp"
#include "platform/testing/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "screens/menu/UIDecisionScreen.hpp"
#include "screens/menu/UIInfoScreen.hpp"
#include "ui/UIFade.hpp"
#include "ui/UIManager.hpp"

namespace {

using namespace Platform;
using Tessaro::ActionType;
using Tessaro::UI::UIDecisionScreen;
using Tessaro::UI::UIFade;
using Tessaro::UI::UIInfoScreen;
using Tessaro::UI::UIManager;
using Tessaro::UI::UIScreen;
using UI::RectTransform;

// The scene's page under the dialogs; the back key never closes it.
class Home : public UIScreen {};

// A 540 x 960 display with a canvas of 1080 x 1920 units (two units per pixel): a home page
// and the two dialogs, each with a backdrop and its buttons at fixed places (canvas units,
// origin lower left).
constexpr Vector2 CrossAt{900, 1500};
// Buttons are 200 x 120 units around these points, so Left covers x 200 to 400 and Right 680 to
// 880, without overlap. Their lower edge is at y 540, far above BackdropAt.
constexpr Vector2 LeftAt{300, 600};
constexpr Vector2 RightAt{780, 600};
constexpr Vector2 OkAt{540, 600};
constexpr Vector2 BackdropAt{540, 100};  // outside every panel

// Puts the two dialogs together by hand, without the game's templates, under a UIManager with a
// home page. The tests act through taps and the back key, let time pass with Settle, and then
// compare what the dialog, its event and the manager report.
class DialogScreens : public ::testing::Test {
public:  // the case tables reach the fixture through a reference
    void SetUp() override {
        SceneManager::Register("Dialogs", [this] { Build(); });
        SceneManager::LoadScene("Dialogs");
        // A few frames for the loaded scene to come up. The pointers are set by Build, so a null
        // one here means that it did not run.
        _runner.Step(3);
        ASSERT_NE(_decision, nullptr);
        ASSERT_TRUE(UIManager::Instance().IsScreenOpen(_home));
    }

    void Build() {
        RectTransform& root = UI::CreateRect("Canvas");
        auto* canvas = root.GetGameObject().AddComponent<UI::Canvas>();
        RectTransform& managerRect = UI::CreateRect("UIManager", &root.GetGameObject());
        managerRect.Stretch();
        auto* manager = managerRect.GetGameObject().AddComponent<UIManager>();
        manager->SetRootCanvas(canvas);

        _home = MakeScreen<Home>(*manager, "Home", false);
        _home->SetEscapable(false);
        _home->SetAnimated(false);
        // The page that must be on top again after each dialog has closed; the tests compare
        // TopScreen with it.
        manager->SetDefaultScreen(_home);

        _decision = MakeScreen<UIDecisionScreen>(*manager, "Decision", true);
        GameObject& decision = _decision->SafeArea()->GetGameObject();
        // Four separate labels. The tests write and read them through the dialog's own methods, so
        // their places on the canvas do not matter.
        _decision->SetLabels(Label(decision), Label(decision), Label(decision), Label(decision));
        // The fixture does the wiring: a tap reaches the dialog only through the handler that its
        // button calls.
        AddButton(decision, CrossAt, [this] { _decision->HandleCrossButtonClicked(); });
        AddButton(decision, LeftAt, [this] { _decision->HandleLeftButtonClicked(); });
        AddButton(decision, RightAt, [this] { _decision->HandleRightButtonClicked(); });

        _info = MakeScreen<UIInfoScreen>(*manager, "Info", true);
        GameObject& info = _info->SafeArea()->GetGameObject();
        _info->SetLabels(Label(info), Label(info));
        AddButton(info, CrossAt, [this] { _info->HandleCrossButtonClicked(); });
        AddButton(info, OkAt, [this] { _info->HandleOkButtonClicked(); });
    }

    // Makes a screen of type S that fills the manager's rect, with a safe area for its content
    // and, if asked for, a backdrop of its own beside it. Without a backdrop the fade stays null,
    // as for the home page.
    template <class S>
    static S* MakeScreen(UIManager& manager, const char* name, bool backdrop) {
        UIFade* fade = nullptr;
        if (backdrop) {
            RectTransform& rect =
                UI::CreateRect(std::string(name) + " Backdrop", &manager.GetGameObject());
            rect.Stretch();
            auto* image = rect.GetGameObject().AddComponent<UI::Image>();
            // The backdrop starts fully transparent and takes no input; the image is handed to
            // UIFade, which works on it from there.
            image->SetColor({0, 0, 0, 0});
            image->SetRaycastTarget(false);
            fade = rect.GetGameObject().AddComponent<UIFade>();
            fade->SetImage(image);
        }
        RectTransform& rect = UI::CreateRect(name, &manager.GetGameObject());
        rect.Stretch();
        rect.GetGameObject().AddComponent<UI::InputReceiver>();
        auto* screen = rect.GetGameObject().AddComponent<S>();
        RectTransform& safe = UI::CreateRect("SafeArea", &rect.GetGameObject());
        safe.Stretch();
        screen->SetSafeArea(&safe);
        screen->SetFade(fade);
        // Handed to the manager last, when its safe area and fade are already set.
        manager.AddScreen(screen);
        return screen;
    }

    static UI::Label* Label(GameObject& parent) {
        RectTransform& rect = UI::CreateRect("Label", &parent);
        return rect.GetGameObject().AddComponent<UI::Label>();
    }

    static void AddButton(GameObject& parent, Vector2 center, std::function<void()> onClick) {
        RectTransform& rect = UI::CreateRect("Button", &parent);
        // With both anchors in the lower left corner, the position counts from there, as the
        // constants above do. The parent is stretched over the canvas, so CrossAt is canvas point
        // (900, 1500), which Tap presses at pixel (450, 750).
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta({200, 120});
        rect.SetAnchoredPosition(center);
        rect.GetGameObject().AddComponent<UI::Image>();
        rect.GetGameObject().AddComponent<UI::Button>()->OnClick().Add(std::move(onClick));
    }

    // A tap at a point of the canvas.
    void Tap(Vector2 canvasPoint) { _screen.Tap(canvasPoint * 0.5f); }

    // Long enough for a slide (0.35 s) and a backdrop fade.
    void Settle() { _runner.Step(40); }

    // Opens the decision dialog as the openers do, with a handler that records the answer
    // and removes itself.
    void Ask(std::vector<ActionType>& answers) {
        // The handler needs its own token to remove itself, but the token exists only once Add has
        // returned. The shared pointer is captured before that and filled afterwards, and it stays
        // alive after Ask has returned. The answers are held by reference, so the caller's vector
        // must outlive the question.
        auto token = std::make_shared<EventToken>();
        *token = _decision->OnActionTaken().Add([this, &answers, token](ActionType action) {
            _decision->OnActionTaken().Remove(*token);
            answers.push_back(action);
        });
        _decision->SetTitle("Continue");
        UIManager::Instance().OpenScreen(_decision);
        Settle();
        // The tests start from a dialog that has finished sliding in.
        ASSERT_TRUE(_decision->IsOpened());
    }

    // Must stay above the display, which is built on it: members are initialised in the order of
    // their declaration.
    Testing::HeadlessRunner _runner;
    Testing::HeadlessScreen _screen{_runner, 540, 960};
    // Set by Build and owned by the scene's objects, not by the fixture.
    Home* _home = nullptr;
    UIDecisionScreen* _decision = nullptr;
    UIInfoScreen* _info = nullptr;
};

TEST_F(DialogScreens, EachWayOfLeavingTheQuestionReportsItsAnswerOnce) {
    struct Case {
        const char* how;
        std::function<void(DialogScreens&)> act;
        ActionType answer;
    };
    // The same dialog serves all five cases in turn, so each one has to leave it closed and
    // without listeners. The three ways out that choose neither side answer Close.
    const std::vector<Case> cases = {
        {"cross", [](DialogScreens& t) { t.Tap(CrossAt); }, ActionType::Close},
        {"back key", [](DialogScreens& t) { t._screen.PressBack(); }, ActionType::Close},
        {"backdrop", [](DialogScreens& t) { t.Tap(BackdropAt); }, ActionType::Close},
        {"left", [](DialogScreens& t) { t.Tap(LeftAt); }, ActionType::Left},
        {"right", [](DialogScreens& t) { t.Tap(RightAt); }, ActionType::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<ActionType> answers;
        Ask(answers);
        c.act(*this);
        // Reported as soon as the slide-out starts, before it ends.
        ASSERT_EQ(answers, std::vector<ActionType>{c.answer});
        // The manager stops counting the dialog as open when the slide-out starts, without waiting
        // for its end.
        EXPECT_FALSE(UIManager::Instance().IsScreenOpen(_decision));
        Settle();
        // Counted again after the slide, in case its end reports a second time.
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_FALSE(_decision->GetGameObject().ActiveSelf());
        EXPECT_EQ(UIManager::Instance().TopScreen(), _home);
        EXPECT_TRUE(_decision->OnActionTaken().Empty());
    }
}

TEST_F(DialogScreens, NothingCanBePressedWhileTheQuestionSlidesOut) {
    std::vector<ActionType> answers;
    Ask(answers);
    // A listener that stays counts every answer the dialog gives.
    int given = 0;
    // The handler from Ask is gone after the first answer, so its vector alone could not show a
    // second one.
    const EventToken counter = _decision->OnActionTaken().Add([&given](ActionType) { ++given; });
    Tap(LeftAt);  // press and release: two frames of the 0.35 s slide-out
    ASSERT_EQ(answers, std::vector<ActionType>{ActionType::Left});
    // The dialog is still sliding out during these taps, and each falls on a button that answered
    // before.
    Tap(RightAt);
    Tap(CrossAt);
    Tap(LeftAt);
    // Asked in code, a second close of the dialog answers nothing either.
    _decision->Close();
    Settle();
    EXPECT_EQ(answers, std::vector<ActionType>{ActionType::Left});
    EXPECT_EQ(given, 1);
    // Neither the later taps nor the second close has replaced the first answer.
    EXPECT_EQ(_decision->CurrentAction(), ActionType::Left);
    // The listener refers to a local variable and has to go before the test returns.
    _decision->OnActionTaken().Remove(counter);
    EXPECT_EQ(UIManager::Instance().TopScreen(), _home);
}

TEST_F(DialogScreens, AHandlerThatRemovedItselfIsNotCalledForTheNextOpener) {
    std::vector<ActionType> first;
    Ask(first);
    Tap(LeftAt);
    Settle();
    std::vector<ActionType> second;
    Ask(second);
    // A new opening starts again from Close.
    EXPECT_EQ(_decision->CurrentAction(), ActionType::Close);
    Tap(RightAt);
    Settle();
    // Had the first handler stayed, this vector would also hold the Right given to the second
    // opener.
    EXPECT_EQ(first, std::vector<ActionType>{ActionType::Left});
    EXPECT_EQ(second, std::vector<ActionType>{ActionType::Right});
}

// The dialogs are never opened here: texts set on a closed dialog must reach its labels too.
TEST_F(DialogScreens, TheTextsGoToTheTemplatesLabels) {
    _decision->SetTitle("Title");
    _decision->SetBody("Body");
    _decision->SetLeftButtonText("New game");
    _decision->SetRightButtonText("Continue");
    EXPECT_EQ(_decision->TitleLabel()->GetText(), "Title");
    EXPECT_EQ(_decision->BodyLabel()->GetText(), "Body");
    EXPECT_EQ(_decision->LeftButtonLabel()->GetText(), "New game");
    EXPECT_EQ(_decision->RightButtonLabel()->GetText(), "Continue");
    _info->SetTitle("Info");
    _info->SetBody("Message");
    EXPECT_EQ(_info->TitleLabel()->GetText(), "Info");
    EXPECT_EQ(_info->BodyLabel()->GetText(), "Message");
}

TEST_F(DialogScreens, TheMessageClosesWithOkTheCrossAndTheBackKey) {
    struct Case {
        const char* how;
        std::function<void(DialogScreens&)> act;
    };
    const std::vector<Case> cases = {
        {"ok",
         [](DialogScreens& t) {
             t.Tap(OkAt);
         }},
        {"cross",
         [](DialogScreens& t) {
             t.Tap(CrossAt);
         }},
        {"back key",
         [](DialogScreens& t) {
             t._screen.PressBack();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        UIManager::Instance().OpenScreen(_info);
        Settle();
        // Makes sure that the message is really up; otherwise the checks after the act could pass
        // without anything having closed.
        ASSERT_EQ(UIManager::Instance().TopScreen(), _info);
        c.act(*this);
        Settle();
        EXPECT_FALSE(_info->IsOpened());
        EXPECT_FALSE(_info->GetGameObject().ActiveSelf());
        EXPECT_EQ(UIManager::Instance().TopScreen(), _home);
    }
}

}  // namespace
