// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "board/CardGenerator.hpp"
#include "board/CardsDatabase.hpp"
#include "board/CustomRandom.hpp"

using Core::CardGenerator;
using Core::CardsDatabase;
using Core::CustomRandom;

TEST(CardsDatabase, ClassicCatalogue) {
    const auto& faces = CardsDatabase::CardDescriptions();
    ASSERT_EQ(faces.size(), 42u);
    EXPECT_TRUE(CardsDatabase::Validate(faces).empty());
    // Faces 0 to 33 match only themselves, so each list holds just its own id.
    for (int32_t id = 0; id < 34; ++id) {
        EXPECT_EQ(faces[static_cast<size_t>(id)].EqualCards, std::vector<int32_t>{id}) << id;
    }
    for (int32_t id = 34; id < 42; ++id) {
        // The last eight faces form two groups of four, and each member lists the whole group,
        // itself included. Id 40, for example, gives first = 38 and the list 38, 39, 40, 41.
        const int32_t first = id < 38 ? 34 : 38;
        EXPECT_EQ(faces[static_cast<size_t>(id)].EqualCards,
                  (std::vector<int32_t>{first, first + 1, first + 2, first + 3}))
            << id;
    }
    // 35 and 37 differ but share a group, while 37 and 38 are neighbours by id on either side of
    // the group border.
    EXPECT_TRUE(CardsDatabase::GetCardDescriptionById(35).EqualCard(37));
    EXPECT_FALSE(CardsDatabase::GetCardDescriptionById(37).EqualCard(38));
    // 42 is the first id past the end. Together with -1 it pins both ends of the valid range 0 to
    // 41.
    EXPECT_THROW(CardsDatabase::GetCardDescriptionById(42), std::out_of_range);
    EXPECT_THROW(CardsDatabase::GetCardDescriptionById(-1), std::out_of_range);
}

TEST(CardsDatabase, ValidateNamesEveryBrokenRule) {
    using Data::Cards::CardDescription;
    // The messages speak of positions in this list, not of ids: the last entry sits at position 3
    // but carries Id 4.
    const std::vector<CardDescription> broken = {
        {0, {0, 1}},  // accepts 1, which does not accept it back
        {1, {1}},
        {2, {5}},  // does not accept itself; 5 is unknown
        {4, {4}},  // out of order
    };
    const auto problems = CardsDatabase::Validate(broken);
    auto has = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("position 0 accepts face 1, which does not accept it back"));
    EXPECT_TRUE(has("position 2 does not accept itself"));
    EXPECT_TRUE(has("position 2 accepts unknown face id 5"));
    EXPECT_TRUE(has("position 3 has Id 4"));
    // The exact count shows that one mistake is not reported twice. Unknown face 5, for instance,
    // does not also raise a complaint about not accepting position 2 back.
    EXPECT_EQ(problems.size(), 4u);
}

TEST(MersenneTwister, YieldsTheStandardSequence) {
    for (const uint32_t seed : {5489u, 0u, 1u, 20261223u, 0xffffffffu}) {
        Core::MersenneTwister ours(seed);
        std::mt19937 standard(seed);
        // The state holds 624 words, so 200000 outputs renew it about 320 times. A slip in the
        // renewal step would show even if the first block were right.
        for (int i = 0; i < 200000; ++i) {  // a few hundred regenerations of the state
            ASSERT_EQ(ours(), static_cast<uint32_t>(standard())) << "seed " << seed << ", " << i;
        }
    }
    // The published check value: the 10000th output of the default-seeded generator.
    Core::MersenneTwister reference;
    uint32_t value = 0;
    for (int i = 0; i < 10000; ++i) {
        value = reference();
    }
    EXPECT_EQ(value, 4123659995u);
}

TEST(CustomRandom, RangedDrawsFollowTheStream) {
    // After seeding and the warm-up (each draw takes two outputs), a draw is the 53-bit double
    // of the next two outputs scaled to the range.
    constexpr uint32_t seed = 20261223;
    CustomRandom::InitWithSeed(seed);
    std::mt19937 stream(seed);
    // discard() counts single outputs, hence the factor of two for each warm-up draw.
    stream.discard(2ull * CustomRandom::WarmUpCircles);
    for (int i = 0; i < 1000; ++i) {
        // Dropping 5 and 6 low bits leaves 27 and 26 bits. The sum below joins them into one
        // 53-bit integer, and the division brings it into the range from 0 up to but not including
        // 1.
        const uint32_t a = static_cast<uint32_t>(stream()) >> 5;
        const uint32_t b = static_cast<uint32_t>(stream()) >> 6;
        const double u = (a * 67108864.0 + b) / 9007199254740992.0;
        // The range from -7 to 993 is 1000 wide and its upper end is excluded. With u = 0.5 the
        // result is -7 + 500 = 493, and the largest possible one is 992.
        const int32_t expected = -7 + static_cast<int32_t>(u * 1000.0);
        ASSERT_EQ(CustomRandom::Next(-7, 993), expected) << i;
    }
}

TEST(CustomRandom, RangeEdges) {
    CustomRandom::InitWithSeed(1);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(CustomRandom::Next(5, 6), 5);
        // The width of this range is 4294967295, which does not fit a signed 32-bit integer, so
        // the draw must not compute it in one.
        const int32_t wide = CustomRandom::Next(std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max());
        EXPECT_LT(wide, std::numeric_limits<int32_t>::max());
    }
    EXPECT_THROW(CustomRandom::Next(0, 0), std::out_of_range);
    EXPECT_THROW(CustomRandom::Next(3, 1), std::out_of_range);
}

TEST(CustomRandom, InitSeedsOnlyOnce) {
    CustomRandom::InitWithSeed(42);
    CustomRandom::Init();  // already initialised: keeps the stream
    // Had Init() seeded again, this draw would come from another stream and differ from the first
    // draw after a fresh seed of 42.
    const int32_t afterInit = CustomRandom::Next(0, 1 << 30);
    CustomRandom::InitWithSeed(42);
    EXPECT_EQ(CustomRandom::Next(0, 1 << 30), afterInit);
}

TEST(CardGenerator, DrawsEveryTileExactlyOnce) {
    CustomRandom::InitWithSeed(7);
    const std::vector<Data::Level::AllowedCard> allowed = {{3, 4}, {9, 2}};
    CardGenerator generator(allowed);
    EXPECT_EQ(generator.Remaining(), 6u);
    std::map<int32_t, int> drawn;
    // Six draws use up the 4 + 2 copies. The order is left open; only the tally per face has to
    // match.
    for (int i = 0; i < 6; ++i) {
        ++drawn[generator.GetNextCard().Id];
    }
    EXPECT_EQ(drawn, (std::map<int32_t, int>{{3, 4}, {9, 2}}));
    EXPECT_THROW(generator.GetNextCard(), std::out_of_range);
    EXPECT_EQ(allowed.front().Count, 4);  // the given list is not changed
}

TEST(CardGenerator, EmptyAndUnknownFaces) {
    CardGenerator empty({});
    EXPECT_THROW(empty.GetNextCard(), std::out_of_range);
    // An unknown face is refused when the generator is built, before anything is drawn.
    EXPECT_THROW(CardGenerator({{99, 2}}), std::out_of_range);
}
