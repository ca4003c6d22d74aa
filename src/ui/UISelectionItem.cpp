// SPDX-License-Identifier: MIT
#include "ui/UISelectionItem.hpp"

namespace Tessaro::UI {

// Switches the check mark's object on or off; with none set it does nothing.
void UISelectionItem::SetOn(bool value) {
    if (_checkmark != nullptr) {
        _checkmark->SetActive(value);
    }
}

}  // namespace Tessaro::UI
