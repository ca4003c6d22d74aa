// SPDX-License-Identifier: MIT
#include "app/UiDemoScene.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/DialogTemplates.hpp"
#include "app/ScreenTemplate.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/device/Device.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/render/Display.hpp"
#include "platform/runtime/Runtime.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"

namespace App {

using Platform::Localization::LocalizationManager;
using Tessaro::ActionType;
using Tessaro::UI::UIDecisionScreen;
using Tessaro::UI::UIInfoScreen;
using Tessaro::UI::UIManager;

namespace {

constexpr Platform::Render::Color White{1, 1, 1, 1};
constexpr Platform::Render::Color Faint{1, 1, 1, 0.75f};

// Looks the term up at each call, so the dialogs get their words when a button is pressed, not
// when the page is built.
std::string T(const char* term) {
    return LocalizationManager::GetTranslation(term);
}

// Builds either demo page; the two differ only in title, background and the scene their last
// button leads to. The labels must exist before SetTexts hands them to the page, whose handlers
// write into them later.
void BuildPage(const char* title, Platform::Render::Color background, const char* nextScene) {
    // The covered scene change lives for the whole run; it must listen before this scene's
    // loaded notification to uncover it.
    Tessaro::SceneFade::Instance();

    const SceneUi ui = SceneUi::Create();
    auto page = ui.Screen<UiDemoPage>("Page");
    page.Edge(Tessaro::UI::ScreenEdge::Left)
        .Animated(false)
        .Escapable(false)
        .DangerZone(AllSides)
        .Default();
    page.Background("", background);

    const auto content = page.Content();
    content.Panel("TopBar", Place::Top(150), "topbar")
        .InLandscape(Place::Top(120))
        .Text("Title", Place::Fill(), Plain(title), TextStyle::Title().Color(White));

    // One column in portrait, two in landscape.
    constexpr float Row = 130.0f;
    constexpr float Gap = 44.0f;
    constexpr float Wide = 640.0f;
    constexpr float Half = 560.0f;
    // Portrait: 640 wide and 4 * 130 + 3 * 44 = 652 high, just enough for four rows and the gaps
    // between them.
    const auto buttons = content.Group("Buttons", Place::Center({Wide, 4 * Row + 3 * Gap}));
    // Landscape: 2 * 560 + 44 = 1164 wide and 2 * 130 + 44 = 304 high, for two rows of two.
    buttons.InLandscape(Place::Center({2 * Half + Gap, 2 * Row + Gap})).FitInParent(24);
    // Pins a button to a corner of the group: x 0 is left and 1 right, y 0 is the lower row and 1
    // the upper. Opposite corners leave exactly the gap free between two buttons.
    const auto cell = [&](float x, float y) {
        return Place::Corner({x, y}, {Half, Row});
    };
    // In portrait, row n starts n * (Row + Gap) below the group's top: 0, 174, 348 and 522. The
    // last one ends at 652, the group's height, so another button needs a taller group.
    buttons
        .Button("Ask", Place::Top(Row, 0), ButtonStyle::Primary, Plain("Ask a question"),
                &UiDemoPage::HandleAskButtonClicked)
        .InLandscape(cell(0, 1));
    buttons
        .Button("Info", Place::Top(Row, Row + Gap), ButtonStyle::Primary, Plain("Show a message"),
                &UiDemoPage::HandleInfoButtonClicked)
        .InLandscape(cell(1, 1));
    buttons
        .Button("Turn", Place::Top(Row, 2 * (Row + Gap)), ButtonStyle::Secondary,
                Plain("Turn the screen"), &UiDemoPage::HandleTurnButtonClicked)
        .InLandscape(cell(0, 0));
    buttons
        .Button("Scene", Place::Top(Row, 3 * (Row + Gap)), ButtonStyle::Secondary,
                Plain("Next scene"), &UiDemoPage::HandleSceneButtonClicked)
        .InLandscape(cell(1, 0));

    auto* answer = content.Text("Answer", Place::Bottom(70, 100, 40), Plain("No answer yet"),
                                TextStyle::Body().Color(White));
    // Outside the safe area's content, but lifted above the gesture bar.
    const auto footer = page.Whole().Group("Footer", Place::Bottom(60, 0, 40));
    footer.OffsetFrom(Tessaro::DangerZonePattern::Bottom);
    // Empty until HandleOrientationChanged fills it in.
    auto* orientation = footer.Text("Orientation", Place::Fill(), Plain(""),
                                    TextStyle::Body().Size(34).Color(Faint));

    page.Screen().SetTexts(answer, orientation);
    page.Screen().SetNextScene(nextScene);

    // The ask and info handlers look these screens up by type and do nothing when the manager has
    // none.
    AddDecisionScreen(ui);
    AddInfoScreen(ui);
    // The back key on the page (nothing above it to close) leaves the demo.
    ui.Manager().AddEscapeAction([] { Platform::Device::Quit(); });
}

}  // namespace

void UiDemoPage::HandleAskButtonClicked() {
    UIManager& manager = UIManager::Instance();
    auto* dialog = manager.GetScreen<UIDecisionScreen>();
    // A second press while the question stands must neither change its texts nor add the listener
    // again.
    if (dialog == nullptr || manager.IsScreenOpen(dialog)) {
        return;
    }
    dialog->SetTitle(T("CONTINUE_LABEL"));
    dialog->SetBody(T("CONTINUE_DESCRIPTION"));
    dialog->SetLeftButtonText(T("NEW_GAME_LABEL"));
    dialog->SetRightButtonText(T("CONTINUE_LABEL"));
    // Listens before the dialog opens, and only until the first answer: HandleActionTaken removes
    // the listener, so one question raises the count by one.
    dialog->OnActionTaken().Add(this, &UiDemoPage::HandleActionTaken);
    manager.OpenScreen(dialog);
}

void UiDemoPage::HandleActionTaken(ActionType action) {
    // The dialog is shared: this page's question is answered, so it stops listening.
    if (auto* dialog = UIManager::Instance().GetScreen<UIDecisionScreen>()) {
        dialog->OnActionTaken().Remove(this, &UiDemoPage::HandleActionTaken);
    }
    // The answer is recorded even when the page has no label to show it in.
    _lastAnswer = action;
    ++_answers;
    if (_answer != nullptr) {
        // Whatever is neither left nor right, such as Close, reads as dismissed.
        const char* words = action == ActionType::Left    ? "Answer: new game"
                            : action == ActionType::Right ? "Answer: continue"
                                                          : "Answer: dismissed";
        _answer->SetText(words);
    }
}

void UiDemoPage::HandleInfoButtonClicked() {
    UIManager& manager = UIManager::Instance();
    auto* info = manager.GetScreen<UIInfoScreen>();
    if (info == nullptr) {
        return;
    }
    info->SetTitle(T("RULES_LABEL"));
    // Both rules share the one body text, each starting on its own line. No answer is awaited, so
    // nothing is subscribed here.
    info->SetBody(T("RULES_GOAL") + "\n" + T("RULES_FREE"));
    manager.OpenScreen(info);
}

void UiDemoPage::HandleTurnButtonClicked() {
    using Platform::Device::Orientation;
    // Only LandscapeLeft turns to portrait; any other orientation turns to LandscapeLeft. From
    // portrait, two presses lead back to portrait.
    Platform::Device::SetOrientation(Platform::Device::CurrentOrientation() ==
                                             Orientation::LandscapeLeft
                                         ? Orientation::Portrait
                                         : Orientation::LandscapeLeft);
}

void UiDemoPage::HandleSceneButtonClicked() {
    Tessaro::SceneFade::Instance().LoadScene(_nextScene);
}

void UiDemoPage::HandleOrientationChanged() {
    // The base class handles the change first, and does so even when the label has not been set.
    UIScreen::HandleOrientationChanged();
    if (_orientation == nullptr) {
        return;
    }
    const Platform::Device::PixelSize pixels = Platform::Device::ScreenPixels();
    _orientation->SetText(ToString(UIManager::Instance().CurrentOrientation()) + ", " +
                          std::to_string(pixels.width) + " x " + std::to_string(pixels.height) +
                          " px");
}

// Each scene names the other as its next, so the scene button goes back and forth between them.
// Must run before either scene is loaded by its name, as WriteUiDemoScreenshots does.
void RegisterUiDemoScenes() {
    Platform::SceneManager::Register(UiDemoScene, [] {
        BuildPage("Screens demo", {0.16f, 0.36f, 0.42f, 1.0f}, UiDemoOtherScene);
    });
    Platform::SceneManager::Register(UiDemoOtherScene, [] {
        BuildPage("Screens demo, page two", {0.36f, 0.22f, 0.40f, 1.0f}, UiDemoScene);
    });
}

bool SceneIsUncovered() {
    // With no fade created, nothing covers the scene, and the question is answered without calling
    // Instance.
    if (!Tessaro::SceneFade::Instantiated()) {
        return true;
    }
    const Tessaro::SceneFade& fade = Tessaro::SceneFade::Instance();
    const Platform::UI::CanvasGroup* overlay = fade._canvasGroup;
    // Transparency alone is not enough: an overlay at alpha 0 that still blocks raycasts would
    // swallow the taps, so it counts as covering.
    return !fade.IsLoading() &&
           (overlay == nullptr || (!overlay->BlocksRaycasts() && overlay->Alpha() <= 0.0f));
}

std::vector<std::string> WriteUiDemoScreenshots(const std::string& folder) {
    std::error_code error;
    // The error code overload reports a failure without throwing; a folder that could not be made
    // shows up as a first screenshot that fails.
    std::filesystem::create_directories(folder, error);
    std::vector<std::string> written;
    const auto step = [](int frames) {
        for (int i = 0; i < frames; ++i) {
            Platform::Runtime::StepFrame();
        }
    };
    // Only a screenshot that was written adds its path, so a full run ends with six: three for
    // each orientation.
    const auto shoot = [&](const std::string& name) {
        const std::string path = (std::filesystem::path(folder) / (name + ".png")).string();
        if (!Platform::Render::Display::Screenshot(path)) {
            return false;
        }
        written.push_back(path);
        return true;
    };
    // Half a second at 60 frames a second: a slide and the backdrop's fade take 0.35 s.
    constexpr int Settle = 30;

    Platform::SceneManager::LoadScene(UiDemoScene);
    // The scene loads, then the cover fades away (0.65 s).
    step(2);
    // Waits at most 300 frames, five seconds at 60 a second, so a cover that stays cannot hang the
    // run. The two frames before it matter: while no SceneFade exists, SceneIsUncovered answers
    // true and the loop would end at once.
    for (int i = 0; i < 10 * Settle && !SceneIsUncovered(); ++i) {
        step(1);
    }
    for (const auto orientation :
         {Platform::Device::Orientation::Portrait, Platform::Device::Orientation::LandscapeLeft}) {
        Platform::Device::SetOrientation(orientation);
        // Lets the turned layout come to rest before it is captured.
        step(Settle);
        const std::string prefix =
            orientation == Platform::Device::Orientation::Portrait ? "portrait" : "landscape";
        auto* page = Platform::FindObjectOfType<UiDemoPage>();
        if (page == nullptr || !shoot(prefix + "-page")) {
            Platform::Log::Write(Platform::Log::Severity::Error,
                                 "the demo's screenshots could not be written to " + folder);
            return {};
        }
        // Calls the button's handler directly, so no tap has to be simulated. The frames after it
        // let the dialog finish sliding in.
        page->HandleAskButtonClicked();
        step(Settle);
        const bool decision = shoot(prefix + "-decision");
        // Closed and settled before the next step, so that the question is gone from the picture
        // of the message.
        UIManager::Instance().CloseActiveScreen();
        step(Settle);
        page->HandleInfoButtonClicked();
        step(Settle);
        const bool info = shoot(prefix + "-info");
        UIManager::Instance().CloseActiveScreen();
        step(Settle);
        // Checked only after both dialogs are closed. One failure drops the whole list, though
        // files written earlier stay in the folder.
        if (!decision || !info) {
            return {};
        }
    }
    return written;
}

}  // namespace App
