// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/storage/Iso8601.hpp"

using namespace std::chrono;
using namespace Platform::Storage;

namespace {

TEST(Iso8601, DatesAreWrittenAndReadAsYearMonthDay) {
    EXPECT_EQ(FormatDate(year_month_day{2026y, December, 3d}), "2026-12-03");
    // Short years are padded to four digits, so year 12 becomes 0012.
    EXPECT_EQ(FormatDate(year_month_day{year{12}, January, 1d}), "0012-01-01");
    EXPECT_EQ(ParseDate("2024-02-29"), (year_month_day{2024y, February, 29d}));
    EXPECT_EQ(ParseDate(FormatDate(year_month_day{year{-44}, March, 15d})),
              (year_month_day{year{-44}, March, 15d}));
    // 2100 is divisible by 100 but not by 400, so it has no 29 February. The later entries break
    // the fixed field widths or carry text after the day.
    for (const char* bad : {"2023-02-29", "2100-02-29", "2026-13-01", "2026-00-10", "2026-12-32",
                            "2026-1-05", "26-01-05", "2026-01-05T00:00:00Z", "2026-01-05 ", ""}) {
        EXPECT_FALSE(ParseDate(bad).has_value()) << bad;
    }
}

TEST(Iso8601, InstantsAreWrittenInUtcWithTheFractionTheyNeed) {
    const sys_days day = 2026y / December / 23;
    EXPECT_EQ(FormatDateTime(sys_seconds{day + 2h + 14min + 48s}), "2026-12-23T02:14:48Z");
    // Trailing zeros of the fraction are cut, so 120 ms gives .12, and a whole second gets no
    // fraction at all.
    EXPECT_EQ(FormatDateTime(day + 2h + 14min + 48s + 120ms), "2026-12-23T02:14:48.12Z");
    EXPECT_EQ(FormatDateTime(day + 1ns), "2026-12-23T00:00:00.000000001Z");
    // This instant is -500 ms from the epoch. The seconds must round down, not towards zero, for
    // the fraction to stay positive.
    EXPECT_EQ(FormatDateTime(sys_days{1969y / December / 31} + 23h + 59min + 59s + 500ms),
              "1969-12-31T23:59:59.5Z");
}

TEST(Iso8601, InstantsAreReadWithOffsetsAndCheckedRanges) {
    const sys_seconds expected{sys_days{2026y / December / 23} + 2h + 14min + 48s};
    EXPECT_EQ(ParseDateTime<seconds>("2026-12-23T02:14:48Z"), expected);
    // The offset is subtracted to reach UTC: 03:44:48 less 1:30 is 02:14:48. In the next case,
    // adding five hours to 21:14:48 crosses into the 23rd.
    EXPECT_EQ(ParseDateTime<seconds>("2026-12-23T03:44:48+01:30"), expected);
    EXPECT_EQ(ParseDateTime<seconds>("2026-12-22T21:14:48-05"), expected);
    EXPECT_EQ(ParseDateTime<seconds>("2026-12-23t02:14:48z"), expected);
    EXPECT_EQ(ParseDateTime<nanoseconds>("2026-12-23T02:14:48,5Z"), expected + 500ms);
    // Digits past nanoseconds are dropped; a coarser clock rounds down.
    EXPECT_EQ(ParseDateTime<nanoseconds>("2026-12-23T02:14:48.1234567899Z"),
              expected + 123456789ns);
    // The value is -0.5 ms, which floors to -1 ms; truncation would give 0 and move it past the
    // epoch.
    EXPECT_EQ(ParseDateTime<milliseconds>("1969-12-31T23:59:59.9995Z"),
              sys_time<milliseconds>{-1ms});
    for (const char* bad :
         {"2026-12-23T02:14:48", "2026-12-23 02:14:48Z", "2026-12-23T24:00:00Z",
          "2026-12-23T02:60:00Z", "2026-12-23T02:14:60Z", "2026-12-23T02:14:48.Z",
          "2026-12-23T02:14:48+24:00", "2026-12-23T02:14:48Zjunk", "2026-02-30T00:00:00Z",
          "2026-12-23", "1677-01-01T00:00:00Z", "2263-01-01T00:00:00Z"}) {
        EXPECT_FALSE(ParseDateTime<nanoseconds>(bad).has_value()) << bad;
    }
    // The same text fails above only because 64-bit nanoseconds reach back no further than
    // September 1677; whole seconds have room for it.
    EXPECT_TRUE(ParseDateTime<seconds>("1677-01-01T00:00:00Z").has_value());
}

}  // namespace
