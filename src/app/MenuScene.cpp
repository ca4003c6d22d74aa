#include "app/MenuScene.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "app/DialogTemplates.hpp"
#include "app/EntryPoint.hpp"
#include "app/SettingsTemplates.hpp"
#include "app/WinScreenTemplates.hpp"
#include "common/Constants.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/ui/Canvas.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UITutorialScreens.hpp"
#include "screens/menu/UIMenuLists.hpp"
#include "screens/menu/UIMenuScreen.hpp"
#include "screens/menu/UISplash.hpp"
#include "ui/LocalizedLabel.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"
#include "ui/UIVersionBuildLabel.hpp"

namespace App {

using Platform::Vector2;
using Platform::UI::RectTransform;
using namespace Tessaro::UI;

namespace {

constexpr Platform::Render::Color White{1, 1, 1, 1};
constexpr Platform::Render::Color LightText{0.96f, 0.97f, 1.0f, 1.0f};
constexpr Platform::Render::Color Ink{0.13f, 0.16f, 0.24f, 1.0f};
// The camera's colour behind everything (seen only where no picture is).
constexpr Platform::Render::Color SceneColor{0.12f, 0.2f, 0.22f, 1.0f};
// The splash's background.
constexpr Platform::Render::Color SplashColor{0.45f, 0.16f, 0.18f, 1.0f};
// The veil over the background picture behind the lists.
constexpr Platform::Render::Color ListVeil{0.05f, 0.07f, 0.12f, 0.45f};

constexpr Vector2 MenuButton{640, 130};
constexpr float MenuGap = 30.0f;
constexpr Vector2 RoundButton{120, 120};
constexpr float TopBarHeight = 170.0f;
constexpr float DialogWidth = 880.0f;
constexpr float DialogMargin = 32.0f;
const Place CrossPlace = Place::Corner({1, 1}, {110, 110}, {22, 22});
const Place TitlePlace = Place::Top(110, 64, 140);

// A fixed size centred on a point of the parent (fractions of its size), plus an offset.
Place At(Vector2 anchor, Vector2 size, Vector2 offset = {}) {
    Place place;
    place.anchorMin = anchor;
    place.anchorMax = anchor;
    place.pivot = {0.5f, 0.5f};
    place.sizeDelta = size;
    place.position = offset;
    return place;
}

// A fixed size hanging from the middle of the parent's top edge, moved by x to the right and
// y down.
Place FromTop(Vector2 size, float x, float y) {
    Place place;
    place.anchorMin = {0.5f, 1.0f};
    place.anchorMax = {0.5f, 1.0f};
    place.pivot = {0.5f, 1.0f};
    place.sizeDelta = size;
    place.position = {x, -y};
    return place;
}

// A screen that covers the menu: the background picture under a veil, and a top bar with
// the back button and the title; its content lies below the bar.
template <class S, class Back>
ScreenTemplate<S> ListScreen(const SceneUi& ui, std::string name, const Words& title, Back back,
                             Platform::UI::Label** titleLabel = nullptr) {
    auto screen = ui.Screen<S>(std::move(name));
    screen.Edge(ScreenEdge::Right).Escapable().Animated().DangerZone(AllSides);
    // Under everything, in this order: the picture and a veil over it that takes the taps that
    // hit no control (so none reaches the screen beneath).
    auto whole = screen.Whole();
    auto content = screen.Content();
    auto bar = content.Panel("TopBar", Place::Top(TopBarHeight), "topbar");
    bar.Rect().SetAsFirstSibling();
    auto veil = whole.Image("Veil", Place::Fill(), "", ListVeil);
    veil.Rect().SetAsFirstSibling();
    auto picture = whole.Image("Picture", Place::Center({100, 100}), "");
    picture.Object().template AddComponent<BackgroundPicture>();
    picture.Rect().SetAsFirstSibling();
    content.IconButton("Back", Place::Corner({0, 1}, RoundButton, {28, 24}), "icon_back", back,
                       ButtonStyle::Round);
    Platform::UI::Label* label = content.Text("Title", Place::Top(TopBarHeight - 30, 10, 170),
                                              title, TextStyle::Title().Color(LightText));
    if (titleLabel != nullptr) {
        *titleLabel = label;
    }
    return screen;
}

template <class S>
ScreenTemplate<S> DialogScreen(const SceneUi& ui, std::string name, bool escapable = true) {
    auto dialog = ui.Screen<S>(std::move(name));
    dialog.Edge(ScreenEdge::Bottom).Backdrop().Escapable(escapable).Animated().DangerZone(AllSides);
    return dialog;
}

// ---- The main menu ----

void BuildMainMenu(const SceneUi& ui) {
    auto menu = ui.Screen<UIMenuScreen>("MenuScreen");
    menu.Edge(ScreenEdge::Left).Animated(false).Escapable(false).DangerZone(AllSides).Default();
    auto whole = menu.Whole();
    auto picture = whole.Image("Picture", Place::Center({100, 100}), "");
    picture.Object().AddComponent<BackgroundPicture>();
    picture.Object().GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);
    picture.Rect().SetAsFirstSibling();
    auto content = menu.Content();

