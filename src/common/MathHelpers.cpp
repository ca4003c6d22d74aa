// SPDX-License-Identifier: MIT
#include "common/MathHelpers.hpp"

#include <cmath>

namespace Tessaro {

float MathHelpers::RoundDown(float value, int places) {
    const double scale = std::pow(10.0, places);
    return static_cast<float>(std::floor(static_cast<double>(value) * scale) / scale);
}

}  // namespace Tessaro
