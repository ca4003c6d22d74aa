// SPDX-License-Identifier: MIT
#include "ui/DangerZoneViews.hpp"

#include <algorithm>

#include "services/DeviceDisplay.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

namespace {

using MobileExtensions::DeviceDisplay;
using MobileExtensions::SafeAreaInsets;
using Platform::UI::Axis;
using Platform::UI::Edge;

// Whether the pattern names exactly one side; combinations and 0 leave an element alone.
bool IsSingleSide(DangerZonePattern pattern) {
    return pattern == DangerZonePattern::Left || pattern == DangerZonePattern::Right ||
           pattern == DangerZonePattern::Top || pattern == DangerZonePattern::Bottom;
}

// Raises a negative value to 0, so that a layout element's negative minimum cannot eat into the
// inset: -1 gives 0, 40 stays 40.
float Minimum(float value) {
    return std::max(value, 0.0f);
}

}  // namespace

// Without a manager there is no subscription, and the view is then placed only by Start and by
// direct calls of Apply.
void UIOffsetView::Awake() {
    _rectTransform = Platform::UI::AsRect(GetTransform());
    if (UIManager* manager = UIManager::Existing()) {
        manager->OnOrientationChanged().Add(this, &UIOffsetView::Apply);
    }
}

// Makes the first placement. SetDangerZonePattern only stores its value, so a pattern set after
// this waits for the next Apply.
void UIOffsetView::Start() {
    Apply();
}

// Unsubscribes so that the event keeps no handler of a destroyed view. The test comes first, so
// that a teardown without a manager does not ask for its instance.
void UIOffsetView::OnDestroy() {
    if (UIManager::Instantiated()) {
        UIManager::Instance().OnOrientationChanged().Remove(this, &UIOffsetView::Apply);
    }
}

// Sets the distance from the parent's edge outright instead of adding to the current position, so
// repeated calls give the same place. With a right inset of 44 and a width of 200, the right edge
// ends 44 inside the parent's and the width stays 200.
void UIOffsetView::Apply() {
    if (_rectTransform == nullptr || !IsSingleSide(_dangerZonePattern)) {
        return;
    }
    const SafeAreaInsets insets = DeviceDisplay::SafeAreaInsetsScaled();
    // The call below sets inset and size together, so the current size is read first and passed
    // back.
    const Platform::Vector2 size = _rectTransform->RectSize();
    // The check above lets only these four values through, so no default is needed.
    switch (_dangerZonePattern) {
        case DangerZonePattern::Left:
            _rectTransform->SetInsetAndSizeFromParentEdge(Edge::Left, insets.left, size.x);
            break;
        case DangerZonePattern::Right:
            _rectTransform->SetInsetAndSizeFromParentEdge(Edge::Right, insets.right, size.x);
            break;
        case DangerZonePattern::Top:
            _rectTransform->SetInsetAndSizeFromParentEdge(Edge::Top, insets.top, size.y);
            break;
        case DangerZonePattern::Bottom:
            _rectTransform->SetInsetAndSizeFromParentEdge(Edge::Bottom, insets.bottom, size.y);
            break;
    }
}

void UIMinSizeView::Awake() {
    _rectTransform = Platform::UI::AsRect(GetTransform());
    // An element given through SetLayoutElement before waking wins; the one on the same object is
    // only the fallback.
    if (_layoutElement == nullptr) {
        _layoutElement = GetComponent<Platform::UI::LayoutElement>();
    }
    if (UIManager* manager = UIManager::Existing()) {
        manager->OnOrientationChanged().Add(this, &UIMinSizeView::Apply);
    }
}

void UIMinSizeView::Start() {
    Apply();
}

void UIMinSizeView::OnDestroy() {
    if (UIManager::Instantiated()) {
        UIManager::Instance().OnOrientationChanged().Remove(this, &UIMinSizeView::Apply);
    }
}

// Adds the inset to the layout element's minimum, not to the current size, so repeated calls do
// not make the element grow: an inset of 44 and a minimum of 60 give 104 each time.
void UIMinSizeView::Apply() {
    if (_rectTransform == nullptr || !IsSingleSide(_dangerZonePattern)) {
        return;
    }
    const SafeAreaInsets insets = DeviceDisplay::SafeAreaInsetsScaled();
    // Without a layout element the minimum is 0: the element becomes as large as the inset.
    const float minWidth = _layoutElement != nullptr ? Minimum(_layoutElement->MinWidth()) : 0.0f;
    const float minHeight = _layoutElement != nullptr ? Minimum(_layoutElement->MinHeight()) : 0.0f;
    // Only the axis that meets the unsafe side is resized; this method leaves the other one alone.
    switch (_dangerZonePattern) {
        case DangerZonePattern::Left:
            _rectTransform->SetSizeWithCurrentAnchors(Axis::Horizontal, insets.left + minWidth);
            break;
        case DangerZonePattern::Right:
            _rectTransform->SetSizeWithCurrentAnchors(Axis::Horizontal, insets.right + minWidth);
            break;
        case DangerZonePattern::Top:
            _rectTransform->SetSizeWithCurrentAnchors(Axis::Vertical, insets.top + minHeight);
            break;
        case DangerZonePattern::Bottom:
            _rectTransform->SetSizeWithCurrentAnchors(Axis::Vertical, insets.bottom + minHeight);
            break;
    }
}

}  // namespace Tessaro::UI
