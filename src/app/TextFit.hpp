#pragma once

#include <string>
#include <vector>

// Whether the texts shown now fit where they are drawn: every visible label's text, as it is
// rendered at this frame's size, is measured against its own rectangle (no wider; no taller but
// for its last line's blank leading), against the panel it lies on (the nearest sliced kit
// frame above it: a dialog, a button, a bar) and against the window, and must not have shrunk
// to less than half its size to fit. Labels in a scrolling list or a pager are measured against
// their panel inside it only (the list moves them past its edges), and not at all while they
// are scrolled out of the window. Main thread only.
namespace App {

struct TextOverflow {
    // Where the label is: its object's names from the scene's root.
    std::string where;
    std::string text;
    std::string problem;
};

// A text at least this share of its size passes; a smaller one counts as not fitting.
inline constexpr float SmallestShrink = 0.5f;

std::vector<TextOverflow> OverflowingTexts();

// "UI/.../Caption "Nutzungsbedingungen": 12 px wider than its rectangle".
std::string Describe(const TextOverflow& overflow);

}  // namespace App
