// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Graphic.hpp"

namespace Tessaro::UI {

// A row of stars, each a two-state image (a toggle whose check graphic is the lit star).
class UIStarsView : public Platform::Component {
public:
    // Lights the first `amount` stars and dims the rest; an amount above the number of stars
    // changes nothing.
    void SetAmount(int32_t amount);

    // Configuration.
    void SetToggles(std::vector<Platform::UI::Toggle*> toggles) { _toggles = std::move(toggles); }
    const std::vector<Platform::UI::Toggle*>& Toggles() const { return _toggles; }

private:
    std::vector<Platform::UI::Toggle*> _toggles;
};

}  // namespace Tessaro::UI
