// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Graphic.hpp"

namespace Tessaro::UI {

// One choice of a selection screen (a tileset, a background): its picture, its position in
// the list, and a check mark shown while it is the chosen one.
class UISelectionItem : public Platform::Component {
public:
    Platform::UI::Image* Icon() const { return _icon; }
    void SetIcon(Platform::UI::Image* icon) { _icon = icon; }
    int32_t Index() const { return _index; }
    void SetIndex(int32_t index) { _index = index; }
    // Shows the check mark exactly when value is true.
    void SetOn(bool value);

    // Configuration.
    void SetCheckmark(Platform::GameObject* checkmark) { _checkmark = checkmark; }

private:
    Platform::UI::Image* _icon = nullptr;
    Platform::GameObject* _checkmark = nullptr;
    int32_t _index = 0;
};

}  // namespace Tessaro::UI