    auto logo = content.Image("Logo", Place::Corner({0.5f, 1}, {480, 560}, {0, 60}), "logo");
    logo.InLandscape(At({0.27f, 0.5f}, {480, 560}));
    logo.Object().GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);

    UIMenuScreen::Parts parts;
    // The play buttons, hidden and inert until start-up has run.
    const float stack = 4 * MenuButton.y + 3 * MenuGap;
    auto play = content.Group("Play", At({0.5f, 0.36f}, {MenuButton.x, stack}));
    play.InLandscape(At({0.72f, 0.5f}, {MenuButton.x, stack}));
    play.FitInParent(24);
    auto* playGroup = play.Object().AddComponent<Platform::UI::CanvasGroup>();
    const auto row = [&](int index) {
        return Place::Top(MenuButton.y, static_cast<float>(index) * (MenuButton.y + MenuGap));
    };
    play.Button("Classic", row(0), ButtonStyle::Primary, Term("CLASSIC_LABEL"),
                &UIMenuScreen::HandleClassicButtonClicked);
    play.Button("Arcade", row(1), ButtonStyle::Primary, Term("CHAPTERS_LABEL"),
                &UIMenuScreen::HandleArcadeButtonClicked);
    play.Button("Daily", row(2), ButtonStyle::Primary, Term("DAILY_LABEL"),
                &UIMenuScreen::HandleDailyClicked);
    play.Button("MoreGames", row(3), ButtonStyle::Secondary, Term("MORE_GAMES_LABEL"),
                &UIMenuScreen::HandleMoreGamesClicked);

    auto corners = content.Group("Corners", Place::Fill());
    auto* cornerGroup = corners.Object().AddComponent<Platform::UI::CanvasGroup>();
    corners.IconButton("Settings", Place::Corner({0, 1}, RoundButton, {32, 32}), "icon_settings",
                       &UIMenuScreen::HandleSettingsClicked, ButtonStyle::Round);
    corners.IconButton("Quit", Place::Corner({1, 1}, RoundButton, {32, 32}), "icon_cross",
                       &UIMenuScreen::HandleQuit, ButtonStyle::Round);

    for (Platform::UI::CanvasGroup* group : {playGroup, cornerGroup}) {
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        parts.controls.push_back(group);
    }

    // The version, always shown.
    Platform::UI::Label* version = content.Text("Version", Place::Bottom(60, 16), Plain(""),
                                                TextStyle::Body().Size(30).Color({1, 1, 1, 0.8f}));
    auto* localized = version->GetGameObject().AddComponent<LocalizedLabel>();
    localized->SetTerm("VERSION_LABEL");
    version->GetGameObject().AddComponent<UIVersionBuildLabel>();

