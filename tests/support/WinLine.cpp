// SPDX-License-Identifier: MIT
#include "support/WinLine.hpp"

#include <sstream>

namespace TestSupport {

// Splits the line into whitespace-separated words and accepts exactly four, converting the numbers
// only once their shape is checked. A rejected line may still have overwritten the label.
bool ParseWinLine(const std::string& line, WinLineParts& parts) {
    const auto digits = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    std::istringstream in(line);
    std::string won, moves, time, rest;
    if (!(in >> won >> parts.label >> moves >> time) || (in >> rest) || won != "won" ||
        moves.rfind("moves=", 0) != 0 || time.rfind("time=", 0) != 0) {
        return false;
    }
    moves = moves.substr(6);
    time = time.substr(5);
    const size_t dot = time.find('.');
    // The dot and two decimals make three characters: "12.34" gives 5 - 2 = 3 and passes, "12.3"
    // gives 2 and fails.
    if (!digits(moves) || dot == std::string::npos || !digits(time.substr(0, dot)) ||
        time.size() - dot != 3 || !digits(time.substr(dot + 1))) {
        return false;
    }
    parts.moves = std::stoi(moves);
    parts.time = std::stof(time);
    return true;
}

}  // namespace TestSupport
