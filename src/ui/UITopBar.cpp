#include "ui/UITopBar.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/GameObject.hpp"
#include "ui/UIManager.hpp"
#include "ui/WidgetPlacement.hpp"

namespace Tessaro::UI {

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
    _containerPortrait = layout.container;
}

void UITopBar::SetLandscapeLayout(const Layout& layout) {
    _pivotLandscape = layout.pivot;
    _anchorsLandscape = layout.anchors;
    _widthLandscape = layout.width;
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

void UITopBar::SetLevelTitle(const std::string& text) {
    SetTextOf(_level, text);
    FitLevelTitle();
}

void UITopBar::SetLevelCaptionTerm(const std::string& term) {
    if (_levelCaption != nullptr && _levelCaption->Term() != term) {
        _levelCaption->SetTerm(term);
    }
}

std::string UITopBar::LevelCaption() const {
    const Platform::UI::Label* label = _levelCaption != nullptr ? _levelCaption->Label() : nullptr;
    return TextOf(label);
}

void UITopBar::LateUpdate() {
    const Platform::UI::RectTransform* rect =
        _level != nullptr ? Platform::UI::AsRect(_level->GetTransform()) : nullptr;
    if (rect != nullptr && rect->RectSize().x != _levelFittedWidth) {
        FitLevelTitle();
    }
}

void UITopBar::FitLevelTitle() {
    const Platform::UI::RectTransform* rect =
        _level != nullptr ? Platform::UI::AsRect(_level->GetTransform()) : nullptr;
    if (rect == nullptr) {
        return;
    }
    if (_levelFontSize <= 0.0f) {
        _levelFontSize = _level->FontSize();
    }
    const float width = rect->RectSize().x;
    _levelFittedWidth = width;
    _level->SetFontSize(_levelFontSize);
    const float wanted = _level->PreferredSize().x;
    if (width <= 0.0f || wanted <= width) {
        return;
    }
    // Text widths scale with the font size, give or take the rounding of the glyphs: scale,
    // then step down while it is still too wide.
    float size = std::max(1.0f, std::floor(_levelFontSize * width / wanted));
    _level->SetFontSize(size);
    while (size > 1.0f && _level->PreferredSize().x > width) {
        size -= 1.0f;
        _level->SetFontSize(size);
    }
}

Platform::Vector2 UITopBar::SizeUnscaled() const {
    return Rect().SizeDelta() * UIManager::Instance().ScaleFactor();
}

void UITopBar::PlaceHandle(float value) {
    if (_handle == nullptr) {
        return;
    }
    const float track = _fillArea != nullptr ? _fillArea->RectSize().x : 0.0f;
    _handle->SetAnchoredPosition({-(1.0f - value) * track, 0.0f});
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
    Platform::UI::RectTransform* container = portrait ? _containerPortrait : _containerLandscape;

    Platform::UI::RectTransform& rect = Rect();
    rect.SetPivot(pivot);
    rect.SetAnchorMin(anchors[0]);
    rect.SetAnchorMax(anchors[1]);
    rect.SetSizeDelta({width, rect.SizeDelta().y});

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