    auto spinner = whole.Image("Preloader", Place::Center({128, 128}), "spinner");
    parts.preloader = spinner.Object().GetComponent<Platform::UI::Image>();
    parts.preloader->SetRaycastTarget(false);
    menu.Screen().SetParts(parts);

    // The back key on the main menu asks whether to leave.
    ui.Manager().AddEscapeAction([] {
        UIManager& manager = UIManager::Instance();
        if (auto* exit = manager.GetScreen<UIExitScreen>()) {
            manager.OpenScreen(exit);
        }
    });
}

// ---- The lists ----

// Rows of the chapter list: one column in portrait, two in landscape.
constexpr int MaxChapters = 12;
constexpr Vector2 ChapterRow{880, 118};
constexpr float ChapterStep = 132.0f;

void BuildChapters(const SceneUi& ui) {
    auto screen = ListScreen<UIChaptersScreen>(ui, "ChaptersScreen", Term("CHAPTERS_TITLE"),
                                               &UIChaptersScreen::HandleBackButtonClicked);
    UIChaptersScreen* chapters = &screen.Screen();
    auto area = screen.Content().Group("Rows", Place::Stretch(0, 20, 0, TopBarHeight + 10));
    auto rows = area.Group("Fit", At({0.5f, 1.0f}, {ChapterRow.x, MaxChapters * ChapterStep},
                                     {0, -MaxChapters * ChapterStep / 2}));
    rows.InLandscape(At({0.5f, 1.0f}, {2 * ChapterRow.x + 60, (MaxChapters / 2) * ChapterStep},
                        {0, -(MaxChapters / 2) * ChapterStep / 2}));
    rows.FitInParent(0);
    std::vector<ListItem> items;
    for (int i = 0; i < MaxChapters; ++i) {
        const float y = static_cast<float>(i) * ChapterStep;
        const Place portrait = FromTop(ChapterRow, 0, y);
        const float column = i < MaxChapters / 2 ? -1.0f : 1.0f;
        const float landscapeY = static_cast<float>(i % (MaxChapters / 2)) * ChapterStep;
        const Place landscape = FromTop(ChapterRow, column * (ChapterRow.x / 2 + 30), landscapeY);
        const Control row = rows.Button(
            "Chapter" + std::to_string(i), portrait, ButtonStyle::Secondary, Plain(""),
            Named("HandleItemClicked", [chapters, i] { chapters->HandleItemClicked(i); }));
        row.InLandscape(landscape);
        Node<UIChaptersScreen> inside(*Platform::UI::AsRect(row.object->GetTransform()), chapters);
        char icon[16];
        std::snprintf(icon, sizeof icon, "chapter_%02d", i % 10);
        inside.Image("Icon", Place::Corner({0, 0.5f}, {92, 92}, {18, 0}), icon)
            .Object()
            .GetComponent<Platform::UI::Image>()
            ->SetRaycastTarget(false);
        TextStyle left = TextStyle::Title().Size(46).Color(Ink);
        left.align = Platform::Render::TextAlign::Left;
        TextStyle right = TextStyle::Body().Size(34);
        right.align = Platform::Render::TextAlign::Right;
        ListItem item;
        item.button = row.button;
        item.title = inside.Text("Name", Place::Stretch(132, 0, 330, 0), Plain(""), left);
        item.detail = inside.Text("Stars", Place::Stretch(500, 0, 32, 0), Plain(""), right);
        // The button's own caption stays empty.
        if (row.caption != nullptr) {
            row.caption->GetGameObject().SetActive(false);
        }
        items.push_back(item);
    }
    chapters->SetItems(std::move(items));
}

constexpr int MaxLevels = 24;
constexpr Vector2 LevelCell{176, 176};
constexpr float LevelStep = 204.0f;

