// SPDX-License-Identifier: MIT
#include "app/MenuScene.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/DialogTemplates.hpp"
#include "app/EntryPoint.hpp"
#include "app/GameScreenTemplates.hpp"
#include "app/SettingsTemplates.hpp"
#include "app/StatisticsTemplates.hpp"
#include "app/WinScreenTemplates.hpp"
#include "common/Constants.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Templates.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Display.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/ListView.hpp"
#include "platform/ui/Pager.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UITutorialScreens.hpp"
#include "screens/menu/UIMenuLists.hpp"
#include "screens/menu/UIMenuScreen.hpp"
#include "screens/menu/UISplash.hpp"
#include "ui/LocalizedLabel.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIBackgroundView.hpp"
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

// Shared by the main menu's stack, the exit dialog and the daily screen's play button. The heights
// and margins worked out from it below follow a change.
constexpr Vector2 MenuButton{640, 130};
constexpr float MenuGap = 30.0f;
constexpr Vector2 RoundButton{120, 120};
// The content of the list screens begins ten units below this height, so a taller bar pushes the
// lists down with it.
constexpr float TopBarHeight = 170.0f;
constexpr float DialogWidth = 880.0f;
constexpr float DialogMargin = 32.0f;
const Place CrossPlace = Place::Corner({1, 1}, {110, 110}, {22, 22});
const Place TitlePlace = Place::Top(110, 64, 140);

// A fixed size centred on a point of the parent (fractions of its size), plus an offset.
Place At(Vector2 anchor, Vector2 size, Vector2 offset = {}) {
    // With both anchors on one point the rectangle does not stretch with its parent, and sizeDelta
    // is its size. In a parent 1000 wide, an anchor of 0.27 puts the centre 270 from the left
    // edge.
    Place place;
    place.anchorMin = anchor;
    place.anchorMax = anchor;
    place.pivot = {0.5f, 0.5f};
    place.sizeDelta = size;
    place.position = offset;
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
    // The content node holds the bar, the button and the title, while the picture and the veil go
    // on the whole screen and so also cover what lies outside the content.
    auto content = screen.Content();
    auto bar = content.Panel("TopBar", Place::Top(TopBarHeight), "topbar");
    bar.Rect().SetAsFirstSibling();
    auto veil = whole.Image("Veil", Place::Fill(), "", ListVeil);
    veil.Rect().SetAsFirstSibling();
    // The size is only a start: BackgroundPicture sets the real one as soon as it wakes.
    auto picture = whole.Image("Picture", Place::Center({100, 100}), "");
    picture.Object().template AddComponent<BackgroundPicture>();
    // Each call moves its node to the very bottom, so the last one wins: the picture has to come
    // after the veil or it would cover it.
    picture.Rect().SetAsFirstSibling();
    content.IconButton("Back", Place::Corner({0, 1}, RoundButton, {28, 24}), "icon_back", back,
                       ButtonStyle::Round);
    // The title keeps 170 units free on both sides. The back button reaches from 28 to 148, so a
    // long title does not run under it.
    Platform::UI::Label* label = content.Text("Title", Place::Top(TopBarHeight - 30, 10, 170),
                                              title, TextStyle::Title().Color(LightText));
    // Gives the label to a caller that changes the title later. The levels screen asks for it; the
    // others leave the pointer null and keep the title they passed.
    if (titleLabel != nullptr) {
        *titleLabel = label;
    }
    return screen;
}

// The common frame of the dialogs: they come from the bottom edge over a backdrop, and the back
// key closes them unless the caller says otherwise. Panel, texts and buttons are left to the
// caller.
template <class S>
ScreenTemplate<S> DialogScreen(const SceneUi& ui, std::string name, bool escapable = true) {
    auto dialog = ui.Screen<S>(std::move(name));
    dialog.Edge(ScreenEdge::Bottom).Backdrop().Escapable(escapable).Animated().DangerZone(AllSides);
    return dialog;
}

// ---- The main menu ----

void BuildMainMenu(const SceneUi& ui) {
    auto menu = ui.Screen<UIMenuScreen>("MenuScreen");
    // Not escapable, since there is nothing beneath the main menu to go back to. The back key is
    // handled by the escape action added at the end of this function.
    menu.Edge(ScreenEdge::Left).Animated(false).Escapable(false).DangerZone(AllSides).Default();
    auto whole = menu.Whole();
    auto picture = whole.Image("Picture", Place::Center({100, 100}), "");
    picture.Object().AddComponent<BackgroundPicture>();
    // The picture fills the whole screen and must not take taps. There is no veil here as on the
    // list screens, so nothing else needs to catch them.
    picture.Object().GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);
    picture.Rect().SetAsFirstSibling();
    auto content = menu.Content();

    // In portrait the logo hangs from the top above the buttons. In landscape it stands centred at
    // 27% of the width and the buttons at 72%, side by side.
    auto logo = content.Image("Logo", Place::Corner({0.5f, 1}, {480, 560}, {0, 60}), "logo");
    logo.InLandscape(At({0.27f, 0.5f}, {480, 560}));
    logo.Object().GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);

    UIMenuScreen::Parts parts;
    // The play buttons, hidden and inert until start-up has run.
    const float stack = 4 * MenuButton.y + 3 * MenuGap;
    // Four buttons of 130 and three gaps of 30 make the group 610 high. A fifth row needs the
    // count in the stack height changed too, or it would hang out of the group.
    auto play = content.Group("Play", At({0.5f, 0.36f}, {MenuButton.x, stack}));
    play.InLandscape(At({0.72f, 0.5f}, {MenuButton.x, stack}));
    play.FitInParent(24);
    auto* playGroup = play.Object().AddComponent<Platform::UI::CanvasGroup>();
    // The top edge of a row inside the group: row 2 starts at 2 * (130 + 30) = 320, and row 3 at
    // 480 ends at 610, exactly the group's height.
    const auto row = [&](int index) {
        return Place::Top(MenuButton.y, static_cast<float>(index) * (MenuButton.y + MenuGap));
    };
    // The four captions are sized together, so a long translation of one shrinks them all and the
    // buttons keep looking alike.
    SameTextSize({play.Button("Classic", row(0), ButtonStyle::Primary, Term("CLASSIC_LABEL"),
                              &UIMenuScreen::HandleClassicButtonClicked)
                      .caption,
                  play.Button("Arcade", row(1), ButtonStyle::Primary, Term("CHAPTERS_LABEL"),
                              &UIMenuScreen::HandleArcadeButtonClicked)
                      .caption,
                  play.Button("Daily", row(2), ButtonStyle::Primary, Term("DAILY_LABEL"),
                              &UIMenuScreen::HandleDailyClicked)
                      .caption,
                  play.Button("MoreGames", row(3), ButtonStyle::Secondary, Term("MORE_GAMES_LABEL"),
                              &UIMenuScreen::HandleMoreGamesClicked)
                      .caption});

    // A group of its own beside the play buttons, because these icons sit in the screen's corners
    // and not in the stack. It has its own CanvasGroup, so both can be hidden in the same way.
    auto corners = content.Group("Corners", Place::Fill());
    auto* cornerGroup = corners.Object().AddComponent<Platform::UI::CanvasGroup>();
    corners.IconButton("Settings", Place::Corner({0, 1}, RoundButton, {32, 32}), "icon_settings",
                       &UIMenuScreen::HandleSettingsClicked, ButtonStyle::Round);
    corners.IconButton("Quit", Place::Corner({1, 1}, RoundButton, {32, 32}), "icon_cross",
                       &UIMenuScreen::HandleQuit, ButtonStyle::Round);
    // Stands to the right of the settings button: its margin of 32, its width of 120 and a gap of
    // 24 put this one at 176.
    corners.IconButton("Statistics",
                       Place::Corner({0, 1}, RoundButton, {32 + RoundButton.x + 24, 32}),
                       "icon_stats", &UIMenuScreen::HandleStatisticsClicked, ButtonStyle::Round);

    // All three settings are needed: an alpha of zero only makes the buttons invisible, and they
    // would still take taps. The screen gets both groups in parts.controls, so a further group of
    // controls has to join this loop to be treated alike.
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

    // Belongs to the whole screen and to neither of the hidden groups, so it can be seen while the
    // buttons cannot.
    auto spinner = whole.Image("Preloader", Place::Center({128, 128}), "spinner");
    parts.preloader = spinner.Object().GetComponent<Platform::UI::Image>();
    parts.preloader->SetRaycastTarget(false);
    menu.Screen().SetParts(parts);

    // The back key on the main menu asks whether to leave.
    ui.Manager().AddEscapeAction([] {
        // The exit screen is looked up when the key is pressed and not captured here, because
        // BuildMenuScene builds it after the main menu. If the manager has no such screen, the key
        // does nothing.
        UIManager& manager = UIManager::Instance();
        if (auto* exit = manager.GetScreen<UIExitScreen>()) {
            manager.OpenScreen(exit);
        }
    });
}

