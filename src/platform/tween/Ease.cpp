// SPDX-License-Identifier: MIT
#include "platform/tween/Ease.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace Platform::Tweening {
namespace {

// Turns elapsed time into eased progress and converts eases to and from their names. Evaluation
// settles the start, the end and unusable durations first, so the curve formulas only deal with
// times strictly inside the duration. Most curves are closed formulas in the normalised time; the
// bounce and elastic families share the two helpers below. Nothing here keeps mutable state, so
// calls are independent of each other.
constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TwoPi = 2.0f * Pi;
constexpr float HalfPi = 0.5f * Pi;

// Indexed by the numeric value of Ease, so the order must match the enumeration: OutQuad is 6 and
// so is its entry here. A new ease has to be added at the same place in both.
constexpr std::array<const char*, 32> Names = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",
};

// The bounce curve on a normalised time x in [0, 1].
float OutBounceUnit(float x) {
    // k is d squared, so the first arc, k * x * x, reaches exactly 1 at x = 1 / d.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (x < 1.0f / d) {
        return k * x * x;
    }
    if (x < 2.0f / d) {
        // Recentres x on the middle of this arc. At either edge x is then 0.5 / d away, giving
        // 0.25 + 0.75 = 1, so neighbouring arcs meet without a jump; the later arcs work the same
        // way with smaller widths.
        x -= 1.5f / d;
        return k * x * x + 0.75f;
    }
    if (x < 2.5f / d) {
        x -= 2.25f / d;
        return k * x * x + 0.9375f;
    }
    x -= 2.625f / d;
    return k * x * x + 0.984375f;
}

// The elastic phase shift for an amplitude and a period (both already defaulted); an amplitude
// below 1 is raised to 1, as the curve cannot reach its end value with less.
float ElasticShift(float& amplitude, float period) {
    if (amplitude < 1.0f) {
        // Written back through the reference, because the caller multiplies by the raised
        // amplitude. A quarter period is what the formula below gives for amplitude 1, and asin of
        // a value above 1 would be NaN.
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / TwoPi * std::asin(1.0f / amplitude);
}

}  // namespace

const char* ToString(Ease ease) {
    const auto index = static_cast<int32_t>(ease);
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (index < 0 || index >= static_cast<int32_t>(Names.size())) {
        return Names[0];
    }
    return Names[static_cast<size_t>(index)];
}

