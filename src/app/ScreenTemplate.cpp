// SPDX-License-Identifier: MIT
#include "app/ScreenTemplate.hpp"

#include <algorithm>

#include "platform/render/Display.hpp"
#include "platform/ui/EventSystem.hpp"
#include "services/DeviceInfo.hpp"
#include "ui/DangerZoneViews.hpp"
#include "ui/UISfx.hpp"

namespace App {

using Platform::Vector2;
using Platform::UI::RectTransform;

namespace {

// A frame of the kit, or nullptr (and a plain rectangle) when the kit or the frame is missing.
std::shared_ptr<Platform::Render::Sprite> KitSprite(std::string_view name) {
    // An empty name is a deliberate request for a plain rectangle, so it returns before a kit is
    // loaded at all.
    if (name.empty()) {
        return nullptr;
    }
    const auto kit = InterfaceKit();
    return kit ? kit->GetSprite(name) : nullptr;
}

// What a ButtonStyle turns into: the kit frame for the button's body and the style of its caption.
// The caption's colour also tints the icon when the button has one.
struct ButtonLook {
    const char* sprite;
    TextStyle caption;
};

// The switch has no default, so a compiler can warn when a new style is left out. The return after
// it serves only values outside the listed styles, which then look like Primary.
ButtonLook LookOf(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return {"button_primary", TextStyle::Caption()};
        case ButtonStyle::Secondary:
            return {"button_secondary", TextStyle::SecondaryCaption()};
        case ButtonStyle::Round:
            return {"button_round", TextStyle::Caption()};
        case ButtonStyle::RoundSecondary:
            return {"button_round_secondary", TextStyle::SecondaryCaption()};
    }
    return {"button_primary", TextStyle::Caption()};
}

}  // namespace

// Names the kit this device prefers. It does not test whether that kit loads: after a fallback in
// InterfaceKit the full kit is in use while this still returns the reduced path.
std::string InterfaceKitPath() {
    return Tessaro::MobileExtensions::DeviceInfo::UseReducedArt() ? "UI/Kit_SD" : "UI/Kit";
}

// Tries the reduced kit only on devices that ask for it, then the full one. The result can still
// be null when the full kit fails too, which is why KitSprite checks it.
std::shared_ptr<Platform::Render::SpriteAtlas> InterfaceKit() {
    if (Tessaro::MobileExtensions::DeviceInfo::UseReducedArt()) {
        // A missing or broken reduced kit (logged) leaves the full one.
        if (auto reduced = Platform::Render::SpriteAtlas::Load(InterfaceKitPath())) {
            return reduced;
        }
    }
    return Platform::Render::SpriteAtlas::Load("UI/Kit");
}

// ---- Place ----

Place Place::Fill(float inset) {
    return Stretch(inset, inset, inset, inset);
}

// The anchors span the parent, so sizeDelta is what the rectangle lacks of the parent's size, and
// the centre moves by half the difference of opposite margins. With left 30 and right 10 the width
// is the parent's minus 40 and the centre moves 10 to the right, which leaves exactly 30 and 10 at
// the sides.
Place Place::Stretch(float left, float bottom, float right, float top) {
    Place place;
    place.anchorMin = {0, 0};
    place.anchorMax = {1, 1};
    place.pivot = {0.5f, 0.5f};
    place.sizeDelta = {-(left + right), -(bottom + top)};
    place.position = {(left - right) / 2.0f, (bottom - top) / 2.0f};
    return place;
}

Place Place::Center(Vector2 size, Vector2 offset) {
    Place place;
    place.sizeDelta = size;
    place.position = offset;
    return place;
}

// A strip along the top edge. Both vertical anchors are 1, so height is absolute, while the width
// is the parent's less sides at each end. y grows upwards, so the inset is negated to move the
// strip down.
Place Place::Top(float height, float inset, float sides) {
    Place place;
    place.anchorMin = {0, 1};
    place.anchorMax = {1, 1};
    place.pivot = {0.5f, 1};
    place.sizeDelta = {-2.0f * sides, height};
    place.position = {0, -inset};
    return place;
}

Place Place::Bottom(float height, float inset, float sides) {
    Place place;
    place.anchorMin = {0, 0};
    place.anchorMax = {1, 0};
    place.pivot = {0.5f, 0};
    place.sizeDelta = {-2.0f * sides, height};
    place.position = {0, inset};
    return place;
}