// ---- The lists ----

// Templates of the pooled parts of the lists, built by the pools and the calendar.
constexpr const char* ChapterViewTemplate = "Menu/ChapterView";
// The same string is used to register the builder and to create the pool. They must agree, which
// is why it is a constant.
constexpr const char* LevelPageTemplate = "Menu/LevelPage";
constexpr const char* CalendarPageTemplate = "Menu/CalendarPage";

constexpr float ChapterListWidth = 960.0f;
constexpr float ChapterCellHeight = 236.0f;
constexpr Platform::Render::Color Faint{0.13f, 0.16f, 0.24f, 0.55f};
constexpr Platform::Render::Color Gold{0.98f, 0.74f, 0.22f, 1.0f};

// A rectangle on a template's root object (made a UI object), for pooled parts.
Platform::UI::RectTransform& RootRect(Platform::GameObject& root) {
    // A template's root may come with a plain transform, which AsRect answers with null. It is
    // then changed to a rectangle transform, so that places can be applied and children laid out
    // in it.
    if (auto* rect = Platform::UI::AsRect(root.GetTransform())) {
        return *rect;
    }
    return root.UseTransform<RectTransform>();
}

// Fetches the image of a node and, as a side effect, stops it from taking taps. Many callers
// ignore the result and call it just for that: decorations on top of a button would otherwise
// swallow its taps. Null when the node has no image.
Platform::UI::Image* ImageOf(const NodeBase& node) {
    auto* image = node.Object().GetComponent<Platform::UI::Image>();
    if (image != nullptr) {
        image->SetRaycastTarget(false);
    }
    return image;
}

// Keeps an icon just left of its caption's text, the caption centred in its rectangle, which
// starts where the icon starts plus the icon's width and gap: icon and text stand centred
// together whatever the length of the text.
class IconBeforeText : public Platform::Component {
public:
    void SetCaption(Platform::UI::Label* caption) { _caption = caption; }

protected:
    // Runs every frame after the updates, so the icon follows when the text changes with the
    // language or the streak.
    void LateUpdate() override {
        const Platform::UI::Label* caption = _caption.Get();
        RectTransform* rect = Platform::UI::AsRect(GetTransform());
        // The caption is held through a Ref, which can turn out empty, and a rectangle may be
        // missing. The icon then stays where it is.
        if (caption == nullptr || rect == nullptr || caption->Rect() == nullptr) {
            return;
        }
        const float room = caption->Rect()->RectSize().x;
        // Half of the room the text leaves free. In the 640 wide streak row the caption has 570; a
        // text of 300 gives x = 135. The icon starts there and the text at 70 + 135 = 205, so the
        // pair of 370 has 135 on either side. A text as wide as the room or wider gives 0.
        const float x = std::max(0.0f, (room - std::min(caption->DrawnSize().x, room)) / 2);
        // Writes the position only when it really moved, so a caption at rest does not change the
        // layout in every frame.
        if (std::abs(rect->AnchoredPosition().x - x) > 0.01f) {
            rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
        }
    }

private:
    Platform::Ref<Platform::UI::Label> _caption;
};

// A horizontal bar: its track and, over it, the fill (an image filled from the left).
template <class S>
Platform::UI::Image* AddBar(const Node<S>& parent, const Place& place) {
    // The fill is a child of the track and as large as it. The progress is shown by the fill
    // amount, not by resizing, so the picture's rounded or drawn ends are not squeezed.
    auto track = parent.Panel("Track", place, "timebar_track");
    ImageOf(track);
    auto fill = track.Image("Fill", Place::Fill(), "timebar_fill");
    Platform::UI::Image* image = ImageOf(fill);
    image->SetType(Platform::UI::Image::Type::Filled);
    image->SetFillMethod(Platform::Render::Draw::FillMethod::Horizontal);
    image->SetFillOrigin(Platform::Render::Draw::FillOrigin::Left);
    // Empty until the view that gets the image sets a value. Without this a full bar could show
    // before the first update.
    image->SetFillAmount(0.0f);
    return image;
}