std::optional<Ease> EaseFromString(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i) {
        // The match is exact and case-sensitive. "Unset" is a valid name too and yields
        // Ease::Unset, not an empty result.
        if (name == Names[i]) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
    // The comparisons are negated because every comparison with NaN is false, so a NaN duration
    // ends up here as well. Testing this before the start means time 0 of duration 0 gives 1, not
    // 0.
    if (!(duration > 0.0f) || !(time < duration)) {
        return 1.0f;  // also catches NaN time: the end is the only safe answer
    }
    if (!(time > 0.0f)) {
        return 0.0f;
    }
    const float x = time / duration;  // in (0, 1)
    const float s = overshootOrAmplitude;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return x;
        case Ease::InSine:
            return 1.0f - std::cos(x * HalfPi);
        case Ease::OutSine:
            return std::sin(x * HalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Pi * x) - 1.0f);
        case Ease::InQuad:
            return x * x;
        case Ease::OutQuad:
            return -x * (x - 2.0f);
        case Ease::InOutQuad: {
            // In-out curves double x and play the in form at half height, then the out form. At x
            // = 0.75, h is 1.5, then 0.5, and the result is 0.875.
            float h = x * 2.0f;
            if (h < 1.0f) {
                return 0.5f * h * h;
            }
            h -= 1.0f;
            return -0.5f * (h * (h - 2.0f) - 1.0f);
        }
        case Ease::InCubic:
            return x * x * x;
        case Ease::OutCubic: {
            const float y = x - 1.0f;
            return y * y * y + 1.0f;
        }
        case Ease::InOutCubic: {
            float h = x * 2.0f;
            if (h < 1.0f) {
                return 0.5f * h * h * h;
            }
            // Here h is moved to between -1 and 0, so the cube is negative and climbs to 0: x =
            // 0.75 gives h = -0.5 and 0.5 * (-0.125 + 2) = 0.9375.
            h -= 2.0f;
            return 0.5f * (h * h * h + 2.0f);
        }
        case Ease::InQuart:
            return x * x * x * x;
        case Ease::OutQuart: {
            const float y = x - 1.0f;
            // An even power loses the sign of y, so it is subtracted from 1 where the cubic and
            // quintic forms add: x = 0.5 gives 1 - 0.0625 = 0.9375.
            return -(y * y * y * y - 1.0f);
        }
        case Ease::InOutQuart: {
            float h = x * 2.0f;
            if (h < 1.0f) {
                return 0.5f * h * h * h * h;
            }
            h -= 2.0f;
            return -0.5f * (h * h * h * h - 2.0f);
        }
        case Ease::InQuint:
            return x * x * x * x * x;
        case Ease::OutQuint: {
            const float y = x - 1.0f;
            return y * y * y * y * y + 1.0f;
        }
        case Ease::InOutQuint: {
            float h = x * 2.0f;
            if (h < 1.0f) {
                return 0.5f * h * h * h * h * h;
            }
            h -= 2.0f;
            return 0.5f * (h * h * h * h * h + 2.0f);
        }
        case Ease::InExpo:
            // Close to the start this tends to 2^-10, about 0.001, and not to 0; the exact 0 comes
            // from the early return above.
            return std::pow(2.0f, 10.0f * (x - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * x);
        case Ease::InOutExpo: {
            float h = x * 2.0f;
            if (h < 1.0f) {
                return 0.5f * std::pow(2.0f, 10.0f * (h - 1.0f));
            }
            h -= 1.0f;
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * h));
        }
        case Ease::InCirc:
            return -(std::sqrt(1.0f - x * x) - 1.0f);
        case Ease::OutCirc: {
            const float y = x - 1.0f;
            return std::sqrt(1.0f - y * y);
        }
        case Ease::InOutCirc: {
            float h = x * 2.0f;
            if (h < 1.0f) {
                return -0.5f * (std::sqrt(1.0f - h * h) - 1.0f);
            }
            h -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - h * h) + 1.0f);
        }
        case Ease::InElastic: {
            float amplitude = s;
            // The period is in the same unit as the duration, which is why y is multiplied by the
            // duration inside the sine.
            const float p = period == 0.0f ? duration * 0.3f : period;
            const float shift = ElasticShift(amplitude, p);
            const float y = x - 1.0f;
            // The shift makes the sine equal -1 / amplitude at y = 0, so the curve arrives at 1
            // whatever the amplitude.
            return -(amplitude * std::pow(2.0f, 10.0f * y) *
                     std::sin((y * duration - shift) * TwoPi / p));
        }
        case Ease::OutElastic: {
            float amplitude = s;
            const float p = period == 0.0f ? duration * 0.3f : period;
            const float shift = ElasticShift(amplitude, p);
            return amplitude * std::pow(2.0f, -10.0f * x) *
                       std::sin((x * duration - shift) * TwoPi / p) +
                   1.0f;
        }
        case Ease::InOutElastic: {
            float amplitude = s;
            const float p = period == 0.0f ? duration * (0.3f * 1.5f) : period;
            const float shift = ElasticShift(amplitude, p);
            // y runs from -1 to 1, and both branches come to 0.5 at y = 0, so the halves join.
            const float y = x * 2.0f - 1.0f;
            if (y < 0.0f) {
                return -0.5f * (amplitude * std::pow(2.0f, 10.0f * y) *
                                std::sin((y * duration - shift) * TwoPi / p));
            }
            return amplitude * std::pow(2.0f, -10.0f * y) *
                       std::sin((y * duration - shift) * TwoPi / p) * 0.5f +
                   1.0f;
        }
        case Ease::InBack:
            // Negative while x is below s / (s + 1), about 0.63 for the default overshoot: the
            // value first backs away from its target.
            return x * x * ((s + 1.0f) * x - s);
        case Ease::OutBack: {
            const float y = x - 1.0f;
            return y * y * ((s + 1.0f) * y + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Both halves use the same scaled overshoot, and both give 0.5 at the midpoint
            // whatever its size.
            const float k = s * 1.525f;
            float h = x * 2.0f;
            if (h < 1.0f) {
                return 0.5f * (h * h * ((k + 1.0f) * h - k));
            }
            h -= 2.0f;
            return 0.5f * (h * h * ((k + 1.0f) * h + k) + 2.0f);
        }
        case Ease::InBounce:
            // The out curve mirrored in time and value, so the small bounces come first.
            return 1.0f - OutBounceUnit(1.0f - x);
        case Ease::OutBounce:
            return OutBounceUnit(x);
        case Ease::InOutBounce:
            if (x < 0.5f) {
                // Each half is a full bounce at half height: x = 0.25 evaluates the unit curve at
                // 0.5, which is 0.765625, and returns about 0.117.
                return 0.5f * (1.0f - OutBounceUnit(1.0f - x * 2.0f));
            }
            return 0.5f * OutBounceUnit(x * 2.0f - 1.0f) + 0.5f;
    }
    // Reached only by values outside the enumeration, which therefore run linearly.
    return x;
}

}  // namespace Platform::Tweening
