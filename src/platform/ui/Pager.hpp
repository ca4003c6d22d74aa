// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"

// A horizontal pager that snaps to whole pages. The pages are the active children of the
// pager's object; each is stretched to the pager's size and page i sits i widths to the right
// of page 0. Presses anywhere in the pager's area, between the pages' cells too, reach it. A
// swipe (a drag, which starts past the event system's drag threshold) turns one
// page in its direction when released after moving at least SwipeThreshold pixels, otherwise
// the pager snaps back to the nearest page. Changes of page raise OnPageChanged with the new
// index; the slide to a page takes SnapTime seconds of real time (quadratic ease-out).
namespace Platform::UI {

class Pager : public Component, public PointerHandler {
public:
    int PageCount() const;
    int CurrentPage() const { return _page; }
    // The page shown first (before the pager starts; clamped to the pages).
    void SetStartingPage(int page) { _startingPage = page; }
    // Goes to the page (clamped); raises OnPageChanged if it differs from the current one.
    void GoToPage(int page, bool animated = true);
    void NextPage() { GoToPage(_page + 1); }
    void PreviousPage() { GoToPage(_page - 1); }
    Event<int>& OnPageChanged() { return _onPageChanged; }

    // Pixels a released drag must have moved to turn the page (default 0: any drag that began).
    void SetSwipeThreshold(float pixels) { _swipeThreshold = pixels; }
    void SetSnapTime(float seconds) { _snapTime = seconds; }
    // Scroll offset in pages (0 = first page shown, fractional while sliding).
    float Offset() const { return _offset; }
    bool IsMoving() const { return _animating || _dragging; }

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    // The wheel turns a page a notch: rolled down or to the right, the next one.
    bool HandlesScroll() const override { return true; }
    void OnScroll(const PointerEvent& event) override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Arrange();
    float PageWidthPixels() const;

    Event<int> _onPageChanged;
    int _page = 0;
    int _startingPage = 0;
    float _offset = 0.0f;
    float _from = 0.0f;
    float _elapsed = 0.0f;
    float _snapTime = 0.25f;
    float _swipeThreshold = 0.0f;
    // The wheel's notches not yet turned into a page (a touch pad sends fractions).
    float _wheel = 0.0f;
    bool _animating = false;
    bool _dragging = false;
    bool _started = false;
};

}  // namespace Platform::UI
