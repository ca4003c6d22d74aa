// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace TestSupport {

// The parts of the autoplay result line "won <label> moves=<n> time=<seconds, two decimals>".
struct WinLineParts {
    std::string label;
    int moves = -1;
    float time = -1.0f;
};

// Reads the line into parts; false when the line has another form.
bool ParseWinLine(const std::string& line, WinLineParts& parts);

}  // namespace TestSupport
