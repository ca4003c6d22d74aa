// SPDX-License-Identifier: MIT
#pragma once

#include "flow/GameController.hpp"

namespace Core {

// The game flow of the guided tutorial: the standard flow, whose win opens the tutorial's
// completion screen instead of a win screen.
class TutorialGameController : public GameController {
public:
    static constexpr const char* TypeName = "TutorialGameController";

protected:
    void ShowDialog() override;
};

}  // namespace Core
