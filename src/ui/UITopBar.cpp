// SPDX-License-Identifier: MIT
#include "ui/UITopBar.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/UIManager.hpp"
#include "ui/WidgetPlacement.hpp"

namespace Tessaro::UI {

namespace {

using Platform::Pacing::Region;

// The frame pixels of a rectangle as its canvas draws it; none outside a canvas.
std::optional<Platform::Render::RectF> PixelsOf(const Platform::UI::RectTransform* rect) {
    const Platform::UI::Canvas* canvas =
        rect != nullptr ? Platform::UI::Canvas::Of(rect->GetGameObject()) : nullptr;
    if (canvas == nullptr) {
        return std::nullopt;
    }
    return canvas->CanvasToPixels(rect->CanvasRect());
}

// Grown to whole pixels, and by one more for SDL's rounding of float rectangles.
Region Covering(const std::optional<Platform::Render::RectF>& pixels, float growLeft = 0.0f) {
    return pixels ? Region::Covering(pixels->x - growLeft, pixels->y, pixels->w + growLeft,
                                     pixels->h, 1)
                  : Region{};
}

}  // namespace

Platform::UI::RectTransform& UITopBar::Rect() const {
    if (_rectTransform != nullptr) {
        return *_rectTransform;
    }
    Platform::UI::RectTransform* own = Platform::UI::AsRect(GetTransform());
    if (own == nullptr) {
        throw std::logic_error("UITopBar needs a UI rectangle");
    }
    return *own;
}

void UITopBar::SetLabels(Platform::UI::Label* goal, Platform::UI::Label* time,
                         Platform::UI::Label* tiles, Platform::UI::Label* level) {
    _goal = goal;
    _time = time;
    _tiles = tiles;
    _level = level;
}

void UITopBar::SetPortraitLayout(const Layout& layout) {
    _pivotPortrait = layout.pivot;
    _anchorsPortrait = layout.anchors;
    _widthPortrait = layout.width;
    _heightPortrait = layout.height;
    _containerPortrait = layout.container;
}

void UITopBar::SetLandscapeLayout(const Layout& layout) {
    _pivotLandscape = layout.pivot;
    _anchorsLandscape = layout.anchors;
    _widthLandscape = layout.width;
    _heightLandscape = layout.height;
    _containerLandscape = layout.container;
}

void UITopBar::SetTimeBar(Platform::UI::Image* fill, Platform::UI::RectTransform* handle,
                          Platform::UI::RectTransform* fillArea) {
    _fill = fill;
    _handle = handle;
    _fillArea = fillArea;
}

std::string UITopBar::TextOf(const Platform::UI::Label* label) {
    return label != nullptr ? label->GetText() : std::string();
}

void UITopBar::SetTextOf(Platform::UI::Label* label, const std::string& text) {
    if (label != nullptr) {
        label->SetText(text);
    }
}

void UITopBar::SetLevelCaptionTerm(const std::string& term) {
    if (_levelCaption != nullptr && _levelCaption->Term() != term) {
        _levelCaption->SetTerm(term);
        // Without a term the caption is empty (a label keeps its last text otherwise).
        if (term.empty()) {
            SetTextOf(_levelCaption->Label(), "");
        }
    }
}

std::string UITopBar::LevelCaption() const {
    const Platform::UI::Label* label = _levelCaption != nullptr ? _levelCaption->Label() : nullptr;
    return TextOf(label);
}

Platform::Vector2 UITopBar::SizeUnscaled() const {
    return Rect().SizeDelta() * UIManager::Instance().ScaleFactor();
}

void UITopBar::PlaceHandle(float value) {
    if (_handle == nullptr) {
        return;
    }
    const float track = _fillArea != nullptr ? _fillArea->RectSize().x : 0.0f;
    const float kept = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
    _handle->SetAnchoredPosition({-(1.0f - kept) * track, 0.0f});
}

Platform::Pacing::Region UITopBar::ClockArea() const {
    // The bar's whole panel: it is drawn in nine slices scaled to its size, and a region that cut
    // through a scaled slice would have it resampled a shade differently from a whole frame.
    Region area = _rectTransform != nullptr || Platform::UI::AsRect(GetTransform()) != nullptr
                      ? Covering(PixelsOf(&Rect()))
                      : Region{};
    if (_time != nullptr) {
        area = area.United(Covering(_time->PixelRect())).United(Covering(_time->TextPixels()));
    }
    if (_fill != nullptr) {
        area = area.United(Covering(_fill->PixelRect()));
    }
    const std::optional<Platform::Render::RectF> track = PixelsOf(_fillArea);
    area = area.United(Covering(track));
    // The handle wherever the time left puts it: from the end of the track to its start.
    area = area.United(Covering(PixelsOf(_handle), track ? track->w : 0.0f));
    return area;
}

void UITopBar::UpdateProgress(float value) {
    if (_fill != nullptr) {
        _fill->SetFillAmount(value);
    }
    PlaceHandle(value);
}

void UITopBar::ApplyOrientationChange() {
    const bool portrait = UIManager::Instance().CurrentOrientation() == Orientation::Portrait;
    if (_containerLandscape != nullptr) {
        _containerLandscape->GetGameObject().SetActive(!portrait);
    }
    const Platform::Vector2 pivot = portrait ? _pivotPortrait : _pivotLandscape;
    const std::array<Platform::Vector2, 2>& anchors =
        portrait ? _anchorsPortrait : _anchorsLandscape;
    const float width = portrait ? _widthPortrait : _widthLandscape;
    const std::optional<float> height = portrait ? _heightPortrait : _heightLandscape;
    Platform::UI::RectTransform* container = portrait ? _containerPortrait : _containerLandscape;

    Platform::UI::RectTransform& rect = Rect();
    rect.SetPivot(pivot);
    rect.SetAnchorMin(anchors[0]);
    rect.SetAnchorMax(anchors[1]);
    rect.SetSizeDelta({width, height.value_or(rect.SizeDelta().y)});

    if (container != nullptr) {
        for (Platform::UI::RectTransform* element : _elements) {
            if (element != nullptr) {
                WidgetPlacement::SetParentKeepingPlace(*element, *container);
            }
        }
    }
    // The fill keeps the value it showed; the handle follows the new track width.
    PlaceHandle(_fill != nullptr ? _fill->FillAmount() : 1.0f);
}

}  // namespace Tessaro::UI
