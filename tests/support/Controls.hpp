// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/core/Math.hpp"

namespace Platform::UI {
class Button;
}

// Finding the controls of a built interface, and where a finger would tap them.
namespace TestSupport {

// The active button called `name` whose parent is called `parent` (any parent when empty), or
// nullptr.
Platform::UI::Button* FindButton(const std::string& name, const std::string& parent = {});

// The middle of the button in frame pixels, origin bottom left (what HeadlessScreen::Tap takes).
Platform::Vector2 MiddleOf(const Platform::UI::Button& button);

}  // namespace TestSupport
