// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <limits>

#include "platform/tween/Ease.hpp"

using namespace Platform::Tweening;

namespace {

// Checks the easing function alone, with no tween manager: a table of known points on the curves,
// then the limits, the time scale, bad input and the names. Each table row gives a curve, a time
// within a duration of 1 and the expected value, and the first test feeds the rows through one
// loop. The other loops walk the enum by its integer values, so they rely on the curves lying
// without gaps between the first and last constants below.
struct EaseCase {
    Ease ease;
    float time;  // of a duration of 1
    float expected;
    // Rows that stop after the expected value take the library's defaults here, so changing those
    // constants changes what the elastic and back rows must give.
    float amplitude = DefaultOvershootOrAmplitude;
    float period = DefaultPeriod;
};

// Values worked out by hand from each curve's definition.
const EaseCase Cases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InOutCirc, 0.75f, 0.9330127f},
    // Amplitude 1, default period (0.3 of the duration, 0.45 for in-out).
    {Ease::InElastic, 0.5f, -0.015625f, 1.0f},
    {Ease::OutElastic, 0.5f, 1.015625f, 1.0f},
    {Ease::OutElastic, 0.1f, 1.25f, 1.0f},
    {Ease::InOutElastic, 0.25f, 0.0119694f, 1.0f},
    {Ease::InOutElastic, 0.75f, 0.9880306f, 1.0f},
    // An amplitude below 1 is raised to 1.
    {Ease::OutElastic, 0.5f, 1.015625f, 0.5f},
    // The default amplitude (1.70158) with the default period.
    {Ease::InElastic, 0.5f, -0.0528837f},
    {Ease::OutElastic, 0.5f, 0.9783663f},
    {Ease::InOutElastic, 0.25f, 0.0257967f},
    // A period of 0.6 instead of 0.3 at amplitude 1.
    {Ease::OutElastic, 0.25f, 1.1530931f, 1.0f, 0.6f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::InBack, 0.5f, 0.0f, 1.0f},  // overshoot 1: 0.25 * (2 * 0.5 - 1)
    {Ease::OutBounce, 0.25f, 0.47265625f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.9f, 0.988125f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.75f, 0.8828125f},
};

constexpr Ease FirstEase = Ease::Linear;
// A curve added after this one is left out of the loops below until this constant moves.
constexpr Ease LastEase = Ease::InOutBounce;

}  // namespace

TEST(Ease, CurvesGiveTheirKnownValues) {
    for (const EaseCase& c : Cases) {
        // The tolerance allows for float rounding in the sine, power and root curves; the message
        // names the row, since one loop covers the whole table.
        EXPECT_NEAR(Evaluate(c.ease, c.time, 1.0f, c.amplitude, c.period), c.expected, 2e-6f)
            << ToString(c.ease) << " at " << c.time << " (amplitude " << c.amplitude << ", period "
            << c.period << ")";
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (auto i = static_cast<int32_t>(FirstEase); i <= static_cast<int32_t>(LastEase); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, 0.0f, 2.0f), 0.0f) << ToString(ease);
        // Exact comparison on purpose: a tween must land on its end value, so a curve that gives
        // 0.9999999 here is wrong even though the table test would accept it.
        EXPECT_EQ(Evaluate(ease, 2.0f, 2.0f), 1.0f) << ToString(ease);
        // Time outside the duration is clamped to it.
        EXPECT_EQ(Evaluate(ease, -1.0f, 2.0f), 0.0f) << ToString(ease);
        EXPECT_EQ(Evaluate(ease, 3.0f, 2.0f), 1.0f) << ToString(ease);
    }
}

TEST(Ease, TimeIsMeasuredAgainstTheDuration) {
    // Time 1 of 2 is half way, and OutQuad gives 1 - 0.5 * 0.5 = 0.75, the same as the table's row
    // for time 0.5 of 1.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 1.0f, 2.0f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBounce, 0.25f, 0.5f), 0.765625f);
    // The elastic period is in the duration's unit: double both and the curve is the same.
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 1.0f, 2.0f, 1.0f, 0.6f), 1.015625f, 2e-6f);
}

TEST(Ease, DegenerateInputsGiveTheEnd) {
    // With no duration there is no fraction to compute (0 / 0), so the curve counts as finished. A
    // tween without duration thus lands on its end.
    EXPECT_EQ(Evaluate(Ease::InQuad, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(Evaluate(Ease::InQuad, 1.0f, -1.0f), 1.0f);
    // NaN fails every ordered comparison, so a plain clamp could let it through into the tweened
    // value; the end is expected instead.
    EXPECT_EQ(Evaluate(Ease::InQuad, std::numeric_limits<float>::quiet_NaN(), 1.0f), 1.0f);
}

TEST(Ease, NamesRoundTrip) {
    // Starts at Unset, not at the first curve, so the name of the unset value must convert back as
    // well.
    for (auto i = static_cast<int32_t>(Ease::Unset); i <= static_cast<int32_t>(LastEase); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(EaseFromString(ToString(ease)), ease);
    }
    EXPECT_STREQ(ToString(Ease::InOutCubic), "InOutCubic");
    // Names are matched with their exact case, and an unknown one gives an empty optional, not a
    // fallback curve.
    EXPECT_EQ(EaseFromString("outquad"), std::nullopt);
    // A number outside the enum still gets a printable name, so the result can go straight into a
    // log message.
    EXPECT_STREQ(ToString(static_cast<Ease>(99)), "Unset");
}
