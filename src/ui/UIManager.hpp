// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <typeindex>
#include <vector>

#include "common/SingletonComponent.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/ScreenTypes.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// The screen manager of a scene: every screen of the scene is registered under its concrete
// class, the open ones form a stack (most recent on top), the back key closes the top screen
// when it is escapable, and the display's orientation (portrait when narrower than tall, else
// landscape) is detected whenever the manager's rectangle changes size and announced once, at
// the end of the frame of the change, through OnOrientationChanged. A window resized without
// turning (800 x 450 to 1400 x 400) is announced the same way, so that every screen lays
// itself out for the size it now has.
//
// One manager is placed in each scene ("Menu", "Game", "Tutorial"); Instance() finds it. Its
// rectangle fills the root canvas. The scene's template adds the screens and the default
// screen before the manager starts; the manager opens the default screen at start:
//
//   auto& canvasRect = Platform::UI::CreateRect("Canvas");
//   auto* canvas = canvasRect.GetGameObject().AddComponent<Platform::UI::Canvas>();
//   auto& managerRect = Platform::UI::CreateRect("UIManager", &canvasRect.GetGameObject());
//   managerRect.Stretch();
//   auto* manager = managerRect.GetGameObject().AddComponent<UIManager>();
//   manager->SetRootCanvas(canvas);
//   auto& pauseRect = Platform::UI::CreateRect("Pause", &managerRect.GetGameObject());
//   auto* pause = pauseRect.GetGameObject().AddComponent<UIPauseScreen>();
//   pause->SetEdge(ScreenEdge::Bottom);   // and SetSafeArea, SetFade, SetEscapable...
//   manager->AddScreen(pause);
//   manager->SetDefaultScreen(hud);
//
// A screen without an input receiver gets one at Initialize.
class UIManager : public SingletonComponent<UIManager> {
public:
    static constexpr const char* TypeName = "UIManager";

    // The scene's manager when there is one (the instance, or one placed in the loaded scene),
    // never creating one: for code that only wants to read from it or unsubscribe.
    static UIManager* Existing();

    Orientation CurrentOrientation() const { return _currentOrientation; }
    // Width and height of the manager's rectangle, in canvas units.
    Platform::Vector2 ScreenSize() const;
    // The root canvas's scale factor rounded down to two decimals.
    float ScaleFactor() const;

    // The registered screen of exactly class T, or nullptr.
    template <class T>
    T* GetScreen() const {
        auto found = _screens.find(std::type_index(typeid(T)));
        return found == _screens.end() ? nullptr : static_cast<T*>(found->second);
    }

    void OpenScreen(UIScreen* screen);
    void CloseActiveScreen();
    bool IsScreenOpen(const UIScreen* screen) const;
    bool IsAnyScreenOpen() const { return !_activeScreens.empty(); }
    // The open screens, bottom first (the top is the back).
    const std::vector<UIScreen*>& ActiveScreens() const { return _activeScreens; }
    UIScreen* TopScreen() const { return _activeScreens.empty() ? nullptr : _activeScreens.back(); }

    void CheckDeviceOrientation();
    void ChangeOrientation(Orientation orientation);

    Platform::Event<UIScreen*>& OnScreenOpened() { return _onScreenOpened; }
    Platform::Event<UIScreen*>& OnScreenClosed() { return _onScreenClosed; }
    Platform::Event<>& OnOrientationChanged() { return _onOrientationChanged; }

    // Configuration, set by the scene's template before the manager starts.
    void SetRootCanvas(Platform::UI::Canvas* canvas) { _rootCanvas = canvas; }
    Platform::UI::Canvas* RootCanvas() const { return _rootCanvas; }
    // Adds a screen to the scene's screens. A second screen of the same concrete class is a
    // configuration error: std::logic_error here (and at start).
    void AddScreen(UIScreen* screen);
    void SetDefaultScreen(UIScreen* screen) { _defaultScreen = screen; }
    // Overlays that are not screens (the consent dialog, a rewarded video) hold the back key
    // while they show: every scene's manager then ignores it. Holds are counted.
    static void HoldBackKey(bool hold);
    static bool IsBackKeyHeld() { return _backKeyHolds > 0; }

    // Run when the back key is pressed while the top screen may not be closed by it.
    void AddEscapeAction(std::function<void()> action) { _onEscape.push_back(std::move(action)); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CloseScreen(UIScreen* screen);
    void CheckBackKey();
    Platform::Routine AnnounceOrientation();
    // Announces at the end of this frame, once however often it is asked.
    void Announce();

    Platform::UI::RectTransform* _rectTransform = nullptr;
    Platform::UI::Canvas* _rootCanvas = nullptr;
    std::vector<UIScreen*> _screenBase;
    UIScreen* _defaultScreen = nullptr;
    std::vector<std::function<void()>> _onEscape;
    std::map<std::type_index, UIScreen*> _screens;
    std::vector<UIScreen*> _activeScreens;
    Orientation _currentOrientation = Orientation::Unknown;
    Platform::Event<UIScreen*> _onScreenOpened;
    Platform::Event<UIScreen*> _onScreenClosed;
    Platform::Event<> _onOrientationChanged;
    Platform::Vector2 _lastSize{};
    int64_t _announcedInFrame = -1;
    static inline int _backKeyHolds = 0;
};

}  // namespace Tessaro::UI
