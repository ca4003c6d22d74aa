// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/localization/LocalizedText.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/render/Text.hpp"
#include "platform/render/Types.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/ScreenTypes.hpp"
#include "ui/UIFade.hpp"
#include "ui/UIManager.hpp"
#include "ui/UIScreen.hpp"

// Screen templates: how a screen looks, written as a few lines of builder calls.
//
//   SceneUi ui = SceneUi::Create();
//   auto info = ui.Screen<UIInfoScreen>("InfoScreen").Edge(ScreenEdge::Bottom).Backdrop()
//                   .DangerZone(AllSides);
//   auto panel = info.Content().Panel("Panel", Place::Center({880, 760})).FitInParent(32);
//   Label* title = panel.Text("Title", Place::Top(110, 60, 130), Term("RULES_LABEL"),
//                             TextStyle::Title());
//   panel.IconButton("Cross", Place::Corner({1, 1}, {110, 110}, {20, 20}), "icon_cross",
//                    &UIInfoScreen::HandleCrossButtonClicked);
//   panel.Button("Ok", Place::Bottom(130, 56, 240), ButtonStyle::Primary, Term("OK_LABEL"),
//                &UIInfoScreen::HandleOkButtonClicked);
//
//   auto menu = ui.Screen<MenuPage>("Menu").Escapable(false).Animated(false).Default();
//   menu.Background("", {0.16f, 0.36f, 0.42f, 1});
//   menu.Content().Button("Play", Place::Center({640, 130}), ButtonStyle::Primary,
//                         Term("PLAY_LABEL"), &MenuPage::HandlePlayButtonClicked)
//       .InLandscape(Place::Corner({1, 0}, {560, 130}, {48, 48}));
//
// Places are given in canvas units relative to the parent rectangle; sprites are frames of the
// interface kit ("UI/Kit", or "UI/Kit_SD" where the reduced art suits: on low-end devices and
// in small windows); texts are localization terms
// (re-translated when the language changes) or plain text; buttons call a method of the screen
// they belong to, or any function. Everything is built before the scene's screen manager
// starts, which then initialises the screens and opens the default one.
namespace App {

// The interface kit atlas for this device and window (reduced where that art suits,
// DeviceInfo::UseReducedArt); nullptr (logged) when it cannot be loaded, in which case images
// draw as plain rectangles.
std::shared_ptr<Platform::Render::SpriteAtlas> InterfaceKit();
// Its resource path: "UI/Kit", or "UI/Kit_SD" where the reduced art suits.
std::string InterfaceKitPath();

// Every side of a screen's safe area kept clear of the unsafe zones.
inline constexpr Tessaro::DangerZonePattern AllSides =
    Tessaro::DangerZonePattern::Left | Tessaro::DangerZonePattern::Right |
    Tessaro::DangerZonePattern::Top | Tessaro::DangerZonePattern::Bottom;

// Where a rectangle sits in its parent (canvas units).
struct Place {
    Platform::Vector2 anchorMin{0.5f, 0.5f};
    Platform::Vector2 anchorMax{0.5f, 0.5f};
    Platform::Vector2 pivot{0.5f, 0.5f};
    Platform::Vector2 position{};
    Platform::Vector2 sizeDelta{100.0f, 100.0f};

    // Stretched over the parent, `inset` inside each side.
    static Place Fill(float inset = 0.0f);
    // Stretched, with its own inset per side.
    static Place Stretch(float left, float bottom, float right, float top);
    // A fixed size, centred (plus an offset).
    static Place Center(Platform::Vector2 size, Platform::Vector2 offset = {});
    // A strip along the top or bottom edge: `height` tall, `inset` from that edge, as wide as
    // the parent less `sides` on the left and on the right.
    static Place Top(float height, float inset = 0.0f, float sides = 0.0f);
    static Place Bottom(float height, float inset = 0.0f, float sides = 0.0f);
    // A fixed size at a point of the parent given as fractions ({0, 0} lower left, {1, 1}
    // upper right, {0.5, 0} the middle of the bottom), moved `inset` inwards from there.
    static Place Corner(Platform::Vector2 corner, Platform::Vector2 size,
                        Platform::Vector2 inset = {});
    // A fixed size hanging from the middle of the parent's top edge, moved x to the right and
    // y down.
    static Place FromTop(Platform::Vector2 size, float x, float y);