void BuildLevels(const SceneUi& ui) {
    Platform::UI::Label* title = nullptr;
    auto screen = ListScreen<UILevelsScreen>(ui, "LevelsScreen", Plain(""),
                                             &UILevelsScreen::HandleBackButtonClicked, &title);
    UILevelsScreen* levels = &screen.Screen();
    levels->SetTitle(title);
    auto area = screen.Content().Group("Cells", Place::Stretch(0, 20, 0, TopBarHeight + 20));
    // Four columns of six in portrait, eight of three in landscape.
    auto grid = area.Group("Fit", At({0.5f, 0.5f}, {4 * LevelStep, 6 * LevelStep}));
    grid.InLandscape(At({0.5f, 0.5f}, {8 * LevelStep, 3 * LevelStep}));
    grid.FitInParent(0);
    std::vector<ListItem> items;
    for (int i = 0; i < MaxLevels; ++i) {
        const auto at = [](int column, int row) {
            return Place::Corner(
                {0, 1}, LevelCell,
                {static_cast<float>(column) * LevelStep + (LevelStep - LevelCell.x) / 2,
                 static_cast<float>(row) * LevelStep + (LevelStep - LevelCell.y) / 2});
        };
        const Control cell = grid.Button(
            "Level" + std::to_string(i), at(i % 4, i / 4), ButtonStyle::Secondary, Plain(""),
            Named("HandleItemClicked", [levels, i] { levels->HandleItemClicked(i); }));
        cell.InLandscape(at(i % 8, i / 8));
        Node<UILevelsScreen> inside(*Platform::UI::AsRect(cell.object->GetTransform()), levels);
        ListItem item;
        item.button = cell.button;
        item.title = inside.Text("Number", Place::Stretch(8, 48, 8, 16), Plain(""),
                                 TextStyle::Title().Size(64).Color(Ink));
        item.detail =
            inside.Text("Stars", Place::Bottom(44, 18, 8), Plain(""), TextStyle::Body().Size(30));
        if (cell.caption != nullptr) {
            cell.caption->GetGameObject().SetActive(false);
        }
        items.push_back(item);
    }
    levels->SetItems(std::move(items));
}

void BuildDaily(const SceneUi& ui) {
    auto screen = ListScreen<UIDailyScreen>(ui, "DailyScreen", Term("DAILY_TITLE"),
                                            &UIDailyScreen::HandleBackButtonClicked);
    auto area = screen.Content().Group("Area", Place::Stretch(0, 20, 0, TopBarHeight + 20));
    auto panel = area.Panel("Panel", Place::Center({DialogWidth, 620}));
    panel.FitInParent(DialogMargin);
    auto badge =
        panel.Image("Calendar", Place::Corner({0.5f, 1}, {150, 150}, {0, 60}), "button_round");
    badge.Object().GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);
    badge.Image("Icon", Place::Fill(28), "icon_calendar", White)
        .Object()
        .GetComponent<Platform::UI::Image>()
        ->SetRaycastTarget(false);
    auto* date = panel.Text("Date", Place::Top(90, 230, 40), Plain(""), TextStyle::Title());
    auto* result = panel.Text("Result", Place::Top(60, 320, 40), Plain(""), TextStyle::Body());
    panel.Button("Play", Place::Bottom(MenuButton.y, 64, 200), ButtonStyle::Primary,
                 Term("PLAY_LABEL"), &UIDailyScreen::HandlePlayButtonClicked);
    screen.Screen().SetLabels(date, result);
}

// ---- Dialogs ----

void BuildExit(const SceneUi& ui) {
    auto dialog = DialogScreen<UIExitScreen>(ui, "ExitScreen");
    auto panel = dialog.Content().Panel("Panel", Place::Center({DialogWidth, 640}));
    panel.FitInParent(DialogMargin);
    panel.Text("Title", TitlePlace, Term("EXIT_TITLE"), TextStyle::Title());
    panel.Text("Body", Place::Stretch(64, 230, 64, 200), Term("EXIT_DESCRIPTION"));
    panel.IconButton("Cross", CrossPlace, "icon_cross", &UIExitScreen::HandleCrossButtonClicked);
    panel.Button("Exit", Place::Bottom(MenuButton.y, 64, 200), ButtonStyle::Primary,
                 Term("QUIT_LABEL"), &UIExitScreen::HandleExitButtonClicked);
}

