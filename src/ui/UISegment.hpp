// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Types.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/UIButton.hpp"

namespace Tessaro::UI {

// A row of buttons of which one is selected, marked by a highlight (the selector) that slides
// under the selected button and stretches to 1.2 times its width. The selected button's label
// takes the selected colour once the highlight has arrived; the others show the normal colour.
// Choosing a new button raises OnValueChanged(index) at once, before the slide ends; choosing
// the selected one again does nothing.
//
// Starts with no selection (-1). The template sets the colours, the buttons (in order) and the
// selector, which shares the buttons' parent so their anchored positions are comparable. Each
// button's tap selects it, animated.
class UISegment : public Platform::Component {
public:
    int32_t SelectedIndex() const { return _selectedIndex; }
    // Selects the button at index (SegmentTime seconds when animated, else MinimumDuration);
    // an index outside the buttons is ignored.
    void SetSelectedIndex(int32_t index, bool animated);
    Platform::Event<int32_t>& OnValueChanged() { return _onValueChanged; }

    // Configuration.
    void SetNormalColor(Platform::Render::Color color) { _normalColor = color; }
    void SetSelectedColor(Platform::Render::Color color) { _selectedColor = color; }
    // Replaces the buttons; their taps are bound once the segment is awake.
    void SetElements(std::vector<UIButton*> elements);
    void SetSelector(Platform::UI::RectTransform* selector) { _selector = selector; }
    const std::vector<UIButton*>& Elements() const { return _elements; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Binding {
        Platform::Ref<Platform::UI::Button> button;
        Platform::EventToken token;
    };

    void HandleClick(UIButton* element, bool animated);
    void Bind();
    void Unbind();

    Platform::Render::Color _normalColor = Platform::Render::Colors::White();
    Platform::Render::Color _selectedColor = Platform::Render::Colors::White();
    std::vector<UIButton*> _elements;
    Platform::UI::RectTransform* _selector = nullptr;
    int32_t _selectedIndex = -1;
    Platform::Event<int32_t> _onValueChanged;
    Platform::Tweening::Sequence _sequence;
    std::vector<Binding> _bindings;
    bool _awake = false;
};

}  // namespace Tessaro::UI
