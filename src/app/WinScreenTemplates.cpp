// SPDX-License-Identifier: MIT
#include "app/WinScreenTemplates.hpp"

#include <array>
#include <string>

#include "platform/ui/Layout.hpp"
#include "screens/game/UIScoringScreen.hpp"
#include "screens/game/UIWinDailyScreen.hpp"
#include "screens/game/UIWinFirework.hpp"
#include "screens/game/UIWinScreen.hpp"

namespace App {

using Platform::Vector2;
using Tessaro::UI::ScreenEdge;
using Tessaro::UI::UIScoringScreen;
using Tessaro::UI::UIWinDailyScreen;
using Tessaro::UI::UIWinFirework;
using Tessaro::UI::UIWinScreen;
using Tessaro::UI::UIWinScreenBase;

namespace {

// The space kept free around the panel on all three screens, passed to FitInParent.
constexpr float PanelMargin = 32.0f;
// Marks what was earned or is new: the lit stars in the scoring rules, the new-best label and two
// of the firework's bursts.
constexpr Platform::Render::Color Gold{0.96f, 0.72f, 0.22f, 1.0f};
constexpr Platform::Render::Color Muted{0.40f, 0.44f, 0.52f, 1.0f};

// Where the stars land, from the middle of the stars row: the side ones lower and tilted.
struct Spot {
    // Measured from the middle of the row, with y pointing up: the side places at -40 lie 60 below
    // the middle one at 20.
    Vector2 position;
    float rotation;
    // The width; the height is 1.05 times as much, so 230 becomes 241.5.
    float size;
};
// Listed from left to right. This order becomes the index order of the spots and the stars handed
// to the win screen.
constexpr std::array<Spot, 3> Spots{
    {{{-250, -40}, 14.0f, 190.0f}, {{0, 20}, 0.0f, 230.0f}, {{250, -40}, -14.0f, 190.0f}}};
// A daily challenge always earns its one star: one place, in the middle, and no empty slots
// that would read as stars missed.
constexpr std::array<Spot, 1> DailySpots{{{{0, 20}, 0.0f, 230.0f}}};

Platform::UI::CanvasGroup* AddGroup(Platform::GameObject& object) {
    return object.AddComponent<Platform::UI::CanvasGroup>();
}

// Builds what both win screens share and collects pointers to the pieces in Parts. The caller
// still has to add its buttons and pass the result to SetParts. The number of places N comes from
// the array, so spots and stars always have equal counts. The screen is needed beside the panel
// because the firework is attached outside the panel.
template <class S, size_t N>
UIWinScreenBase::Parts BuildCelebration(const ScreenTemplate<S>& screen, const char* titleTerm,
                                        Node<S>& panel, const std::array<Spot, N>& spots) {
    UIWinScreenBase::Parts parts;

    // The glow and the stars sit in the upper half, above the time block.
    auto row = panel.Group("StarsRow", Place::Corner({0.5f, 1}, {900, 420}, {0, 220}));
    // Made before the slots and the stars, so that it lies behind them.
    auto light = row.Image("Light", Place::Center({720, 720}, {0, 10}), "win_glow");
    parts.light = AddGroup(light.Object());
    for (size_t i = 0; i < spots.size(); ++i) {
        const Spot& spot = spots[i];
        auto slot =
            row.Image("Spot" + std::to_string(i),
                      Place::Center({spot.size, spot.size * 1.05f}, spot.position), "win_star_off");
        // Only the slot is placed and tilted. Its rect goes into Parts as the target for the star
        // of the same index.
        slot.Rect().SetLocalEulerAngles({0, 0, spot.rotation});
        parts.spots.push_back(&slot.Rect());
    }
    // A second loop, so that all the slots exist before the first star and a star on its way
    // passes over each of them, not under a later one.
    for (size_t i = 0; i < spots.size(); ++i) {
        const Spot& spot = spots[i];
        // With no position given, the star starts in the middle of the row, untilted. It has the
        // size of its slot, so it covers the slot once it is there.
        auto star = row.Image("Star" + std::to_string(i),
                              Place::Center({spot.size, spot.size * 1.05f}), "win_star_on");
        parts.stars.push_back(AddGroup(star.Object()));
    }

    // The caption ribbon over the top of the panel.
    auto top = panel.Group("TopBar", Place::Corner({0.5f, 1}, {760, 190}, {0, 10}));
    parts.topBar = AddGroup(top.Object());
    auto ribbon = top.Panel("Caption", Place::Center({760, 190}), "win_caption");
    ribbon.Text("Title", Place::Stretch(140, 50, 140, 40), Term(titleTerm),
                TextStyle::Caption().Size(58));
    // Despite the name this is the rect of the whole ribbon, title included, not of the text
    // alone.
    parts.winLabel = &ribbon.Rect();

    // The time block under the stars.
    auto time = panel.Panel("Time", Place::Corner({0.5f, 0}, {760, 300}, {0, 432}), "panel_inner");
    parts.time = AddGroup(time.Object());
    time.Text("TimeCaption", Place::Corner({0, 1}, {360, 70}, {40, 40}), Term("TIME_LABEL"),
              TextStyle::Body());
    // Only the two value labels go into Parts. Their captions are fixed terms that need no further
    // handling.
    parts.currentTime = time.Text("TimeValue", Place::Corner({0, 1}, {360, 100}, {40, 110}),
                                  Plain("00:00"), TextStyle::Title());
    time.Text("BestCaption", Place::Corner({1, 1}, {360, 70}, {40, 40}), Term("BEST_TIME_LABEL"),
              TextStyle::Body());
    parts.bestTime = time.Text("BestValue", Place::Corner({1, 1}, {360, 100}, {40, 110}),
                               Plain("00:00"), TextStyle::Title());
    auto badge = time.Panel("New", Place::Corner({1, 0}, {280, 64}, {80, 26}), "tab_selected");
    badge.Text("NewLabel", Place::Fill(4), Term("NEW_BEST_LABEL"),
               TextStyle::Caption().Size(34).Color(Gold));
    parts.newBadge = &badge.Object();
    // Hidden from the start, so the badge appears only if the screen switches it on through Parts.
    badge.Object().SetActive(false);

    // The firework goes off over the whole screen.
    auto sky = screen.Whole().Group("Firework", Place::Fill());
    auto* firework = sky.Object().template AddComponent<UIWinFirework>();
    // The firework spans the screen above the buttons; if it took part in raycasts, it would catch
    // the presses meant for them.
    firework->SetRaycastTarget(false);
    // Without an interface kit the firework is still set up and handed over, only with no sprite.
    if (auto kit = InterfaceKit()) {
        firework->SetSprite(kit->GetSprite("particle_glow"));
    }
    firework->SetBursts({{0.00f, {0.30f, 0.78f}, Gold},
                         {0.25f, {0.72f, 0.82f}, {1.0f, 0.45f, 0.42f, 1.0f}},
                         {0.50f, {0.50f, 0.90f}, {0.45f, 0.85f, 1.0f, 1.0f}},
                         {0.80f, {0.22f, 0.62f}, {0.70f, 1.0f, 0.55f, 1.0f}},
                         {1.05f, {0.80f, 0.64f}, Gold}});
    parts.firework = firework;
    // Switches off the object, not just the component, so the firework stays idle until its object
    // is made active.
    sky.Object().SetActive(false);
    return parts;
}

// The row of round buttons between the time block and the Done and Next buttons: equal cells
// across the panel, so the buttons stand at even gaps, each with its caption under it.
constexpr float ActionsInset = 222.0f;
// The button's 112 at the top and the caption's 50 at the bottom leave 22 between them. The row
// starts at 222, also 22 above the Done and Next buttons, which end at 70 + 130 = 200.
constexpr float ActionsHeight = 184.0f;
// Leaves a row 820 wide in the panel of 940: 205 for each of four cells, or about 273 for each of
// three.
constexpr float ActionsSides = 60.0f;
constexpr Platform::Vector2 ActionButton{112, 112};

// Returns the row empty. RoundAction adds the cells, and their number alone decides how wide each
// one becomes.
template <class S>
Node<S> ActionRow(Node<S>& panel) {
    auto row = panel.Group("Actions", Place::Bottom(ActionsHeight, ActionsInset, ActionsSides));
    auto* layout = row.Object().template AddComponent<Platform::UI::HorizontalLayout>();
    layout->SetChildForceExpandWidth(true);
    layout->SetChildControlHeight(true);
    return row;
}

// Returns the caption so that the caller can bring the captions of a row to one size. The handler
// is a member function of the screen type the row belongs to.
template <class S, class Handler>
Platform::UI::Label* RoundAction(const Node<S>& row, const char* name, const char* icon,
                                 const char* caption, Handler handler) {
    auto cell = row.Group(std::string(name) + "Cell", Place::Center({200, ActionsHeight}));
    auto* element = cell.Object().template AddComponent<Platform::UI::LayoutElement>();
    // A preferred width of zero with equal flexible weights makes the layout divide the row
    // evenly. The 200 given above does not set the final width, and neither does the length of a
    // translated caption.
    element->SetPreferredWidth(0.0f);
    element->SetFlexibleWidth(1.0f);
    cell.IconButton(name, Place::Corner({0.5f, 1}, ActionButton), icon, handler);
    TextStyle style = TextStyle::Body().Size(30);
    // Keeps the caption on one line, as its 50 units of height leave no room for a second at size
    // 30.
    style.wrap = false;
    return cell.Text("Caption", Place::Bottom(50, 0, 6), Term(caption), style);
}

// The settings common to both win screens. Escapable(false) means the player leaves through a
// button, so each of these screens must offer one.
template <class S>
ScreenTemplate<S> WinScreen(const SceneUi& ui, const char* name) {
    auto screen = ui.Screen<S>(name);
    screen.Edge(ScreenEdge::Bottom).Backdrop().Escapable(false).Animated().DangerZone(AllSides);
    return screen;
}

void AddStandardWin(const SceneUi& ui) {
    auto screen = WinScreen<UIWinScreen>(ui, "WinScreen");
    auto panel = screen.Content().Panel("Panel", Place::Center({940, 1500}));
    // The panel wants 940 by 1500, so with the margin on each side it needs a parent of at least
    // 1004 by 1564 to keep its full size.
    panel.FitInParent(PanelMargin);
    UIWinScreenBase::Parts parts = BuildCelebration(screen, "WIN_TITLE", panel, Spots);

    auto actions = ActionRow(panel);
    // A braced list is evaluated from left to right, so the buttons are created, and stand in the
    // row, in the order written here.
    SameTextSize({RoundAction(actions, "Menu", "icon_back", "MENU_LABEL",
                              &UIWinScreen::HandleMenuButtonClicked),
                  RoundAction(actions, "Restart", "icon_replay", "REPLAY_LABEL",
                              &UIWinScreen::HandleRestartButtonClicked),
                  RoundAction(actions, "Share", "icon_share", "SHARE_LABEL",
                              &UIWinScreen::HandleShareButtonClicked),
                  RoundAction(actions, "Scoring", "icon_info", "SCORING_LABEL",
                              &UIWinScreen::HandleScoringButtonClicked)});
    // Two buttons of 380 with insets of 70 leave 40 between them in the panel of 940. Their
    // captions are matched with each other, apart from those of the round buttons.
    SameTextSize(
        {panel
             .Button("Done", Place::Corner({0, 0}, {380, 130}, {70, 70}), ButtonStyle::Secondary,
                     Term("DONE_LABEL"), &UIWinScreen::HandleDoneButtonClicked)
             .caption,
         panel
             .Button("Next", Place::Corner({1, 0}, {380, 130}, {70, 70}), ButtonStyle::Primary,
                     Term("NEXT_LABEL"), &UIWinScreen::HandleNextButtonClicked)
             .caption});
    // Comes last, when all the pieces exist. The buttons are not among them, since each already
    // carries its handler.
    screen.Screen().SetParts(parts);
}

// Differs from the standard screen in its title, its calendar icon for the menu and the lack of a
// scoring button. With DailySpots, Parts holds one spot and one star, so code that uses them must
// go by their count and not assume three.
void AddDailyWin(const SceneUi& ui) {
    auto screen = WinScreen<UIWinDailyScreen>(ui, "WinDailyScreen");
    auto panel = screen.Content().Panel("Panel", Place::Center({940, 1500}));
    panel.FitInParent(PanelMargin);
    UIWinScreenBase::Parts parts = BuildCelebration(screen, "DAILY_WIN_TITLE", panel, DailySpots);

    auto actions = ActionRow(panel);
    SameTextSize({RoundAction(actions, "Menu", "icon_calendar", "MENU_LABEL",
                              &UIWinDailyScreen::HandleMenuButtonClicked),
                  RoundAction(actions, "Restart", "icon_replay", "REPLAY_LABEL",
                              &UIWinDailyScreen::HandleRestartButtonClicked),
                  RoundAction(actions, "Share", "icon_share", "SHARE_LABEL",
                              &UIWinDailyScreen::HandleShareButtonClicked)});
    SameTextSize(
        {panel
             .Button("Done", Place::Corner({0, 0}, {380, 130}, {70, 70}), ButtonStyle::Secondary,
                     Term("DONE_LABEL"), &UIWinDailyScreen::HandleDoneButtonClicked)
             .caption,
         panel
             .Button("Next", Place::Corner({1, 0}, {380, 130}, {70, 70}), ButtonStyle::Primary,
                     Term("NEXT_LABEL"), &UIWinDailyScreen::HandleNextButtonClicked)
             .caption});
    screen.Screen().SetParts(parts);
}

}  // namespace

// Returns the screen so that a caller can reach it directly; AddWinScreens has no need of it and
// ignores the result.
UIScoringScreen& AddScoringScreen(const SceneUi& ui) {
    auto screen = ui.Screen<UIScoringScreen>("ScoringScreen");
    // Unlike the win screens, this one can be escaped as well as closed with its cross.
    screen.Edge(ScreenEdge::Bottom).Backdrop().Escapable().Animated().DangerZone(AllSides);
    auto panel = screen.Content().Panel("Panel", Place::Center({900, 1100}));
    panel.FitInParent(PanelMargin);
    panel.Text("Title", Place::Top(110, 64, 140), Term("SCORING_TITLE"), TextStyle::Title());
    panel.IconButton("Cross", Place::Corner({1, 1}, {110, 110}, {22, 22}), "icon_cross",
                     &UIScoringScreen::HandleCrossButtonClicked);

    struct Rule {
        int stars;
        const char* term;
    };
    constexpr std::array<Rule, 3> rules{
        {{3, "SCORING_THREE_STARS"}, {2, "SCORING_TWO_STARS"}, {1, "SCORING_ONE_STAR"}}};
    for (size_t i = 0; i < rules.size(); ++i) {
        // The rules start at 230, 420 and 610. At 160 tall they stand 30 apart, and the last ends
        // at 770, above the notes that begin 790 from the top.
        const float top = 230.0f + 190.0f * static_cast<float>(i);
        auto line = panel.Group("Rule" + std::to_string(i), Place::Top(160, top, 60));
        for (int s = 0; s < 3; ++s) {
            // For the two-star rule, s = 0 and 1 give lit gold stars and s = 2 an unlit muted one.
            // The stars start at 0, 70 and 140 and end at 204, clear of the text at 240.
            line.Image("Star" + std::to_string(s),
                       Place::Corner({0, 0.5f}, {64, 64}, {static_cast<float>(s) * 70.0f, 0}),
                       s < rules[i].stars ? "icon_star_on" : "icon_star_off",
                       s < rules[i].stars ? Gold : Muted);
        }
        TextStyle style = TextStyle::Body();
        style.align = Platform::Render::TextAlign::Left;
        line.Text("Text", Place::Stretch(240, 0, 0, 0), Term(rules[i].term), style);
    }
    panel.Text("Reshuffle", Place::Bottom(120, 190, 60), Term("SCORING_RESHUFFLE_NOTE"),
               TextStyle::Body());
    // The lower note covers 70 to 190 from the bottom and the reshuffle note starts at 190, so
    // making this one taller means moving that one up.
    panel.Text("Daily", Place::Bottom(120, 70, 60), Term("SCORING_DAILY_NOTE"), TextStyle::Body());
    return screen.Screen();
}

void AddWinScreens(const SceneUi& ui) {
    AddStandardWin(ui);
    AddDailyWin(ui);
    AddScoringScreen(ui);
}

}  // namespace App
