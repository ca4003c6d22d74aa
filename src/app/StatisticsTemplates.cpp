// SPDX-License-Identifier: MIT
#include "app/StatisticsTemplates.hpp"

#include <memory>
#include <string>
#include <vector>

#include "ui/LocalizedLabel.hpp"

namespace App {

using Platform::Vector2;
using Tessaro::UI::UIStatisticsScreen;

namespace {

using StatsNode = Node<UIStatisticsScreen>;

constexpr Platform::Render::Color White{1, 1, 1, 1};
constexpr Platform::Render::Color LightText{0.96f, 0.97f, 1.0f, 1.0f};
constexpr Platform::Render::Color Ink{0.13f, 0.16f, 0.24f, 1.0f};
// Ink at 60% opacity, used for the quieter captions of the streak panel.
constexpr Platform::Render::Color Faint{0.13f, 0.16f, 0.24f, 0.6f};
constexpr Platform::Render::Color Gold{0.98f, 0.74f, 0.22f, 1.0f};

// Height left free above the panels; BuildStatistics adds another 10 to it, so the content starts
// 180 below the top.
constexpr float TopBarHeight = 170.0f;
constexpr float PanelWidth = 940.0f;
constexpr float Gap = 24.0f;
constexpr Vector2 GamesPanel{PanelWidth, 600};
constexpr Vector2 TotalsPanel{PanelWidth, 220};
// The streak panel is taller in landscape, where it stands beside the other two.
constexpr Vector2 StreakPanel{PanelWidth, 680};
// 600 + 24 + 220 - 84 = 760. The 84 taken off holds a 12 gap, the 60 high note and 12 to spare, so
// this column ends level with the two panels on the left (844).
constexpr Vector2 StreakPanelWide{PanelWidth, GamesPanel.y + Gap + TotalsPanel.y - 84};
constexpr float NoteHeight = 60.0f;
constexpr float Inside = 44.0f;  // the panels' margin

// The table: a column of row captions, then one column per kind of game.
constexpr float CaptionWidth = 300.0f;
// The three columns end at 44 + 300 + 3 * 180 = 884, inside the 940 wide panel. A wider column or
// a fourth one has to be checked against that sum.
constexpr float ColumnWidth = 180.0f;
constexpr float HeaderTop = 30.0f;
constexpr float HeaderHeight = 64.0f;
constexpr float RowHeight = 88.0f;

constexpr float BarWidth = 20.0f;

// A fixed size whose top left corner lies x right of and y below the parent's.
Place FromTopLeft(Vector2 size, float x, float y) {
    return Place::Corner({0, 1}, size, {x, y});
}

// Works on its own copy of the style. It also turns wrapping off, so a caller that needs several
// lines must not pass its style through here.
TextStyle Aligned(TextStyle style, Platform::Render::TextAlign align) {
    style.align = align;
    style.wrap = false;
    return style;
}

// Returns the label it was given, so that a call can wrap the creation of a text and still store
// the result. A null label passes straight through; without a group the label shrinks on its own.
Platform::UI::Label* Fitted(Platform::UI::Label* label,
                            const std::shared_ptr<Platform::UI::TextSizeGroup>& group = nullptr) {
    if (label != nullptr) {
        label->SetShrinkToFit(true);
        if (group) {
            label->SetSizeGroup(group);
        }
    }
    return label;
}

// One group is made for each kind of text in a panel (headers, captions, values), so that a long
// caption is not tied to the figures.
std::shared_ptr<Platform::UI::TextSizeGroup> NewGroup() {
    return std::make_shared<Platform::UI::TextSizeGroup>();
}

// Stops a decorative image from being a target for taps. A node without an Image is left as it is.
void NoTaps(const NodeBase& node) {
    if (auto* image = node.Object().GetComponent<Platform::UI::Image>()) {
        image->SetRaycastTarget(false);
    }
}

// A round navy badge with a white kit icon.
void Badge(const StatsNode& parent, const Place& place, const char* icon) {
    auto badge = parent.Image("Badge", place, "button_round");
    NoTaps(badge);
    // The icon's margin is 18% of the badge's width: 84 gives about 15 on each side. It is read
    // from sizeDelta, so the place must carry a fixed size, as both callers' places do.
    NoTaps(badge.Image("Icon", Place::Fill(place.sizeDelta.x * 0.18f), icon, White));
}

// Fills parts.cells, indexed by column first and row second, with value labels that start empty;
// only the headers and captions get their text here.
void BuildGames(const StatsNode& panel, UIStatisticsScreen::Parts& parts) {
    NoTaps(panel);
    // The order of these terms fixes what each index of parts.cells means, so reordering columns
    // or rows here must go with the code that fills the cells.
    const char* columns[] = {"STATS_CHAPTERS_LABEL", "STATS_CLASSIC_LABEL", "STATS_DAILY_LABEL"};
    const char* rows[] = {"STATS_STARTED_LABEL", "STATS_WON_LABEL", "STATS_WIN_RATE_LABEL",
                          "BEST_TIME_LABEL", "STATS_PLAY_TIME_LABEL"};
    const auto headers = NewGroup();
    const auto captions = NewGroup();
    const auto values = NewGroup();
    const auto columnX = [](int column) {
        // Left edge of a column: 344, 524 and 704. Cells start 4 further in and are 8 narrower,
        // which keeps neighbouring texts apart.
        return Inside + CaptionWidth + static_cast<float>(column) * ColumnWidth;
    };
    for (int column = 0; column < 3; ++column) {
        Fitted(
            panel.Text(std::string("Header") + std::to_string(column),
                       FromTopLeft({ColumnWidth - 8, HeaderHeight}, columnX(column) + 4, HeaderTop),
                       Term(columns[column]), TextStyle::Title().Size(36).Color(Ink)),
            headers);
    }
    // RowCount must not exceed the five terms in rows, which is indexed by it.
    for (int row = 0; row < UIStatisticsScreen::RowCount; ++row) {
        // The first row starts at 30 + 64 + 10 = 104 and the fifth at 456, ending at 544 of the
        // panel's 600.
        const float y = HeaderTop + HeaderHeight + 10 + static_cast<float>(row) * RowHeight;
        if (row % 2 == 0) {
            // Every other row lies on a faint band, so that a row reads across.
            NoTaps(panel.Panel(
                "Band" + std::to_string(row),
                FromTopLeft({PanelWidth - 2 * (Inside - 16), RowHeight}, Inside - 16, y),
                "panel_inner"));
        }
        // Created after the band of its row, as are the values, so that the band lies behind the
        // text.
        Fitted(panel.Text("Caption" + std::to_string(row),
                          FromTopLeft({CaptionWidth - 12, RowHeight}, Inside, y), Term(rows[row]),
                          Aligned(TextStyle::Body().Size(38).Color(Ink),
                                  Platform::Render::TextAlign::Left)),
               captions);
        for (int column = 0; column < 3; ++column) {
            parts.cells[static_cast<size_t>(column)][static_cast<size_t>(row)] =
                Fitted(panel.Text("Value" + std::to_string(row) + "_" + std::to_string(column),
                                  FromTopLeft({ColumnWidth - 8, RowHeight}, columnX(column) + 4, y),
                                  Plain(""), TextStyle::Title().Size(40).Color(Ink)),
                       values);
        }
    }
}

void BuildTotals(const StatsNode& panel, UIStatisticsScreen::Parts& parts) {
    NoTaps(panel);
    struct Total {
        const char* name;
        const char* icon;
        const char* term;
        // Points at the member of parts that receives the label, so one loop can fill three
        // differently named fields.
        Platform::UI::Label** value;
    };
    const Total totals[] = {{"Stars", "icon_star_on", "STATS_STARS_LABEL", &parts.stars},
                            {"Hints", "icon_hint", "STATS_HINTS_LABEL", &parts.hints},
                            {"Undos", "icon_undo", "STATS_UNDOS_LABEL", &parts.undos}};
    const auto captions = NewGroup();
    const auto values = NewGroup();
    // (940 - 88) / 3 = 284 for each tile, its badge on the left, the value beside it and the
    // caption below.
    constexpr float Tile = (PanelWidth - 2 * Inside) / 3;
    for (int i = 0; i < 3; ++i) {
        auto tile = panel.Group(
            totals[i].name, FromTopLeft({Tile, 170}, Inside + static_cast<float>(i) * Tile, 26));
        Badge(tile, Place::Corner({0, 1}, {84, 84}, {16, 8}), totals[i].icon);
        *totals[i].value = Fitted(tile.Text("Value", Place::Stretch(110, 82, 8, 0), Plain(""),
                                            Aligned(TextStyle::Title().Size(52).Color(Ink),
                                                    Platform::Render::TextAlign::Left)),
                                  values);
        Fitted(tile.Text("Caption", Place::Bottom(64, 8, 8), Term(totals[i].term),
                         Aligned(TextStyle::Body().Size(32).Color(Ink),
                                 Platform::Render::TextAlign::Center)),
               captions);
    }
}

// The title, figures and message are placed from the top and the chart from the bottom. The same
// children therefore suit both panel heights: the 80 extra in landscape opens up between message
// and chart.
void BuildStreak(const StatsNode& panel, UIStatisticsScreen::Parts& parts) {
    NoTaps(panel);
    Badge(panel, FromTopLeft({84, 84}, Inside, 28), "icon_streak");
    constexpr float TitleLeft = Inside + 84 + 20;
    Fitted(panel.Text(
        "Title", FromTopLeft({PanelWidth - TitleLeft - Inside, 84}, TitleLeft, 28),
        Term("STREAK_TITLE"),
        Aligned(TextStyle::Title().Size(46).Color(Ink), Platform::Render::TextAlign::Left)));
    // The two figures side by side, each over its caption.
    const auto figures = NewGroup();
    const auto captions = NewGroup();
    // Each figure gets (940 - 88) / 2 = 426.
    constexpr float Half = (PanelWidth - 2 * Inside) / 2;
    const auto figure = [&](int column, const char* name, const char* term) {
        auto block = panel.Group(
            name, FromTopLeft({Half, 160}, Inside + static_cast<float>(column) * Half, 124));
        Fitted(block.Text("Caption", Place::Bottom(52), Term(term),
                          Aligned(TextStyle::Body().Size(32).Color(Faint),
                                  Platform::Render::TextAlign::Center)),
               captions);
        return Fitted(block.Text("Number", Place::Stretch(0, 52, 0, 0), Plain(""),
                                 TextStyle::Title().Size(84).Color(Ink)),
                      figures);
    };
    parts.currentStreak = figure(0, "Current", "STREAK_CURRENT_LABEL");
    parts.bestStreak = figure(1, "Best", "STREAK_BEST_LABEL");
    // Not passed through Aligned, so the message keeps the body style's own wrapping and
    // alignment.
    TextStyle message = TextStyle::Body().Size(34).Color(Ink);
    Platform::UI::Label* text =
        Fitted(panel.Text("Message", Place::Top(96, 290, Inside), Plain(""), message));
    // The message goes into parts as a LocalizedLabel, unlike the figures, which are plain labels.
    parts.streakText = text->GetGameObject().AddComponent<Tessaro::UI::LocalizedLabel>();
    parts.streakText->SetLabel(text);

    // The chart, along the bottom: its caption with the total, then one bar a day on a base
    // line, today on the right.
    auto chart = panel.Group("Chart", Place::Bottom(230, 40, Inside));
    Fitted(chart.Text(
        "Caption", Place::Top(56, 0, 0), Term("STATS_RECENT_LABEL"),
        Aligned(TextStyle::Body().Size(32).Color(Faint), Platform::Render::TextAlign::Left)));
    parts.recentWins = Fitted(chart.Text(
        "Total", Place::Corner({1, 1}, {160, 56}), Plain(""),
        Aligned(TextStyle::Title().Size(40).Color(Ink), Platform::Render::TextAlign::Right)));
    constexpr float Base = 4.0f;
    NoTaps(chart.Image("Base", Place::Bottom(Base), "", {Ink.r, Ink.g, Ink.b, 0.3f}));
    constexpr float Width = PanelWidth - 2 * Inside;
    // 852 divided by the number of days. Bars are 20 wide, so more than 42 days would make them
    // overlap.
    constexpr float Step = Width / UIStatisticsScreen::ChartDays;
    for (int i = 0; i < UIStatisticsScreen::ChartDays; ++i) {
        // Centres the bar within its day's step.
        const float x = static_cast<float>(i) * Step + (Step - BarWidth) / 2;
        // Every bar starts at the empty height, standing on top of the base line.
        auto bar = chart.Image("Day" + std::to_string(i),
                               Place::Corner({0, 0}, {BarWidth, parts.emptyBarHeight}, {x, Base}),
                               "", Gold);
        NoTaps(bar);
        parts.bars[static_cast<size_t>(i)] = bar.Object().GetComponent<Platform::UI::Image>();
    }
    // Room for the tallest bar: 230 less the 56 caption, a 16 gap and the 4 base line leaves 154.
    parts.barHeight = 230 - 56 - 16 - Base;
}

}  // namespace

// Lays the panels out twice: stacked in portrait, and in landscape with games and totals on the
// left and the streak on the right. The builders run once; only the places of the panels and the
// note differ by orientation.
void BuildStatistics(const ScreenTemplate<UIStatisticsScreen>& screen) {
    UIStatisticsScreen::Parts parts;
    auto area = screen.Content().Group("Area", Place::Stretch(0, 0, 0, TopBarHeight + 10));
    // 600 + 24 + 220 + 24 + 680 + 60 = 1608, the sum of the stacked parts. A change to any panel's
    // height flows through here and streakTop.
    const float tall = GamesPanel.y + Gap + TotalsPanel.y + Gap + StreakPanel.y + NoteHeight;
    const float wide = GamesPanel.y + Gap + TotalsPanel.y;
    auto fit = area.Group("Fit", Place::Center({PanelWidth + 40, tall + 20}));
    fit.InLandscape(Place::Center({2 * PanelWidth + 3 * Gap, wide + NoteHeight + 20}));
    fit.FitInParent(10);

    // Half a panel plus half a gap, 482 either side of the middle, which leaves exactly one gap of
    // 24 between the columns.
    constexpr float Left = -(PanelWidth + Gap) / 2;
    constexpr float Right = (PanelWidth + Gap) / 2;
    auto games = fit.Panel("Games", Place::FromTop(GamesPanel, 0, 0));
    games.InLandscape(Place::FromTop(GamesPanel, Left, 0));
    BuildGames(games, parts);
    auto totals = fit.Panel("Totals", Place::FromTop(TotalsPanel, 0, GamesPanel.y + Gap));
    totals.InLandscape(Place::FromTop(TotalsPanel, Left, GamesPanel.y + Gap));
    BuildTotals(totals, parts);
    const float streakTop = GamesPanel.y + Gap + TotalsPanel.y + Gap;
    auto streak = fit.Panel("Streak", Place::FromTop(StreakPanel, 0, streakTop));
    streak.InLandscape(Place::FromTop(StreakPanelWide, Right, 0));
    BuildStreak(streak, parts);

    TextStyle note = TextStyle::Body().Size(32).Color(LightText);
    note.wrap = false;
    Platform::UI::Label* since = Fitted(
        fit.Text("Since", Place::FromTop({PanelWidth, NoteHeight}, 0, streakTop + StreakPanel.y),
                 Plain(""), note));
    // In landscape the note follows the streak panel's shorter column, 12 below it, instead of the
    // foot of the stack.
    SetLandscapePlace(since->GetGameObject(),
                      Place::FromTop({PanelWidth, NoteHeight}, Right, StreakPanelWide.y + 12));
    parts.since = since->GetGameObject().AddComponent<Tessaro::UI::LocalizedLabel>();
    parts.since->SetLabel(since);
    // Hidden from the start, since its text is still empty.
    since->GetGameObject().SetActive(false);

    // Comes last, once the three builders and the note have filled in their widgets.
    screen.Screen().SetParts(parts);
}

}  // namespace App
