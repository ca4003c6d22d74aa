// SPDX-License-Identifier: MIT
#pragma once

namespace Tessaro {

struct MathHelpers {
    // Rounds down to the given number of decimal places: floor(value * 10^places) / 10^places,
    // computed in double precision. RoundDown(1.2399f, 2) == 1.23f.
    static float RoundDown(float value, int places);
};

}  // namespace Tessaro
