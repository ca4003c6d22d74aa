// SPDX-License-Identifier: MIT
#pragma once

#include "app/ScreenTemplate.hpp"
#include "screens/menu/UIStatisticsScreen.hpp"

// The template of the menu's statistics screen. It covers the menu like the lists do (the
// caller builds that frame: the background picture under a veil, the top bar with the back
// button and the title); below the bar lie three panels: the games (a table of the chapters',
// the classic collection's and the daily challenges' games started and won, win rate, best
// time and time played), the totals (stars, hints, undos) and the daily streak with the chart
// of the last 30 days' wins; under them, the note of since when the figures count. The panels
// stand in one column in portrait and in two in landscape, scaled down where the display is
// too small for them.
namespace App {

void BuildStatistics(const ScreenTemplate<Tessaro::UI::UIStatisticsScreen>& screen);

}  // namespace App
