// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "common/DateTimeExtension.hpp"
#include "common/MathHelpers.hpp"
#include "common/StringExtension.hpp"
#include "common/TypeName.hpp"

using Tessaro::DateTimeExtension;
using Tessaro::MathHelpers;
using Tessaro::StringExtension;

namespace {

// Has no TypeName member, so its printed name has to come from the type itself. Declared, next to
// it, supplies its own text, which must win over the class name.
struct Plain {};
struct Declared {
    static constexpr const char* TypeName = "Shown";
};
namespace Inner {
// Nested in a namespace and taking a type argument, so the full name has qualifiers both before
// the angle bracket and inside it.
template <class T>
struct Box {};
}  // namespace Inner

}  // namespace

// Fractions are cut (61.5 gives 01:01), but 59.9996 carries over to 01:00 because it is nearly a
// full minute. Hours wrap at one day: 90000 - 86400 = 3600 gives 01:00:00, while 86400 leaves 0
// and loses the hours field. Infinities and NaN fall back to 00:00.
TEST(GetFormattedTime, ShowsMinutesAndSecondsOrHoursWithinTheDay) {
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00"},        {59.0f, "00:59"},         {61.5f, "01:01"},
        {59.9996f, "01:00"},    {599.0f, "09:59"},        {3599.0f, "59:59"},
        {3600.0f, "01:00:00"},  {3661.0f, "01:01:01"},    {86399.0f, "23:59:59"},
        {90000.0f, "01:00:00"}, {86400.0f, "00:00"},      {Infinity, "00:00"},
        {-Infinity, "00:00"},   {std::nanf(""), "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringExtension::GetFormattedTime(c.seconds), c.text) << c.seconds;
    }
}

TEST(GetFormattedTime, TheNeverWonMarkerIsFormattedWithoutFailing) {
    // The largest float stands for a level never won; formatting it must not overflow.
    const std::string text = StringExtension::GetFormattedTime(std::numeric_limits<float>::max());
    EXPECT_FALSE(text.empty());
    // The digits are left open; a minus sign would show that the value had wrapped around in an
    // integer.
    EXPECT_EQ(text.find('-'), std::string::npos) << text;
}

// Spaces become %20, so a literal plus must become %2B. Escaping works on bytes: the two UTF-8
// bytes of one accented letter yield two escapes.
TEST(EscapeUrl, EscapesLikeAFormFieldWithSpacesAsPercentTwenty) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"Support", "Support"},
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"-_.*~", "-_.*%7E"},
        {"Android, 1.0, Pixel 7", "Android%2C%201.0%2C%20Pixel%207"},
        {"x=1&y=2?#/", "x%3D1%26y%3D2%3F%23%2F"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {"line\nbreak", "line%0Abreak"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringExtension::EscapeUrl(c.text), c.escaped) << c.text;
    }
}

TEST(GetDates, ListsEveryDayOfTheMonthFromTheFirst) {
    using namespace std::chrono;
    const auto february = DateTimeExtension::GetDates(2024, 2);
    ASSERT_EQ(february.size(), 29u);
    EXPECT_EQ(february.front(), year{2024} / 2 / 1);
    EXPECT_EQ(february.back(), year{2024} / 2 / 29);
    for (size_t i = 1; i < february.size(); ++i) {
        // Converting to sys_days gives a day count, so a gap or a repeated date would show as a
        // difference other than one.
        EXPECT_EQ(sys_days{february[i]} - sys_days{february[i - 1]}, days{1});
    }
    EXPECT_EQ(DateTimeExtension::GetDates(2023, 2).size(), 28u);
    // 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 is one.
    EXPECT_EQ(DateTimeExtension::GetDates(1900, 2).size(), 28u);
    EXPECT_EQ(DateTimeExtension::GetDates(2000, 2).size(), 29u);
    EXPECT_EQ(DateTimeExtension::GetDates(2026, 4).size(), 30u);
    EXPECT_EQ(DateTimeExtension::GetDates(2026, 12).back(), year{2026} / 12 / 31);

    EXPECT_THROW(DateTimeExtension::GetDates(2026, 0), std::out_of_range);
    EXPECT_THROW(DateTimeExtension::GetDates(2026, 13), std::out_of_range);
    EXPECT_THROW(DateTimeExtension::GetDates(0, 1), std::out_of_range);
}

TEST(RoundDown, CutsToTheDecimalPlacesTowardMinusInfinity) {
    EXPECT_EQ(MathHelpers::RoundDown(1.2399f, 2), 1.23f);
    EXPECT_EQ(MathHelpers::RoundDown(0.999f, 2), 0.99f);
    EXPECT_EQ(MathHelpers::RoundDown(2.0f, 2), 2.0f);
    // Rounding goes down, not toward zero: -123.1 hundredths become -124, hence -1.24.
    EXPECT_EQ(MathHelpers::RoundDown(-1.231f, 2), -1.24f);
    EXPECT_EQ(MathHelpers::RoundDown(3.7f, 0), 3.0f);
    EXPECT_EQ(MathHelpers::RoundDown(1.75f, 1), 1.7f);
}

TEST(TypeName, IsTheClassNameWithoutNamespacesUnlessDeclared) {
    EXPECT_EQ(Tessaro::TypeName<Plain>(), "Plain");
    EXPECT_EQ(Tessaro::TypeName<Declared>(), "Shown");
    // Only the start is compared, because compilers spell the template argument differently.
    EXPECT_EQ(Tessaro::TypeName<Inner::Box<Plain>>().substr(0, 4), "Box<");
    // Qualifiers inside the angle brackets stay. Cutting at the last "::" of the whole text would
    // leave only "D>".
    EXPECT_EQ(Tessaro::Detail::WithoutQualifiers("A::B::Box<C::D>"), "Box<C::D>");
    EXPECT_EQ(Tessaro::Detail::WithoutQualifiers("Plain"), "Plain");
}
