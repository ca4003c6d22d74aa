// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/ui/Graphic.hpp"
#include "progress/Enumerations.hpp"
#include "ui/LocalizedLabel.hpp"

namespace Tessaro::UI {

// A level's difficulty badge: an icon per difficulty and the difficulty's localized name.
// The icons are indexed by Difficulty (4 of them, in its order).
class UIDifficultyView : public Platform::Component {
public:
    // Shows the difficulty's icon and sets the label's term to "DIFFICULTY_{value}"; a value
    // without an icon is std::out_of_range.
    void SetValue(Difficulty difficulty);

    // Configuration.
    void SetIcon(Platform::UI::Image* icon) { _icon = icon; }
    void SetLabel(LocalizedLabel* label) { _label = label; }
    void SetIcons(std::vector<std::shared_ptr<Platform::Render::Sprite>> icons) {
        _icons = std::move(icons);
    }

private:
    Platform::UI::Image* _icon = nullptr;
    LocalizedLabel* _label = nullptr;
    std::vector<std::shared_ptr<Platform::Render::Sprite>> _icons;
};

}  // namespace Tessaro::UI
