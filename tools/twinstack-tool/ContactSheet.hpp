// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Renders the art for review: every tileset at 36 px and 96 px tile width, the interface kit,
// the background previews and the backgrounds, as PNGs in a folder. Returns the exit status.
int ContactSheets(const std::string& outDirectory);