// Takes the style by value, so the caller's style stays as it was and calls can be nested in an
// argument list.
TextStyle Left(TextStyle style) {
    style.align = Platform::Render::TextAlign::Left;
    return style;
}

// Builds one pooled row of the chapter list with placeholder content. The texts, icons and bars
// are handed to UIChapterView through its parts, and the same row can show different chapters as
// it is reused.
void BuildChapterView(Platform::GameObject& root) {
    RectTransform& rect = RootRect(root);
    Place::Top(ChapterCellHeight).ApplyTo(rect);
    Node<UIChaptersScreen> cell(rect, nullptr);
    auto frame = cell.Group("Frame", Place::Fill(6));
    // The whole row is one button. It gets just a name here, for scripted sessions, and an empty
    // function; the button itself goes to the view in parts.button.
    const Control button = frame.Button("Button", Place::Fill(), ButtonStyle::Secondary, Plain(""),
                                        Named("HandleItemClicked", std::function<void()>{}));
    // The row has its own texts, so the caption that comes with a button is switched off.
    if (button.caption != nullptr) {
        button.caption->GetGameObject().SetActive(false);
    }
    // What follows becomes a child of the button's own rectangle, so it lies over the button's
    // face and moves with it.
    Node<UIChaptersScreen> inside(*Platform::UI::AsRect(button.object->GetTransform()), nullptr);
    UIChapterView::Parts parts;
    parts.button = button.button;
    parts.leftIcon = ImageOf(
        inside.Image("LeftIcon", Place::Corner({0, 0.5f}, {170, 170}, {24, 0}), "chapter_00"));
    // The faded icon stands in the top row left of the difficulty badge, clear of it and of
    // the title.
    auto right = inside.Image("RightIcon", Place::Corner({1, 1}, {64, 64}, {226, 22}), "chapter_00",
                              {1, 1, 1, 0.45f});
    parts.rightIcon = ImageOf(right);

    auto* title = inside.Text("Title", Place::Stretch(220, 140, 300, 18), Plain(""),
                              Left(TextStyle::Title().Size(52).Color(Ink)));
    parts.title = title->GetGameObject().AddComponent<LocalizedLabel>();
    parts.title->SetLabel(title);

    auto stars = inside.Group("StarsBar", Place::Stretch(220, 84, 300, 96));
    ImageOf(stars.Image("Star", Place::Corner({0, 0.5f}, {52, 52}), "icon_star_on", Gold));
    parts.starsBar = &stars.Object();
    parts.starsProgress = stars.Text("Stars", Place::Stretch(64, 0, 0, 0), Plain(""),
                                     Left(TextStyle::Body().Size(38).Color(Ink)));

    // Lies from 26 to 68 above the bottom of the row, in the strip that the lock line further down
    // also uses.
    auto progress = inside.Group("ProgressBar", Place::Stretch(220, 26, 200, 156));
    parts.progressBar = &progress.Object();
    // The bar ends 130 before the right edge, which leaves the 120 wide percentage its own space.
    parts.progressBarValue = AddBar(progress, Place::Stretch(0, 12, 130, 12));
    TextStyle percent = TextStyle::Body().Size(36).Color(Ink);
    percent.align = Platform::Render::TextAlign::Right;
    parts.progressText =
        progress.Text("Percent", Place::Corner({1, 0.5f}, {120, 56}), Plain(""), percent);

    auto difficulty = inside.Group("Difficulty", Place::Corner({1, 0.5f}, {180, 150}, {24, -6}));
    auto icon = difficulty.Image("Icon", Place::Corner({0.5f, 1}, {86, 86}), "difficulty_Easy");
    auto* view = difficulty.Object().AddComponent<UIDifficultyView>();
    view->SetIcon(ImageOf(icon));
    auto* name = difficulty.Text("Name", Place::Bottom(50), Plain(""),
                                 TextStyle::Body().Size(32).Color(Ink));
    auto* nameTerm = name->GetGameObject().AddComponent<LocalizedLabel>();
    nameTerm->SetLabel(name);
    view->SetLabel(nameTerm);
    std::vector<std::shared_ptr<Platform::Render::Sprite>> icons;
    const auto kit = InterfaceKit();
    // The view gets the icons as a plain list, so their order carries the meaning: from Easy to
    // Master. Without the kit a null is pushed for each, which keeps the list at four entries.
    for (const char* sprite :
         {"difficulty_Easy", "difficulty_Medium", "difficulty_Hard", "difficulty_Master"}) {
        icons.push_back(kit ? kit->GetSprite(sprite) : nullptr);
    }
    view->SetIcons(std::move(icons));
    parts.difficultyView = view;

    auto required = inside.Group("Required", Place::Stretch(220, 26, 200, 110));
    ImageOf(required.Image("Lock", Place::Corner({0, 0.5f}, {56, 56}), "icon_lock", Ink));
    parts.required = &required.Object();
    parts.requiredLabel = required.Text("Label", Place::Stretch(70, 0, 0, 0), Plain(""),
                                        Left(TextStyle::Body().Size(36).Color(Ink)));
    // This line reaches from 26 to 114 above the bottom and so overlaps both the stars and the
    // progress line. It starts hidden to keep them from being drawn over one another.
    required.Object().SetActive(false);

    root.AddComponent<UIChapterView>()->SetParts(parts);
}

