// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace Tessaro {

struct StringExtension {
    // Seconds as clock text. The time is rounded to whole milliseconds (halves away from zero);
    // below one hour it reads "mm:ss", from one hour "hh:mm:ss", where hh is the hour within
    // its day (whole days are not shown: 25 hours read "01:00:00"). Positive infinity, the
    // time limit of a level without one, reads "00:00", and so do the other values that are no
    // time (NaN, negative infinity). Finite values beyond the range of a time span (about
    // 29 000 years) are formatted as its limit.
    //   59 -> "00:59", 61.5 -> "01:01", 3600 -> "01:00:00"
    static std::string GetFormattedTime(float time);

    // Escapes text for a URL query, as for a form field: ASCII letters, digits and "-_.*" stay,
    // every other byte of the UTF-8 text becomes "%XX" (upper-case hex), and spaces become
    // "%20".
    //   "Hello World+1" -> "Hello%20World%2B1"
    static std::string EscapeUrl(std::string_view url);
};

}  // namespace Tessaro
