// SPDX-License-Identifier: MIT
#include "ui/UIManager.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/MathHelpers.hpp"
#include "common/TypeName.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "ui/SceneFade.hpp"

namespace Tessaro::UI {

// Keeps a scene's screens and the stack of open ones, and turns back presses and size changes into
// calls and events. AddScreen collects the screens; Start then initializes, deactivates and
// indexes them by class and opens the default one. OpenScreen pushes onto _activeScreens and
// CloseActiveScreen pops from it, while the opened and closed events wait for the screen's own
// callback. Update handles a changed size first, then the back key.
UIManager* UIManager::Existing() {
    if (Instantiated() || Platform::FindObjectOfType<UIManager>() != nullptr) {
        return &Instance();
    }
    return nullptr;
}

// The cached rectangle is set in Awake; the two fallbacks answer calls made earlier or on an
// object without a rectangle.
Platform::Vector2 UIManager::ScreenSize() const {
    if (_rectTransform != nullptr) {
        return _rectTransform->RectSize();
    }
    if (const Platform::UI::RectTransform* rect = Platform::UI::AsRect(GetTransform())) {
        return rect->RectSize();
    }
    return Platform::UI::Canvas::SizeFor(GetGameObject());
}

float UIManager::ScaleFactor() const {
    const Platform::UI::Canvas* canvas =
        _rootCanvas != nullptr ? _rootCanvas : Platform::UI::Canvas::Of(GetGameObject());
    if (canvas == nullptr) {
        return 1.0f;
    }
    return MathHelpers::RoundDown(canvas->RawScaleFactor(), 2);
}

void UIManager::AddScreen(UIScreen* screen) {
    if (screen == nullptr) {
        return;
    }
    for (const UIScreen* added : _screenBase) {
        // typeid on the dereferenced pointer gives the concrete class, so a base class and a class
        // derived from it may both be added.
        if (added != nullptr && typeid(*added) == typeid(*screen)) {
            throw std::logic_error("the screen class " + Detail::ShortTypeName(typeid(*screen)) +
                                   " is added twice to the screen manager");
        }
    }
    _screenBase.push_back(screen);
}

void UIManager::OpenScreen(UIScreen* screen) {
    if (screen == nullptr || IsScreenOpen(screen)) {
        return;
    }
    screen->GetGameObject().SetActive(true);
    // Drawn over every screen opened before it (its backdrop just beneath it), whatever order
    // the scene made them in: a dialog opened over the tutorial's step bar lies above the bar,
    // and so takes the taps on its buttons. A screen the scene made after those open stays
    // where it is.
    Platform::Transform& place = screen->GetTransform();
    // Sibling indices compare only under one parent, so open screens elsewhere are left out.
    const bool under =
        std::any_of(_activeScreens.begin(), _activeScreens.end(), [&place](const UIScreen* open) {
            const Platform::Transform& at = open->GetTransform();
            return at.Parent() == place.Parent() && at.GetSiblingIndex() > place.GetSiblingIndex();
        });
    if (under) {
        if (UIFade* fade = screen->Fade();
            fade != nullptr && fade->GetTransform().Parent() == place.Parent()) {
            // The backdrop moves to the end first and the screen after it; the other way round,
            // the backdrop would cover its own screen.
            fade->GetTransform().SetAsLastSibling();
        }
        place.SetAsLastSibling();
    }
    // Pushed before Open runs, so a second request during the opening is ignored.
    _activeScreens.push_back(screen);
    Platform::Ref<UIManager> self(this);
    Platform::Ref<UIScreen> opened(screen);
    screen->Open([self, opened] {
        if (UIManager* manager = self.Get(); manager != nullptr && opened) {
            manager->_onScreenOpened.Raise(opened.Get());
        }
    });
}

void UIManager::CloseActiveScreen() {
    UIScreen* top = TopScreen();
    if (top == nullptr || !top->IsEscapable()) {
        return;
    }
    // The screen leaves the stack before it has finished closing, so the next back press already
    // goes to the one below.
    _activeScreens.pop_back();
    CloseScreen(top);
}

bool UIManager::IsScreenOpen(const UIScreen* screen) const {
    if (screen == nullptr) {
        return false;
    }
    for (const UIScreen* open : _activeScreens) {
        if (open == screen) {
            return true;
        }
    }
    return false;
}

void UIManager::CloseScreen(UIScreen* screen) {
    Platform::Ref<UIManager> self(this);
    Platform::Ref<UIScreen> closed(screen);
    screen->Close([self, closed] {
        UIScreen* target = closed.Get();
        if (target == nullptr) {
            return;
        }
        // Runs even when the manager is gone, and before the event, so listeners find the object
        // inactive.
        target->GetGameObject().SetActive(false);
        if (UIManager* manager = self.Get()) {
            manager->_onScreenClosed.Raise(target);
        }
    });
}

void UIManager::CheckDeviceOrientation() {
    const Platform::Vector2 size = ScreenSize();
    const Orientation candidate = size.x < size.y ? Orientation::Portrait : Orientation::Landscape;
    if (candidate == _currentOrientation) {
        return;
    }
    _currentOrientation = candidate;
    Announce();
}

// Sets the orientation without looking at the rectangle, and announces even when it is unchanged.
void UIManager::ChangeOrientation(Orientation orientation) {
    _currentOrientation = orientation;
    Announce();
}

void UIManager::Announce() {
    const int64_t frame = Platform::Time::FrameCount();
    // A turn asks twice in one frame, from CheckDeviceOrientation and from Update; the second
    // request finds the frame already noted.
    if (_announcedInFrame != frame) {
        _announcedInFrame = frame;
        StartRoutine(AnnounceOrientation());
    }
}

Platform::Routine UIManager::AnnounceOrientation() {
    // Everything of this frame has been laid out by then.
    co_await Platform::WaitForEndOfFrame{};
    _onOrientationChanged.Raise();
}

void UIManager::Awake() {
    SingletonComponent<UIManager>::Awake();
    _rectTransform = Platform::UI::AsRect(GetTransform());
    if (_rootCanvas == nullptr) {
        _rootCanvas = Platform::UI::Canvas::Of(GetGameObject());
    }
}

void UIManager::Start() {
    _screens.clear();
    for (UIScreen* screen : _screenBase) {
        if (screen == nullptr) {
            continue;
        }
        const std::type_index type(typeid(*screen));
        if (_screens.contains(type)) {
            throw std::logic_error("the screen class " + Detail::ShortTypeName(typeid(*screen)) +
                                   " is registered twice with the screen manager");
        }
        screen->Initialize();
        screen->GetGameObject().SetActive(false);
        _screens.emplace(type, screen);
    }
    _activeScreens.clear();
    // Without a default screen this does nothing, as OpenScreen ignores nullptr.
    OpenScreen(_defaultScreen);
}

void UIManager::Update() {
    const Platform::Vector2 size = ScreenSize();
    if (size != _lastSize) {
        // Must be read before CheckDeviceOrientation replaces Unknown. It is false for the first
        // size, which that call announces by itself.
        const bool resized = _currentOrientation != Orientation::Unknown;
        _lastSize = size;
        CheckDeviceOrientation();
        if (resized) {
            // The same orientation at another size: the screens lay themselves out anew.
            Announce();
        }
    }
    CheckBackKey();
}

void UIManager::HoldBackKey(bool hold) {
    // Two holds need two releases, and a surplus release stays at 0 instead of cancelling a later
    // hold.
    _backKeyHolds = hold ? _backKeyHolds + 1 : std::max(0, _backKeyHolds - 1);
}

void UIManager::CheckBackKey() {
    if (!Platform::Input::BackPressedThisFrame() || IsBackKeyHeld()) {
        return;
    }
    // Asked only of a scene fade that exists: the manager never creates one.
    if (SceneFade::Instantiated() && SceneFade::Instance().IsLoading()) {
        return;
    }
    UIScreen* top = TopScreen();
    if (top == nullptr) {
        return;
    }
    if (top->IsEscapable()) {
        CloseActiveScreen();
        return;
    }
    // Reached only when the top screen is not escapable. Empty actions are skipped because calling
    // an empty std::function throws.
    for (const std::function<void()>& action : _onEscape) {
        if (action) {
            action();
        }
    }
}

void UIManager::OnDestroy() {
    SingletonComponent<UIManager>::OnDestroy();
    _activeScreens.clear();
    _screens.clear();
}

}  // namespace Tessaro::UI