void BuildChapters(const SceneUi& ui) {
    auto screen = ListScreen<UIChaptersScreen>(ui, "ChaptersScreen", Term("CHAPTERS_TITLE"),
                                               &UIChaptersScreen::HandleBackButtonClicked);
    UIChaptersScreen::Parts parts;
    auto total = screen.Content().Group("TotalStars", Place::Corner({1, 1}, {220, 110}, {24, 30}));
    ImageOf(total.Image("Star", Place::Corner({0, 0.5f}, {72, 72}), "icon_star_on", Gold));
    parts.totalStars = total.Text("Count", Place::Stretch(84, 0, 0, 0), Plain(""),
                                  Left(TextStyle::Title().Size(50).Color(LightText)));
    auto area = screen.Content().Group("Area", Place::Stretch(0, 0, 0, TopBarHeight + 10));
    auto list = area.Group("List", Place::Stretch(0, 0, 0, 0));
    // The list keeps its width and the screen's height, centred.
    Place column;
    // Equal x anchors and a sizeDelta of 960 fix the width, while y anchors of 0 and 1 with a
    // sizeDelta of 0 make the column exactly as high as its parent.
    column.anchorMin = {0.5f, 0.0f};
    column.anchorMax = {0.5f, 1.0f};
    column.sizeDelta = {ChapterListWidth, 0.0f};
    column.ApplyTo(list.Rect());
    // Clips the rows at the edges of the list, so they do not show over the top bar while
    // scrolling.
    list.Object().AddComponent<Platform::UI::RectMask>();
    parts.scroller = list.Object().AddComponent<Platform::UI::ListView>();
    parts.scroller->SetSpacing(16.0f);
    parts.scroller->SetPadding(10.0f, 30.0f);
    parts.cellHeight = ChapterCellHeight;
    // Registered before the pool is switched on, since the pool builds its rows from this name.
    Platform::Templates::Register(ChapterViewTemplate, BuildChapterView);
    Platform::GameObject* poolObject = Platform::GameObject::Create("ChapterViewsPool");
    poolObject->GetTransform().SetParent(&screen.Screen().GetTransform(), false);
    // The pool object stays inactive while the component is added and its size is set. Switching
    // it on afterwards lets the pool start with the size already known.
    poolObject->SetActive(false);
    parts.chapterViewsPool = poolObject->AddComponent<Tessaro::Pool>(ChapterViewTemplate);
    parts.chapterViewsPool->SetPoolSize(8);
    poolObject->SetActive(true);
    const auto kit = InterfaceKit();
    // The place in the list is the number in the sprite's name, from chapter_00 to chapter_09. A
    // missing kit leaves nulls, so later icons do not slide into the wrong place. The name needs
    // 11 characters with its end, which fits the buffer.
    for (int i = 0; i < 10; ++i) {
        char icon[16];
        std::snprintf(icon, sizeof icon, "chapter_%02d", i);
        parts.icons.push_back(kit ? kit->GetSprite(icon) : nullptr);
    }
    // The parts are moved into the screen, so nothing may be read from them after this line.
    screen.Screen().SetParts(std::move(parts));
}

// The level pages: two columns of three in portrait, three of two in landscape.
constexpr Vector2 LevelCell{340, 380};
constexpr Vector2 LevelSpacing{36, 24};
// The number of dots that are built. They are made once, before the number of pages is known.
constexpr int MaxPageDots = 8;

Place GridPlace(float columns, float rows) {
    // The cells plus the gaps between them, one gap fewer than cells. Two by three gives 716 by
    // 1188, and three by two gives 1092 by 784.
    return Place::Center({columns * LevelCell.x + (columns - 1) * LevelSpacing.x,
                          rows * LevelCell.y + (rows - 1) * LevelSpacing.y});
}

// Builds one level's button and appends it to out. The page passes that list on, so the order of
// the calls is the order of the levels on the page.
void BuildLevelView(Node<UILevelsScreen>& grid, int index,
                    std::vector<Platform::GameObject*>& out) {
    // The centred place gives only the size that matters here; the grid layout on the parent
    // decides where the cell stands.
    const Control button = grid.Button("Level" + std::to_string(index), Place::Center(LevelCell),
                                       ButtonStyle::Secondary, Plain(""),
                                       Named("HandleItemClicked", std::function<void()>{}));
    if (button.caption != nullptr) {
        button.caption->GetGameObject().SetActive(false);
    }
    Node<UILevelsScreen> inside(*Platform::UI::AsRect(button.object->GetTransform()), nullptr);
    UILevelView::Parts parts;
    parts.button = button.button;
    parts.title = inside.Text("Number", Place::Top(64, 12), Plain(""),
                              TextStyle::Title().Size(50).Color(Ink));
    auto frame = inside.Image("PreviewFrame", Place::Corner({0.5f, 1}, {276, 196}, {0, 80}), "",
                              {0.13f, 0.16f, 0.24f, 0.08f});
    ImageOf(frame);
    parts.preview = ImageOf(frame.Image("Preview", Place::Fill(4), ""));
    auto stars = inside.Group("Stars", Place::Bottom(56, 44, 70));
    std::vector<Platform::UI::Toggle*> toggles;
    // The stars stand at -66, 0 and 66 from the centre. At 56 wide they leave 10 between them.
    for (int s = 0; s < 3; ++s) {
        auto star = stars.Image("Star" + std::to_string(s),
                                Place::Center({56, 56}, {static_cast<float>(s - 1) * 66.0f, 0}),
                                "win_star_off");
        ImageOf(star);
        auto lit = star.Image("On", Place::Fill(), "win_star_on");
        // A toggle used only for display: the unlit star is always there and the lit one over it
        // is the check graphic. It is not interactable, so a tap on the stars counts as a tap on
        // the level.
        auto* toggle = star.Object().AddComponent<Platform::UI::Toggle>();
        toggle->SetCheckGraphic(ImageOf(lit));
        toggle->SetInteractable(false);
        toggles.push_back(toggle);
    }
    auto* starsView = stars.Object().AddComponent<UIStarsView>();
    starsView->SetToggles(std::move(toggles));
    parts.starsView = starsView;
    auto time = inside.Group("Time", Place::Bottom(44, 8, 20));
    parts.time = &time.Object();
    parts.bestTime =
        time.Text("BestTime", Place::Fill(), Plain(""), TextStyle::Body().Size(34).Color(Faint));
    // Added last so that it is drawn over the number, the preview and the stars.
    auto locked = inside.Panel("Locked", Place::Fill(8), "level_lock_overlay");
    locked.Object().GetComponent<Platform::UI::Image>()->SetColor({1, 1, 1, 0.6f});
    // With taps switched off on the overlay, a tap on a locked level still reaches the button
    // under it.
    ImageOf(locked);
    ImageOf(locked.Image("Lock", Place::Center({132, 132}, {0, -20}), "level_lock"));
    parts.locked = &locked.Object();
    button.object->AddComponent<UILevelView>()->SetParts(parts);
    out.push_back(button.object);
}

// Builds one pooled page. The grid's rectangle has a size for each orientation, and the page view
// gets the layout so that the number of columns can change with it.
void BuildLevelPage(Platform::GameObject& root) {
    RectTransform& rect = RootRect(root);
    rect.Stretch();
    Node<UILevelsScreen> page(rect, nullptr);
    auto grid = page.Group("Grid", GridPlace(2, 3));
    grid.InLandscape(GridPlace(3, 2));
    grid.FitInParent(0);
    auto* layout = grid.Object().AddComponent<Platform::UI::GridLayout>();
    layout->SetCellSize(LevelCell);
    layout->SetSpacing(LevelSpacing);
    layout->SetConstraint(Platform::UI::GridLayout::Constraint::FixedColumnCount);
    std::vector<Platform::GameObject*> views;
    // The grid's rectangle has room for six cells in either orientation. LevelsPerPage has to
    // agree with that, or the cells would run out of it.
    for (int i = 0; i < Tessaro::Constants::UI::LevelsPerPage; ++i) {
        BuildLevelView(grid, i, views);
    }
    auto* pageView = root.AddComponent<UIPageView>();
    pageView->SetGridLayout(layout);
    // The two column counts that GridPlace is called with above. They have to be changed together
    // with it.
    pageView->SetConstraints(2, 3);
    pageView->SetLevelViews(std::move(views));
}

