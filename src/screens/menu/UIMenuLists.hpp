// SPDX-License-Identifier: MIT
#pragma once

// The menu's lists: the chapters, a chapter's (or the classic collection's) levels and the
// daily calendar, each in its own header.
#include "screens/menu/UIChaptersScreen.hpp"
#include "screens/menu/UIDailyScreen.hpp"
#include "screens/menu/UILevelsScreen.hpp"
