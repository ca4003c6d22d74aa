// SPDX-License-Identifier: MIT
#include "app/GameScreenTemplates.hpp"

#include <string>
#include <vector>

#include "app/DialogTemplates.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/WorldOverlay.hpp"
#include "ui/LocalizedLabel.hpp"
#include "visual/TileView.hpp"

namespace App {

using Platform::Vector2;
using Platform::UI::RectTransform;
using Tessaro::UI::ScreenEdge;
using Tessaro::UI::UIAutoReshuffleScreen;
using Tessaro::UI::UIFailedScreen;
using Tessaro::UI::UIHudScreen;
using Tessaro::UI::UIPauseScreen;
using Tessaro::UI::UIUnlockLevelScreen;

namespace {

constexpr float DialogMargin = 32.0f;
constexpr float DialogWidth = 880.0f;
const Place CrossPlace = Place::Corner({1, 1}, {110, 110}, {22, 22});
const Place TitlePlace = Place::Top(110, 64, 140);
// The HUD's round buttons.
constexpr Vector2 HudButtonSize{116, 116};
// One cell of the pause screen's buttons: a round icon button over its caption.
constexpr Vector2 PauseCell{200, 190};
constexpr float PauseSeparator = 4.0f;
const Platform::Render::Color SeparatorColor{0.75f, 0.78f, 0.85f, 1.0f};
const Platform::Render::Color LightText{0.96f, 0.97f, 1.0f, 1.0f};

template <class S>
ScreenTemplate<S> Dialog(const SceneUi& ui, std::string name) {
    auto dialog = ui.Screen<S>(std::move(name));
    dialog.Edge(ScreenEdge::Bottom).Backdrop().Escapable().Animated().DangerZone(AllSides);
    return dialog;
}

// A dialog's panel with its title, body and cross.
template <class S, class Cross>
Node<S> DialogPanel(ScreenTemplate<S>& dialog, float height, const char* title, const char* body,
                    Cross cross) {
    auto panel = dialog.Content().Panel("Panel", Place::Center({DialogWidth, height}));
    panel.FitInParent(DialogMargin);
    panel.Text("Title", TitlePlace, Term(title), TextStyle::Title());
    panel.Text("Body", Place::Stretch(64, height - 420, 64, 200), Term(body));
    panel.IconButton("Cross", CrossPlace, "icon_cross", cross);
    return panel;
}

// A horizontal band of the parent, between two fractions of its height, `sides` in from its
// left and right.
Place Band(float from, float to, float sides = 0.0f) {
    Place place;
    place.anchorMin = {0.0f, from};
    place.anchorMax = {1.0f, to};
    place.sizeDelta = {-2.0f * sides, 0.0f};
    return place;
}

// The top bar: a strip along the top in portrait, a column along the right edge in landscape
// (the board is fitted between it and the tab bar on the left). Sizes in canvas units.
constexpr float TopBarHeight = 190.0f;
constexpr float TopBarColumnWidth = 300.0f;
// The strip's row keeps this far from the panel's sides; every text keeps EntryInset from its
// entry's sides and shrinks to fit what is left.
constexpr float TopBarRowSides = 24.0f;
constexpr float EntryInset = 8.0f;
// The column's entries, one above the other, centred with the time bar below them.
constexpr Vector2 ColumnCell{TopBarColumnWidth - 40.0f, 116.0f};
constexpr float ColumnSpacing = 12.0f;
constexpr float ColumnBlockHeight = 4 * ColumnCell.y + 3 * ColumnSpacing;
constexpr float ColumnBlockLift = 30.0f;
// The time bar's track and knob: the knob sits on the track's end and stays inside the bar
// with a margin on every side.
constexpr float TrackHeight = 22.0f;
constexpr float TrackInset = 18.0f;
constexpr float TrackSides = 48.0f;
constexpr float KnobSize = 40.0f;

// One of the four entries of the HUD's top bar: a caption over a value, sized by the row or the
// column it is laid out in; `weight` is its share of the row's width.
Platform::UI::Label* TopBarEntry(const Node<UIHudScreen>& parent, const char* name,
                                 const Words& caption, float valueSize, float weight,
                                 std::vector<RectTransform*>& entries) {
    auto entry = parent.Group(name, Place::Center({250, 120}));
    auto* element = entry.Object().AddComponent<Platform::UI::LayoutElement>();
    element->SetPreferredWidth(0.0f);
    element->SetFlexibleWidth(weight);
    TextStyle captionStyle = TextStyle::Body().Size(28).Color(LightText);
    captionStyle.wrap = false;
    entry.Text("Caption", Band(0.62f, 1.0f, EntryInset), caption, captionStyle)
        ->SetShrinkToFit(true);
    TextStyle value = TextStyle::Title().Size(valueSize).Color(LightText);
    value.wrap = false;
    Platform::UI::Label* label =
        entry.Text("Value", Band(0.0f, 0.62f, EntryInset), Plain(""), value);
    label->SetShrinkToFit(true);
    entries.push_back(&entry.Rect());
    return label;
}

void BuildHud(const SceneUi& ui, GameScreenSet& set) {
    auto hud = ui.Screen<UIHudScreen>("HudScreen");
    hud.Edge(ScreenEdge::Bottom).Escapable(false).Animated().DangerZone(AllSides).Default();
    UIHudScreen& screen = hud.Screen();
    UIHudScreen::Parts parts;

    // Everything but the spinner lies in the safe area, whose group fades in once the board
    // is ready.
    auto content = hud.Content();
    parts.canvasGroup = content.Object().AddComponent<Platform::UI::CanvasGroup>();
    parts.canvasGroup->SetAlpha(0.0f);
    parts.canvasGroup->SetInteractable(false);

    // Top bar: a strip along the top in portrait, a column along the right edge in landscape;
    // its four entries move between a row and a column.
    auto top = content.Panel("TopBar", Place::Top(TopBarHeight), "topbar");
    auto* topBar = top.Object().AddComponent<Tessaro::UI::UITopBar>();
    auto row = top.Group("Row", Place::Stretch(TopBarRowSides, 40, TopBarRowSides, 10));
    auto* rowLayout = row.Object().AddComponent<Platform::UI::HorizontalLayout>();
    rowLayout->SetChildForceExpandWidth(true);
    rowLayout->SetChildControlHeight(true);
    auto block = top.Group(
        "Column", Place::Center({ColumnCell.x, ColumnBlockHeight}, {0.0f, ColumnBlockLift}));
    auto* blockGrid = block.Object().AddComponent<Platform::UI::GridLayout>();
    blockGrid->SetCellSize(ColumnCell);
    blockGrid->SetSpacing({0.0f, ColumnSpacing});
    blockGrid->SetConstraint(Platform::UI::GridLayout::Constraint::FixedColumnCount);
    blockGrid->SetConstraintCount(1);
    blockGrid->SetAlignment(Platform::UI::ChildAlignment::MiddleCenter);
    std::vector<RectTransform*> entries;
    // The goal's value says what it is ("Goal: 05:00"): no caption of its own, and the
    // widest share of the row.
    Platform::UI::Label* goal = TopBarEntry(row, "Goal", Term("GOAL_LABEL"), 38, 1.5f, entries);
    entries.back()->GetChild(0)->GetGameObject().SetActive(false);
    Platform::UI::Label* time = TopBarEntry(row, "Time", Term("TIME_LABEL"), 48, 1.1f, entries);
    Platform::UI::Label* tiles = TopBarEntry(row, "Tiles", Term("TILES_LABEL"), 48, 0.85f, entries);
    Platform::UI::Label* level = TopBarEntry(row, "Level", Plain(""), 48, 0.85f, entries);
    topBar->SetLabels(goal, time, tiles, level);
    // The level's caption changes with the game (a level number, or a daily challenge's date),
    // so the top bar chooses its term.
    auto* levelCaption =
        entries.back()->GetChild(0)->GetGameObject().AddComponent<Tessaro::UI::LocalizedLabel>();
    levelCaption->SetTerm("LEVEL_LABEL");
    topBar->SetLevelCaption(levelCaption);
    topBar->SetElements(entries);
    topBar->SetPortraitLayout({.pivot = {0.5f, 1.0f},
                               .anchors = {Vector2{0, 1}, Vector2{1, 1}},
                               .width = 0.0f,
                               .container = &row.Rect(),
                               .height = TopBarHeight});
    topBar->SetLandscapeLayout({.pivot = {1.0f, 0.5f},
                                .anchors = {Vector2{1, 0}, Vector2{1, 1}},
                                .width = TopBarColumnWidth,
                                .container = &block.Rect(),
                                .height = 0.0f});
    auto track =
        top.Image("TimeBar", Place::Bottom(TrackHeight, TrackInset, TrackSides), "timebar_track");
    // In the column the bar lies under the entries.
    SetLandscapePlace(track.Object(),
                      Place::Center({TopBarColumnWidth - 2.0f * TrackSides, TrackHeight},
                                    {0.0f, ColumnBlockLift - ColumnBlockHeight * 0.5f - 40.0f}));
    auto fill = track.Image("Fill", Place::Fill(), "timebar_fill");
    auto* fillImage = fill.Object().GetComponent<Platform::UI::Image>();
    fillImage->SetType(Platform::UI::Image::Type::Filled);
    fillImage->SetFillMethod(Platform::Render::Draw::FillMethod::Horizontal);
    auto handle =
        track.Image("Handle", Place::Corner({1, 0.5f}, {KnobSize, KnobSize}), "timebar_handle");
    handle.Rect().SetPivot({0.5f, 0.5f});
    handle.Rect().SetAnchoredPosition({0, 0});
    topBar->SetTimeBar(fillImage, &handle.Rect(), &track.Rect());
    parts.topBar = topBar;
    parts.clock = &entries[1]->GetGameObject();
    parts.timeBar = &track.Object();

    // Tab bar with its four buttons.
    auto tab = content.Panel("TabBar", Place::Corner({0.5f, 0}, {1080, 128}), "tabbar");
    tab.Rect().SetPivot({0.5f, 0.5f});
    auto* tabBar = tab.Object().AddComponent<Tessaro::UI::UITabBar>();
    tabBar->SetImage(tab.Object().GetComponent<Platform::UI::Image>());
    parts.tabBar = tabBar;
    const Place button = Place::Center(HudButtonSize);
    auto add = [&tab, &button](const char* name, const char* icon, void (UIHudScreen::*handler)()) {
        const Control control = tab.IconButton(name, button, icon, handler, ButtonStyle::Round);
        return Platform::UI::AsRect(control.object->GetTransform());
    };
    parts.pauseButton = add("Pause", "icon_pause", &UIHudScreen::HandlePauseClicked);
    parts.reshuffleButton =
        add("Reshuffle", "icon_reshuffle", &UIHudScreen::HandleReshuffleClicked);
    parts.hintButton = add("Hint", "icon_hint", &UIHudScreen::HandleHintClicked);
    parts.undoButton = add("Undo", "icon_undo", &UIHudScreen::HandleUndoClicked);

    // Stash panel: rests below the display's bottom until a pair flies in, then shows over the
    // free end of the tab bar.
    auto stash = content.Panel("Stash", Place::Corner({1, 0}, {280, 170}), "stash_panel");
    stash.Rect().SetPivot({0.5f, 0.5f});
    auto* stashView = stash.Object().AddComponent<Tessaro::UI::UIStash>();
    auto visibleMarker = content.Group("StashVisible", Place::Corner({1, 0}, {1, 1}));
    auto hiddenMarker = content.Group("StashInvisible", Place::Corner({1, 0}, {1, 1}));
    visibleMarker.Rect().SetPivot({0.5f, 0.5f});
    hiddenMarker.Rect().SetPivot({0.5f, 0.5f});
    stashView->SetMarkers(&visibleMarker.Rect(), &hiddenMarker.Rect());
    stashView->SetTabBar(parts.tabBar);
    parts.stash = stashView;

    // "Shuffling..." in the middle of the board while a reshuffle runs.
    auto shuffling = content.Panel("Shuffling", Place::Center({560, 130}), "panel");
    shuffling.Text("Label", Place::Stretch(40, 0, 150, 0), Term("SHUFFLING_LABEL"),
                   TextStyle::Title());
    TextStyle dotsStyle = TextStyle::Title();
    dotsStyle.align = Platform::Render::TextAlign::Left;
    parts.dots = shuffling.Text("Dots", Place::Stretch(410, 0, 40, 0), Plain(""), dotsStyle);
    parts.shuffling = &shuffling.Object();
    parts.shuffling->SetActive(false);

    // Matched pairs fly over the bars onto the stash panel: the board camera leaves their
    // tiles to this overlay, drawn after the rest of the HUD and under any dialog.
    auto overHud = content.Group("PairsOverHud", Place::Fill());
    overHud.Object().AddComponent<Platform::UI::WorldOverlay>()->SetLayerMask(
        Visualization::TileView::OverHudMask);

    // The spinner, outside the HUD's group so that it shows while the board is built.
    auto spinner = hud.Whole().Image("Preloader", Place::Center({128, 128}), "spinner");
    parts.preloader = spinner.Object().GetComponent<Platform::UI::Image>();
    parts.preloader->SetRaycastTarget(false);
    parts.preloader->SetColor({1, 1, 1, 0});

    screen.SetParts(parts);
    set.hud = &screen;
}

// A cell of the pause screen's buttons.
template <class Handler>
Platform::UI::Label* PauseButton(const Node<UIPauseScreen>& buttons, const char* name,
                                 const char* icon, const char* caption, Handler handler) {
    auto cell = buttons.Group(name, Place::Center(PauseCell));
    cell.IconButton("Button", Place::Corner({0.5f, 1}, {120, 120}, {0, 6}), icon, handler,
                    ButtonStyle::Round);
    TextStyle style = TextStyle::Body().Size(32);
    style.wrap = false;
    return cell.Text("Caption", Place::Bottom(56, 6, 4), Term(caption), style);
}

void BuildPause(const SceneUi& ui, GameScreenSet& set) {
    auto dialog = Dialog<UIPauseScreen>(ui, "PauseScreen");
    UIPauseScreen::Parts parts;
    auto window = dialog.Content().Panel("Window", Place::Center({1080, 1300}));
    window.Text("Title", Place::Top(90, 30), Term("PAUSE_TITLE"), TextStyle::Title());
    auto logo = window.Image("Logo", Place::Center({480, 560}), "logo");
    auto separator =
        window.Image("Separator", Place::Center({100, PauseSeparator}), "", SeparatorColor);
    auto buttons = window.Group("Buttons", Place::Center({PauseCell.x * 4, PauseCell.y}));
    auto* grid = buttons.Object().AddComponent<Platform::UI::GridLayout>();
    grid->SetCellSize(PauseCell);
    grid->SetAlignment(Platform::UI::ChildAlignment::MiddleCenter);
    SameTextSize({PauseButton(buttons, "Resume", "icon_play", "RESUME_LABEL",
                              &UIPauseScreen::HandleResumeButtonClicked),
                  PauseButton(buttons, "Replay", "icon_replay", "REPLAY_LABEL",
                              &UIPauseScreen::HandleReplayButtonClicked),
                  PauseButton(buttons, "Rules", "icon_info", "RULES_LABEL",
                              &UIPauseScreen::HandleTutorialButtonClicked),
                  PauseButton(buttons, "Menu", "icon_back", "MENU_LABEL",
                              &UIPauseScreen::HandleMenuButtonClicked)});
    parts.window = &window.Rect();
    parts.buttons = grid;
    parts.portraitButtonsAnchorsMin = parts.portraitButtonsAnchorsMax = {0.5f, 0.0f};
    parts.landscapeButtonsAnchorsMin = parts.landscapeButtonsAnchorsMax = {1.0f, 0.5f};
    parts.separator = &separator.Rect();
    parts.separatorSize = PauseSeparator;
    parts.logo = &logo.Rect();
    // The logo sits in the middle of the square beside the buttons and their separator.
    parts.portraitLogoPosition = {0.0f, (PauseCell.y + PauseSeparator) * 0.5f};
    parts.landscapeLogoPosition = {-(PauseCell.x + PauseSeparator) * 0.5f, 0.0f};
    dialog.Screen().SetParts(parts);
    set.pause = &dialog.Screen();
}

void BuildFailed(const SceneUi& ui, GameScreenSet& set) {
    auto dialog = Dialog<UIFailedScreen>(ui, "FailedScreen");
    auto panel = DialogPanel(dialog, 960, "FAILED_TITLE", "FAILED_DESCRIPTION",
                             &UIFailedScreen::HandleCrossButtonClicked);
    const Control reshuffle =
        panel.Button("Reshuffle", Place::Bottom(130, 230, 64), ButtonStyle::Primary,
                     Term("RESHUFFLE_LABEL"), &UIFailedScreen::HandleReshuffleButtonClicked);
    const Control menu =
        panel.Button("Menu", Place::Corner({0, 0}, {236, 130}, {64, 64}), ButtonStyle::Secondary,
                     Term("MENU_LABEL"), &UIFailedScreen::HandleMenuButtonClicked);
    const Control restart = panel.Button("Restart", Place::Corner({0.5f, 0}, {236, 130}, {0, 64}),
                                         ButtonStyle::Secondary, Term("RESTART_LABEL"),
                                         &UIFailedScreen::HandleRestartButtonClicked);
    const Control resume =
        panel.Button("Resume", Place::Corner({1, 0}, {236, 130}, {64, 64}), ButtonStyle::Secondary,
                     Term("BACK_LABEL"), &UIFailedScreen::HandleResumeButtonClicked);
    SameTextSize({menu.caption, restart.caption, resume.caption});
    dialog.Screen().SetReshuffleControl(reshuffle.object);
    set.failed = &dialog.Screen();
}

void BuildAutoReshuffle(const SceneUi& ui, GameScreenSet& set) {
    auto dialog = Dialog<UIAutoReshuffleScreen>(ui, "AutoReshuffleScreen");
    auto panel = DialogPanel(dialog, 860, "AUTO_RESHUFFLE_TITLE", "AUTO_RESHUFFLE_DESCRIPTION",
                             &UIAutoReshuffleScreen::HandleCrossButtonClicked);
    panel.Button("Done", Place::Bottom(130, 64, 200), ButtonStyle::Primary, Term("RESHUFFLE_LABEL"),
                 &UIAutoReshuffleScreen::HandleDoneButtonClicked);
    set.autoReshuffle = &dialog.Screen();
}

}  // namespace

GameScreenSet AddGameScreens(const SceneUi& ui) {
    GameScreenSet set;
    BuildHud(ui, set);
    BuildPause(ui, set);
    BuildFailed(ui, set);
    BuildAutoReshuffle(ui, set);
    set.decision = &AddDecisionScreen(ui);
    return set;
}

UIUnlockLevelScreen& AddUnlockLevelScreen(const SceneUi& ui) {
    auto dialog = Dialog<UIUnlockLevelScreen>(ui, "UnlockLevelScreen");
    auto panel = DialogPanel(dialog, 860, "UNLOCK_LEVEL_TITLE", "UNLOCK_LEVEL_DESCRIPTION",
                             &UIUnlockLevelScreen::HandleCrossButtonClicked);
    panel.Button("Watch", Place::Bottom(130, 64, 200), ButtonStyle::Primary,
                 Term("WATCH_VIDEO_LABEL"), &UIUnlockLevelScreen::HandleWatchAdClicked);
    return dialog.Screen();
}

}  // namespace App