void BuildTutorialPrompt(const SceneUi& ui) {
    auto dialog = DialogScreen<UITutorialPromptScreen>(ui, "TutorialPromptScreen");
    auto panel = dialog.Content().Panel("Panel", Place::Center({DialogWidth, 860}));
    panel.FitInParent(DialogMargin);
    panel.Image("Logo", Place::Corner({0.5f, 1}, {206, 240}, {0, 50}), "logo")
        .Object()
        .GetComponent<Platform::UI::Image>()
        ->SetRaycastTarget(false);
    panel.Text("Title", Place::Top(100, 300, 60), Term("TUTORIAL_PROMPT_TITLE"),
               TextStyle::Title());
    panel.Text("Body", Place::Stretch(64, 230, 64, 420), Term("TUTORIAL_PROMPT_DESCRIPTION"));
    panel.Button("No", Place::Corner({0, 0}, {360, 130}, {64, 64}), ButtonStyle::Secondary,
                 Term("NO_LABEL"), &UITutorialPromptScreen::HandleNoButtonClicked);
    panel.Button("Yes", Place::Corner({1, 0}, {360, 130}, {64, 64}), ButtonStyle::Primary,
                 Term("YES_LABEL"), &UITutorialPromptScreen::HandleYesButtonClicked);
}

void BuildMenuScene() {
    Tessaro::SceneFade::Instance();
    Platform::GameObject* cameraObject = Platform::GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
    cameraObject->AddComponent<Platform::Render::Camera>()->SetClearColor(SceneColor);

    Platform::GameObject* entry = Platform::GameObject::Create("EntryPoint");
    entry->AddComponent<Tessaro::MobileExtensions::EntryPoint>();

    const SceneUi ui = SceneUi::Create();
    BuildMainMenu(ui);
    BuildChapters(ui);
    BuildLevels(ui);
    BuildDaily(ui);
    AddSettingsScreen(ui);
    AddSelectionScreen(ui);
    AddRulesScreen(ui);
    AddScoringScreen(ui);
    BuildExit(ui);
    BuildTutorialPrompt(ui);
    AddDecisionScreen(ui);
}

// ---- The splash ----

void BuildSplashScene() {
    // Later scene changes are covered; the splash itself is not (UISplash).
    Tessaro::SceneFade::Instance();
    // A plain background (the camera's colour) and the logo, so that the first frame shows at
    // once; workers decode the logo and what the menu shows first meanwhile.
    Platform::GameObject* cameraObject = Platform::GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
    cameraObject->AddComponent<Platform::Render::Camera>()->SetClearColor(SplashColor);

    RectTransform& root = Platform::UI::CreateRect("Splash");
    root.GetGameObject().AddComponent<Platform::UI::Canvas>();
    RectTransform& logoRect = Platform::UI::CreateRect("Logo", &root.GetGameObject());
    auto* logo = logoRect.GetGameObject().AddComponent<Platform::UI::Image>();
    logo->SetRaycastTarget(false);
    auto* splash = root.GetGameObject().AddComponent<UISplash>();
    splash->_logo = logo;
    splash->_logoAtlas = InterfaceKitPath();
    splash->_logoSprite = "logo";
    splash->_splashScreenDelay = SplashDelay;
    splash->_prefetchSprites = {"Backgrounds/" +
                                Tessaro::ToString(Tessaro::Settings::BackgroundStyle())};
}

}  // namespace