void BuildLevels(const SceneUi& ui) {
    // Filled in by ListScreen. The title starts empty and gets a LocalizedLabel, because it
    // depends on what is opened and cannot be given as a fixed term.
    Platform::UI::Label* title = nullptr;
    auto screen = ListScreen<UILevelsScreen>(ui, "LevelsScreen", Plain(""),
                                             &UILevelsScreen::HandleBackButtonClicked, &title);
    UILevelsScreen::Parts parts;
    parts.title = title->GetGameObject().AddComponent<LocalizedLabel>();
    parts.title->SetLabel(title);
    auto total = screen.Content().Group("TotalStars", Place::Corner({1, 1}, {220, 110}, {24, 30}));
    ImageOf(total.Image("Star", Place::Corner({0, 0.5f}, {72, 72}), "icon_star_on", Gold));
    parts.totalStars = total.Text("Count", Place::Stretch(84, 0, 0, 0), Plain(""),
                                  Left(TextStyle::Title().Size(50).Color(LightText)));
    auto area = screen.Content().Group("Area", Place::Stretch(0, 0, 0, TopBarHeight + 10));
    // The 64 units kept free at the bottom hold the row of page dots, which is 28 high.
    auto pages = area.Group("Pages", Place::Stretch(0, 64, 0, 0));
    parts.scrollSnap = pages.Object().AddComponent<Platform::UI::Pager>();
    parts.scrollSnap->SetSwipeThreshold(40.0f);
    parts.cellSize = LevelCell;
    parts.spacing = LevelSpacing;
    const Control previous =
        area.IconButton("Previous", Place::Center({110, 110}), "icon_previous",
                        &UILevelsScreen::HandlePreviousButtonClicked, ButtonStyle::Round);
    const Control next =
        area.IconButton("Next", Place::Center({110, 110}), "icon_next",
                        &UILevelsScreen::HandleNextButtonClicked, ButtonStyle::Round);
    parts.previousButton = Platform::UI::AsRect(previous.object->GetTransform());
    parts.nextButton = Platform::UI::AsRect(next.object->GetTransform());

    auto dots = area.Group("Paginator", Place::Corner({0.5f, 0}, {100, 28}));
    auto* row = dots.Object().AddComponent<Platform::UI::HorizontalLayout>();
    row->SetSpacing(22.0f);
    std::vector<Platform::GameObject*> dotObjects;
    // Each dot is kept twice: its image for the screen's parts and its object for the paginator.
    // Both lists have the same order.
    for (int i = 0; i < MaxPageDots; ++i) {
        auto dot = dots.Image("Dot" + std::to_string(i), Place::Center({28, 28}), "button_round",
                              {1, 1, 1, 0.4f});
        parts.dots.push_back(ImageOf(dot));
        dotObjects.push_back(&dot.Object());
    }
    auto* paginator = dots.Object().AddComponent<UIPaginator>();
    paginator->SetDots(std::move(dotObjects));
    // The first dot also serves as the template. The loop above must have run by now, since taking
    // the front of an empty list of children is undefined.
    paginator->SetDotTemplate(
        Platform::UI::AsRect(*dots.Object().GetTransform().Children().front()));
    parts.paginator = paginator;

    Platform::Templates::Register(LevelPageTemplate, BuildLevelPage);
    Platform::GameObject* poolObject = Platform::GameObject::Create("LevelPagesPool");
    poolObject->GetTransform().SetParent(&screen.Screen().GetTransform(), false);
    // Inactive until the size is set, as with the pool of chapter rows.
    poolObject->SetActive(false);
    parts.levelPagesPool = poolObject->AddComponent<Tessaro::Pool>(LevelPageTemplate);
    parts.levelPagesPool->SetPoolSize(4);
    poolObject->SetActive(true);
    screen.Screen().SetParts(std::move(parts));
}

// ---- The daily calendar ----

constexpr Vector2 DayCell{120, 104};
constexpr float DayGap = 10.0f;
// Six weeks of seven days. A month of 31 days that begins in the last column fills 6 + 31 = 37
// cells, so five rows would not be enough.
constexpr int CalendarCells = 42;
constexpr Vector2 CalendarSize{940, 980};
constexpr Vector2 ProgressSize{900, 250};
// The play button, and under it the daily streak with a word on where it stands.
constexpr Vector2 PlayRowSize{900, 270};

