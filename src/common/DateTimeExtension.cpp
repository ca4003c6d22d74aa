// SPDX-License-Identifier: MIT
#include "common/DateTimeExtension.hpp"

#include <stdexcept>
#include <string>

namespace Tessaro {

std::vector<std::chrono::year_month_day> DateTimeExtension::GetDates(int year, int month) {
    if (month < 1 || month > 12 || year < 1 || year > 9999) {
        throw std::out_of_range("no month " + std::to_string(month) + " of year " +
                                std::to_string(year));
    }
    const std::chrono::year_month yearMonth{std::chrono::year{year},
                                            std::chrono::month{static_cast<unsigned>(month)}};
    // The last day follows the Gregorian leap rules, so February yields 29 for 2024 but 28 for
    // 2023, and the loop below needs no month table.
    const unsigned days = static_cast<unsigned>((yearMonth / std::chrono::last).day());
    std::vector<std::chrono::year_month_day> dates;
    dates.reserve(days);
    for (unsigned day = 1; day <= days; ++day) {
        dates.emplace_back(yearMonth / std::chrono::day{day});
    }
    return dates;
}

}  // namespace Tessaro
