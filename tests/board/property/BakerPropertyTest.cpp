// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "board/CustomRandom.hpp"
#include "board/LevelTileBaker.hpp"
#include "support/Fixtures.hpp"
#include "support/ReferenceBaker.hpp"

namespace {

std::map<int32_t, int32_t> FaceCounts(const Data::Level::LevelLayout& level) {
    std::map<int32_t, int32_t> counts;
    for (int32_t l = 0; l < level.LayersNumber(); ++l) {
        for (const auto& tile : level[l].BakedTiles()) {
            ++counts[tile.CardDescriptionId];
        }
    }
    return counts;
}

std::map<int32_t, int32_t> AllowedCounts(const Data::Level::LevelLayout& level) {
    std::map<int32_t, int32_t> counts;
    for (const auto& card : level.AllowedCards()) {
        counts[card.CardDescriptionId] += card.Count;
    }
    return counts;
}

}  // namespace

// The production baker must deal exactly what the plain reference deals, seed for seed, and
// every solved bake must be clearable in the order of its lists.
class BakerMatchesReference : public ::testing::TestWithParam<const char*> {};

TEST_P(BakerMatchesReference, OverAThousandSeeds) {
    const auto original = TestSupport::LoadLayout(GetParam());
    const bool hopeless = std::string(GetParam()) == "stacked_pair" ||
                          std::string(GetParam()) == "single_free" ||
                          std::string(GetParam()) == "three_same";
    // Boards that can never be cleared run every attempt; a few seeds cover them.
    const uint32_t seeds = hopeless ? 2 : 1000;
    int32_t attemptsMax = 0;
    int64_t attemptsTotal = 0;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        Data::Level::LevelLayout production = *original;
        Data::Level::LevelLayout reference = *original;
        // Both bakers start from the same stream: the seeded generator (the warm-up is the same
        // for both and is left out to keep the thousand seeds quick).
        const Core::MersenneTwister stream(seed);
        Core::CustomRandom::SetStream(stream);
        const auto fast = Core::LevelTileBaker::BakeLayout(production);
        const int32_t afterFast = Core::CustomRandom::Next(0, 1 << 30);
        Core::CustomRandom::SetStream(stream);
        const auto plain = TestSupport::ReferenceBaker::Bake(reference);
        const int32_t afterPlain = Core::CustomRandom::Next(0, 1 << 30);

        ASSERT_EQ(fast.attempts, plain.attempts) << "seed " << seed;
        ASSERT_EQ(fast.solved, plain.solved) << "seed " << seed;
        ASSERT_EQ(afterFast, afterPlain) << "both used the same draws, seed " << seed;
        for (int32_t l = 0; l < production.LayersNumber(); ++l) {
            ASSERT_EQ(production[l].BakedTiles(), reference[l].BakedTiles())
                << "seed " << seed << ", layer " << l;
        }
        ASSERT_EQ(FaceCounts(production), AllowedCounts(*original)) << "seed " << seed;
        if (fast.solved) {
            ASSERT_TRUE(TestSupport::CanClearInListOrder(production)) << "seed " << seed;
        }
        attemptsMax = std::max(attemptsMax, fast.attempts);
        attemptsTotal += fast.attempts;
    }
    if (hopeless) {
        EXPECT_EQ(attemptsMax, Core::LevelTileBaker::MaxDepth + 2);
    }
    std::printf("%s: %u seeds, attempts mean %.3f, max %d\n", GetParam(), seeds,
                static_cast<double>(attemptsTotal) / seeds, attemptsMax);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BakerMatchesReference,
                         ::testing::Values("turtle", "wide200", "pair_side_by_side", "half_offset",
                                           "covered_two_up", "stacked_pair", "single_free",
                                           "three_same"),
                         [](const auto& param) { return std::string(param.param); });
