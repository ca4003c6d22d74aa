// SPDX-License-Identifier: MIT
#include "app/SettingsTemplates.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "app/MenuScene.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/ListView.hpp"
#include "progress/Enumerations.hpp"
#include "ui/LocalizedLabel.hpp"
#include "ui/UIButton.hpp"
#include "ui/UIManager.hpp"
#include "ui/UISlider.hpp"
#include "ui/UIVersionBuildLabel.hpp"

namespace App {

using Platform::Vector2;
using namespace Tessaro::UI;
using Tessaro::SelectionType;

namespace {

// Builds the node trees of the settings, credits and selection screens and wires their buttons and
// controls to handlers. For the settings, BuildOptions and BuildPages fill two panels while
// collecting the screen's controls in UISettingsScreen::Parts and the rectangles to be moved in
// SettingsLayout::Parts; both bundles are moved to their owners once complete. From then on
// SettingsLayout recomputes the geometry in LateUpdate, so the positions given while building the
// two panels are starting values. Labels that must share one text size are gathered in vectors and
// passed to SameTextSize after their group is finished. SelectionInfos prepares the titles and
// icons that the settings screen receives for its three choosers.
constexpr Platform::Render::Color White{1, 1, 1, 1};
constexpr Platform::Render::Color LightText{0.96f, 0.97f, 1.0f, 1.0f};
constexpr Platform::Render::Color Ink{0.13f, 0.16f, 0.24f, 1.0f};
constexpr Platform::Render::Color Teal{0.1f, 0.42f, 0.44f, 1.0f};
constexpr Platform::Render::Color ListVeil{0.05f, 0.07f, 0.12f, 0.45f};
constexpr Platform::Render::Color Clear{1, 1, 1, 0};

constexpr float TopBarHeight = 170.0f;
constexpr Vector2 RoundButton{120, 120};

// The options panel and the pages panel, at the normal text size: the rows, the page buttons
// and the panels grow with the text size (SettingsLayout).
constexpr float PanelWidth = 920.0f;
// Six rows of page buttons end at 40 + 5 * 118 + 104 = 734, which leaves 104 units below them for
// the version line. Adding a row of buttons means raising this and PageRows together.
constexpr float PagesPanelHeight = 838.0f;
constexpr float PanelGap = 30.0f;
// Has to exceed the tallest control in a row, the 84-unit segment, because neighbouring rows
// touch: each starts where the one before it ends.
constexpr float RowHeight = 100.0f;
constexpr float RowTop = 36.0f;
constexpr float RowSides = 44.0f;
constexpr Vector2 SegmentSize{540, 84};
constexpr Vector2 PageButton{404, 104};
// The distance from one button's top to the next: 104 for the button and 14 of space. The layout
// scales both by the text size.
constexpr float PageStep = 118.0f;
// Must equal the number of button rows BuildPages creates: ten buttons in pairs fill rows 0 to 4
// and the credits take row 5. SettingsLayout uses it to work out how much the panel grows.
constexpr float PageRows = 6.0f;
// The language, tileset and background pictures under the rows, and their captions.
constexpr float PicturesGap = 40.0f;
// Room for a 220-unit picture button, 12 units of space, a 60-unit caption and 8 units to spare:
// the caption starts at 232 and ends at 292.
constexpr float PicturesHeight = 300.0f;
constexpr float PictureCaptionTop = 232.0f;
constexpr float PictureCaptionHeight = 60.0f;
constexpr float PanelsBottom = 20.0f;
// A volume slider beside its switch: its track and knob.
constexpr Vector2 SliderSize{300, 72};
constexpr float SliderTrackHeight = 30.0f;
constexpr float SliderKnob = 56.0f;
constexpr float SliderGap = 30.0f;
// Around the panels inside the scrolling list.
constexpr float ListMargin = 16.0f;
// The panels shrink to fit the window's height down to this share of their size, and scroll
// beyond it, so that the texts stay readable on a small window.
constexpr float LeastScale = 0.8f;

// The right edge of the row at mid-height. AddVolumeSlider counts on the switch standing here,
// since it leaves exactly the switch's width plus a gap to its right.
Place SwitchPlace() {
    return Place::Corner({1, 0.5f}, SwitchSize);
}

// Wrapping is off so that a long translation stays on its one line; the callers pass the finished
// labels to SameTextSize to keep them alike.
TextStyle RowText() {
    TextStyle style = TextStyle::Body().Size(42).Color(Ink);
    style.align = Platform::Render::TextAlign::Left;
    style.wrap = false;
    return style;
}

void NoTaps(const NodeBase& node) {
    // A node without an Image is left as it is. Decorations are taken out of hit testing so that
    // the control they lie on gets the press.
    if (auto* image = node.Object().GetComponent<Platform::UI::Image>()) {
        image->SetRaycastTarget(false);
    }
}

// A row of the options panel: its label on the left, its control on the right. The rows'
// labels are drawn at one size (`labels` collects them).
Node<UISettingsScreen> Row(const Node<UISettingsScreen>& panel, const std::string& name, int index,
                           const char* term, std::vector<Platform::UI::Label*>& labels,
                           float control = SwitchSize.x) {
    // The index gives the row's place at the normal text size, for example 36 + 2 * 100 = 236 for
    // the third row. SettingsLayout later moves the row by its order in the list of rows, leaving
    // out those that are hidden.
    auto row = panel.Group(
        name, Place::Top(RowHeight, RowTop + static_cast<float>(index) * RowHeight, RowSides));
    // The label ends 20 units before the control. A row is 920 - 2 * 44 = 832 wide, so a volume
    // row, whose controls take 150 + 30 + 300 = 480, leaves 332 for its label, and a segment row
    // leaves 272.
    labels.push_back(
        row.Text("Label", Place::Stretch(0, 0, control + 20, 0), Term(term), RowText()));
    return row;
}

// Three segments under a sliding highlight, each pressed by scripts under handlerName, their
// captions the three terms in value order.
UISegment* AddSegment(const Node<UISettingsScreen>& row, const char* name,
                      const char* const (&terms)[3], const std::string& handlerName) {
    auto frame = row.Panel(name, Place::Corner({1, 0.5f}, SegmentSize), "panel_inner");
    // The chosen segment stands out as a raised primary button with light text.
    auto selector =
        frame.Panel("Selector", Place::Center({SegmentSize.x / 3 - 4, 76}), "button_primary");
    // The selector is created before the cells, so it is drawn beneath their captions.
    NoTaps(selector);
    NoTaps(frame);
    std::vector<UIButton*> elements;
    std::vector<Platform::UI::Label*> captions;
    // Each cell takes a third of the frame, 180 units, and is placed from the centre at -180, 0
    // and 180. The selector is 4 units narrower than a cell.
    const float width = SegmentSize.x / 3;
    for (int i = 0; i < 3; ++i) {
        // The cell's image has no sprite and a fully transparent colour: it is there to give the
        // button an area to press while the selector shows through.
        auto cell = frame.Image(
            std::string("Segment") + std::to_string(i),
            Place::Center({width, SegmentSize.y}, {(static_cast<float>(i) - 1.0f) * width, 0}), "",
            Clear);
        // All three buttons carry the same handler name, so the name alone does not tell which
        // segment was pressed.
        auto* button = cell.Object().AddComponent<Platform::UI::Button>();
        button->SetHandlerName(handlerName);
        TextStyle style = TextStyle::Body().Size(34).Color(Ink);
        style.wrap = false;
        Platform::UI::Label* label = cell.Text("Caption", Place::Fill(8), Term(terms[i]), style);
        captions.push_back(label);
        auto* element = cell.Object().AddComponent<UIButton>();
        element->SetButton(button);
        element->SetLabel(label);
        element->SetRectTransform(&cell.Rect());
        // The order of the elements is the order of the values, so `terms` must list the captions
        // in that same order.
        elements.push_back(element);
    }
    SameTextSize(captions);
    auto* segment = frame.Object().AddComponent<UISegment>();
    segment->SetNormalColor(Ink);
    segment->SetSelectedColor(LightText);
    segment->SetSelector(&selector.Rect());
    // Given last, after the colours and the selector, so the segment already has what it needs to
    // show a choice when its elements arrive. The vector is moved and must not be read afterwards.
    segment->SetElements(std::move(elements));
    return segment;
}

// A picture button with its caption under it; the caption's rectangle goes to `captions`.
template <class Handler>
Platform::UI::Image* AddPictureButton(const Node<UISettingsScreen>& pictures, const char* name,
                                      float column, const char* term, Handler handler,
                                      std::vector<Platform::UI::Label*>& captions) {
    Place cell;
    // Both anchors are the same point on the group's top edge, so the button keeps its fixed size
    // and is centred on `column`, a share of the group's width from 0 to 1.
    cell.anchorMin = {column, 1.0f};
    cell.anchorMax = {column, 1.0f};
    cell.pivot = {0.5f, 1.0f};
    cell.sizeDelta = {220, 220};
    cell.position = {0, 0};
    const Control button = pictures.Button(name, cell, ButtonStyle::Secondary, Plain(""), handler);
    // The button is made with an empty text, and its caption object is switched off because the
    // visible caption is a separate label outside the button.
    if (button.caption != nullptr) {
        button.caption->GetGameObject().SetActive(false);
    }
    // Wraps the button's own rectangle as a node, so that the picture can be built inside it with
    // the same helpers and moves with it.
    Node<UISettingsScreen> inside(*Platform::UI::AsRect(button.object->GetTransform()),
                                  pictures.Screen());
    auto picture = inside.Group("Frame", Place::Fill(26)).Image("Picture", Place::Fill(), "");
    NoTaps(picture);
    // Copies the button's anchors and pivot, which keeps the caption centred under it. The caption
    // starts 232 units down, 12 below the button, and may be wider than the button.
    Place caption = cell;
    caption.sizeDelta = {280, PictureCaptionHeight};
    caption.position = {0, -PictureCaptionTop};
    TextStyle style = TextStyle::Body().Size(38).Color(Ink);
    style.wrap = false;
    // The caption is a sibling of the button, not its child, so SettingsLayout can resize it
    // without touching the picture.
    captions.push_back(pictures.Text(std::string(name) + "Label", caption, Term(term), style));
    return picture.Object().GetComponent<Platform::UI::Image>();
}

// A volume slider left of its row's switch: a clear strip as tall as the switch takes the
// presses, a track with its fill across its middle, and the knob at the value. Pressed by
// scripts under handlerName.
UISlider* AddVolumeSlider(const Node<UISettingsScreen>& row, const std::string& handlerName) {
    // The offset of 150 + 30 = 180 from the right edge clears the switch. Row is told of the same
    // widths by AddVolumeRow, so a change here has to be made there too, or the label runs under
    // the slider.
    auto strip = row.Image(
        "Volume", Place::Corner({1, 0.5f}, SliderSize, {SwitchSize.x + SliderGap, 0}), "", Clear);
    auto track =
        strip.Panel("Track", Place::Center({SliderSize.x, SliderTrackHeight}), "timebar_track");
    NoTaps(track);
    auto fill = track.Image("Fill", Place::Fill(), "timebar_fill");
    NoTaps(fill);
    auto* fillImage = fill.Object().GetComponent<Platform::UI::Image>();
    // A filled image shows a share of its width, so the slider can display its value without
    // resizing the rectangle or squeezing the sprite.
    fillImage->SetType(Platform::UI::Image::Type::Filled);
    fillImage->SetFillMethod(Platform::Render::Draw::FillMethod::Horizontal);
    auto knob =
        strip.Image("Knob", Place::Corner({0, 0.5f}, {SliderKnob, SliderKnob}), "timebar_handle");
    NoTaps(knob);
    // With the pivot in the middle, the knob's position names its centre, so position 0 puts the
    // centre on the strip's left end. The pivot is set first because the position is measured from
    // it.
    knob.Rect().SetPivot({0.5f, 0.5f});
    knob.Rect().SetAnchoredPosition({0, 0});
    auto* slider = strip.Object().AddComponent<UISlider>();
    slider->SetHandlerName(handlerName);
    slider->SetParts(fillImage, &knob.Rect());
    return slider;
}

// Where the layout puts a page button: its column's x and its row.
struct PageButtonPlace {
    Platform::UI::RectTransform* rect = nullptr;
    // The offset of the button's centre from the panel's middle: negative in the left column,
    // positive in the right, 0 for a button alone in its row. It stays as built, while the
    // vertical place is recomputed from `row`.
    float x = 0.0f;
    int row = 0;
};

// The settings' two panels in a list that scrolls where they do not fit the window: the
// options above the pages in portrait, beside them in landscape, shrunk to the list's width
// (and to its height, down to LeastScale). The option rows, the page buttons and the panels
// grow with the player's text size, so that the larger texts keep their room; a row that is
// not shown (full screen on a phone) takes none. Laid out again whenever the orientation, the
// text size or the list's size changes.
class SettingsLayout : public Platform::Component, public Platform::UI::ListDataSource {
public:
    // Pointers into the tree below the object that carries the layout; nothing here is owned. The
    // list, fit, options and pages are required before Apply does anything, while the pictures may
    // be null.
    struct Parts {
        Platform::UI::ListView* list = nullptr;
        Platform::UI::ListCell* cell = nullptr;
        // The rectangle holding both panels at their full size. Shrinking the screen means scaling
        // this one rectangle, so the panels inside are laid out in unscaled units.
        Platform::UI::RectTransform* fit = nullptr;
        Platform::UI::RectTransform* options = nullptr;
        Platform::UI::RectTransform* pages = nullptr;
        // From top to bottom; Apply stacks the rows in this order.
        std::vector<Platform::UI::RectTransform*> rows;
        Platform::UI::RectTransform* pictures = nullptr;
        std::vector<Platform::UI::RectTransform*> captions;
        std::vector<PageButtonPlace> pageButtons;
    };
    void SetParts(Parts parts) {
        // The parts are stored before the list learns of its data source, because the list may ask
        // for the cell, which comes from them. `parts.list` must not be null.
        _parts = std::move(parts);
        _parts.list->SetDataSource(this);
    }