// Anchor and pivot are the same point, so the rectangle's own corner sits on the parent's. The
// factor 1 - 2c is 1 at 0, -1 at 1 and 0 at 0.5: corner {1, 1} with inset {20, 30} gives position
// {-20, -30}.
Place Place::Corner(Vector2 corner, Vector2 size, Vector2 inset) {
    Place place;
    place.anchorMin = corner;
    place.anchorMax = corner;
    place.pivot = corner;
    place.sizeDelta = size;
    // Inwards: away from the side the corner lies on (not at all from a middle).
    place.position = {inset.x * (1.0f - 2.0f * corner.x), inset.y * (1.0f - 2.0f * corner.y)};
    return place;
}

// Corner turns y into a distance down from the top edge. Its horizontal factor is 0 for a middle
// anchor and would drop x, so x is set afterwards as a signed offset from the centre.
Place Place::FromTop(Vector2 size, float x, float y) {
    Place place = Corner({0.5f, 1.0f}, size, {0, y});
    place.position.x = x;
    return place;
}

Place Place::Of(const RectTransform& rect) {
    Place place;
    place.anchorMin = rect.AnchorMin();
    place.anchorMax = rect.AnchorMax();
    place.pivot = rect.Pivot();
    place.sizeDelta = rect.SizeDelta();
    place.position = rect.AnchoredPosition();
    return place;
}

// Takes the rectangle's present place as the portrait one, so call it after the portrait place is
// set and while that place is still applied. An object without a RectTransform is left alone, and
// a second call reuses the OrientedPlace.
void SetLandscapePlace(Platform::GameObject& object, const Place& landscape) {
    RectTransform* rect = Platform::UI::AsRect(object.GetTransform());
    if (rect == nullptr) {
        return;
    }
    auto* oriented = object.GetComponent<OrientedPlace>();
    if (oriented == nullptr) {
        oriented = object.AddComponent<OrientedPlace>();
    }
    oriented->SetPlaces(Place::Of(*rect), landscape);
}

// Overwrites all five values, so nothing of an earlier place remains when OrientedPlace switches
// between its two.
void Place::ApplyTo(RectTransform& rect) const {
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(position);
}

// ---- Styles ----

TextStyle TextStyle::Title() {
    TextStyle style;
    style.size = 60.0f;
    style.bold = true;
    style.wrap = false;
    return style;
}

TextStyle TextStyle::Body() {
    TextStyle style;
    style.size = 42.0f;
    style.color = {0.22f, 0.25f, 0.33f, 1.0f};
    return style;
}

TextStyle TextStyle::Caption() {
    TextStyle style;
    style.size = 46.0f;
    style.bold = true;
    style.wrap = false;
    style.color = Platform::Render::Colors::White();
    return style;
}

TextStyle TextStyle::SecondaryCaption() {
    TextStyle style = Caption();
    style.color = {0.13f, 0.16f, 0.24f, 1.0f};
    return style;
}

// ---- Components ----

void TermText::SetTerm(std::string term) {
    // Needs the Label on the same object already. The callback holds a Ref and asks it each time,
    // so a text that arrives after the label is gone is dropped.
    Platform::Ref<Platform::UI::Label> label = GetGameObject().GetComponent<Platform::UI::Label>();
    _text =
        Platform::Localization::LocalizedText(std::move(term), [label](const std::string& text) {
            if (Platform::UI::Label* target = label.Get()) {
                target->SetText(text);
            }
        });
}

void FitInParent::Apply() {
    RectTransform* rect = Platform::UI::AsRect(GetTransform());
    if (rect == nullptr) {
        return;
    }
    // Room left after the margin on both sides. A parent 1000 by 800 with margin 50 leaves 900 by
    // 700; content of 1200 by 700 then gets min(1, 0.75, 1) = 0.75.
    const Vector2 room = rect->ParentRect().Size() - Vector2{2.0f * _margin, 2.0f * _margin};
    const Vector2 size = rect->RectSize();
    float scale = 1.0f;
    // A size of zero would divide by zero; such a rectangle keeps scale 1.
    if (size.x > 0.0f && size.y > 0.0f) {
        // The 1 in the list means content is shrunk but never enlarged. A margin wider than the
        // parent makes the room negative, which counts as 0.
        scale = std::min({1.0f, std::max(room.x, 0.0f) / size.x, std::max(room.y, 0.0f) / size.y});
    }
    const Platform::Vector3 current = rect->LocalScale();
    if (current.x != scale || current.y != scale) {
        rect->SetLocalScale({scale, scale, 1.0f});
    }
}

