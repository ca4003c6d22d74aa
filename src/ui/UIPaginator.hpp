// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Tessaro::UI {

// The page dots under a paged list: Init(count) shows the first `count` dots and sizes the row
// to hold exactly them (dot size from the dot template, spacing from the horizontal layout).
// The rectangle defaults to the object's own, the layout to the one on the same object.
class UIPaginator : public Platform::Component {
public:
    void Init(int32_t count);
    Platform::UI::RectTransform& RectTransform() const;

    // Configuration.
    void SetRectTransform(Platform::UI::RectTransform* rect) { _rectTransform = rect; }
    void SetHorizontalLayout(Platform::UI::HorizontalLayout* layout) { _horizontalLayout = layout; }
    void SetDots(std::vector<Platform::GameObject*> dots) { _dots = std::move(dots); }
    void SetDotTemplate(Platform::UI::RectTransform* dot) { _dotTemplate = dot; }

private:
    Platform::UI::RectTransform* _rectTransform = nullptr;
    Platform::UI::HorizontalLayout* _horizontalLayout = nullptr;
    std::vector<Platform::GameObject*> _dots;
    Platform::UI::RectTransform* _dotTemplate = nullptr;
};

}  // namespace Tessaro::UI
