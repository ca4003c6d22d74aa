// SPDX-License-Identifier: MIT
#include "board/DailyGenerator.hpp"

#include "board/CustomRandom.hpp"
#include "board/LevelTileBaker.hpp"

namespace Core::DailyGenerator {

// Turns a date into a finished daily level. SeedOf() gives one number, 20250307 for 7 March 2025,
// which picks the shape through ShapeIndex() and seeds the bake in Make(). The order and number of
// the shapes therefore matter as much as the date.
uint32_t SeedOf(std::chrono::year_month_day date) {
    return static_cast<uint32_t>(static_cast<int>(date.year()) * 10000 +
                                 static_cast<int>(unsigned(date.month())) * 100 +
                                 static_cast<int>(unsigned(date.day())));
}

// `count` must not be zero because of the remainder; Make() returns before this call when there
// are no shapes.
size_t ShapeIndex(uint32_t seed, size_t count) {
    uint64_t mixed = seed + 0x9e3779b97f4a7c15ULL;
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
    mixed ^= mixed >> 31;
    return static_cast<size_t>(mixed % count);
}

std::optional<Data::Level::LevelLayout> Make(const std::vector<Data::Level::LevelLayout>& shapes,
                                             std::chrono::year_month_day date) {
    if (shapes.empty() || !date.ok()) {
        return std::nullopt;
    }
    const uint32_t seed = SeedOf(date);
    Data::Level::LevelLayout level = shapes[ShapeIndex(seed, shapes.size())];
    level.SetDaily(false);
    const CustomRandom::State saved = CustomRandom::Save();
    LevelTileBaker::Initialize();
    CustomRandom::InitWithSeed(seed);
    const bool solved = LevelTileBaker::BakeLayout(level).solved;
    CustomRandom::Restore(saved);
    if (!solved) {
        return std::nullopt;
    }
    // Set only after a solved bake, which ran with the flag cleared.
    level.SetDaily(true);
    return level;
}

}  // namespace Core::DailyGenerator
