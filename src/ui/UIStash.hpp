// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/UITabBar.hpp"

namespace Tessaro::UI {

// The panel a removed pair flies to. Show() slides it into view, keeps it there until the
// pair's flight is over (2 × PairRemovingEffectDuration from the start of the slide) and slides
// it out again; a second Show() while one is under way cuts the first where it is and starts a
// full cycle of its own.
//
// Its two resting places (anchored positions) follow the orientation: ApplyOrientationChange,
// called by the HUD after it has placed the tab bar, computes them from the panel's size, the
// tab bar and the display's bottom inset, and moves two marker rectangles there so the match
// animation can read their world positions. It starts hidden. The rectangle defaults to the
// object's own; the tab bar and the markers are set by the template.
class UIStash : public Platform::Component {
public:
    // World points of the visible and the hidden marker, and of the panel itself (which lies
    // between them while it slides). See WidgetPlacement::WorldPoint.
    Platform::Vector2 VisiblePosition() const;
    Platform::Vector2 InvisiblePosition() const;
    Platform::Vector3 ActualPosition() const;
    // Width and height in canvas units; setting keeps the anchors.
    Platform::Vector2 Size() const { return Rect().RectSize(); }
    void SetSize(Platform::Vector2 size);
    // In pixels (× UIManager::ScaleFactor).
    Platform::Vector2 SizeUnscaled() const;
    // Whether the panel has arrived in view and not yet left it.
    bool Visible() const { return _visible; }

    void Show();
    void ApplyOrientationChange();

    Platform::UI::RectTransform& Rect() const;

    // Configuration.
    void SetRectTransform(Platform::UI::RectTransform* rect) { _rectTransform = rect; }
    void SetTabBar(UITabBar* tabBar) { _tabBar = tabBar; }
    void SetMarkers(Platform::UI::RectTransform* stashVisible,
                    Platform::UI::RectTransform* stashInvisible) {
        _stashVisible = stashVisible;
        _stashInvisible = stashInvisible;
    }

protected:
    void OnDestroy() override;

private:
    Platform::UI::RectTransform* _rectTransform = nullptr;
    UITabBar* _tabBar = nullptr;
    Platform::UI::RectTransform* _stashVisible = nullptr;
    Platform::UI::RectTransform* _stashInvisible = nullptr;
    Platform::Vector2 _visiblePosition{};
    Platform::Vector2 _invisiblePosition{};
    bool _visible = false;
    Platform::Tweening::Sequence _sequence;
};

}  // namespace Tessaro::UI
