// SPDX-License-Identifier: MIT
#include "app/UiTestScene.hpp"

#include <memory>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/device/Device.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Picking.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/ListView.hpp"
#include "platform/ui/Pager.hpp"
#include "platform/ui/RectTransform.hpp"
#include "services/DeviceInfo.hpp"

namespace App {
namespace {

using namespace Platform;

// Bursts particles over the tile under a tap and gives the tile a small punch.
class TapBurst : public Component {
public:
    // Assigned by Build after the component is added. While it is null, a tap still punches the
    // tile but no particles appear.
    Render::ParticleSystem* particles = nullptr;

protected:
    void Update() override {
        // The camera is checked before the pick because the next statement dereferences it. A
        // frame without a new press ends here too, so a held press acts once.
        if (!Input::PrimaryPressedThisFrame() || Render::Camera::Main() == nullptr) {
            return;
        }
        // Tile gives its root object a BoxCollider, and that is what makes a tile pickable. An
        // empty result means the press landed on no collider.
        const auto hit = Input::Pick(*Render::Camera::Main(), Input::PrimaryPosition());
        if (!hit) {
            return;
        }
        // The collider sits on the tile's root, not on its Face child, so the punch goes to the
        // whole tile rather than to the picture alone.
        GameObject& tile = hit->collider->GetGameObject();
        Tweening::PunchScale(tile, {0.15f, 0.15f, 0.0f}, 0.3f);
        if (particles != nullptr) {
            const Vector3 at = tile.GetTransform().Position();
            // The one shared particle system is moved to the tapped tile before it plays. Depth -5
            // puts it between the camera at -20 and the tiles, which lie between 0 and -0.04.
            particles->GetTransform().SetPosition({at.x, at.y, -5.0f});
            particles->Play();
        }
    }
};

// Builds a root object with the blank tile sprite and a child with the face on top. Each tile
// takes two sorting orders, sortingOrder and the one after it, so callers must step by at least
// two to keep a face from mixing with the next tile's body.
GameObject* Tile(const Render::SpriteAtlas& atlas, const std::string& face, Vector3 at,
                 int sortingOrder) {
    GameObject* tile = GameObject::Create("Tile " + face);
    tile->GetTransform().SetPosition(at);
    auto* front = tile->AddComponent<Render::SpriteRenderer>();
    front->SetSprite(atlas.GetSprite("tile"));
    front->SetSortingOrder(sortingOrder);
    GameObject* picture = GameObject::Create("Face", tile);
    auto* faceRenderer = picture->AddComponent<Render::SpriteRenderer>();
    faceRenderer->SetSprite(atlas.GetSprite(face));
    faceRenderer->SetSortingOrder(sortingOrder + 1);
    auto* box = tile->AddComponent<Input::BoxCollider>();
    // With columns 0.95 apart, boxes 1 wide overlap their neighbours by 0.05. Rows are 1.35 apart,
    // so boxes 1.25 tall leave a gap of 0.10 between them.
    box->Size = {1.0f, 1.25f, 0.1f};
    return tile;
}

// One line of the list: a row label that shows its index.
class Row : public UI::ListCell {
public:
    // GetCellView fills this in before it returns a new row. RefreshCellView uses it without a
    // check, so a Row made anywhere else must set it as well.
    UI::Label* label = nullptr;
    // Data indices start at zero and the shown numbers at one: index 0 reads "Level 1" and index
    // 39 reads "Level 40".
    void RefreshCellView() override { label->SetText("Level " + std::to_string(DataIndex() + 1)); }
};

// Holds no state: the answers are constants or follow from the index asked for, so a single
// instance can serve the list however often the page is built.
class Rows : public UI::ListDataSource {
public:
    // Forty rows of 64 come to 2560 units before spacing, over ten times the 240 of the list's own
    // height, which gives the recycling something to do.
    int GetNumberOfCells(UI::ListView&) override { return 40; }
    float GetCellViewSize(UI::ListView&, int) override { return 64.0f; }
    UI::ListCell* GetCellView(UI::ListView& list, int dataIndex, int) override {
        // A null cell stays null through the cast, so when the list has nothing to recycle the
        // code goes on to build a new row.
        if (auto* recycled = dynamic_cast<Row*>(list.DequeueRecycledCell())) {
            // A recycled row still carries the text of its former index. The new text comes from
            // the dataIndex argument, so it does not depend on when the list updates the row's own
            // DataIndex().
            recycled->label->SetText("Level " + std::to_string(dataIndex + 1));
            return recycled;
        }
        UI::RectTransform& rect = UI::CreateRect("Row");
        auto* row = rect.GetGameObject().AddComponent<Row>();
        auto* background = rect.GetGameObject().AddComponent<UI::Image>();
        background->SetColor(Render::Color{1, 1, 1, 0.12f});
        UI::RectTransform& text = UI::CreateRect("Text", &rect.GetGameObject());
        text.SetAnchors({0, 0}, {1, 1});
        // With the anchors stretched over the row, a negative size delta is a margin: the text is
        // 24 units narrower than its row and exactly as tall.
        text.SetSizeDelta({-24, 0});
        row->label = text.GetGameObject().AddComponent<UI::Label>();
        row->label->SetFontSize(30);
        row->label->SetColor(Render::Color{1, 1, 1, 1});
        row->label->SetVerticalAlign(UI::VerticalAlign::Middle);
        row->label->SetText("Level " + std::to_string(dataIndex + 1));
        return row;
    }
};

// Without a kit the image is still made, only with no sprite, so the page keeps its structure when
// the atlas is missing. The caller places the image through its transform.
UI::Image* Picture(GameObject& parent, const char* name,
                   const std::shared_ptr<Render::SpriteAtlas>& kit, const char* frame) {
    UI::RectTransform& rect = UI::CreateRect(name, &parent);
    auto* image = rect.GetGameObject().AddComponent<UI::Image>();
    if (kit) {
        image->SetSprite(kit->GetSprite(frame));
    }
    return image;
}

// The dark default colour suits text on the light panels; the button's caption overrides it with
// white. Size and position are left to the caller.
UI::Label* Text(GameObject& parent, const char* name, const std::string& text, float size) {
    UI::RectTransform& rect = UI::CreateRect(name, &parent);
    auto* label = rect.GetGameObject().AddComponent<UI::Label>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(Render::Color{0.13f, 0.16f, 0.24f, 1});
    label->SetAlignment(Render::TextAlign::Center);
    label->SetVerticalAlign(UI::VerticalAlign::Middle);
    return label;
}

// The interface half of the page: panel, texts in three scripts, a button, a toggle, a grid of
// icons, a recycling list and a pager, with the safe area outlined.
void BuildInterface(Render::ParticleSystem* particles) {
    const auto kit = Render::SpriteAtlas::Load(
        Tessaro::MobileExtensions::DeviceInfo::UseReducedArt() ? "UI/Kit_SD" : "UI/Kit");
    GameObject* root = &UI::CreateRect("Canvas").GetGameObject();
    auto* canvas = root->AddComponent<UI::Canvas>();

    // The safe area, in canvas units: insets are pixels.
    const Device::Insets insets = Device::SafeAreaInsets();
    // A scale factor of zero or less is replaced by 1, which keeps the divisions below valid. With
    // a scale of 2, an inset of 96 pixels becomes 48 canvas units.
    const float scale = canvas->RawScaleFactor() > 0 ? canvas->RawScaleFactor() : 1.0f;
    UI::RectTransform& safe = UI::CreateRect("SafeArea", root);
    safe.SetAnchors({0, 0}, {1, 1});
    safe.SetOffsetMin(
        {static_cast<float>(insets.left) / scale, static_cast<float>(insets.bottom) / scale});
    // The far corner moves inward with negative offsets, the near one with positive ones, so
    // insets of zero leave the safe area equal to the whole canvas.
    safe.SetOffsetMax(
        {-static_cast<float>(insets.right) / scale, -static_cast<float>(insets.top) / scale});
    // Its edges, as thin lines.
    for (const UI::Edge edge : {UI::Edge::Left, UI::Edge::Right, UI::Edge::Top, UI::Edge::Bottom}) {
        UI::RectTransform& line = UI::CreateRect("Edge", &safe.GetGameObject());
        const bool vertical = edge == UI::Edge::Left || edge == UI::Edge::Right;
        line.SetAnchors({0, 0}, {1, 1});
        line.SetSizeDelta({0, 0});
        // Pins the line flush to its edge with a thickness of 4. This replaces the anchors along
        // that one axis, while the line stays stretched along the other.
        line.SetInsetAndSizeFromParentEdge(edge, 0, 4);
        if (vertical) {
            // Only y is set to the full range; x is read back so that the pinning to the left or
            // right edge is kept.
            line.SetAnchorMin({line.AnchorMin().x, 0});
            line.SetAnchorMax({line.AnchorMax().x, 1});
        }
        auto* image = line.GetGameObject().AddComponent<UI::Image>();
        image->SetColor(Render::Color{1, 1, 1, 0.35f});
        // The outline is decoration and must not take presses meant for the controls.
        image->SetRaycastTarget(false);
    }

    // Top panel with texts in Latin, Cyrillic and Greek.
    UI::Image* panel = Picture(safe.GetGameObject(), "Panel", kit, "panel");
    panel->SetType(UI::Image::Type::Sliced);
    auto& panelRect = *dynamic_cast<UI::RectTransform*>(&panel->GetTransform());
    // The vertical placement comes first, because the calls below stretch the panel sideways and
    // read back the y values set here. The result is 16 below the top, 214 tall and 40 in from
    // either side.
    panelRect.SetInsetAndSizeFromParentEdge(UI::Edge::Top, 16, 214);
    panelRect.SetAnchorMin({0, panelRect.AnchorMin().y});
    panelRect.SetAnchorMax({1, panelRect.AnchorMax().y});
    panelRect.SetOffsetMin({40, panelRect.OffsetMin().y});
    panelRect.SetOffsetMax({-40, panelRect.OffsetMax().y});
    const char* lines[] = {"Twinstack \u2014 ready to play",
                           "\u0413\u043e\u0442\u043e\u0432\u043e \u043a \u0438\u0433\u0440\u0435",
                           "\u0388\u03c4\u03bf\u03b9\u03bc\u03bf \u03b3\u03b9\u03b1 "
                           "\u03c0\u03b1\u03b9\u03c7\u03bd\u03af\u03b4\u03b9"};
    for (int i = 0; i < 3; ++i) {
        UI::Label* label = Text(panel->GetGameObject(), "Line", lines[i], 44);
        auto& rect = *dynamic_cast<UI::RectTransform*>(&label->GetTransform());
        // The lines start at 20, 84 and 148, and the last ends at 212, just inside the panel's
        // height of 214.
        rect.SetInsetAndSizeFromParentEdge(UI::Edge::Top, 20.0f + 64.0f * static_cast<float>(i),
                                           64);
        rect.SetAnchorMin({0, rect.AnchorMin().y});
        rect.SetAnchorMax({1, rect.AnchorMax().y});
        rect.SetOffsetMin({20, rect.OffsetMin().y});
        rect.SetOffsetMax({-20, rect.OffsetMax().y});
    }

    // A button that bursts the particles, and a toggle beside it.
    UI::Image* button = Picture(safe.GetGameObject(), "Button", kit, "button_primary");
    button->SetType(UI::Image::Type::Sliced);
    auto& buttonRect = *dynamic_cast<UI::RectTransform*>(&button->GetTransform());
    buttonRect.SetInsetAndSizeFromParentEdge(UI::Edge::Bottom, 250, 110);
    // The button covers 40 to 420 from the left and the toggle 450 to 560, which leaves 30 between
    // them. Both share the same bottom inset and height, so they line up.
    buttonRect.SetInsetAndSizeFromParentEdge(UI::Edge::Left, 40, 380);
    UI::Label* caption = Text(button->GetGameObject(), "Caption", "Burst", 44);
    caption->SetColor(Render::Color{1, 1, 1, 1});
    auto& captionRect = *dynamic_cast<UI::RectTransform*>(&caption->GetTransform());
    captionRect.SetAnchors({0, 0}, {1, 1});
    // The handler keeps a copy of the raw pointer and uses it without a check, so the particle
    // system must exist and live as long as the button. Build creates it before the interface for
    // this reason.
    button->GetGameObject().AddComponent<UI::Button>()->OnClick().Add([particles] {
        // Taps on tiles move the same system, so it is brought back to the middle before each
        // burst.
        particles->GetTransform().SetPosition({0, 0, -5});
        particles->Play();
    });

    UI::Image* toggleBack = Picture(safe.GetGameObject(), "Toggle", kit, "button_round_secondary");
    auto& toggleRect = *dynamic_cast<UI::RectTransform*>(&toggleBack->GetTransform());
    toggleRect.SetInsetAndSizeFromParentEdge(UI::Edge::Bottom, 250, 110);
    toggleRect.SetInsetAndSizeFromParentEdge(UI::Edge::Left, 450, 110);
    UI::Image* check = Picture(toggleBack->GetGameObject(), "Check", kit, "icon_check");
    check->SetColor(Render::Color{0.1f, 0.55f, 0.5f, 1});
    auto& checkRect = *dynamic_cast<UI::RectTransform*>(&check->GetTransform());
    checkRect.SetSizeDelta({64, 64});
    auto* toggle = toggleBack->GetGameObject().AddComponent<UI::Toggle>();
    toggle->SetCheckGraphic(check);
    toggle->SetIsOn(true, false);

    // A grid of icons.
    UI::RectTransform& grid = UI::CreateRect("Icons", &safe.GetGameObject());
    grid.SetInsetAndSizeFromParentEdge(UI::Edge::Bottom, 30, 200);
    grid.SetInsetAndSizeFromParentEdge(UI::Edge::Left, 40, 560);
    auto* layout = grid.GetGameObject().AddComponent<UI::GridLayout>();
    // Six cells of 80 with five gaps of 16 fill the grid's width of 560 exactly. The twelve icons
    // therefore make two rows, 176 tall in a height of 200.
    layout->SetCellSize({80, 80});
    layout->SetSpacing({16, 16});
    for (const char* icon :
         {"icon_pause", "icon_reshuffle", "icon_hint", "icon_undo", "icon_settings", "icon_music",
          "icon_sound", "icon_share", "icon_star_on", "icon_lock", "icon_calendar", "icon_info"}) {
        // The icon's name serves both as the object's name and as the sprite frame to look up.
        Picture(grid.GetGameObject(), icon, kit, icon)->SetColor(Render::Color{1, 1, 1, 0.9f});
    }

    // A recycling list on the right.
    UI::RectTransform& listRect = UI::CreateRect("List", &safe.GetGameObject());
    listRect.SetInsetAndSizeFromParentEdge(UI::Edge::Bottom, 30, 240);
    listRect.SetInsetAndSizeFromParentEdge(UI::Edge::Right, 40, 380);
    listRect.GetGameObject().AddComponent<UI::Image>()->SetColor(Render::Color{0, 0, 0, 0.25f});
    // The list is given a pointer to this source and goes on using it after the function returns,
    // so it is static rather than a local.
    static Rows rows;
    auto* list = listRect.GetGameObject().AddComponent<UI::ListView>();
    list->SetDataSource(&rows);
    list->SetSpacing(6);
    // Comes after the source and the spacing are set, so the first layout already uses both.
    list->ReloadData();

    // A pager of three pages above the list.
    UI::RectTransform& pagerRect = UI::CreateRect("Pager", &safe.GetGameObject());
    // The list ends 270 above the bottom, so the pager starts 15 above it, with the same width and
    // right inset.
    pagerRect.SetInsetAndSizeFromParentEdge(UI::Edge::Bottom, 285, 90);
    pagerRect.SetInsetAndSizeFromParentEdge(UI::Edge::Right, 40, 380);
    auto* pager = pagerRect.GetGameObject().AddComponent<UI::Pager>();
    for (int page = 0; page < 3; ++page) {
        // The sheets get no position or size here; arranging them is left to the pager they are
        // children of.
        UI::Image* sheet = Picture(pagerRect.GetGameObject(), "Page", kit, "panel_inner");
        sheet->SetType(UI::Image::Type::Sliced);
        UI::Label* number =
            Text(sheet->GetGameObject(), "Number", "Page " + std::to_string(page + 1), 40);
        dynamic_cast<UI::RectTransform*>(&number->GetTransform())->SetAnchors({0, 0}, {1, 1});
    }
    pager->SetStartingPage(0);
}

// The order matters at the end: the particle system must exist before TapBurst and the interface,
// since both receive a pointer to it.
void Build() {
    GameObject* eye = GameObject::Create("Camera");
    eye->GetTransform().SetPosition({0, 0, -20});
    auto* camera = eye->AddComponent<Render::Camera>();
    camera->SetOrthographicSize(6.4f);
    camera->SetClearColor(Render::Color{0.16f, 0.36f, 0.42f, 1.0f});

    const char* skins[] = {"Default", "Farm", "Flower", "Modern", "Poker", "Letters"};
    // Runs on across rows, so no two tiles share a sorting order. With all six skins present the
    // tiles use 0 to 59, well under the particles' 1000.
    int order = 0;
    for (int row = 0; row < 6; ++row) {
        // A skin whose atlas cannot be had is skipped. Its row stays empty and the others keep
        // their places, because the height follows from the row index.
        const auto atlas = Render::SpriteAtlas::Request(skins[row], false);
        if (!atlas) {
            continue;
        }
        for (int column = 0; column < 5; ++column) {
            char face[16];
            // Steps of 5 make the five faces of a row differ, and the remainder keeps the number
            // from 0 to 41. Row 5, column 2 gives 35 + 10 = 45, so "face_03".
            std::snprintf(face, sizeof face, "face_%02d", (row * 7 + column * 5) % 42);
            // Overlapping tiles: later columns lie over earlier ones.
            Tile(*atlas, face,
                 {-2.0f + static_cast<float>(column) * 0.95f + static_cast<float>(row % 2) * 0.1f,
                  3.9f - static_cast<float>(row) * 1.35f, -0.01f * static_cast<float>(column)},
                 order);
            order += 2;
        }
    }

    GameObject* burst = GameObject::Create("Burst");
    auto* particles = burst->AddComponent<Render::ParticleSystem>();
    auto& settings = particles->Settings();
    settings.bursts = {{0.0f, 24}};
    settings.lifetime = {0.4f, 0.8f};
    settings.speed = {1.5f, 3.5f};
    settings.size = {0.08f, 0.16f};
    settings.gravity = 4.0f;
    settings.sizeAtEnd = 0.2f;
    settings.startColor = Render::Color{1.0f, 0.85f, 0.3f, 1.0f};
    // The alpha of 0 lets the particles fade out instead of vanishing at full strength.
    settings.endColor = Render::Color{1.0f, 0.4f, 0.2f, 0.0f};
    particles->SetSortingOrder(1000);
    // One component on an object of its own serves all the tiles, so the tiles themselves need no
    // tap code.
    GameObject::Create("Input")->AddComponent<TapBurst>()->particles = particles;
    BuildInterface(particles);
}

}  // namespace

// Must run before the scene is asked for by name: the program's start checks that the name is
// registered and ends with status 2 if it is not.
void RegisterUiTestScene() {
    SceneManager::Register("uitest", [] { Build(); });
}

}  // namespace App
