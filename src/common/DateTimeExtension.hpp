// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <vector>

namespace Tessaro {

struct DateTimeExtension {
    // Every day of the month, day 1 first, as calendar dates (a date stands for its midnight;
    // std::chrono::sys_days{date} gives the time point). Month runs 1-12 and year 1-9999;
    // anything else is std::out_of_range.
    //   GetDates(2024, 2).size() == 29
    static std::vector<std::chrono::year_month_day> GetDates(int year, int month);
};

}  // namespace Tessaro
