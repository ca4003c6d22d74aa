// SPDX-License-Identifier: MIT
#include "platform/ui/Pager.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"

namespace Platform::UI {

// Slides a row of pages sideways under a fractional offset, while _page holds the whole page it is
// heading for. Drags move only the offset; release, wheel and direct calls go through GoToPage,
// which sets _page at once and lets LateUpdate bring the offset after it. Arrange turns the offset
// into positions. The test for what counts as a page here must match the one in Arrange, or
// clamping and placement would disagree.
int Pager::PageCount() const {
    int count = 0;
    for (Transform* child : GetTransform().Children()) {
        const GameObject& object = child->GetGameObject();
        count += object.ActiveSelf() && !object.IsDestroyPending() && AsRect(*child) ? 1 : 0;
    }
    return count;
}

void Pager::Awake() {
    if (GetComponent<Graphic>() == nullptr) {
        GetGameObject().AddComponent<HitArea>();
    }
}

void Pager::OnScroll(const PointerEvent& event) {
    const float notches = event.delta.x - event.delta.y;
    // A turn the other way starts afresh.
    if ((notches > 0.0f) != (_wheel > 0.0f)) {
        _wheel = 0.0f;
    }
    _wheel += notches;
    while (_wheel >= 1.0f) {
        _wheel -= 1.0f;
        NextPage();
    }
    while (_wheel <= -1.0f) {
        _wheel += 1.0f;
        PreviousPage();
    }
}

void Pager::Start() {
    _started = true;
    // With no pages the upper bound is raised to 0, since std::clamp needs a low bound no greater
    // than the high one.
    _page = std::clamp(_startingPage, 0, std::max(0, PageCount() - 1));
    _offset = static_cast<float>(_page);
    Arrange();
}

void Pager::GoToPage(int page, bool animated) {
    page = std::clamp(page, 0, std::max(0, PageCount() - 1));
    // Start takes its page from _startingPage, so an earlier call has to be stored there or it
    // would be lost.
    if (!_started) {
        _startingPage = page;
    }
    const bool changed = page != _page;
    _page = page;
    if (animated && _snapTime > 0.0f) {
        // A slide begins from wherever the offset is now, so a new target in mid-slide causes no
        // jump. The same page is a valid target: that is how a short drag snaps back.
        _from = _offset;
        _elapsed = 0.0f;
        _animating = _offset != static_cast<float>(page);
    } else {
        _offset = static_cast<float>(page);
        _animating = false;
    }
    Arrange();
    if (changed) {
        _onPageChanged.Raise(page);
    }
}

float Pager::PageWidthPixels() const {
    const RectTransform* rect = AsRect(GetTransform());
    const Canvas* canvas = Canvas::Of(GetGameObject());
    const float factor = canvas != nullptr ? canvas->RawScaleFactor() : 1.0f;
    return rect != nullptr ? rect->RectSize().x * factor : 0.0f;
}

void Pager::OnBeginDrag(const PointerEvent& /*event*/) {
    _dragging = true;
    // Otherwise LateUpdate would overwrite the offset that the drag sets.
    _animating = false;
}

void Pager::OnDrag(const PointerEvent& event) {
    const float width = PageWidthPixels();
    if (width <= 0.0f) {
        return;
    }
    const float last = static_cast<float>(std::max(0, PageCount() - 1));
    // Dragging to the left shows the next page; a little give past either end.
    _offset = std::clamp(_offset - event.delta.x / width, -0.25f, last + 0.25f);
    Arrange();
}

void Pager::OnEndDrag(const PointerEvent& event) {
    _dragging = false;
    const float moved = event.position.x - event.pressPosition.x;
    int target = static_cast<int>(std::lround(_offset));
    if (std::abs(moved) >= _swipeThreshold && moved != 0.0f) {
        // Counted from _page, not from the offset, so even a drag across two pages turns one. Past
        // either end GoToPage clamps the target and the pager slides back without an event.
        target = moved < 0.0f ? _page + 1 : _page - 1;
    }
    GoToPage(target, true);
    if (!_animating && _offset != static_cast<float>(_page)) {
        _from = _offset;
        _elapsed = 0.0f;
        _animating = true;
    }
}

void Pager::LateUpdate() {
    if (_animating) {
        Pacing::RequestFrame();
        _elapsed += Time::UnscaledAnimationDeltaTime();
        const float t = std::clamp(_elapsed / _snapTime, 0.0f, 1.0f);
        // Fast at first, then slowing: halfway through the time, t = 0.5 gives 1 - 0.25 = 0.75 of
        // the way.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        _offset = _from + (static_cast<float>(_page) - _from) * eased;
        if (t >= 1.0f) {
            _offset = static_cast<float>(_page);
            _animating = false;
        }
    }
    // Runs when nothing moves too, so added, removed or resized pages fall into place.
    Arrange();
}

void Pager::Arrange() {
    const RectTransform* self = AsRect(GetTransform());
    if (self == nullptr) {
        return;
    }
    const float width = self->RectSize().x;
    int index = 0;
    for (Transform* child : GetTransform().Children()) {
        const GameObject& object = child->GetGameObject();
        RectTransform* page = AsRect(*child);
        if (page == nullptr || !object.ActiveSelf() || object.IsDestroyPending()) {
            continue;
        }
        page->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        page->SetSizeDelta({});
        // In canvas units: at offset 0.25 and width 400, page 0 sits at -100 and page 1 at 300.
        page->SetAnchoredPosition({(static_cast<float>(index) - _offset) * width, 0.0f});
        ++index;
    }
}

}  // namespace Platform::UI