    // Where the rectangle sits now.
    static Place Of(const Platform::UI::RectTransform& rect);

    void ApplyTo(Platform::UI::RectTransform& rect) const;
};

// Gives a rectangle another place while the display is in landscape: the place it has when
// this is called serves in portrait.
void SetLandscapePlace(Platform::GameObject& object, const Place& landscape);

// What a label says: a localization term or plain text.
struct Words {
    std::string text;
    bool isTerm = false;
};
inline Words Term(std::string term) {
    return {std::move(term), true};
}
inline Words Plain(std::string text) {
    return {std::move(text), false};
}

struct TextStyle {
    float size = 44.0f;
    bool bold = false;
    Platform::Render::Color color{0.13f, 0.16f, 0.24f, 1.0f};
    Platform::Render::TextAlign align = Platform::Render::TextAlign::Center;
    Platform::UI::VerticalAlign vertical = Platform::UI::VerticalAlign::Middle;
    bool wrap = true;
    // A text too large for its rectangle in some language or at some size is drawn smaller,
    // so that it fits (Label::ShrinkToFit).
    bool shrink = true;

    static TextStyle Title();
    static TextStyle Body();
    // A caption on a primary (dark) button; SecondaryCaption on a light one.
    static TextStyle Caption();
    static TextStyle SecondaryCaption();
    TextStyle& Color(Platform::Render::Color value) {
        color = value;
        return *this;
    }
    TextStyle& Size(float value) {
        size = value;
        return *this;
    }
};

// Draws the labels at one font size: the smallest any of them shown fits at (the captions of a
// row of buttons, the rows of a list of settings), so that one long translation does not leave
// its neighbours larger. Null labels are skipped.
void SameTextSize(const std::vector<Platform::UI::Label*>& labels);

// The kit's button looks: wide buttons with a caption, round ones with an icon.
enum class ButtonStyle { Primary, Secondary, Round, RoundSecondary };

// Shows a localization term on the label of its object, again whenever the language changes.
class TermText : public Platform::Component {
public:
    void SetTerm(std::string term);
    const std::string& Term() const { return _text.Term(); }

private:
    Platform::Localization::LocalizedText _text;
};

// Scales its rectangle down (never up) so that it fits into its parent's rectangle with a
// margin on every side; checked every frame, so it follows orientation changes and resizes.
class FitInParent : public Platform::Component {
public:
    void SetMargin(float margin) { _margin = margin; }
    float Margin() const { return _margin; }
    // Applies the scale now.
    void Apply();

protected:
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    float _margin = 0.0f;
};

// Moves its rectangle between a portrait and a landscape place as the scene's screen manager
// sees the orientation (checked every frame, so hidden screens are right when shown again).
class OrientedPlace : public Platform::Component {
public:
    void SetPlaces(const Place& portrait, const Place& landscape);
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    Place _portrait;
    Place _landscape;
    int _applied = -1;  // 0 portrait, 1 landscape, -1 not yet
};

// A control made by a template: its node's object, the button, and its caption (or nullptr).
struct Control {
    Platform::GameObject* object = nullptr;
    Platform::UI::Button* button = nullptr;
    Platform::UI::Image* image = nullptr;
    Platform::UI::Label* caption = nullptr;

    const Control& InLandscape(const Place& landscape) const {
        SetLandscapePlace(*object, landscape);
        return *this;
    }
};

// A handler given with the name a scripted session presses its control by, for handlers that
// are not a screen's method: Named("HandleItemClicked", [screen, i] { screen->HandleItemClicked(i);
// }).
template <class F>
struct NamedHandler {
    std::string name;
    F function;
};
template <class F>
NamedHandler<F> Named(std::string name, F function) {
    return {std::move(name), std::move(function)};
}

namespace Detail {
// The name registered for a screen method (HandlerNames.cpp), "" when there is none.
std::string LookUpHandlerName(std::type_index type, const void* method, size_t size);
}  // namespace Detail

// The name of a screen method bound to a control ("HandleNextButtonClicked"), as listed in
// HandlerNames.cpp; "" for a method that is not listed there.
template <class C>
std::string HandlerNameOf(void (C::*method)()) {
    return Detail::LookUpHandlerName(std::type_index(typeid(C)), &method, sizeof method);
}

// The untyped part of a node: a rectangle to build children into.
class NodeBase {
public:
    explicit NodeBase(Platform::UI::RectTransform& rect) : _rect(&rect) {}

