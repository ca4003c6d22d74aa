/*
 * Builds a one-page scene in code and offers it to the scene manager under the menu's name.
 * RegisterMenuPlaceholderScene passes BuildMenuPlaceholder as the scene's builder, unless the name
 * is already taken, so a menu registered earlier keeps it. When the builder runs, it creates the
 * page and binds the two buttons to the page's handlers, which load the game scene through the
 * fade or quit the application.
 */
#include "app/MenuPlaceholderScene.hpp"

#include "app/ScreenTemplate.hpp"
#include "common/Constants.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/device/Device.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"

namespace App {

namespace {

constexpr Platform::Render::Color White{1, 1, 1, 1};

void BuildMenuPlaceholder() {
    Tessaro::SceneFade::Instance();
    const SceneUi ui = SceneUi::Create();
    auto page = ui.Screen<MenuPlaceholderPage>("MenuPage");
    page.Edge(Tessaro::UI::ScreenEdge::Left)
        .Animated(false)
        .Escapable(false)
        .DangerZone(AllSides)
        .Default();
    page.Background("", {0.14f, 0.22f, 0.30f, 1.0f});
    const auto content = page.Content();
    content.Text("Title", Place::Top(150, 120, 40), Plain("Twinstack"),
                 TextStyle::Title().Size(80).Color(White));
    content.Text("Note", Place::Top(200, 300, 80),
                 Plain("The menus are not here yet. Start a level with --level, --layout or "
                       "--daily."),
                 TextStyle::Body().Color(White));
    constexpr float Row = 130.0f;
    // The height is that of the contents: two rows of 130 and a gap of 44 make 304, and the second
    // button starts at 130 + 44 = 174.
    const auto buttons = content.Group("Buttons", Place::Center({640, 2 * Row + 44}));
    buttons.FitInParent(24);
    buttons.Button("Play", Place::Top(Row, 0), ButtonStyle::Primary, Plain("Play again"),
                   &MenuPlaceholderPage::HandlePlayButtonClicked);
    buttons.Button("Quit", Place::Top(Row, Row + 44), ButtonStyle::Secondary, Plain("Quit"),
                   &MenuPlaceholderPage::HandleQuitButtonClicked);
    // The page itself is not escapable, so the back key needs this action of its own.
    ui.Manager().AddEscapeAction([] { Platform::Device::Quit(); });
}

}  // namespace

void MenuPlaceholderPage::HandlePlayButtonClicked() {
    Tessaro::SceneFade::Instance().LoadScene(Tessaro::Constants::Scenes::Game);
}

void MenuPlaceholderPage::HandleQuitButtonClicked() {
    Platform::Device::Quit();
}

void RegisterMenuPlaceholderScene() {
    if (Platform::SceneManager::IsRegistered(Tessaro::Constants::Scenes::Menu)) {
        return;
    }
    Platform::SceneManager::Register(Tessaro::Constants::Scenes::Menu, BuildMenuPlaceholder);
}

}  // namespace App