    // The two panels together are a single tall cell, so the list's scrolling moves them as one.
    int GetNumberOfCells(Platform::UI::ListView& /*list*/) override { return 1; }
    float GetCellViewSize(Platform::UI::ListView& /*list*/, int /*index*/) override {
        return _cellHeight;
    }
    Platform::UI::ListCell* GetCellView(Platform::UI::ListView& list, int /*index*/,
                                        int /*cellIndex*/) override {
        // This source has one cell to give, so after a reload the list's recycled cell is taken
        // back first, and the stored one serves when there is none.
        Platform::UI::ListCell* recycled = list.DequeueRecycledCell();
        return recycled != nullptr ? recycled : _parts.cell;
    }

protected:
    // Changes of orientation, text size and window size are noticed by recomputing everything
    // here, not through notifications. This stays cheap because Put writes just the differences.
    void LateUpdate() override { Apply(); }

private:
    // Sets what differs only, so that a still screen stays still.
    static void Put(Platform::UI::RectTransform& rect, Vector2 position, Vector2 size) {
        if (rect.AnchoredPosition().x != position.x || rect.AnchoredPosition().y != position.y) {
            rect.SetAnchoredPosition(position);
        }
        if (rect.SizeDelta().x != size.x || rect.SizeDelta().y != size.y) {
            rect.SetSizeDelta(size);
        }
    }
    // A rectangle hanging from its parent's top: `top` below it, `height` tall.
    static void PutRow(Platform::UI::RectTransform& rect, float top, float height) {
        // Keeps the x and the width that the row was built with. The y axis points up, so a
        // distance below the top becomes a negative position.
        Put(rect, {rect.AnchoredPosition().x, -top}, {rect.SizeDelta().x, height});
    }

