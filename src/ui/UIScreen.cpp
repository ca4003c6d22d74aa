// SPDX-License-Identifier: MIT
#include "ui/UIScreen.hpp"

#include <stdexcept>

#include "common/Constants.hpp"
#include "platform/tween/Ease.hpp"
#include "services/DeviceDisplay.hpp"
#include "ui/UIFade.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

namespace {

using Platform::Tweening::Tween;
using Platform::Tweening::Tweens;
using Platform::UI::RectTransform;

// A real-time slide of the rectangle's anchored position; the rectangle's object may go away
// meanwhile, the slide then writes nothing.
Tween Slide(RectTransform& rect, Platform::Vector2 to, float duration,
            Platform::Tweening::Ease ease) {
    // The reference is to the object, not the rectangle, so both lambdas find the rectangle anew
    // on each call.
    Platform::Ref<Platform::GameObject> object(&rect.GetGameObject());
    // The getter must return a position even after the object is gone; it then repeats the last
    // one it read, starting from the position at the time of this call.
    auto getter = [object, last = rect.AnchoredPosition()]() mutable {
        if (Platform::GameObject* target = object.Get()) {
            if (RectTransform* r = Platform::UI::AsRect(target->GetTransform())) {
                last = r->AnchoredPosition();
            }
        }
        return last;
    };
    auto setter = [object](const Platform::Vector2& value) {
        if (Platform::GameObject* target = object.Get()) {
            if (RectTransform* r = Platform::UI::AsRect(target->GetTransform())) {
                r->SetAnchoredPosition(value);
            }
        }
    };
    return Tweens::To(getter, setter, to, duration)
        .SetEase(ease)
        .SetUpdate(true)
        .SetTarget(&rect.GetGameObject());
}

}  // namespace

// Before Initialize has cached the rectangle, each call looks it up from the transform; an object
// without one throws.
RectTransform& UIScreen::Rect() {
    if (_rectTransform != nullptr) {
        return *_rectTransform;
    }
    RectTransform* rect = Platform::UI::AsRect(GetTransform());
    if (rect == nullptr) {
        throw std::logic_error("the screen " + Name() + " has no UI rectangle");
    }
    return *rect;
}

void UIScreen::Initialize() {
    // A screen without animation still slides, only for MinimumDuration, so opening and closing
    // end through the same completion callbacks in both cases.
    _animationTime =
        _isAnimated ? Constants::UI::ScreenMove : Constants::Animations::MinimumDuration;
    _rectTransform = &Rect();
    Platform::UI::InputReceiver* receiver = GetComponent<Platform::UI::InputReceiver>();
    if (receiver == nullptr) {
        // Every screen shuts its controls off while it slides, so it always has a receiver.
        receiver = GetGameObject().AddComponent<Platform::UI::InputReceiver>();
    }
    _raycaster = receiver;

    // With the anchors on the parent's corners the screen stretches over its parent, and the
    // position (0, 0) is the resting place that Open slides back to.
    _rectTransform->SetAnchoredPosition({0.0f, 0.0f});
    _rectTransform->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    _rectTransform->SetPivot(Extensions::RectTransformExtension::PivotForScreenEdge(_edge));

    // A second Initialize must not add the orientation handler again.
    if (!_subscribed) {
        UIManager::Instance().OnOrientationChanged().Add(this, &UIScreen::HandleOrientationChanged);
        _subscribed = true;
    }
}

void UIScreen::Open(Done done) {
    if (_isOpened) {
        return;
    }
    SetInputEnabled(false);
    // Set when the slide starts, not when it ends: a second Open is ignored from here on, while a
    // Close during the slide passes its own check and can turn the screen round.
    _isOpened = true;
    if (UIFade* fade = _fade.Get()) {
        fade->Activate(true, Constants::UI::ScreenFade);
    }
    if (_closeTweener.IsActive()) {
        // Reopened while sliding out: the slide stops where it is and the close ends without
        // its callback, so the screen is neither hidden nor announced as closed.
        _closeTweener.Kill(false);
        _closeTweener = {};
        // The completion still has to run, as it takes the backdrop handler off; OpenCompletion
        // adds it again at the end of the new slide, which would otherwise leave it added twice.
        CloseCompletion({});
    }
    Platform::Ref<UIScreen> self(this);
    _openTweener = Slide(Rect(), {0.0f, 0.0f}, _animationTime, Platform::Tweening::Ease::OutQuad)
                       .OnComplete([self, done = std::move(done)] {
                           if (UIScreen* screen = self.Get()) {
                               // Cleared before the completion runs, so that a Close called from
                               // done does not take this finished slide for a running one and
                               // complete the opening a second time.
                               screen->_openTweener = {};
                               screen->OpenCompletion(done);
                           }
                       });
}

