// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "board/LevelLayout.hpp"

namespace Data::Level {

// Why a well-formed layout can never be cleared, one line each prefixed with `name`; empty when
// it can be. A layout cannot be cleared when it has no tiles, when the tiles of a group of faces
// that pair only among themselves are odd in number (one of them is always left), or when its
// tiles are stacked so that no deal can be played to the end: the baker is run on a copy, and a
// layout it cannot clear in all its attempts is refused. Daily layouts are judged by the faces
// they show; a player can reshuffle those, so their geometry is baked like any other.
//
// The baker's random stream is put back as it was, so a check never changes a later deal. Runs
// the baker on the calling thread: call it while no bake runs (content loading, tools).
std::vector<std::string> CheckClearable(const LevelLayout& layout, const std::string& name);

}  // namespace Data::Level
