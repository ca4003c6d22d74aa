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

}  // namespace

Platform::UI::RectTransform& UITopBar::Rect() const {
    if (_rectTransform != nullptr) {
        return *_rectTransform;
    }
    // The fallback is looked up each time; an object without a UI rectangle is a setup error and
    // throws.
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

// Only copies the values; the bar takes them on at the next ApplyOrientationChange.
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

// A label that isn't set reads as an empty string, and SetTextOf ignores it, so a template may
// leave labels out.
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
    // Scales SizeDelta and not RectSize as the stash and the tab bar do, so anchors that stretch
    // the bar make this differ from its drawn size.
    return Rect().SizeDelta() * UIManager::Instance().ScaleFactor();
}

void UITopBar::PlaceHandle(float value) {
    if (_handle == nullptr) {
        return;
    }
    // Without a fill area the track counts as zero wide and the handle stays at offset 0.
    const float track = _fillArea != nullptr ? _fillArea->RectSize().x : 0.0f;
    // std::clamp would let NaN through, so a value that isn't finite is replaced first and counts
    // as a full bar.
    const float kept = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
    // On a track 200 wide, 0.25 puts the handle at -150, 1 at 0 and 0 at -200.
    _handle->SetAnchoredPosition({-(1.0f - kept) * track, 0.0f});
}

Platform::Pacing::Region UITopBar::ClockArea() const {
    // Whole pixels, without a margin: the text is drawn at whole pixels, and SDL puts a float
    // rectangle within the whole pixels around it. The two areas must not overlap to be drawn
    // alone (see Canvas::KeepUnderlay).
    const auto exact = [](const std::optional<Platform::Render::RectF>& pixels) {
        return pixels ? Region::Covering(pixels->x, pixels->y, pixels->w, pixels->h) : Region{};
    };
    const auto keep = [](const Platform::UI::Graphic* graphic, const Region& area) {
        if (graphic != nullptr && !area.Empty() && graphic->IsActiveAndEnabled()) {
            Platform::UI::Canvas::KeepUnderlay(*graphic, {area.x, area.y, area.width, area.height});
        }
    };
    Region time;
    if (_time != nullptr) {
        // Across the label, as high as its text: the same area whatever the seconds show, and
        // clear of the time bar below.
        const std::optional<Platform::Render::RectF> rect = _time->PixelRect();
        const std::optional<Platform::Render::RectF> text = _time->TextPixels();
        time = exact(text);
        if (rect && text) {
            time = time.United(exact(Platform::Render::RectF{rect->x, text->y, rect->w, text->h}));
        }
        keep(_time, time);
    }
    // The fill inside the track and the handle wherever the time left puts it: along
    // the track from end to end, reaching a handle's width past both ends (the same area
    // wherever the handle is now).
    const std::optional<Platform::Render::RectF> track = PixelsOf(_fillArea);
    Region bar = exact(track);
    if (const std::optional<Platform::Render::RectF> handle = PixelsOf(_handle); handle && track) {
        bar = bar.United(exact(Platform::Render::RectF{track->x - handle->w, handle->y,
                                                       track->w + 2.0f * handle->w, handle->h}));
    }
    if (_fill != nullptr) {
        bar = bar.United(exact(_fill->PixelRect()));
    }
    // Kept from the fill on: the track beneath it does not change, and is put back, not drawn.
    keep(_fill, bar);
    return time.United(bar);
}

void UITopBar::UpdateProgress(float value) {
    if (_fill != nullptr) {
        // The fill gets the raw value; the limits in PlaceHandle apply to the handle alone.
        _fill->SetFillAmount(value);
    }
    PlaceHandle(value);
}

void UITopBar::ApplyOrientationChange() {
    // Every orientation other than portrait, Unknown included, takes the landscape layout.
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
    // The present height is read before the size is written, so a layout without a height changes
    // only the width.
    rect.SetSizeDelta({width, height.value_or(rect.SizeDelta().y)});

    // Without a container the elements stay under their present parent.
    if (container != nullptr) {
        for (Platform::UI::RectTransform* element : _elements) {
            if (element != nullptr) {
                // Each element becomes the container's last child in turn, so their order in the
                // list becomes their sibling order.
                WidgetPlacement::SetParentKeepingPlace(*element, *container);
            }
        }
    }
    // The fill keeps the value it showed; the handle follows the new track width.
    PlaceHandle(_fill != nullptr ? _fill->FillAmount() : 1.0f);
}

}  // namespace Tessaro::UI