// Builds one month as an empty sheet: the weekday names and 42 cells without numbers. The pager of
// the calendar shows such pages, and UICalendarPage gets the cells to fill them.
void BuildCalendarPage(Platform::GameObject& root) {
    RectTransform& rect = RootRect(root);
    rect.Stretch();
    Node<UIDailyScreen> page(rect, nullptr);
    auto content = page.Group("Content", Place::Fill());
    // 7 * 120 + 6 * 10 = 900, which is just the width the calendar panel leaves its pages: 940
    // less 20 on each side.
    const float gridWidth = 7 * DayCell.x + 6 * DayGap;
    auto weekdays = content.Group("Weekdays", Place::Corner({0.5f, 1}, {gridWidth, 56}));
    // The names step by the same 130 units as the cells below, so each stands over its column:
    // number 3 starts at 390.
    for (int d = 0; d < 7; ++d) {
        weekdays.Text("Day" + std::to_string(d),
                      Place::Corner({0, 0.5f}, {DayCell.x, 56},
                                    {static_cast<float>(d) * (DayCell.x + DayGap), 0}),
                      Term("DD_WEEKDAY_" + std::to_string(d)),
                      TextStyle::Body().Size(32).Color(Faint));
    }
    auto grid = content.Group(
        "Days", Place::Corner({0.5f, 1}, {gridWidth, 6 * DayCell.y + 5 * DayGap}, {0, 66}));
    std::vector<UICalendarItem*> items;
    for (int i = 0; i < CalendarCells; ++i) {
        // The remainder by 7 is the column and the quotient the row. Cell 17 is in column 3 of row
        // 2, at x = 390 and y = 2 * 114 = 228.
        const float x = static_cast<float>(i % 7) * (DayCell.x + DayGap);
        const float y = static_cast<float>(i / 7) * (DayCell.y + DayGap);
        auto cell = grid.Group("Cell" + std::to_string(i), Place::Corner({0, 1}, DayCell, {x, y}));
        auto back = cell.Image("Back", Place::Fill(), "calendar_cell");
        // The cell's background is the button and the one image here that keeps taking taps; the
        // selection ring and the won mark over it are switched off for taps.
        auto* button = back.Object().AddComponent<Platform::UI::Button>();
        UICalendarItem::Parts parts;
        parts.button = button;
        parts.background = back.Object().GetComponent<Platform::UI::Image>();
        // The negative inset makes the ring 4 units larger than the cell on every side. Two
        // neighbours would still fit into the gap of 10.
        parts.selected = &back.Image("Selected", Place::Fill(-4), "calendar_selection").Object();
        // The line above kept only the object, so a node is wrapped around its rectangle again
        // just to switch off its taps.
        ImageOf(
            Node<UIDailyScreen>(*Platform::UI::AsRect(parts.selected->GetTransform()), nullptr));
        parts.selected->SetActive(false);
        parts.label =
            back.Text("Number", Place::Fill(), Plain(""), TextStyle::Title().Size(44).Color(Ink));
        auto won = back.Image("Won", Place::Center({76, 76}), "calendar_won");
        ImageOf(won);
        parts.passed = &won.Object();
        parts.passed->SetActive(false);
        auto* item = cell.Object().AddComponent<UICalendarItem>();
        item->SetParts(parts);
        items.push_back(item);
    }
    auto* calendarPage = root.AddComponent<UICalendarPage>();
    // Handed over row by row from the top left, so the index in the list gives both the week and
    // the weekday.
    calendarPage->SetDays(std::move(items));
    calendarPage->SetContent(&content.Object());
}

void BuildDaily(const SceneUi& ui) {
    auto screen = ListScreen<UIDailyScreen>(ui, "DailyScreen", Term("DAILY_TITLE"),
                                            &UIDailyScreen::HandleBackButtonClicked);
    UIDailyScreen::Parts parts;
    auto area = screen.Content().Group("Area", Place::Stretch(0, 0, 0, TopBarHeight + 10));
    // One box of a fixed size for each orientation, scaled as a whole. Stacked, the three blocks
    // need 980 + 250 + 270 = 1500 of 1720; side by side, the calendar and the others need 940 +
    // 900 = 1840 of 1960.
    auto fit = area.Group("Fit", Place::Center({1000, 1720}));
    fit.InLandscape(Place::Center({1960, 1000}));
    fit.FitInParent(10);

    // The calendar, the progress panel and the play row are all put in the centre here, one over
    // another. The screen gets their three rectangles in its parts, so where they finally stand is
    // not decided in this function.
    auto calendar = fit.Panel("Calendar", Place::Center(CalendarSize));
    parts.calendarRect = &calendar.Rect();
    auto* view = calendar.Object().AddComponent<UICalendarView>();
    UICalendarView::Parts viewParts;
    auto* header =
        calendar.Text("Month", Place::Top(100, 20, 150), Plain(""), TextStyle::Title().Color(Ink));
    viewParts.header = header->GetGameObject().AddComponent<LocalizedLabel>();
    viewParts.header->SetLabel(header);
    // Makes one month arrow. Its method belongs to the calendar view and not to the screen, so a
    // lambda that holds the view calls it, and the name for scripted sessions has to be given by
    // hand. The name is compared as a std::string, since comparing two char pointers would compare
    // addresses.
    const auto pageButton = [&](const char* name, Vector2 corner, const char* icon,
                                void (UICalendarView::*method)()) {
        const Control control =
            calendar.IconButton(name, Place::Corner(corner, {100, 100}, {26, 20}), icon,
                                Named(name == std::string("Previous") ? "HandlePreviousMonthClicked"
                                                                      : "HandleNextMonthClicked",
                                      [view, method] { (view->*method)(); }),
                                ButtonStyle::Round);
        return control.object;
    };
    viewParts.previousButton = pageButton("Previous", {0, 1}, "icon_previous",
                                          &UICalendarView::HandlePreviousButtonClicked);
    viewParts.nextButton =
        pageButton("Next", {1, 1}, "icon_next", &UICalendarView::HandleNextButtonClicked);
    auto pages = calendar.Group("Pages", Place::Stretch(20, 20, 20, 140));
    // Hides the neighbouring months, which would otherwise be seen beside the panel during a
    // swipe.
    pages.Object().AddComponent<Platform::UI::RectMask>();
    viewParts.scrollSnap = pages.Object().AddComponent<Platform::UI::Pager>();
    viewParts.scrollSnap->SetSwipeThreshold(40.0f);

    auto progress = fit.Panel("Progress", Place::Center(ProgressSize));
    parts.progressRect = &progress.Rect();
    auto* progressView = progress.Object().AddComponent<UICalendarProgress>();
    UICalendarProgress::Parts progressParts;
    // The panel is 900 wide: this text ends at 600, where the year begins. Below, the bar ends at
    // 660 and the count starts at 680, so neither pair overlaps.
    progressParts.monthDayText = progress.Text("MonthDay", Place::Stretch(48, 130, 300, 26),
                                               Plain(""), Left(TextStyle::Title().Color(Ink)));
    TextStyle yearStyle = TextStyle::Title().Size(48).Color(Faint);
    yearStyle.align = Platform::Render::TextAlign::Right;
    progressParts.yearText =
        progress.Text("Year", Place::Stretch(600, 130, 48, 26), Plain(""), yearStyle);
    progressParts.progressBar = AddBar(progress, Place::Stretch(48, 56, 240, 150));
    TextStyle count = TextStyle::Title().Size(46).Color(Ink);
    count.align = Platform::Render::TextAlign::Right;
    progressParts.progressText =
        progress.Text("Count", Place::Stretch(680, 40, 48, 134), Plain(""), count);
    progressView->SetParts(progressParts);
    viewParts.calendarProgress = progressView;

    auto play = fit.Group("PlayRow", Place::Center(PlayRowSize));
    // The field is called pushNotifications, but what it holds is the rectangle of the whole play
    // row with the streak below the button.
    parts.pushNotifications = &play.Rect();
    // The side margin of (900 - 640) / 2 = 130 gives the button the width of the main menu's
    // buttons.
    play.Button("Play", Place::Top(MenuButton.y, 0, (PlayRowSize.x - MenuButton.x) / 2),
                ButtonStyle::Primary, Term("PLAY_LABEL"), &UIDailyScreen::HandlePlayButtonClicked);
    auto streak = play.Group("Streak", Place::Top(56, MenuButton.y + 16, 130));
    auto flame = streak.Image("Icon", Place::Corner({0, 0.5f}, {56, 56}), "icon_streak", Gold);
    ImageOf(flame);
    Platform::UI::Label* caption = streak.Text("Caption", Place::Stretch(70, 0, 0, 0), Plain(""),
                                               TextStyle::Title().Size(38).Color(LightText));
    // A long translation is drawn smaller. The icon is placed by the width actually drawn, so it
    // stays next to the text.
    caption->SetShrinkToFit(true);
    flame.Object().AddComponent<IconBeforeText>()->SetCaption(caption);
    parts.streakCaption = caption->GetGameObject().AddComponent<LocalizedLabel>();
    parts.streakCaption->SetLabel(caption);
    Platform::UI::Label* message = play.Text("StreakText", Place::Bottom(76, 0, 20), Plain(""),
                                             TextStyle::Body().Size(32).Color(LightText));
    message->SetShrinkToFit(true);
    parts.streakText = message->GetGameObject().AddComponent<LocalizedLabel>();
    parts.streakText->SetLabel(message);

    // Only now are the view's parts complete, since the progress panel was built after the
    // calendar. The page template is registered before its name is given to the view.
    view->SetParts(viewParts);
    Platform::Templates::Register(CalendarPageTemplate, BuildCalendarPage);
    view->SetPageTemplate(CalendarPageTemplate);
    parts.calendarView = view;
    parts.calendarProgress = progressView;
    screen.Screen().SetParts(parts);
}

