// SPDX-License-Identifier: MIT
#include "ui/UIDifficultyView.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/Constants.hpp"
#include "platform/localization/Format.hpp"

namespace Tessaro::UI {

// Uses the difficulty's number both as the index of the icon and in the label's term. The range
// check comes first, so a throw leaves icon and label unchanged: with four icons, 3 is accepted
// and 4 throws.
void UIDifficultyView::SetValue(Difficulty difficulty) {
    const auto value = static_cast<int32_t>(difficulty);
    if (value < 0 || static_cast<size_t>(value) >= _icons.size()) {
        throw std::out_of_range("UIDifficultyView: no icon for difficulty " +
                                std::to_string(value));
    }
    if (_icon != nullptr) {
        _icon->SetSprite(_icons[static_cast<size_t>(value)]);
    }
    if (_label != nullptr) {
        _label->SetTerm(Platform::Localization::Format(Constants::Localization::Difficulty, value));
    }
}

}  // namespace Tessaro::UI
