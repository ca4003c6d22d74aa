// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/ScreenTypes.hpp"

namespace Tessaro::UI {

// Keeps one element clear of one unsafe zone of the display by moving it in by that side's
// inset (its size stays). Acts only when the pattern is exactly one side; re-applied at every
// orientation change.
class UIOffsetView : public Platform::Component {
public:
    void SetDangerZonePattern(DangerZonePattern pattern) { _dangerZonePattern = pattern; }
    void Apply();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::UI::RectTransform* _rectTransform = nullptr;
    DangerZonePattern _dangerZonePattern = static_cast<DangerZonePattern>(0);
};

// Grows one element by the inset of one unsafe zone: its width (left, right) or height (top,
// bottom) becomes the inset plus the layout element's minimum.
class UIMinSizeView : public Platform::Component {
public:
    void SetDangerZonePattern(DangerZonePattern pattern) { _dangerZonePattern = pattern; }
    void SetLayoutElement(Platform::UI::LayoutElement* element) { _layoutElement = element; }
    void Apply();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::UI::RectTransform* _rectTransform = nullptr;
    Platform::UI::LayoutElement* _layoutElement = nullptr;
    DangerZonePattern _dangerZonePattern = static_cast<DangerZonePattern>(0);
};

}  // namespace Tessaro::UI