    void Apply() {
        const Parts& p = _parts;
        // Holds until SetParts has been called, so the component can be added before the panels
        // exist.
        if (p.list == nullptr || p.fit == nullptr || p.options == nullptr || p.pages == nullptr) {
            return;
        }
        const float grow = Platform::UI::Label::TextScale();
        float top = RowTop;
        for (Platform::UI::RectTransform* row : p.rows) {
            // `top` advances past shown rows alone, so everything below a hidden row moves up to
            // close the gap.
            if (row->GetGameObject().ActiveSelf()) {
                PutRow(*row, top, RowHeight * grow);
                top += RowHeight * grow;
            }
        }
        top += PicturesGap;
        // The picture buttons keep their size and just the captions grow. At a text scale of 1.5
        // the captions are 90 tall and the group 300 + 60 * 0.5 = 330.
        const float pictures = PicturesHeight + PictureCaptionHeight * (grow - 1.0f);
        if (p.pictures != nullptr) {
            PutRow(*p.pictures, top, pictures);
        }
        for (Platform::UI::RectTransform* caption : p.captions) {
            Put(*caption, caption->AnchoredPosition(),
                {caption->SizeDelta().x, PictureCaptionHeight * grow});
        }
        // With all nine rows shown at scale 1 the pictures start at 36 + 900 + 40 = 976 and the
        // panel is 976 + 300 + 20 = 1296 tall; with one row hidden it is 1196.
        const float options = top + pictures + PanelsBottom;
        for (const PageButtonPlace& page : p.pageButtons) {
            // The same formula as in BuildPages, with the step and the button's height scaled: at
            // 1.5 the second row starts at 40 + 177 = 217. The starting 40 is written in both
            // places and has to stay the same.
            Put(*page.rect, {page.x, -(40.0f + static_cast<float>(page.row) * PageStep * grow)},
                {PageButton.x, PageButton.y * grow});
        }
        // Each of the six rows grows by its full step, while the margin at the top and the room
        // for the version line hold their size. At 1.5 this gives 838 + 0.5 * 708 = 1192.
        const float pages = PagesPanelHeight + (grow - 1.0f) * PageRows * PageStep;

        // Without a manager the layout falls back to portrait.
        const Tessaro::UI::UIManager* manager = Tessaro::UI::UIManager::Existing();
        const bool landscape = manager != nullptr &&
                               manager->CurrentOrientation() == Tessaro::UI::Orientation::Landscape;
        Vector2 whole;
        if (landscape) {
            // Half the distance between the panels' centres: (920 + 30) / 2 = 475. The left panel
            // then spans -935 to -15 and the right one 15 to 935, which leaves the gap of 30 in
            // the middle.
            const float side = (PanelWidth + PanelGap) / 2.0f;
            Put(*p.options, {-side, 0.0f}, {PanelWidth, options});
            Put(*p.pages, {side, 0.0f}, {PanelWidth, pages});
            whole = {2.0f * PanelWidth + PanelGap, std::max(options, pages)};
        } else {
            Put(*p.options, {0.0f, 0.0f}, {PanelWidth, options});
            // Hangs below the options by their current height, so the options' height has to be
            // known first.
            Put(*p.pages, {0.0f, -(options + PanelGap)}, {PanelWidth, pages});
            whole = {PanelWidth, options + PanelGap + pages};
        }

        const Platform::UI::RectTransform* viewport = Platform::UI::AsRect(p.list->GetTransform());
        // The room is the list's own rectangle. If there is none, the content's size stands in for
        // it, so the scale comes out just under 1 because of the margins.
        const Vector2 room = viewport != nullptr ? viewport->RectSize() : whole;
        // The lower bound of 1 keeps the scale positive when the list is smaller than its margins,
        // for instance before it has been given a size.
        const float across = std::max(room.x - 2.0f * ListMargin, 1.0f) / whole.x;
        const float down = std::max(room.y - 2.0f * ListMargin, 1.0f) / whole.y;
        // The width must fit whatever the scale, since the list scrolls vertically; the height may
        // push the scale down to 0.8 at most. For a content of 920 by 2164 in a room of 1080 by
        // 1700, across is 1.14 and down 0.77, so the scale is 0.8.
        const float scale = std::min({1.0f, across, std::max(down, LeastScale)});
        const float shown = whole.y * scale;
        // Never shorter than the room, so that short content can be centred in it. In the example
        // above 2164 * 0.8 = 1731.2 is shown, the cell is 1763.2 tall, and the list scrolls by the
        // 63.2 that exceed the room.
        const float cell = std::max(room.y, shown + 2.0f * ListMargin);
        // Splits the spare height evenly above and below. The size given is the unscaled one, as
        // the scale is applied separately.
        Put(*p.fit, {0.0f, -(cell - shown) / 2.0f}, whole);
        if (p.fit->LocalScale().x != scale) {
            p.fit->SetLocalScale({scale, scale, 1.0f});
        }
        // The list asks for the cell's height through GetCellViewSize, so the new value is stored
        // before the reload. Reloading on a real change alone avoids rebuilding the list in every
        // LateUpdate.
        if (cell != _cellHeight) {
            _cellHeight = cell;
            p.list->ReloadData();
        }
    }