// ---- Dialogs ----

void BuildExit(const SceneUi& ui) {
    // Opened by the back key on the main menu, which finds it by its type through the manager.
    auto dialog = DialogScreen<UIExitScreen>(ui, "ExitScreen");
    auto panel = dialog.Content().Panel("Panel", Place::Center({DialogWidth, 640}));
    panel.FitInParent(DialogMargin);
    panel.Text("Title", TitlePlace, Term("EXIT_TITLE"), TextStyle::Title());
    // The text ends 230 above the bottom, clear of the button, which reaches up to 64 + 130 = 194.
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
    // Two buttons of 360 with margins of 64 leave 880 - 720 - 128 = 32 between them. Their
    // captions share one text size, so neither answer looks more important because its word is
    // shorter.
    SameTextSize(
        {panel
             .Button("No", Place::Corner({0, 0}, {360, 130}, {64, 64}), ButtonStyle::Secondary,
                     Term("NO_LABEL"), &UITutorialPromptScreen::HandleNoButtonClicked)
             .caption,
         panel
             .Button("Yes", Place::Corner({1, 0}, {360, 130}, {64, 64}), ButtonStyle::Primary,
                     Term("YES_LABEL"), &UITutorialPromptScreen::HandleYesButtonClicked)
             .caption});
}

void BuildMenuScene() {
    // Called for its effect: asking for the instance makes sure the fade exists before the first
    // change away from this scene.
    Tessaro::SceneFade::Instance();
    Platform::GameObject* cameraObject = Platform::GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
    cameraObject->AddComponent<Platform::Render::Camera>()->SetClearColor(SceneColor);

    Platform::GameObject* entry = Platform::GameObject::Create("EntryPoint");
    entry->AddComponent<Tessaro::MobileExtensions::EntryPoint>();

    // All screens are built through this one SceneUi and so belong to the same manager, which is
    // how they find each other by type.
    const SceneUi ui = SceneUi::Create();
    BuildMainMenu(ui);
    BuildChapters(ui);
    BuildLevels(ui);
    BuildDaily(ui);
    // ListScreen can be used only inside this source, so the frame is made here and handed to
    // BuildStatistics, which adds the content.
    BuildStatistics(ListScreen<UIStatisticsScreen>(ui, "StatisticsScreen", Term("STATISTICS_TITLE"),
                                                   &UIStatisticsScreen::HandleBackButtonClicked));
    AddSettingsScreen(ui);
    AddSelectionScreen(ui);
    AddCreditsScreen(ui);
    AddRulesScreen(ui);
    AddScoringScreen(ui);
    BuildExit(ui);
    AddUnlockLevelScreen(ui);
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
    // The logo is just a picture. It gets no sprite here, only the splash is told where to find
    // it, so building the scene does not wait for decoding.
    logo->SetRaycastTarget(false);
    auto* splash = root.GetGameObject().AddComponent<UISplash>();
    // These fields are set after the component has been added, so code that runs while it is being
    // added cannot see them yet.
    splash->_logo = logo;
    splash->_logoAtlas = InterfaceKitPath();
    splash->_logoSprite = "logo";
    splash->_splashScreenDelay = SplashDelay;
    // The menu's picture, at the size of the square that covers the window.
    splash->_prefetch = [] {
        // The longer side of the window in pixels, 2400 for 1080 by 2400. BackgroundPicture works
        // out the same square for a screen that fills the window, so the menu asks for the size
        // that was prepared.
        const int side = std::max(Platform::Render::Display::PixelWidth(),
                                  Platform::Render::Display::PixelHeight());
        Tessaro::UI::PrepareBackground(Tessaro::Settings::BackgroundStyle(), side, side);
    };
}

}  // namespace

// Stands outside the unnamed namespace so that other scenes can add the rules dialog too. Returns
// the screen, which stays owned by its scene.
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
    // Each term serves three times: as the name of the paragraph's object, as its text and as the
    // key handed to the screen. The loop below counts to five and has to follow the length of this
    // list.
    const Rule rules[] = {{"RULES_GOAL", "icon_check"},
                          {"RULES_FREE", "icon_info"},
                          {"RULES_MATCH", "icon_star_on"},
                          {"RULES_HELP", "icon_hint"},
                          {"RULES_TIME", "icon_calendar"}};
    std::vector<UIHowToPlayScreen::Rule> bound;
    // The rules read as one text: a long one shrinks them all.
    std::vector<Platform::UI::Label*> lines;
    constexpr Vector2 Paragraph{840, 230};
    for (int i = 0; i < 5; ++i) {
        const auto index = static_cast<float>(i);
        // Steps of 250 leave 20 between paragraphs of 230. The last one starts at 1200 and ends at
        // 1430, inside the panel's 1500.
        const Place portrait = Place::FromTop(Paragraph, 0, 200 + index * 250.0f);
        // Landscape: two columns, three rules on the left and two on the right.
        const float column = i < 3 ? -1.0f : 1.0f;
        // The columns are centred 440 to either side, which leaves 40 between them. Rule 4 has 4 %
        // 3 = 1 and stands in the right column at 190 + 230 = 420; the lowest paragraph ends at
        // 880 of 900.
        const Place landscape = Place::FromTop(Paragraph, column * (Paragraph.x / 2 + 20),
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
        lines.push_back(
            paragraph.Text("Text", Place::Stretch(124, 0, 0, 0), Term(rules[i].term), text));
        // Pairs each paragraph with its term, so the screen can find the object of a rule without
        // knowing how the dialog is laid out.
        bound.push_back({rules[i].term, &paragraph.Object()});
    }
    SameTextSize(lines);
    dialog.Screen().SetRules(std::move(bound));
    return dialog.Screen();
}

