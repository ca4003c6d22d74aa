// SPDX-License-Identifier: MIT
#include "app/SettingsTemplates.hpp"

#include <string>
#include <vector>

#include "app/MenuScene.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/ui/Controls.hpp"
#include "progress/Enumerations.hpp"
#include "ui/LocalizedLabel.hpp"
#include "ui/UIButton.hpp"
#include "ui/UIVersionBuildLabel.hpp"

namespace App {

using Platform::Vector2;
using namespace Tessaro::UI;
using Tessaro::SelectionType;

namespace {

constexpr Platform::Render::Color White{1, 1, 1, 1};
constexpr Platform::Render::Color LightText{0.96f, 0.97f, 1.0f, 1.0f};
constexpr Platform::Render::Color Ink{0.13f, 0.16f, 0.24f, 1.0f};
constexpr Platform::Render::Color Teal{0.1f, 0.42f, 0.44f, 1.0f};
constexpr Platform::Render::Color ListVeil{0.05f, 0.07f, 0.12f, 0.45f};
constexpr Platform::Render::Color Clear{1, 1, 1, 0};

constexpr float TopBarHeight = 170.0f;
constexpr Vector2 RoundButton{120, 120};

// The options panel and the pages panel.
constexpr Vector2 OptionsPanel{920, 880};
constexpr Vector2 PagesPanel{920, 838};
constexpr float PanelGap = 30.0f;
constexpr float RowHeight = 100.0f;
constexpr float RowTop = 36.0f;
constexpr float RowSides = 44.0f;
constexpr Vector2 SegmentSize{540, 84};
constexpr Vector2 PageButton{404, 104};
constexpr float PageStep = 118.0f;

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

Place SwitchPlace() {
    return Place::Corner({1, 0.5f}, SwitchSize);
}

TextStyle RowText() {
    TextStyle style = TextStyle::Body().Size(42).Color(Ink);
    style.align = Platform::Render::TextAlign::Left;
    style.wrap = false;
    return style;
}

void NoTaps(const NodeBase& node) {
    if (auto* image = node.Object().GetComponent<Platform::UI::Image>()) {
        image->SetRaycastTarget(false);
    }
}

// A row of the options panel: its label on the left, its control on the right. The rows'
// labels are drawn at one size (`labels` collects them).
Node<UISettingsScreen> Row(const Node<UISettingsScreen>& panel, const std::string& name, int index,
                           const char* term, std::vector<Platform::UI::Label*>& labels,
                           float control = SwitchSize.x) {
    auto row = panel.Group(
        name, Place::Top(RowHeight, RowTop + static_cast<float>(index) * RowHeight, RowSides));
    labels.push_back(
        row.Text("Label", Place::Stretch(0, 0, control + 20, 0), Term(term), RowText()));
    return row;
}

// Three segments in RotationMode order under a sliding highlight.
UISegment* AddOrientationSegment(const Node<UISettingsScreen>& row) {
    auto frame = row.Panel("Orientation", Place::Corner({1, 0.5f}, SegmentSize), "panel_inner");
    // The chosen segment stands out as a raised primary button with light text.
    auto selector =
        frame.Panel("Selector", Place::Center({SegmentSize.x / 3 - 4, 76}), "button_primary");
    NoTaps(selector);
    NoTaps(frame);
    const char* terms[] = {"ORIENTATION_AUTO_LABEL", "ORIENTATION_PORTRAIT_LABEL",
                           "ORIENTATION_LANDSCAPE_LABEL"};
    std::vector<UIButton*> elements;
    std::vector<Platform::UI::Label*> captions;
    const float width = SegmentSize.x / 3;
    for (int i = 0; i < 3; ++i) {
        auto cell = frame.Image(
            std::string("Segment") + std::to_string(i),
            Place::Center({width, SegmentSize.y}, {(static_cast<float>(i) - 1.0f) * width, 0}), "",
            Clear);
        auto* button = cell.Object().AddComponent<Platform::UI::Button>();
        button->SetHandlerName("HandleOrientationValueChanged");
        TextStyle style = TextStyle::Body().Size(34).Color(Ink);
        style.wrap = false;
        Platform::UI::Label* label = cell.Text("Caption", Place::Fill(8), Term(terms[i]), style);
        captions.push_back(label);
        auto* element = cell.Object().AddComponent<UIButton>();
        element->SetButton(button);
        element->SetLabel(label);
        element->SetRectTransform(&cell.Rect());
        elements.push_back(element);
    }
    SameTextSize(captions);
    auto* segment = frame.Object().AddComponent<UISegment>();
    segment->SetNormalColor(Ink);
    segment->SetSelectedColor(LightText);
    segment->SetSelector(&selector.Rect());
    segment->SetElements(std::move(elements));
    return segment;
}

// A picture button with its caption under it.
template <class Handler>
Platform::UI::Image* AddPictureButton(const Node<UISettingsScreen>& pictures, const char* name,
                                      float column, const char* term, Handler handler,
                                      std::vector<Platform::UI::Label*>& captions) {
    Place cell;
    cell.anchorMin = {column, 1.0f};
    cell.anchorMax = {column, 1.0f};
    cell.pivot = {0.5f, 1.0f};
    cell.sizeDelta = {220, 220};
    cell.position = {0, 0};
    const Control button = pictures.Button(name, cell, ButtonStyle::Secondary, Plain(""), handler);
    if (button.caption != nullptr) {
        button.caption->GetGameObject().SetActive(false);
    }
    Node<UISettingsScreen> inside(*Platform::UI::AsRect(button.object->GetTransform()),
                                  pictures.Screen());
    auto picture = inside.Group("Frame", Place::Fill(26)).Image("Picture", Place::Fill(), "");
    NoTaps(picture);
    Place caption = cell;
    caption.sizeDelta = {280, 60};
    caption.position = {0, -232};
    TextStyle style = TextStyle::Body().Size(38).Color(Ink);
    style.wrap = false;
    captions.push_back(pictures.Text(std::string(name) + "Label", caption, Term(term), style));
    return picture.Object().GetComponent<Platform::UI::Image>();
}

void BuildOptions(const Node<UISettingsScreen>& panel, UISettingsScreen::Parts& parts) {
    std::vector<Platform::UI::Label*> rows;
    parts.musicSwitch = AddSwitch(Row(panel, "Music", 0, "MUSIC_LABEL", rows), SwitchPlace(),
                                  "HandleMusicValueChanged");
    parts.sfxSwitch = AddSwitch(Row(panel, "Sounds", 1, "SOUNDS_LABEL", rows), SwitchPlace(),
                                "HandleSfxValueChanged");
    parts.orientationSegment = AddOrientationSegment(
        Row(panel, "Orientation", 2, "ORIENTATION_LABEL", rows, SegmentSize.x));
    parts.highlightFreeTilesSwitch =
        AddSwitch(Row(panel, "Highlight", 3, "HIGHLIGHT_FREE_TILES_LABEL", rows), SwitchPlace(),
                  "HandleHighlightFreeTilesValueChanged");
    parts.autoFitSwitch = AddSwitch(Row(panel, "AutoFit", 4, "AUTO_FIT_LABEL", rows), SwitchPlace(),
                                    "HandleAutoFitValueChanged");
    SameTextSize(rows);

    auto pictures = panel.Group("Pictures", Place::Top(300, RowTop + 5 * RowHeight + 40, RowSides));
    std::vector<Platform::UI::Label*> captions;
    parts.language = AddPictureButton(pictures, "Language", 1.0f / 6, "LANGUAGE_LABEL",
                                      &UISettingsScreen::HandleLanguageClicked, captions);
    parts.tileset = AddPictureButton(pictures, "Tileset", 0.5f, "TILESET_LABEL",
                                     &UISettingsScreen::HandleTilesetClicked, captions);
    parts.backgroundStyle = AddPictureButton(pictures, "Background", 5.0f / 6, "BACKGROUND_LABEL",
                                             &UISettingsScreen::HandleBackgroundClicked, captions);
    SameTextSize(captions);
}

void BuildPages(const Node<UISettingsScreen>& panel, UISettingsScreen::Parts& parts) {
    const auto at = [](int index) {
        const float column = index % 2 == 0 ? -1.0f : 1.0f;
        return FromTop(PageButton, column * (PageButton.x / 2 + 12),
                       40 + static_cast<float>(index / 2) * PageStep);
    };
    // The page buttons' captions are drawn at one size, however long each translation is.
    std::vector<Platform::UI::Label*> captions;
    const auto page = [&](int index, const char* name, const char* term, auto handler) {
        const Control control =
            panel.Button(name, at(index), ButtonStyle::Secondary, Term(term), handler);
        captions.push_back(control.caption);
        return control;
    };
    page(0, "Rules", "RULES_LABEL", &UISettingsScreen::HandleTutorialClicked);
    page(1, "Scoring", "SCORING_LABEL", &UISettingsScreen::HandleScoringClicked);
    page(2, "Like", "LIKE_LABEL", &UISettingsScreen::HandleLikeButtonClicked);
    page(3, "Follow", "FOLLOW_LABEL", &UISettingsScreen::HandleFollowButtonClicked);
    page(4, "Invite", "INVITE_LABEL", &UISettingsScreen::HandleInviteButtonClicked);
    page(5, "Support", "SUPPORT_LABEL", &UISettingsScreen::HandleSupportButtonClicked);
    page(6, "Privacy", "PRIVACY_POLICY_LABEL", &UISettingsScreen::HandlePrivacyPolicyButtonClicked);
    page(7, "Terms", "TERMS_OF_USE_LABEL", &UISettingsScreen::HandleTermsOfUsageButtonClicked);
    const Control log = panel.Button("AnalyticsLog", at(8), ButtonStyle::Secondary, Plain(""),
                                     &UISettingsScreen::HandleAnalyticsLogClicked);
    captions.push_back(log.caption);
    parts.analyticsLabel = log.caption;
    const Control consent =
        page(9, "Consent", "CONSENT_LABEL", &UISettingsScreen::HandleConsentButtonClicked);
    parts.consentRow = consent.object;
    // The last row holds the credits alone, in the middle.
    const Control credits =
        panel.Button("Credits", FromTop(PageButton, 0, 40 + 5 * PageStep), ButtonStyle::Secondary,
                     Term("CREDITS_LABEL"), &UISettingsScreen::HandleCreditsClicked);
    captions.push_back(credits.caption);
    SameTextSize(captions);

    auto* version =
        panel.Text("Version", Place::Bottom(56, 26), Plain(""), TextStyle::Body().Size(30));
    version->GetGameObject().AddComponent<LocalizedLabel>()->SetTerm("VERSION_LABEL");
    version->GetGameObject().AddComponent<UIVersionBuildLabel>();
}

}  // namespace

std::array<SelectionInfo, 3> SelectionInfos() {
    std::array<SelectionInfo, 3> infos;
    const auto kit = InterfaceKit();
    SelectionInfo& languages = infos[static_cast<size_t>(SelectionType::Language)];
    languages.Title = "SELECT_LANGUAGE_TITLE";
    for (const auto& language : Platform::Localization::LocalizationManager::Languages()) {
        languages.Icons.push_back(kit ? kit->GetSprite("language_" + language.Code) : nullptr);
    }
    SelectionInfo& backgrounds = infos[static_cast<size_t>(SelectionType::Background)];
    backgrounds.Title = "SELECT_BACKGROUND_TITLE";
    const auto previews = Platform::Render::SpriteAtlas::Load("Backgrounds/Previews");
    for (int32_t i = 0; Tessaro::IsDefined(static_cast<Tessaro::BackgroundStyle>(i)); ++i) {
        const std::string name =
            "background_" + Tessaro::ToString(static_cast<Tessaro::BackgroundStyle>(i));
        backgrounds.Icons.push_back(previews ? previews->GetSprite(name) : nullptr);
    }
    SelectionInfo& tilesets = infos[static_cast<size_t>(SelectionType::Tileset)];
    tilesets.Title = "SELECT_TILESET_TITLE";
    for (int32_t i = 0; Tessaro::IsDefined(static_cast<Tessaro::Tileset>(i)); ++i) {
        const std::string name = "tileset_" + Tessaro::ToString(static_cast<Tessaro::Tileset>(i));
        tilesets.Icons.push_back(kit ? kit->GetSprite(name) : nullptr);
    }
    return infos;
}

UISettingsScreen& AddSettingsScreen(const SceneUi& ui) {
    auto screen = ui.Screen<UISettingsScreen>("SettingsScreen");
    screen.Edge(ScreenEdge::Right).Escapable().Animated().DangerZone(AllSides);
    auto whole = screen.Whole();
    auto content = screen.Content();
    auto bar = content.Panel("TopBar", Place::Top(TopBarHeight), "topbar");
    bar.Rect().SetAsFirstSibling();
    auto veil = whole.Image("Veil", Place::Fill(), "", ListVeil);
    veil.Rect().SetAsFirstSibling();
    auto picture = whole.Image("Picture", Place::Center({100, 100}), "");
    picture.Object().AddComponent<BackgroundPicture>();
    picture.Rect().SetAsFirstSibling();
    content.IconButton("Back", Place::Corner({0, 1}, RoundButton, {28, 24}), "icon_back",
                       &UISettingsScreen::HandleBackButtonClicked, ButtonStyle::Round);
    content.Text("Title", Place::Top(TopBarHeight - 30, 10, 170), Term("SETTINGS_TITLE"),
                 TextStyle::Title().Color(LightText));

    auto area = content.Group("Area", Place::Stretch(0, 20, 0, TopBarHeight + 16));
    const Vector2 tall{OptionsPanel.x, OptionsPanel.y + PanelGap + PagesPanel.y};
    const Vector2 wide{OptionsPanel.x + PanelGap + PagesPanel.x, OptionsPanel.y};
    Place portrait = Place::Center(tall);
    Place landscape = Place::Center(wide);
    auto fit = area.Group("Fit", portrait);
    fit.InLandscape(landscape);
    fit.FitInParent(16);

    UISettingsScreen::Parts parts;
    auto options = fit.Panel("Options", FromTop(OptionsPanel, 0, 0));
    options.InLandscape(FromTop(OptionsPanel, -(OptionsPanel.x + PanelGap) / 2, 0));
    BuildOptions(options, parts);
    auto pages = fit.Panel("Pages", FromTop(PagesPanel, 0, OptionsPanel.y + PanelGap));
    pages.InLandscape(FromTop(PagesPanel, (PagesPanel.x + PanelGap) / 2, 0));
    BuildPages(pages, parts);

    parts.selectionInfos = SelectionInfos();
    screen.Screen().SetParts(std::move(parts));
    return screen.Screen();
}

UICreditsScreen& AddCreditsScreen(const SceneUi& ui) {
    auto dialog = ui.Screen<UICreditsScreen>("CreditsScreen");
    dialog.Edge(ScreenEdge::Bottom).Backdrop().Escapable().Animated().DangerZone(AllSides);
    auto panel = dialog.Content().Panel("Panel", Place::Center({960, 1500}));
    panel.InLandscape(Place::Center({1760, 900}));
    panel.FitInParent(32);
    auto logo = panel.Image("Logo", Place::Corner({0.5f, 1}, {154, 180}, {0, 40}), "logo");
    NoTaps(logo);
    logo.InLandscape(Place::Corner({0, 1}, {154, 180}, {60, 30}));
    auto head = panel.Group("Head", Place::Top(110, 230, 140));
    head.InLandscape(Place::Top(110, 64, 220));
    head.Text("Title", Place::Fill(), Term("CREDITS_TITLE"), TextStyle::Title());
    panel.IconButton("Cross", Place::Corner({1, 1}, {110, 110}, {22, 22}), "icon_cross",
                     &UICreditsScreen::HandleCrossButtonClicked);
    // One paragraph each; in landscape two columns: the game, its font and the tiles' signs on
    // the left, the icons and the licence texts on the right.
    const char* terms[] = {"CREDITS_GAME", "CREDITS_FONTS", "CREDITS_TILES", "CREDITS_ICONS",
                           "CREDITS_LICENCES"};
    constexpr Vector2 Paragraph{840, 200};
    // The paragraphs are drawn at one size, shrunk together where a translation is long.
    std::vector<Platform::UI::Label*> paragraphs;
    for (int i = 0; i < 5; ++i) {
        const float column = i < 3 ? -1.0f : 1.0f;
        const int row = i < 3 ? i : i - 3;
        auto paragraph =
            panel.Group(terms[i], FromTop(Paragraph, 0, 370 + static_cast<float>(i) * 220.0f));
        paragraph.InLandscape(FromTop(Paragraph, column * (Paragraph.x / 2 + 20),
                                      220 + static_cast<float>(row) * 210.0f));
        TextStyle text = TextStyle::Body().Size(36).Color(Ink);
        text.align = Platform::Render::TextAlign::Left;
        Platform::UI::Label* label =
            paragraph.Text("Text", Place::Fill(), i == 0 ? Plain("") : Term(terms[i]), text);
        paragraphs.push_back(label);
        if (i == 0) {
            label->GetGameObject().AddComponent<LocalizedLabel>()->SetTerm(terms[i]);
            label->GetGameObject().AddComponent<UIVersionBuildLabel>();
        }
    }
    SameTextSize(paragraphs);
    return dialog.Screen();
}

UISelectionScreen& AddSelectionScreen(const SceneUi& ui) {
    auto dialog = ui.Screen<UISelectionScreen>("SelectionScreen");
    dialog.Edge(ScreenEdge::Bottom).Backdrop().Escapable().Animated().DangerZone(AllSides);
    auto panel = dialog.Content().Panel("Panel", Place::Center({920, 1120}));
    panel.InLandscape(Place::Center({1240, 860}));
    panel.FitInParent(32);
    Platform::UI::Label* title =
        panel.Text("Title", Place::Top(110, 64, 140), Plain(""), TextStyle::Title());
    title->GetGameObject().AddComponent<LocalizedLabel>();
    panel.IconButton("Cross", Place::Corner({1, 1}, {110, 110}, {22, 22}), "icon_cross",
                     &UISelectionScreen::HandleCrossButtonClicked);

    // Three columns of three; in landscape, five columns of two.
    constexpr int Slots = 9;
    constexpr Vector2 Cell{240, 270};
    auto grid = panel.Group("Items", Place::Stretch(40, 40, 40, 200));
    UISelectionScreen* screen = &dialog.Screen();
    std::vector<UISelectionItem*> items;
    for (int i = 0; i < Slots; ++i) {
        const auto at = [&](int columns) {
            const int column = i % columns;
            const int row = i / columns;
            const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2.0f) *
                            (Cell.x + 24);
            return FromTop(Cell, x, static_cast<float>(row) * (Cell.y + 24));
        };
        UISelectionItem* item = nullptr;
        const Control cell =
            grid.Button("Item" + std::to_string(i), at(3), ButtonStyle::Secondary, Plain(""),
                        Named("HandleItemClicked", [screen, i] {
                            screen->HandleItemClicked(screen->Items()[static_cast<size_t>(i)]);
                        }));
        cell.InLandscape(at(5));
        if (cell.caption != nullptr) {
            cell.caption->GetGameObject().SetActive(false);
        }
        Node<UISelectionScreen> inside(*Platform::UI::AsRect(cell.object->GetTransform()), screen);
        auto icon = inside.Group("Frame", Place::Fill(24)).Image("Icon", Place::Fill(), "");
        icon.Object().GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);
        auto check =
            inside.Image("Check", Place::Corner({1, 0}, {84, 84}, {-10, -10}), "button_round");
        NoTaps(check);
        NoTaps(check.Image("Icon", Place::Fill(14), "icon_check", White));
        item = cell.object->AddComponent<UISelectionItem>();
        item->SetIcon(icon.Object().GetComponent<Platform::UI::Image>());
        item->SetCheckmark(&check.Object());
        item->SetOn(false);
        items.push_back(item);
    }
    screen->SetParts(title, std::move(items));
    return *screen;
}

}  // namespace App
