// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/LevelLayout.hpp"

// The daily challenge of a date, made from the shapes of the chapter levels: the build makes
// the shipped ones with it (twinstack-tool daily), and the game makes a day past the last
// shipped one when it is asked for, the same bytes the build would have written.
namespace Core::DailyGenerator {

// The date's seed: yyyymmdd.
uint32_t SeedOf(std::chrono::year_month_day date);

// Which of `count` shapes the date takes: a mix of its seed, so that neighbouring days differ.
size_t ShapeIndex(uint32_t seed, size_t count);

// The daily challenge of `date`: the shape it takes from `shapes` (the layouts with tiles, in
// the order of their paths, without the daily flag), its faces dealt under the date's seed,
// flagged daily. None when there are no shapes or no deal clears the board. Draws from the
// baker's random stream and puts it back as it was; no bake may run meanwhile.
std::optional<Data::Level::LevelLayout> Make(const std::vector<Data::Level::LevelLayout>& shapes,
                                             std::chrono::year_month_day date);

}  // namespace Core::DailyGenerator
