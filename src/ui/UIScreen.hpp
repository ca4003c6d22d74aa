// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/ScreenTypes.hpp"
#include "ui/UIFade.hpp"

namespace Tessaro::UI {

// The base of every full-screen panel of a scene (the HUD, the dialogs, the menu pages).
//
// A screen slides in from its edge when opened and out to it when closed, over ScreenMove
// seconds of real time when animated; its input receiver is off while it slides; an optional
// backdrop (UIFade) dims what lies behind it and sends taps on it to HandleBackClicked. It
// keeps its content rectangle (the safe area) clear of the display's unsafe zones on the sides
// its danger-zone pattern names, and re-lays itself out whenever the screen manager announces
// an orientation change.
//
// The look of a screen is built by its template (src/app), which sets the configuration below
// before the scene's screen manager starts; screens are opened and closed through the manager.
class UIScreen : public Platform::Component {
public:
    using Done = std::function<void()>;

    bool IsOpened() const { return _isOpened; }
    bool IsEscapable() const { return _isEscapable; }

    // Called once by the screen manager at start-up, while the screen is still shown.
    virtual void Initialize();
    // Slides the screen in (ignored, without calling done, when already opened).
    virtual void Open(Done done = {});
    // Slides the screen out (ignored, without calling done, when not opened).
    virtual void Close(Done done = {});

    // Default: UIManager::CloseActiveScreen(). Reached by a tap on the backdrop or by the
    // screen's own controls; the back key goes through the manager instead.
    virtual void HandleBackClicked();

    // Configuration, set by the screen's template.
    ScreenEdge Edge() const { return _edge; }
    void SetEdge(ScreenEdge edge) { _edge = edge; }
    Platform::UI::RectTransform* SafeArea() const { return _safeArea; }
    void SetSafeArea(Platform::UI::RectTransform* safeArea) { _safeArea = safeArea; }
    UIFade* Fade() const { return _fade.Get(); }
    void SetFade(UIFade* fade) { _fade = fade; }
    bool IsAnimated() const { return _isAnimated; }
    void SetAnimated(bool animated) { _isAnimated = animated; }
    void SetEscapable(bool escapable) { _isEscapable = escapable; }
    DangerZonePattern GetDangerZonePattern() const { return _dangerZonePattern; }
    void SetDangerZonePattern(DangerZonePattern pattern) { _dangerZonePattern = pattern; }

    // The slide's duration as set by Initialize.
    float AnimationTime() const { return _animationTime; }
    // The screen's own rectangle (cached by Initialize; the object's otherwise).
    Platform::UI::RectTransform& Rect();

    // Re-lays the screen out for the manager's current orientation and screen size.
    virtual void HandleOrientationChanged();

protected:
    void OnDestroy() override;

    Platform::UI::RectTransform* _safeArea = nullptr;
    Platform::Ref<UIFade> _fade;
    bool _isAnimated = true;
    bool _isOpened = false;
    DangerZonePattern _dangerZonePattern = static_cast<DangerZonePattern>(0);
    Platform::UI::RectTransform* _rectTransform = nullptr;

private:
    void OpenCompletion(const Done& done);
    void CloseCompletion(const Done& done);
    void SetInputEnabled(bool enabled);

    ScreenEdge _edge = ScreenEdge::Bottom;
    bool _isEscapable = true;
    float _animationTime = 0.0f;
    Platform::Ref<Platform::UI::InputReceiver> _raycaster;
    Platform::Tweening::Tween _openTweener;
    Platform::Tweening::Tween _closeTweener;
    bool _subscribed = false;
};

}  // namespace Tessaro::UI
