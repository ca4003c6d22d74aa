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

std::string T(const char* term) {
    return LocalizationManager::GetTranslation(term);
}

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
        .Text("Title", Place::Fill(), Plain(title), TextStyle::Title().Color(White));

    constexpr float Row = 130.0f;
    constexpr float Gap = 44.0f;
    const auto buttons = content.Group("Buttons", Place::Center({640, 4 * Row + 3 * Gap}));
    buttons.FitInParent(24);
    buttons.Button("Ask", Place::Top(Row, 0), ButtonStyle::Primary, Plain("Ask a question"),
                   &UiDemoPage::HandleAskButtonClicked);
    buttons.Button("Info", Place::Top(Row, Row + Gap), ButtonStyle::Primary,
                   Plain("Show a message"), &UiDemoPage::HandleInfoButtonClicked);
    buttons.Button("Turn", Place::Top(Row, 2 * (Row + Gap)), ButtonStyle::Secondary,
                   Plain("Turn the screen"), &UiDemoPage::HandleTurnButtonClicked);
    buttons.Button("Scene", Place::Top(Row, 3 * (Row + Gap)), ButtonStyle::Secondary,
                   Plain("Next scene"), &UiDemoPage::HandleSceneButtonClicked);

    auto* answer = content.Text("Answer", Place::Bottom(70, 100, 40), Plain("No answer yet"),
                                TextStyle::Body().Color(White));
    // Outside the safe area's content, but lifted above the gesture bar.
    const auto footer = page.Whole().Group("Footer", Place::Bottom(60, 0, 40));
    footer.OffsetFrom(Tessaro::DangerZonePattern::Bottom);
    auto* orientation = footer.Text("Orientation", Place::Fill(), Plain(""),
                                    TextStyle::Body().Size(34).Color(Faint));

    page.Screen().SetTexts(answer, orientation);
    page.Screen().SetNextScene(nextScene);

    AddDecisionScreen(ui);
    AddInfoScreen(ui);
    // The back key on the page (nothing above it to close) leaves the demo.
    ui.Manager().AddEscapeAction([] { Platform::Device::Quit(); });
}

}  // namespace

void UiDemoPage::HandleAskButtonClicked() {
    UIManager& manager = UIManager::Instance();
    auto* dialog = manager.GetScreen<UIDecisionScreen>();
    if (dialog == nullptr || manager.IsScreenOpen(dialog)) {
        return;
    }
    dialog->SetTitle(T("CONTINUE_LABEL"));
    dialog->SetBody(T("CONTINUE_DESCRIPTION"));
    dialog->SetLeftButtonText(T("NEW_GAME_LABEL"));
    dialog->SetRightButtonText(T("CONTINUE_LABEL"));
    dialog->OnActionTaken().Add(this, &UiDemoPage::HandleActionTaken);
    manager.OpenScreen(dialog);
}

void UiDemoPage::HandleActionTaken(ActionType action) {
    // The dialog is shared: this page's question is answered, so it stops listening.
    if (auto* dialog = UIManager::Instance().GetScreen<UIDecisionScreen>()) {
        dialog->OnActionTaken().Remove(this, &UiDemoPage::HandleActionTaken);
    }
    _lastAnswer = action;
    ++_answers;
    if (_answer != nullptr) {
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
    info->SetBody(T("RULES_GOAL") + "\n" + T("RULES_FREE"));
    manager.OpenScreen(info);
}

void UiDemoPage::HandleTurnButtonClicked() {
    using Platform::Device::Orientation;
    Platform::Device::SetOrientation(Platform::Device::CurrentOrientation() ==
                                             Orientation::LandscapeLeft
                                         ? Orientation::Portrait
                                         : Orientation::LandscapeLeft);
}

void UiDemoPage::HandleSceneButtonClicked() {
    Tessaro::SceneFade::Instance().LoadScene(_nextScene);
}

void UiDemoPage::HandleOrientationChanged() {
    UIScreen::HandleOrientationChanged();
    if (_orientation == nullptr) {
        return;
    }
    const Platform::Device::PixelSize pixels = Platform::Device::ScreenPixels();
    _orientation->SetText(ToString(UIManager::Instance().CurrentOrientation()) + ", " +
                          std::to_string(pixels.width) + " x " + std::to_string(pixels.height) +
                          " px");
}

void RegisterUiDemoScenes() {
    Platform::SceneManager::Register(UiDemoScene, [] {
        BuildPage("Screens demo", {0.16f, 0.36f, 0.42f, 1.0f}, UiDemoOtherScene);
    });
    Platform::SceneManager::Register(UiDemoOtherScene, [] {
        BuildPage("Screens demo, page two", {0.36f, 0.22f, 0.40f, 1.0f}, UiDemoScene);
    });
}

std::vector<std::string> WriteUiDemoScreenshots(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<std::string> written;
    const auto step = [](int frames) {
        for (int i = 0; i < frames; ++i) {
            Platform::Runtime::StepFrame();
        }
    };
    const auto shoot = [&](const std::string& name) {
        const std::string path = (std::filesystem::path(folder) / (name + ".png")).string();
        if (!Platform::Render::Display::Screenshot(path)) {
            return false;
        }
        written.push_back(path);
        return true;
    };
    // Long enough for a slide and the backdrop's fade (0.35 s each) at any frame rate the
    // fixed step gives.
    constexpr int Settle = 60;

    Platform::SceneManager::LoadScene(UiDemoScene);
    step(2 * Settle);  // the scene loads, the cover fades away
    for (const auto orientation :
         {Platform::Device::Orientation::Portrait, Platform::Device::Orientation::LandscapeLeft}) {
        Platform::Device::SetOrientation(orientation);
        step(Settle);
        const std::string prefix =
            orientation == Platform::Device::Orientation::Portrait ? "portrait" : "landscape";
        auto* page = Platform::FindObjectOfType<UiDemoPage>();
        if (page == nullptr || !shoot(prefix + "-page")) {
            Platform::Log::Write(Platform::Log::Severity::Error,
                                 "the demo's screenshots could not be written to " + folder);
            return {};
        }
        page->HandleAskButtonClicked();
        step(Settle);
        const bool decision = shoot(prefix + "-decision");
        UIManager::Instance().CloseActiveScreen();
        step(Settle);
        page->HandleInfoButtonClicked();
        step(Settle);
        const bool info = shoot(prefix + "-info");
        UIManager::Instance().CloseActiveScreen();
        step(Settle);
        if (!decision || !info) {
            return {};
        }
    }
    return written;
}

}  // namespace App
