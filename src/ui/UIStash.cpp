// SPDX-License-Identifier: MIT
#include "ui/UIStash.hpp"

#include <algorithm>
#include <stdexcept>

#include "common/Constants.hpp"
#include "flow/GameSettings.hpp"
#include "services/DeviceDisplay.hpp"
#include "ui/UIManager.hpp"
#include "ui/WidgetPlacement.hpp"

namespace Tessaro::UI {

namespace {
Platform::Vector2 Flat(Platform::Vector3 point) {
    return {point.x, point.y};
}
}  // namespace

Platform::UI::RectTransform& UIStash::Rect() const {
    if (_rectTransform != nullptr) {
        return *_rectTransform;
    }
    // Looked up on each call and not stored, so a rectangle set later through SetRectTransform
    // takes over at once.
    Platform::UI::RectTransform* own = Platform::UI::AsRect(GetTransform());
    if (own == nullptr) {
        throw std::logic_error("UIStash needs a UI rectangle");
    }
    return *own;
}

Platform::Vector2 UIStash::VisiblePosition() const {
    // A marker that isn't set gives the zero vector, which a caller can't tell from a real point
    // at the origin.
    return _stashVisible != nullptr ? Flat(WidgetPlacement::WorldPoint(*_stashVisible))
                                    : Platform::Vector2{};
}

Platform::Vector2 UIStash::InvisiblePosition() const {
    return _stashInvisible != nullptr ? Flat(WidgetPlacement::WorldPoint(*_stashInvisible))
                                      : Platform::Vector2{};
}

Platform::Vector3 UIStash::ActualPosition() const {
    return WidgetPlacement::WorldPoint(Rect());
}

void UIStash::SetSize(Platform::Vector2 size) {
    Rect().SetSizeWithCurrentAnchors(Platform::UI::Axis::Horizontal, size.x);
    Rect().SetSizeWithCurrentAnchors(Platform::UI::Axis::Vertical, size.y);
}

Platform::Vector2 UIStash::SizeUnscaled() const {
    return Size() * UIManager::Instance().ScaleFactor();
}

void UIStash::OnDestroy() {
    // The sequence's callbacks and end-point lambdas capture this, so none may run once the
    // component is destroyed.
    _sequence.Kill();
}

void UIStash::Show() {
    if (_sequence.IsActive()) {
        _sequence.Kill();
    }
    _sequence = {};

    const float flight =
        2.0f * DefaultNamespace::Data::GameSettings::Load()->PairRemovingEffectDuration;
    // The panel stays up until the pair has landed on it and rested there a moment, so that
    // the player sees where it went; leaving as it lands, the panel only flashed. A flight
    // shorter than the slide in leaves no time to wait, not a negative wait.
    const float stay = std::max(0.0f, flight - Constants::Animations::StashDuration) +
                       Constants::Animations::StashHold;
    Platform::UI::RectTransform& rect = Rect();
    // The slides head for the resting places as they are at each step, so a re-layout during
    // a slide still lands the panel on the new place.
    _sequence = Platform::Tweening::Tweens::CreateSequence();
    _sequence
        .Append(WidgetPlacement::AnchorPosTo(
            rect, [this] { return _visiblePosition; }, Constants::Animations::StashDuration))
        .AppendCallback([this] { _visible = true; })
        .AppendInterval(stay)
        .Append(WidgetPlacement::AnchorPosTo(
            rect, [this] { return _invisiblePosition; }, Constants::Animations::StashDuration))
        .AppendCallback([this] { _visible = false; });
}

void UIStash::ApplyOrientationChange() {
    const Platform::Vector2 size = Size();
    const float bottom = MobileExtensions::DeviceDisplay::SafeAreaInsetsScaled().bottom;
    switch (UIManager::Instance().CurrentOrientation()) {
        case Orientation::Landscape:
            // For a 200 × 100 panel and a bottom inset of 20, the visible place is (-100, 50) and
            // the hidden one (-100, -70).
            _visiblePosition = {-size.x * 0.5f, size.y * 0.5f};
            _invisiblePosition = {-size.x * 0.5f, -size.y * 0.5f - bottom};
            break;
        case Orientation::Portrait: {
            // The stash rests at the tab bar's height, so the bar must already have its portrait
            // position when this runs.
            const float tabBarY = _tabBar != nullptr ? _tabBar->Position().y : 0.0f;
            _visiblePosition = {size.x / -2.4f, tabBarY};
            _invisiblePosition = {size.x / -2.4f, -size.y * 0.5f - bottom};
            break;
        }
        // An unknown orientation keeps the places computed last.
        case Orientation::Unknown:
            break;
    }
    // _visible changes only when a slide ends, so in mid-slide this puts the panel back at the
    // slide's starting place until the next step overwrites it.
    Rect().SetAnchoredPosition(_visible ? _visiblePosition : _invisiblePosition);
    if (_stashVisible != nullptr) {
        _stashVisible->SetAnchoredPosition(_visiblePosition);
    }
    if (_stashInvisible != nullptr) {
        _stashInvisible->SetAnchoredPosition(_invisiblePosition);
    }
}

}  // namespace Tessaro::UI
