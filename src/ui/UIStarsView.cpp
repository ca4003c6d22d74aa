// SPDX-License-Identifier: MIT
#include "ui/UIStarsView.hpp"

namespace Tessaro::UI {

// Turns toggle i on when i < amount: 2 lights indices 0 and 1, zero or less none; null entries
// keep their index.
void UIStarsView::SetAmount(int32_t amount) {
    if (amount > static_cast<int32_t>(_toggles.size())) {
        return;
    }
    for (size_t i = 0; i < _toggles.size(); ++i) {
        if (_toggles[i] != nullptr) {
            _toggles[i]->SetIsOn(static_cast<int32_t>(i) < amount);
        }
    }
}

}  // namespace Tessaro::UI