Tessaro::UI::UIHowToPlayScreen& AddRulesScreen(const SceneUi& ui) {
    auto dialog = DialogScreen<UIHowToPlayScreen>(ui, "HowToPlayScreen");
    constexpr float Width = 960.0f;
    auto panel = dialog.Content().Panel("Panel", Place::Center({Width, 1500}));
    panel.InLandscape(Place::Center({1760, 900}));
    panel.FitInParent(DialogMargin);
    panel.Text("Title", TitlePlace, Term("HOW_TO_PLAY_TITLE"), TextStyle::Title());
    panel.IconButton("Cross", CrossPlace, "icon_cross",
                     &UIHowToPlayScreen::HandleCrossButtonClicked);
    struct Rule {
        const char* term;
        const char* icon;
    };
    const Rule rules[] = {{"RULES_GOAL", "icon_check"},
                          {"RULES_FREE", "icon_info"},
                          {"RULES_MATCH", "icon_star_on"},
                          {"RULES_HELP", "icon_hint"},
                          {"RULES_TIME", "icon_calendar"}};
    std::vector<UIHowToPlayScreen::Rule> bound;
    constexpr Vector2 Paragraph{840, 230};
    for (int i = 0; i < 5; ++i) {
        const auto index = static_cast<float>(i);
        const Place portrait = FromTop(Paragraph, 0, 200 + index * 250.0f);
        // Landscape: two columns, three rules on the left and two on the right.
        const float column = i < 3 ? -1.0f : 1.0f;
        const Place landscape = FromTop(Paragraph, column * (Paragraph.x / 2 + 20),
                                        190 + static_cast<float>(i % 3) * 230.0f);
        auto paragraph = panel.Group(rules[i].term, portrait);
        paragraph.InLandscape(landscape);
        auto badge = paragraph.Image("Badge", Place::Corner({0, 0.5f}, {96, 96}), "button_round");
        badge.Object().GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);
        badge.Image("Icon", Place::Fill(18), rules[i].icon, White)
            .Object()
            .GetComponent<Platform::UI::Image>()
            ->SetRaycastTarget(false);
        TextStyle text = TextStyle::Body().Size(38);
        text.align = Platform::Render::TextAlign::Left;
        paragraph.Text("Text", Place::Stretch(124, 0, 0, 0), Term(rules[i].term), text);
        bound.push_back({rules[i].term, &paragraph.Object()});
    }
    dialog.Screen().SetRules(std::move(bound));
    return dialog.Screen();
}

// ---- BackgroundPicture ----

void BackgroundPicture::Awake() {
    Tessaro::Settings::OnBackgroundStyleChanged.Add(
        this, &BackgroundPicture::HandleBackgroundStyleChanged);
    _subscribed = true;
    HandleBackgroundStyleChanged();
}

void BackgroundPicture::OnDestroy() {
    if (_subscribed) {
        Tessaro::Settings::OnBackgroundStyleChanged.Remove(
            this, &BackgroundPicture::HandleBackgroundStyleChanged);
        _subscribed = false;
    }
}

void BackgroundPicture::HandleBackgroundStyleChanged() {
    auto* image = GetGameObject().GetComponent<Platform::UI::Image>();
    if (image == nullptr) {
        return;
    }
    const std::string path =
        "Backgrounds/" + Tessaro::ToString(Tessaro::Settings::BackgroundStyle());
    auto sprite = Platform::Resources::Load<Platform::Render::Sprite>(path);
    if (sprite == nullptr) {
        Platform::Log::Write(Platform::Log::Severity::Warning,
                             "no background picture " + path + ": plain colour instead");
        image->SetColor(SceneColor);
    } else {
        image->SetColor(White);
    }
    image->SetSprite(std::move(sprite));
}

void BackgroundPicture::LateUpdate() {
    RectTransform* rect = Platform::UI::AsRect(GetTransform());
    if (rect == nullptr) {
        return;
    }
    // The pictures are square: one as large as the longer side covers the parent.
    const Vector2 room = rect->ParentRect().Size();
    const float side = std::max(room.x, room.y);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    if (rect->SizeDelta() != Vector2{side, side}) {
        rect->SetSizeDelta({side, side});
    }
}

// ---- Registration ----

void RegisterSplashScene() {
    Platform::SceneManager::Register(SplashSceneName, BuildSplashScene);
}

void RegisterMenuScene() {
    Platform::SceneManager::Register(Tessaro::Constants::Scenes::Menu, BuildMenuScene);
}

}  // namespace App