void OrientedPlace::SetPlaces(const Place& portrait, const Place& landscape) {
    _portrait = portrait;
    _landscape = landscape;
    // -1 matches neither orientation, so the next Apply writes the new places even if the
    // orientation has not changed.
    _applied = -1;
}

void OrientedPlace::Apply() {
    RectTransform* rect = Platform::UI::AsRect(GetTransform());
    if (rect == nullptr) {
        return;
    }
    Tessaro::UI::UIManager* manager = Tessaro::UI::UIManager::Existing();
    Tessaro::UI::Orientation orientation =
        manager != nullptr ? manager->CurrentOrientation() : Tessaro::UI::Orientation::Unknown;
    if (orientation == Tessaro::UI::Orientation::Unknown) {
        // A scene without screens (the splash, under an overlay): the frame's own shape.
        const Vector2 size =
            manager != nullptr
                ? manager->ScreenSize()
                : Vector2{static_cast<float>(Platform::Render::Display::PixelWidth()),
                          static_cast<float>(Platform::Render::Display::PixelHeight())};
        // A square frame counts as landscape, since only a width below the height is portrait.
        orientation = size.x < size.y ? Tessaro::UI::Orientation::Portrait
                                      : Tessaro::UI::Orientation::Landscape;
    }
    const int wanted = orientation == Tessaro::UI::Orientation::Landscape ? 1 : 0;
    // The place is written only when the orientation changes, so a position that other code sets
    // in between is not overwritten on every call.
    if (wanted != _applied) {
        (wanted == 1 ? _landscape : _portrait).ApplyTo(*rect);
        _applied = wanted;
    }
}

// ---- Nodes ----

RectTransform& NodeBase::AddRect(std::string name, const Place& place) const {
    RectTransform& rect = Platform::UI::CreateRect(std::move(name), &Object());
    place.ApplyTo(rect);
    return rect;
}

RectTransform& NodeBase::AddImage(std::string name, const Place& place, std::string_view sprite,
                                  bool sliced, Platform::Render::Color tint) const {
    RectTransform& rect = AddRect(std::move(name), place);
    auto* image = rect.GetGameObject().AddComponent<Platform::UI::Image>();
    // A null sprite leaves a plain rectangle in the tint colour.
    image->SetSprite(KitSprite(sprite));
    image->SetColor(tint);
    if (sliced) {
        image->SetType(Platform::UI::Image::Type::Sliced);
    }
    return rect;
}

RectTransform& NodeBase::AddBackground(std::string_view sprite,
                                       Platform::Render::Color tint) const {
    // Sliced only when a frame is named; a plain colour has no borders to keep.
    RectTransform& rect = AddImage("Background", Place::Fill(), sprite, !sprite.empty(), tint);
    rect.GetGameObject().GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);
    // Puts it behind the children added before it, so the background need not be added first.
    rect.SetAsFirstSibling();
    return rect;
}

Platform::UI::Label* NodeBase::AddText(std::string name, const Place& place, const Words& words,
                                       const TextStyle& style) const {
    RectTransform& rect = AddRect(std::move(name), place);
    auto* label = rect.GetGameObject().AddComponent<Platform::UI::Label>();
    label->SetFontSize(style.size);
    label->SetBold(style.bold);
    label->SetColor(style.color);
    label->SetAlignment(style.align);
    label->SetVerticalAlign(style.vertical);
    label->SetWrap(style.wrap);
    label->SetShrinkToFit(style.shrink);
    // Texts never catch taps: a tap on a caption reaches its button.
    label->SetRaycastTarget(false);
    // TermText looks up the Label on its own object, so it is added only after the label exists.
    if (words.isTerm) {
        rect.GetGameObject().AddComponent<TermText>()->SetTerm(words.text);
    } else {
        label->SetText(words.text);
    }
    return label;
}

void SameTextSize(const std::vector<Platform::UI::Label*>& labels) {
    // All the labels share this one group object; null entries are skipped.
    auto group = std::make_shared<Platform::UI::TextSizeGroup>();
    for (Platform::UI::Label* label : labels) {
        if (label != nullptr) {
            label->SetSizeGroup(group);
        }
    }
}