    Platform::UI::RectTransform& Rect() const { return *_rect; }
    Platform::GameObject& Object() const { return _rect->GetGameObject(); }

protected:
    Platform::UI::RectTransform& AddRect(std::string name, const Place& place) const;
    Platform::UI::RectTransform& AddImage(std::string name, const Place& place,
                                          std::string_view sprite, bool sliced,
                                          Platform::Render::Color tint) const;
    Platform::UI::RectTransform& AddBackground(std::string_view sprite,
                                               Platform::Render::Color tint) const;
    Platform::UI::Label* AddText(std::string name, const Place& place, const Words& words,
                                 const TextStyle& style) const;
    Control AddButton(std::string name, const Place& place, ButtonStyle style, const Words& caption,
                      std::string_view icon, std::function<void()> onClick,
                      std::string handlerName) const;
    void AddFit(float margin) const;
    void AddOffset(Tessaro::DangerZonePattern pattern) const;

private:
    Platform::UI::RectTransform* _rect;
};

// A rectangle of screen S's tree; new children are built into it. Handlers given as member
// functions of S are called on the screen.
template <class S>
class Node : public NodeBase {
public:
    Node(Platform::UI::RectTransform& rect, S* screen) : NodeBase(rect), _screen(screen) {}

    // An empty rectangle (a group to place children in).
    Node Group(std::string name, const Place& place) const {
        return Node(AddRect(std::move(name), place), _screen);
    }
    // A nine-sliced kit frame ("panel", "panel_inner", "topbar"...).
    Node Panel(std::string name, const Place& place, std::string_view sprite = "panel") const {
        return Node(
            AddImage(std::move(name), place, sprite, true, Platform::Render::Colors::White()),
            _screen);
    }
    // Fills this rectangle with a sliced kit frame or, without one, a plain colour, drawn
    // before every other child.
    Node Background(std::string_view sprite,
                    Platform::Render::Color tint = Platform::Render::Colors::White()) const {
        return Node(AddBackground(sprite, tint), _screen);
    }
    // A kit frame drawn whole, tinted; no sprite: a plain rectangle of the tint.
    Node Image(std::string name, const Place& place, std::string_view sprite,
               Platform::Render::Color tint = Platform::Render::Colors::White()) const {
        return Node(AddImage(std::move(name), place, sprite, false, tint), _screen);
    }
    Platform::UI::Label* Text(std::string name, const Place& place, const Words& words,
                              const TextStyle& style = TextStyle::Body()) const {
        return AddText(std::move(name), place, words, style);
    }
    // A wide button with a caption.
    template <class Handler>
    Control Button(std::string name, const Place& place, ButtonStyle style, const Words& caption,
                   Handler handler) const {
        return AddButton(std::move(name), place, style, caption, {}, Bind(handler),
                         NameOf(handler));
    }
    // A round button with a kit icon ("icon_cross", "icon_back"...).
    template <class Handler>
    Control IconButton(std::string name, const Place& place, std::string_view icon, Handler handler,
                       ButtonStyle style = ButtonStyle::RoundSecondary) const {
        return AddButton(std::move(name), place, style, Words{}, icon, Bind(handler),
                         NameOf(handler));
    }

    // Keeps this rectangle inside its parent (scaled down when it does not fit).
    const Node& FitInParent(float margin = 0.0f) const {
        AddFit(margin);
        return *this;
    }
    // Another place for this rectangle while the display is in landscape.
    const Node& InLandscape(const Place& landscape) const {
        SetLandscapePlace(Object(), landscape);
        return *this;
    }
    // Moves this rectangle in by one unsafe zone's inset (exactly one side), at every
    // orientation change.
    const Node& OffsetFrom(Tessaro::DangerZonePattern side) const {
        AddOffset(side);
        return *this;
    }

    S* Screen() const { return _screen; }

private:
    template <class F>
    std::function<void()> Bind(NamedHandler<F> handler) const {
        return Bind(std::move(handler.function));
    }
    template <class Handler>
    std::function<void()> Bind(Handler handler) const {
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            S* screen = _screen;
            return [screen, handler] {
                (screen->*handler)();
            };
        } else {
            return std::function<void()>(std::move(handler));
        }
    }