// ---- BackgroundPicture ----

void BackgroundPicture::Awake() {
    Tessaro::Settings::OnBackgroundStyleChanged.Add(
        this, &BackgroundPicture::HandleBackgroundStyleChanged);
    // Remembered so that OnDestroy removes the handler only if it was added, even when the object
    // is destroyed without ever waking.
    _subscribed = true;
    // Shown in the frame that opens its screen already.
    Fit();
}

void BackgroundPicture::OnDestroy() {
    if (_subscribed) {
        // Without this the settings would go on calling an object that no longer exists. The pair
        // must be the same as the one that was added.
        Tessaro::Settings::OnBackgroundStyleChanged.Remove(
            this, &BackgroundPicture::HandleBackgroundStyleChanged);
        _subscribed = false;
    }
}

void BackgroundPicture::HandleBackgroundStyleChanged() {
    // A new style is loaded at once at the size wanted now, without waiting for a resize to
    // settle.
    Load(_side);
}

// Loads the chosen background as a square of this many pixels and notes the size. Fit compares
// that note with the wanted size to decide whether to load again.
void BackgroundPicture::Load(int side) {
    auto* image = GetGameObject().GetComponent<Platform::UI::Image>();
    // A parent without a size yet asks for 0 pixels. Nothing is noted then, so the next frame
    // tries again.
    if (image == nullptr || side < 1) {
        return;
    }
    // Decoded at the size it is shown at (the screens of the scene share it), so it is drawn
    // without scaling.
    auto sprite = Tessaro::UI::LoadBackground(Tessaro::Settings::BackgroundStyle(), side, side);
    // The colour is chosen before the sprite is moved away in the next line, after which the
    // pointer would be null. Without a picture the image becomes a plain area in the scene's
    // colour.
    image->SetColor(sprite == nullptr ? SceneColor : White);
    image->SetSprite(std::move(sprite));
    // Noted even when no picture came back, so a missing one is not asked for again in every
    // frame.
    _loaded = side;
}

void BackgroundPicture::LateUpdate() {
    // Checked every frame, since the parent can change its size at any time when the window is
    // resized or the device turned.
    Fit();
}

// Works out the size that covers the parent, loads the picture for it when needed, and then
// centres and sizes the rectangle. Doing this again without a change loads nothing and writes no
// new size.
void BackgroundPicture::Fit() {
    RectTransform* rect = Platform::UI::AsRect(GetTransform());
    if (rect == nullptr) {
        return;
    }
    // The pictures are square: one as large as the longer side covers the parent.
    const Platform::UI::Canvas* canvas = Platform::UI::Canvas::Of(GetGameObject());
    // Canvas units are turned into pixels with this factor. A parent of 1080 by 1920 units at 0.5
    // gives a side of 1920 units and 960 pixels.
    const float factor = canvas != nullptr ? canvas->RawScaleFactor() : 1.0f;
    const Vector2 room = rect->ParentRect().Size();
    const float side = std::max(room.x, room.y);
    const int pixels = static_cast<int>(std::lround(side * factor));
    const double now = Platform::Time::RealtimeExact();
    // The clock starts again with every new size, so while a window is being dragged the wait
    // never ends and nothing is decoded in between.
    if (pixels != _side) {
        _side = pixels;
        _sideSince = now;
    }
    // The first picture does not wait for the size to settle, or the screen would open without
    // one.
    if (_loaded == 0) {
        Load(_side);
    } else if (_loaded != _side) {
        // A window being resized: the picture is scaled to the new size meanwhile, and decoded
        // again once the size has held for a moment.
        if (now - _sideSince >= ResizeSettle) {
            Load(_side);
        } else {
            // Asks for a frame when the rest of the waiting time is over. If nothing else moved on
            // the screen, no frame might come to notice that the size has settled, and the scaled
            // picture would stay.
            Platform::Pacing::RequestFrameInRealtime(
                static_cast<float>(ResizeSettle - (now - _sideSince)));
        }
    }
    // With both anchors in the centre, sizeDelta below is the full size, whatever place the
    // template gave.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    // Decoded at this size (not a picture smaller than the window, which is never enlarged
    // when decoded), it is drawn at its own size: half a pixel more, since the drawing takes
    // whole pixels of the rectangle.
    const auto* image = GetGameObject().GetComponent<Platform::UI::Image>();
    const auto& sprite = image != nullptr ? image->GetSprite() : nullptr;
    float shown = side;
    // Holds only when the picture has exactly the wanted pixels. During a resize, or with a
    // smaller picture, the rectangle keeps the full side and the picture is scaled to it.
    if (sprite != nullptr && sprite->rect.w == _side && factor > 0.0f) {
        // Back from pixels to canvas units. With 751 pixels at 0.75 the rectangle becomes 751.5 /
        // 0.75 = 1002 units, which is 751.5 pixels; cut to whole pixels that is 751 again, where
        // rounding just below 751 would have lost one.
        shown = (static_cast<float>(sprite->rect.w) + 0.5f) / factor;
    }
    // The same input gives the same numbers, so an exact comparison is enough to leave the layout
    // alone while nothing changes.
    if (rect->SizeDelta() != Vector2{shown, shown}) {
        rect->SetSizeDelta({shown, shown});
    }
}

// ---- Registration ----

void RegisterSplashScene() {
    // Only the builder is stored under the name; the scene's objects are made when it is loaded.
    // Registration has to come before the first load.
    Platform::SceneManager::Register(SplashSceneName, BuildSplashScene);
}

void RegisterMenuScene() {
    Platform::SceneManager::Register(Tessaro::Constants::Scenes::Menu, BuildMenuScene);
}

}  // namespace App
