// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The standard easing curves. Each maps elapsed time within a duration to the fraction of the
// change applied so far: 0 at the start, 1 at the end; back and elastic curves overshoot.
namespace Platform::Tweening {

enum class Ease : int32_t {
    Unset = 0,  // "not chosen": a tween given this uses the global default ease
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Overshoot of the back curves, and amplitude of the elastic ones, when none is given.
inline constexpr float DefaultOvershootOrAmplitude = 1.70158f;
// Period of the elastic curves when none is given; 0 means "0.3 of the duration" (0.45 for the
// in-out form).
inline constexpr float DefaultPeriod = 0.0f;

// The member's name ("OutQuad"); "Unset" for Unset and for values outside the enumeration.
const char* ToString(Ease ease);
// The ease named exactly as ToString spells it; none for any other text.
std::optional<Ease> EaseFromString(std::string_view name);

// Fraction of the change at `time` of `duration` (both in the same unit). Time is clamped to
// [0, duration], so the result is exactly 0 at the start and exactly 1 at the end; a duration of
// zero or less gives 1. `overshootOrAmplitude` is the overshoot of the back curves and the
// amplitude of the elastic ones; `period` is the elastic period (0: the curve's default).
// Unset evaluates as Linear: callers resolve the default ease before evaluating.
float Evaluate(Ease ease, float time, float duration,
               float overshootOrAmplitude = DefaultOvershootOrAmplitude,
               float period = DefaultPeriod);

}  // namespace Platform::Tweening