    template <class F>
    static std::string NameOf(const NamedHandler<F>& handler) {
        return handler.name;
    }
    template <class Handler>
    static std::string NameOf(const Handler& handler) {
        if constexpr (requires { HandlerNameOf(handler); }) {
            return HandlerNameOf(handler);
        } else {
            return {};
        }
    }

    S* _screen;
};

template <class S>
class ScreenTemplate;

// The UI of one scene: a root canvas and, filling it, the scene's screen manager, under which
// the screens and their backdrops are built.
class SceneUi {
public:
    // A canvas of the reference size 1080 x 1920 and its manager.
    static SceneUi Create(std::string name = "UI");

    Platform::UI::Canvas& Canvas() const { return *_canvas; }
    Tessaro::UI::UIManager& Manager() const { return *_manager; }

    // Starts the template of a new screen of class S, under the manager.
    template <class S>
    ScreenTemplate<S> Screen(std::string name) const;

    // The screen the manager opens at start.
    void SetDefault(Tessaro::UI::UIScreen& screen) const { _manager->SetDefaultScreen(&screen); }

    // Builds the screen object of a template (used by ScreenTemplate).
    Platform::UI::RectTransform& NewScreenRect(const std::string& name) const;
    Tessaro::UI::UIFade& NewBackdrop(Tessaro::UI::UIScreen& screen,
                                     Platform::Render::Color color) const;
    Platform::UI::RectTransform& NewSafeArea(Tessaro::UI::UIScreen& screen) const;

private:
    Platform::UI::Canvas* _canvas = nullptr;
    Tessaro::UI::UIManager* _manager = nullptr;
};

// The template of one screen: its edge, backdrop, flags and danger-zone pattern, and its
// content, which lies in the safe area.
template <class S>
class ScreenTemplate {
public:
    ScreenTemplate(const SceneUi& ui, std::string name) : _ui(&ui) {
        Platform::UI::RectTransform& rect = ui.NewScreenRect(name);
        _screen = rect.GetGameObject().template AddComponent<S>();
        _safeArea = &ui.NewSafeArea(*_screen);
        ui.Manager().AddScreen(_screen);
    }

    ScreenTemplate& Edge(Tessaro::UI::ScreenEdge edge) {
        _screen->SetEdge(edge);
        return *this;
    }
    // A dimmed backdrop behind the screen; taps on it go to the screen's HandleBackClicked.
    ScreenTemplate& Backdrop(Platform::Render::Color color = {0.03f, 0.05f, 0.09f, 1.0f}) {
        _ui->NewBackdrop(*_screen, color);
        return *this;
    }
    ScreenTemplate& Escapable(bool escapable = true) {
        _screen->SetEscapable(escapable);
        return *this;
    }
    ScreenTemplate& Animated(bool animated = true) {
        _screen->SetAnimated(animated);
        return *this;
    }
    ScreenTemplate& DangerZone(Tessaro::DangerZonePattern pattern) {
        _screen->SetDangerZonePattern(pattern);
        return *this;
    }
    // A picture (a kit frame, sliced) or, without one, a plain colour behind everything the
    // screen shows, unsafe zones included.
    ScreenTemplate& Background(std::string_view sprite,
                               Platform::Render::Color tint = Platform::Render::Colors::White()) {
        Whole().Background(sprite, tint);
        return *this;
    }
    // Makes it the screen the manager opens at start.
    ScreenTemplate& Default() {
        _ui->SetDefault(*_screen);
        return *this;
    }

    // The safe area: where the content goes.
    Node<S> Content() const { return Node<S>(*_safeArea, _screen); }
    // The whole screen rectangle, unsafe zones included (backgrounds, bars that reach the
    // display's edges).
    Node<S> Whole() const { return Node<S>(_screen->Rect(), _screen); }

    S& Screen() const { return *_screen; }

private:
    const SceneUi* _ui;
    S* _screen = nullptr;
    Platform::UI::RectTransform* _safeArea = nullptr;
};

template <class S>
ScreenTemplate<S> SceneUi::Screen(std::string name) const {
    return ScreenTemplate<S>(*this, std::move(name));
}

}  // namespace App