Control NodeBase::AddButton(std::string name, const Place& place, ButtonStyle style,
                            const Words& caption, std::string_view icon,
                            std::function<void()> onClick, std::string handlerName) const {
    const ButtonLook look = LookOf(style);
    RectTransform& rect =
        AddImage(std::move(name), place, look.sprite, true, Platform::Render::Colors::White());
    Control control;
    control.object = &rect.GetGameObject();
    control.image = control.object->GetComponent<Platform::UI::Image>();
    control.button = control.object->AddComponent<Platform::UI::Button>();
    // An empty std::function would throw when called, so it is not registered.
    if (onClick) {
        control.button->OnClick().Add(std::move(onClick));
    }
    // Every button clicks ("Button") when tapped.
    control.object->AddComponent<Tessaro::UI::UISfx>();
    control.button->SetHandlerName(std::move(handlerName));
    // Makes the button itself the parent of its icon or caption.
    NodeBase inside(rect);
    if (!icon.empty()) {
        // Icons take the caption's colour and most of the button.
        RectTransform& picture =
            inside.AddImage("Icon", Place::Fill(18.0f), icon, false, look.caption.color);
        // The tap has to reach the button's own image, not the picture on top of it.
        picture.GetGameObject().GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);
    }
    // Icon and caption exclude each other: with an icon the caption words are not shown and no
    // label is created.
    if (icon.empty()) {
        control.caption =
            inside.AddText("Caption", Place::Stretch(24, 8, 24, 8), caption, look.caption);
    }
    return control;
}

// Reuses an existing FitInParent, so a repeated call changes the margin instead of adding a second
// component that scales the same rectangle.
void NodeBase::AddFit(float margin) const {
    auto* fit = Object().GetComponent<FitInParent>();
    if (fit == nullptr) {
        fit = Object().AddComponent<FitInParent>();
    }
    fit->SetMargin(margin);
}

void NodeBase::AddOffset(Tessaro::DangerZonePattern pattern) const {
    Object().AddComponent<Tessaro::UI::UIOffsetView>()->SetDangerZonePattern(pattern);
}

// ---- Scene UI ----

SceneUi SceneUi::Create(std::string name) {
    SceneUi ui;
    RectTransform& root = Platform::UI::CreateRect(std::move(name));
    ui._canvas = root.GetGameObject().AddComponent<Platform::UI::Canvas>();
    // Screens and backdrops are created under this rectangle, not directly under the canvas, so
    // their sibling order is decided among themselves.
    RectTransform& managerRect = Platform::UI::CreateRect("UIManager", &root.GetGameObject());
    managerRect.Stretch();
    ui._manager = managerRect.GetGameObject().AddComponent<Tessaro::UI::UIManager>();
    ui._manager->SetRootCanvas(ui._canvas);
    return ui;
}

RectTransform& SceneUi::NewScreenRect(const std::string& name) const {
    RectTransform& rect = Platform::UI::CreateRect(name, &_manager->GetGameObject());
    rect.Stretch();
    // The screen's switch for taps, turned off while it slides.
    rect.GetGameObject().AddComponent<Platform::UI::InputReceiver>();
    return rect;
}

Tessaro::UI::UIFade& SceneUi::NewBackdrop(Tessaro::UI::UIScreen& screen,
                                          Platform::Render::Color color) const {
    Platform::GameObject& screenObject = screen.GetGameObject();
    RectTransform& rect =
        Platform::UI::CreateRect(screenObject.Name() + " Backdrop", &_manager->GetGameObject());
    // The backdrop stays where it is while the screen slides over it, so it is the screen's
    // sibling, drawn just before it.
    rect.Stretch();
    // Taking the screen's index pushes the screen one further: a screen at 3 moves to 4 and the
    // backdrop takes 3. The screen must already be in its final order when this is called.
    rect.SetSiblingIndex(screenObject.GetTransform().GetSiblingIndex());
    auto* image = rect.GetGameObject().AddComponent<Platform::UI::Image>();
    // Starts fully transparent; only the red, green and blue of the given colour are used, not its
    // alpha.
    image->SetColor({color.r, color.g, color.b, 0.0f});
    image->SetRaycastTarget(false);
    auto* fade = rect.GetGameObject().AddComponent<Tessaro::UI::UIFade>();
    fade->SetImage(image);
    screen.SetFade(fade);
    return *fade;
}

RectTransform& SceneUi::NewSafeArea(Tessaro::UI::UIScreen& screen) const {
    // A child of the screen, so it slides along with it, unlike the backdrop. It covers the whole
    // screen until the screen, which is handed the rectangle, adjusts it.
    RectTransform& rect = Platform::UI::CreateRect("SafeArea", &screen.GetGameObject());
    rect.Stretch();
    screen.SetSafeArea(&rect);
    return rect;
}

}  // namespace App
