// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "progress/Enumerations.hpp"

namespace {

using namespace Tessaro;

// Pins down the numbers and names of the progress enumerations. The underlying type is checked at
// compile time; at run time Of turns each enumerator into a Member holding actual and expected
// values side by side, and one loop compares them. A second test covers numbers outside the
// enumerations, where ToString falls back to the number and IsDefined is false.
template <class E>
constexpr bool kIs32Bit = std::is_same_v<std::underlying_type_t<E>, int32_t>;
// A changed underlying type stops the build here, before any test runs.
static_assert(kIs32Bit<SelectionType> && kIs32Bit<RotationMode> && kIs32Bit<BackgroundStyle> &&
              kIs32Bit<Tileset> && kIs32Bit<MenuType> && kIs32Bit<GameType> &&
              kIs32Bit<ActionType> && kIs32Bit<Difficulty> && kIs32Bit<TextSize>);

// What one member is, next to what it must be.
struct Member {
    int32_t value;
    // Owns its text, as ToString returns a temporary that ends inside Of.
    std::string name;
    bool defined;
    int32_t expectedValue;
    const char* expectedName;
};

// ToString and IsDefined are picked by the type of E. The result no longer depends on E, so
// members of different enumerations fit in one list.
template <class E>
Member Of(E member, int32_t expectedValue, const char* expectedName) {
    return {static_cast<int32_t>(member), ToString(member), IsDefined(member), expectedValue,
            expectedName};
}

TEST(EnumerationsTest, EveryMemberHasItsValueAndName) {
    // Written out by hand: a new enumerator is checked once it has its own line. Within each
    // enumeration the values start at 0 and rise by one.
    const std::vector<Member> members = {
        Of(SelectionType::Language, 0, "Language"),
        Of(SelectionType::Background, 1, "Background"),
        Of(SelectionType::Tileset, 2, "Tileset"),
        Of(RotationMode::Auto, 0, "Auto"),
        Of(RotationMode::Portrait, 1, "Portrait"),
        Of(RotationMode::Landscape, 2, "Landscape"),
        Of(BackgroundStyle::Red, 0, "Red"),
        Of(BackgroundStyle::Green, 1, "Green"),
        Of(BackgroundStyle::Pink, 2, "Pink"),
        Of(BackgroundStyle::Blue, 3, "Blue"),
        Of(BackgroundStyle::Golden, 4, "Golden"),
        Of(BackgroundStyle::Orange, 5, "Orange"),
        Of(BackgroundStyle::Gray, 6, "Gray"),
        Of(BackgroundStyle::Violet, 7, "Violet"),
        Of(BackgroundStyle::Yellow, 8, "Yellow"),
        Of(Tileset::Default, 0, "Default"),
        Of(Tileset::Farm, 1, "Farm"),
        Of(Tileset::Flower, 2, "Flower"),
        Of(Tileset::Modern, 3, "Modern"),
        Of(Tileset::Poker, 4, "Poker"),
        Of(Tileset::Letters, 5, "Letters"),
        Of(MenuType::Start, 0, "Start"),
        Of(MenuType::Chapters, 1, "Chapters"),
        Of(MenuType::Levels, 2, "Levels"),
        Of(MenuType::Daily, 3, "Daily"),
        Of(GameType::Standard, 0, "Standard"),
        Of(GameType::Daily, 1, "Daily"),
        Of(ActionType::Close, 0, "Close"),
        Of(ActionType::Left, 1, "Left"),
        Of(ActionType::Right, 2, "Right"),
        Of(Difficulty::Easy, 0, "Easy"),
        Of(Difficulty::Medium, 1, "Medium"),
        Of(Difficulty::Hard, 2, "Hard"),
        Of(Difficulty::Master, 3, "Master"),
        Of(TextSize::Normal, 0, "Normal"),
        Of(TextSize::Large, 1, "Large"),
        Of(TextSize::Larger, 2, "Larger"),
    };
    for (const Member& m : members) {
        // Names the member in a failure. "Daily" occurs in two enumerations and is told apart by
        // its value, 3 in MenuType and 1 in GameType.
        SCOPED_TRACE(m.expectedName);
        EXPECT_EQ(m.value, m.expectedValue);
        EXPECT_EQ(m.name, m.expectedName);
        EXPECT_TRUE(m.defined);
    }
}

TEST(EnumerationsTest, AValueNamingNoMemberGivesItsNumber) {
    // Tileset ends at 5, so 6 is the first number past it.
    EXPECT_EQ(ToString(static_cast<Tileset>(6)), "6");
    EXPECT_FALSE(IsDefined(static_cast<Tileset>(6)));
    EXPECT_EQ(ToString(static_cast<BackgroundStyle>(9)), "9");
    EXPECT_FALSE(IsDefined(static_cast<BackgroundStyle>(9)));
    // Covers the lower end, and that the sign is kept in the text.
    EXPECT_EQ(ToString(static_cast<Difficulty>(-1)), "-1");
    EXPECT_FALSE(IsDefined(static_cast<Difficulty>(-1)));
    // For the remaining enumerations too, the number tried is the last member plus one.
    EXPECT_FALSE(IsDefined(static_cast<GameType>(2)));
    EXPECT_FALSE(IsDefined(static_cast<ActionType>(3)));
    EXPECT_FALSE(IsDefined(static_cast<MenuType>(4)));
    EXPECT_FALSE(IsDefined(static_cast<SelectionType>(3)));
    EXPECT_FALSE(IsDefined(static_cast<RotationMode>(3)));
    EXPECT_FALSE(IsDefined(static_cast<TextSize>(3)));
}

}  // namespace