void UIScreen::Close(Done done) {
    if (!_isOpened) {
        return;
    }
    SetInputEnabled(false);
    _isOpened = false;
    if (UIFade* fade = _fade.Get()) {
        fade->Activate(false, Constants::UI::ScreenFade);
    }
    if (_openTweener.IsActive()) {
        // Closed while sliding in: the open ends without its callback (no "opened" for it).
        _openTweener.Kill(false);
        _openTweener = {};
        // Adds the backdrop handler although the opening was cut short, so that the removal in
        // CloseCompletion has its matching add.
        OpenCompletion({});
    }
    // The target is worked out from the rectangle's size at this moment, so a resized screen still
    // moves fully past its edge.
    const Platform::Vector2 hidden =
        Extensions::RectTransformExtension::OffScreenPointForEdge(_edge, Rect().RectSize());
    Platform::Ref<UIScreen> self(this);
    // InQuad starts slowly and speeds up on the way out, the reverse of the OutQuad used for
    // opening.
    _closeTweener = Slide(Rect(), hidden, _animationTime, Platform::Tweening::Ease::InQuad)
                        .OnComplete([self, done = std::move(done)] {
                            if (UIScreen* screen = self.Get()) {
                                screen->_closeTweener = {};
                                screen->CloseCompletion(done);
                            }
                        });
}

void UIScreen::OpenCompletion(const Done& done) {
    // Backdrop taps are connected only at the end of the opening, so a tap during the first slide
    // in does not reach HandleBackClicked.
    if (UIFade* fade = _fade.Get()) {
        fade->OnClick().Add(this, &UIScreen::HandleBackClicked);
    }
    // The default Done is empty, and calling an empty std::function throws.
    if (done) {
        done();
    }
    SetInputEnabled(true);
}

void UIScreen::CloseCompletion(const Done& done) {
    if (UIFade* fade = _fade.Get()) {
        fade->OnClick().Remove(this, &UIScreen::HandleBackClicked);
    }
    if (done) {
        done();
    }
    SetInputEnabled(true);
}

void UIScreen::SetInputEnabled(bool enabled) {
    // Until Initialize has stored a receiver there is nothing to switch, and the call does
    // nothing.
    if (Platform::UI::InputReceiver* receiver = _raycaster.Get()) {
        receiver->SetEnabled(enabled);
    }
}

void UIScreen::HandleBackClicked() {
    // Goes through the manager instead of calling Close here, so the manager decides which screen
    // is the active one.
    UIManager::Instance().CloseActiveScreen();
}

void UIScreen::HandleOrientationChanged() {
    using namespace Extensions::RectTransformExtension;
    const Platform::UI::Edge edge = ScreenEdgeToRectTransformEdge(_edge);
    const Platform::Vector2 size = UIManager::Instance().ScreenSize();
    // The screen's extent measured from its own edge. If it is 1920, an open screen gets an inset
    // of 0 and a closed one an inset of -1920, which puts it just outside.
    const float across = SizeForEdge(_edge, size);

    RectTransform& rect = Rect();
    rect.SetSizeWithCurrentAnchors(Platform::UI::Axis::Horizontal, size.x);
    rect.SetSizeWithCurrentAnchors(Platform::UI::Axis::Vertical, size.y);
    // An open screen covers the display; a closed one waits just beyond its edge.
    rect.SetInsetAndSizeFromParentEdge(edge, _isOpened ? 0.0f : -across, across);

    if (_safeArea != nullptr) {
        const MobileExtensions::SafeAreaInsets insets =
            MobileExtensions::DeviceDisplay::DangerZoneScaledBasedOnPattern(_dangerZonePattern);
        // Offsets count from the anchors, so the upper right corner needs negated insets to move
        // inwards: insets of 10 left, 20 bottom, 0 right and 30 top give a minimum of (10, 20) and
        // a maximum of (0, -30).
        _safeArea->SetOffsetMin({insets.left, insets.bottom});
        _safeArea->SetOffsetMax({-insets.right, -insets.top});
    }
}

void UIScreen::OnDestroy() {
    // Killed without completing, so no done callback is run for a screen that is being destroyed.
    _openTweener.Kill(false);
    _closeTweener.Kill(false);
    // The check comes before Instance(), so the manager is not asked for when it does not exist,
    // as may happen during teardown.
    if (_subscribed && UIManager::Instantiated()) {
        UIManager::Instance().OnOrientationChanged().Remove(this,
                                                            &UIScreen::HandleOrientationChanged);
    }
    _subscribed = false;
    if (UIFade* fade = _fade.Get()) {
        // The backdrop is a separate object and may outlive a screen destroyed while open; it must
        // not keep a handler bound to it.
        fade->OnClick().Remove(this, &UIScreen::HandleBackClicked);
    }
}

}  // namespace Tessaro::UI