    Parts _parts;
    // No computed height can be negative, so the first Apply that gets past its guard reloads the
    // list.
    float _cellHeight = -1.0f;
};

// A switch row of the options panel.
UISwitch* AddSwitchRow(const Node<UISettingsScreen>& panel, const std::string& name,
                       const char* term, const std::string& handlerName,
                       std::vector<Platform::UI::Label*>& labels,
                       std::vector<Platform::UI::RectTransform*>& rows) {
    // The next free index is the number of rows so far, so the row must be built before it is
    // pushed.
    auto row = Row(panel, name, static_cast<int>(rows.size()), term, labels);
    rows.push_back(&row.Rect());
    return AddSwitch(row, SwitchPlace(), handlerName);
}

// A row with a volume slider beside its switch.
UISwitch* AddVolumeRow(const Node<UISettingsScreen>& panel, const std::string& name,
                       const char* term, const std::string& switchHandler,
                       const std::string& sliderHandler, UISlider*& slider,
                       std::vector<Platform::UI::Label*>& labels,
                       std::vector<Platform::UI::RectTransform*>& rows) {
    // Reserves room for the switch, the gap and the slider, matching where AddVolumeSlider puts
    // the strip.
    auto row = Row(panel, name, static_cast<int>(rows.size()), term, labels,
                   SwitchSize.x + SliderGap + SliderSize.x);
    rows.push_back(&row.Rect());
    // Returned through the reference parameter, as the function's result is the switch.
    slider = AddVolumeSlider(row, sliderHandler);
    return AddSwitch(row, SwitchPlace(), switchHandler);
}

// A row with a three-way segment.
UISegment* AddSegmentRow(const Node<UISettingsScreen>& panel, const std::string& name,
                         const char* term, const char* const (&terms)[3],
                         const std::string& handlerName, std::vector<Platform::UI::Label*>& labels,
                         std::vector<Platform::UI::RectTransform*>& rows) {
    auto row = Row(panel, name, static_cast<int>(rows.size()), term, labels, SegmentSize.x);
    rows.push_back(&row.Rect());
    return AddSegment(row, name.c_str(), terms, handlerName);
}

void BuildOptions(const Node<UISettingsScreen>& panel, UISettingsScreen::Parts& parts,
                  SettingsLayout::Parts& layout) {
    // The switch rows' labels are drawn at one size, the segment rows' (whose labels have
    // less room) at another.
    std::vector<Platform::UI::Label*> rows;
    std::vector<Platform::UI::Label*> segmentRows;
    // An alias of the layout's own list: each row added below is at once registered with
    // SettingsLayout, in the order of the calls.
    std::vector<Platform::UI::RectTransform*>& placed = layout.rows;
    parts.musicSwitch =
        AddVolumeRow(panel, "Music", "MUSIC_LABEL", "HandleMusicValueChanged",
                     "HandleMusicVolumeChanged", parts.musicVolumeSlider, rows, placed);
    parts.sfxSwitch = AddVolumeRow(panel, "Sounds", "SOUNDS_LABEL", "HandleSfxValueChanged",
                                   "HandleSfxVolumeChanged", parts.sfxVolumeSlider, rows, placed);
    // The order matters: a caption's position in this array is the value its segment stands for.
    const char* orientations[] = {"ORIENTATION_AUTO_LABEL", "ORIENTATION_PORTRAIT_LABEL",
                                  "ORIENTATION_LANDSCAPE_LABEL"};
    parts.orientationSegment =
        AddSegmentRow(panel, "Orientation", "ORIENTATION_LABEL", orientations,
                      "HandleOrientationValueChanged", segmentRows, placed);
    parts.highlightFreeTilesSwitch =
        AddSwitchRow(panel, "Highlight", "HIGHLIGHT_FREE_TILES_LABEL",
                     "HandleHighlightFreeTilesValueChanged", rows, placed);
    parts.autoFitSwitch =
        AddSwitchRow(panel, "AutoFit", "AUTO_FIT_LABEL", "HandleAutoFitValueChanged", rows, placed);
    parts.clockSwitch =
        AddSwitchRow(panel, "Clock", "SHOW_CLOCK_LABEL", "HandleClockValueChanged", rows, placed);
    parts.highContrastSwitch = AddSwitchRow(panel, "HighContrast", "HIGH_CONTRAST_LABEL",
                                            "HandleHighContrastValueChanged", rows, placed);
    const char* sizes[] = {"TEXT_SIZE_NORMAL_LABEL", "TEXT_SIZE_LARGE_LABEL",
                           "TEXT_SIZE_LARGER_LABEL"};
    parts.textSizeSegment = AddSegmentRow(panel, "TextSize", "TEXT_SIZE_LABEL", sizes,
                                          "HandleTextSizeValueChanged", segmentRows, placed);
    parts.fullScreenSwitch = AddSwitchRow(panel, "FullScreen", "FULL_SCREEN_LABEL",
                                          "HandleFullScreenValueChanged", rows, placed);
    // Must directly follow the creation of the full screen row, since it takes the last row added.
    // The layout checks the active state of this same object to decide whether the row takes room.
    parts.fullScreenRow = &placed.back()->GetGameObject();
    SameTextSize(rows);
    SameTextSize(segmentRows);

    auto pictures = panel.Group(
        "Pictures",
        Place::Top(PicturesHeight,
                   RowTop + static_cast<float>(placed.size()) * RowHeight + PicturesGap, RowSides));
    layout.pictures = &pictures.Rect();
    std::vector<Platform::UI::Label*> captions;
    // The columns 1/6, 1/2 and 5/6 are the centres of three equal thirds of the group.
    parts.language = AddPictureButton(pictures, "Language", 1.0f / 6, "LANGUAGE_LABEL",
                                      &UISettingsScreen::HandleLanguageClicked, captions);
    parts.tileset = AddPictureButton(pictures, "Tileset", 0.5f, "TILESET_LABEL",
                                     &UISettingsScreen::HandleTilesetClicked, captions);
    parts.backgroundStyle = AddPictureButton(pictures, "Background", 5.0f / 6, "BACKGROUND_LABEL",
                                             &UISettingsScreen::HandleBackgroundClicked, captions);
    SameTextSize(captions);
    for (Platform::UI::Label* caption : captions) {
        layout.captions.push_back(caption->Rect());
    }
}

void BuildPages(const Node<UISettingsScreen>& panel, UISettingsScreen::Parts& parts,
                SettingsLayout::Parts& layout) {
    // Even indexes go left and odd ones right, at 404 / 2 + 12 = 214 from the middle, which leaves
    // 24 units between the two buttons.
    const auto column = [](int index) {
        return (index % 2 == 0 ? -1.0f : 1.0f) * (PageButton.x / 2 + 12);
    };
    // Integer division pairs the buttons into rows: index 5 lands in the right column of row 2, at
    // 40 + 2 * 118 = 276.
    const auto at = [&column](int index) {
        return Place::FromTop(PageButton, column(index),
                              40 + static_cast<float>(index / 2) * PageStep);
    };
    // The page buttons' captions are drawn at one size, however long each translation is.
    std::vector<Platform::UI::Label*> captions;
    // Registers a button for both the common text size and the layout. A button that skips this
    // would stay at its starting place while the others move with the text size; x and row must
    // repeat what its Place used.
    const auto keep = [&](const Control& control, float x, int row) {
        captions.push_back(control.caption);
        layout.pageButtons.push_back(
            {Platform::UI::AsRect(control.object->GetTransform()), x, row});
    };
    // Kept generic in the handler so that each call can pass its own member function pointer.
    const auto page = [&](int index, const char* name, const char* term, auto handler) {
        const Control control =
            panel.Button(name, at(index), ButtonStyle::Secondary, Term(term), handler);
        keep(control, column(index), index / 2);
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
    // Built without `page` because its caption is not a fixed term: it starts empty and the label
    // is handed to the screen through the parts.
    const Control log = panel.Button("AnalyticsLog", at(8), ButtonStyle::Secondary, Plain(""),
                                     &UISettingsScreen::HandleAnalyticsLogClicked);
    keep(log, column(8), 4);
    parts.analyticsLabel = log.caption;
    const Control consent =
        page(9, "Consent", "CONSENT_LABEL", &UISettingsScreen::HandleConsentButtonClicked);
    parts.consentRow = consent.object;
    // The last row holds the credits alone, in the middle.
    const Control credits = panel.Button(
        "Credits", Place::FromTop(PageButton, 0, 40 + 5 * PageStep), ButtonStyle::Secondary,
        Term("CREDITS_LABEL"), &UISettingsScreen::HandleCreditsClicked);
    keep(credits, 0.0f, 5);
    SameTextSize(captions);

    // Starts empty. Its text comes from the term set on LocalizedLabel, with UIVersionBuildLabel
    // on the same object; the first credits paragraph is set up in the same way.
    auto* version =
        panel.Text("Version", Place::Bottom(56, 26), Plain(""), TextStyle::Body().Size(30));
    version->GetGameObject().AddComponent<LocalizedLabel>()->SetTerm("VERSION_LABEL");
    version->GetGameObject().AddComponent<UIVersionBuildLabel>();
}

}  // namespace

std::array<SelectionInfo, 3> SelectionInfos() {
    std::array<SelectionInfo, 3> infos;
    const auto kit = InterfaceKit();
    // The enumerator's value is the index, so the three selection types have to lie within 0 to 2.
    SelectionInfo& languages = infos[static_cast<size_t>(SelectionType::Language)];
    languages.Title = "SELECT_LANGUAGE_TITLE";
    for (const auto& language : Platform::Localization::LocalizationManager::Languages()) {
        // A missing kit adds a null icon instead of skipping the entry, so an icon's position
        // still matches its language's position.
        languages.Icons.push_back(kit ? kit->GetSprite("language_" + language.Code) : nullptr);
    }
    SelectionInfo& backgrounds = infos[static_cast<size_t>(SelectionType::Background)];
    backgrounds.Title = "SELECT_BACKGROUND_TITLE";
    const auto previews = Platform::Render::SpriteAtlas::Load("Backgrounds/Previews");
    // Walks the values from 0 to the first undefined one, so the enumeration must be without gaps:
    // a style after a gap would get no icon. The tilesets below follow the same rule.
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
    // The bar moves behind everything else in the content, so the back button and the title are
    // drawn over it.
    bar.Rect().SetAsFirstSibling();
    auto veil = whole.Image("Veil", Place::Fill(), "", ListVeil);
    veil.Rect().SetAsFirstSibling();
    auto picture = whole.Image("Picture", Place::Center({100, 100}), "");
    picture.Object().AddComponent<BackgroundPicture>();
    // The veil was sent to the back first and the picture after it, so the picture ends up lowest
    // with the veil over it. Swapping the two calls would hide the veil.
    picture.Rect().SetAsFirstSibling();
    content.IconButton("Back", Place::Corner({0, 1}, RoundButton, {28, 24}), "icon_back",
                       &UISettingsScreen::HandleBackButtonClicked, ButtonStyle::Round);
    content.Text("Title", Place::Top(TopBarHeight - 30, 10, 170), Term("SETTINGS_TITLE"),
                 TextStyle::Title().Color(LightText));

    auto area = content.Group("Area", Place::Stretch(0, 20, 0, TopBarHeight + 16));
    // The layout first, so that the list scrolls what it has just laid out.
    auto* layout = area.Object().AddComponent<SettingsLayout>();
    // Clips the panels to the area, so that scrolled content does not show over the top bar.
    area.Object().AddComponent<Platform::UI::RectMask>();
    SettingsLayout::Parts placed;
    placed.list = area.Object().AddComponent<Platform::UI::ListView>();
    auto cell = area.Group("Cell", Place::Fill());
    placed.cell = cell.Object().AddComponent<Platform::UI::ListCell>();
    // This size and those of the two panels are placeholders until the first Apply; anchoring at
    // the top is what matters, as the layout measures downwards from there.
    auto fit = cell.Group("Fit", Place::FromTop({PanelWidth, PagesPanelHeight}, 0, 0));
    placed.fit = &fit.Rect();

    UISettingsScreen::Parts parts;
    auto options = fit.Panel("Options", Place::FromTop({PanelWidth, PagesPanelHeight}, 0, 0));
    placed.options = &options.Rect();
    BuildOptions(options, parts, placed);
    auto pages = fit.Panel("Pages", Place::FromTop({PanelWidth, PagesPanelHeight}, 0, 0));
    placed.pages = &pages.Rect();
    BuildPages(pages, parts, placed);
    // Handed over after both builders have added their rectangles, because the layout takes the
    // bundle by value and would not see later additions to `placed`.
    layout->SetParts(std::move(placed));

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
        // In landscape the first three paragraphs form the left column and the last two the right
        // one, whose rows count from 0 again.
        const float column = i < 3 ? -1.0f : 1.0f;
        const int row = i < 3 ? i : i - 3;
        // In portrait the tops run 370, 590, 810, 1030 and 1250, so the last paragraph ends at
        // 1450 in a panel of 1500. The term also serves as the object's name.
        auto paragraph = panel.Group(
            terms[i], Place::FromTop(Paragraph, 0, 370 + static_cast<float>(i) * 220.0f));
        // The columns are centred at -440 and 440, which leaves 40 units between them. The third
        // row ends at 220 + 420 + 200 = 840 in a panel of 900.
        paragraph.InLandscape(Place::FromTop(Paragraph, column * (Paragraph.x / 2 + 20),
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
    // No term is set here, since the title depends on what is being chosen; the label is given to
    // the screen in SetParts.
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
        // The position for a given number of columns, centred on the grid. Slot 7 with three
        // columns is column 1 of row 2, at x 0 and 2 * 294 = 588 down; with five it is column 2 of
        // row 1, at x 0 and 294 down.
        const auto at = [&](int columns) {
            const int column = i % columns;
            const int row = i / columns;
            const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2.0f) *
                            (Cell.x + 24);
            return Place::FromTop(Cell, x, static_cast<float>(row) * (Cell.y + 24));
        };
        UISelectionItem* item = nullptr;
        const Control cell =
            grid.Button("Item" + std::to_string(i), at(3), ButtonStyle::Secondary, Plain(""),
                        Named("HandleItemClicked", [screen, i] {
                            // Captures the screen and the index by value, as the handler outlives
                            // this loop. The item is looked up at the press, because the screen
                            // receives its items after the loop.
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
        // Every slot starts unmarked; this comes after SetCheckmark so that the item already knows
        // the mark it switches.
        item->SetOn(false);
        items.push_back(item);
    }
    // The items are in slot order, which the press handlers rely on when they index them.
    screen->SetParts(title, std::move(items));
    return *screen;
}

}  // namespace App
