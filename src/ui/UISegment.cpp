// SPDX-License-Identifier: MIT
#include "ui/UISegment.hpp"

#include <algorithm>
#include <utility>

#include "common/Constants.hpp"
#include "ui/WidgetPlacement.hpp"

namespace Tessaro::UI {

// Turns taps on a row of buttons into a single selection. Bind gives each usable button a click
// handler that leads to HandleClick, and SetSelectedIndex takes the same path. HandleClick resets
// the old label's colour, moves the index, starts the selector's slide, whose last step colours
// the new label, and raises the change event. The handlers capture this segment, so Unbind has to
// run before the list is replaced or the segment goes away.
void UISegment::SetElements(std::vector<UIButton*> elements) {
    Unbind();
    _elements = std::move(elements);
    // Before Awake the list is only stored; Awake binds it, and binding here as well would add
    // each handler twice.
    if (_awake) {
        Bind();
    }
}

void UISegment::Awake() {
    _awake = true;
    Bind();
}

void UISegment::OnDestroy() {
    // The sequence's last callback uses this segment directly, so it must not run after
    // destruction.
    _sequence.Kill();
    Unbind();
}

void UISegment::Bind() {
    for (UIButton* element : _elements) {
        // A skipped entry keeps its place in the list, so the indices of the others do not shift.
        if (element == nullptr || element->Button() == nullptr) {
            continue;
        }
        Platform::UI::Button* button = element->Button();
        const Platform::EventToken token =
            button->OnClick().Add([this, element] { HandleClick(element, true); });
        _bindings.push_back({button, token});
    }
}

void UISegment::Unbind() {
    for (Binding& binding : _bindings) {
        if (Platform::UI::Button* button = binding.button.Get()) {
            button->OnClick().Remove(binding.token);
        }
    }
    _bindings.clear();
}

void UISegment::SetSelectedIndex(int32_t index, bool animated) {
    if (index >= 0 && static_cast<size_t>(index) < _elements.size()) {
        HandleClick(_elements[static_cast<size_t>(index)], animated);
    }
}

void UISegment::HandleClick(UIButton* element, bool animated) {
    const auto found = std::find(_elements.begin(), _elements.end(), element);
    // The list may hold nullptr, which the search would find, so the element itself is tested too.
    if (found == _elements.end() || element == nullptr) {
        return;
    }
    const auto index = static_cast<int32_t>(found - _elements.begin());
    if (index == _selectedIndex) {
        return;
    }
    if (_selectedIndex >= 0) {
        if (Platform::UI::Label* label = _elements[static_cast<size_t>(_selectedIndex)]->Label()) {
            label->SetColor(_normalColor);
        }
    }
    _selectedIndex = index;

    // A slide still under way is stopped where it is: its end would otherwise colour the button
    // it was heading for as selected after another one has been chosen.
    _sequence.Kill();
    const float duration =
        animated ? Constants::UI::SegmentTime : Constants::Animations::MinimumDuration;
    _sequence = Platform::Tweening::Tweens::CreateSequence();
    Platform::UI::RectTransform* target = element->RectTransform();
    if (_selector != nullptr && target != nullptr) {
        // A button 100 wide gives a selector 120 wide; the selector's height stays as it is.
        const Platform::Vector2 size{target->RectSize().x * 1.2f, _selector->SizeDelta().y};
        _sequence.Append(
            WidgetPlacement::AnchorPosTo(*_selector, target->AnchoredPosition(), duration));
        // Joined, not appended, so the selector stretches while it slides.
        _sequence.Join(WidgetPlacement::SizeDeltaTo(*_selector, size, duration));
    } else {
        // With nothing to move, the wait still delays the label's colour by the same time.
        _sequence.AppendInterval(duration);
    }
    Platform::Ref<UIButton> selected(element);
    _sequence.AppendCallback([this, selected] {
        if (UIButton* button = selected.Get()) {
            if (Platform::UI::Label* label = button->Label()) {
                label->SetColor(_selectedColor);
            }
        }
    });
    // Raised last, so a listener that selects another button finds the index and the sequence
    // already up to date.
    _onValueChanged.Raise(_selectedIndex);
}

}  // namespace Tessaro::UI
