// SPDX-License-Identifier: MIT
#pragma once

// The value drivers behind Tweens::To, Rotate, Punch, Text and Path. Included by Tween.hpp;
// include that header, not this one.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/tween/Values.hpp"

namespace Platform::Tweening::Detail {

// Degrees wrapped into [-180, 180): the short way round for a turn of `degrees`.
float WrapDegrees(float degrees);
// Per axis, for any vector with float members x, y (and z): Vec2, Vec3 or an engine type.
template <class T>
requires requires(T v) {
    { v.x } -> std::convertible_to<float>;
    { v.y } -> std::convertible_to<float>;
}
T WrapDegrees(T d) {
    d.x = WrapDegrees(d.x);
    d.y = WrapDegrees(d.y);
    if constexpr (requires { d.z; }) {
        d.z = WrapDegrees(d.z);
    }
    return d;
}

// Number of straight swings a punch makes over `duration` with `vibrato` (at least two: out and
// back).
int PunchSwings(float duration, int vibrato);
// How much of the punch is applied at `progress` (0..1): 0 at both ends, 1 at the first peak.
float PunchFactor(float progress, int swings, float elasticity);

// Number of characters (UTF-8 code points, markup tags excluded with `richText`) in `text`.
size_t VisibleLength(const std::string& text, bool richText);
// `out` = the first `shown` characters of `end` (and, with `richText`, the remaining tags of
// `end` so markup stays balanced), then what follows the first `shown` characters of `start`.
void RevealText(const std::string& start, const std::string& end, size_t shown, bool richText,
                std::string& out);

// Position at `distance` along the polyline `points` whose cumulative lengths are `lengths`
// (lengths[0] = 0); distances outside the line extend its first or last segment.
Vec3 PointOnPath(const std::vector<Vec3>& points, const std::vector<float>& lengths,
                 float distance);

template <class T, class Get, class Set>
class ValueDriver final : public Driver {
public:
    ValueDriver(Get getter, Set setter, T end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(std::move(end)) {}

    void Startup(bool relative) override {
        _start = static_cast<T>(std::invoke(_getter));
        if (relative) {
            _end = _start + _end;
        }
        _change = _end - _start;
    }

    void Apply(float eased, int increments) override {
        if (increments == 0 && eased == 0.0f) {
            std::invoke(_setter, _start);
        } else if (increments == 0 && eased == 1.0f) {
            std::invoke(_setter, _end);
        } else {
            std::invoke(_setter, _start + _change * (eased + static_cast<float>(increments)));
        }
    }

private:
    Get _getter;
    Set _setter;
    T _start{};
    T _end;
    T _change{};
};

// Tweens from a given value back to the value read when it was made.
template <class T, class Set>
class FromDriver final : public Driver {
public:
    FromDriver(T current, Set setter, const T& from, bool relative)
        : _setter(std::move(setter)),
          _start(relative ? current + from : from),
          _end(std::move(current)),
          _change(_end - _start) {}

    void Prime() { std::invoke(_setter, _start); }

    void Startup(bool /*relative: fixed when made*/) override { std::invoke(_setter, _start); }

    void Apply(float eased, int increments) override {
        if (increments == 0 && eased == 0.0f) {
            std::invoke(_setter, _start);
        } else if (increments == 0 && eased == 1.0f) {
            std::invoke(_setter, _end);
        } else {
            std::invoke(_setter, _start + _change * (eased + static_cast<float>(increments)));
        }
    }

private:
    Set _setter;
    T _start;
    T _end;
    T _change;
};

template <class T, class Get, class Set>
class RotationDriver final : public Driver {
public:
    RotationDriver(Get getter, Set setter, T end, RotateMode mode)
        : _getter(std::move(getter)),
          _setter(std::move(setter)),
          _end(std::move(end)),
          _mode(mode) {}

    void Startup(bool relative) override {
        _start = static_cast<T>(std::invoke(_getter));
        if (relative) {
            _end = _start + _end;
        }
        _change = _end - _start;
        if (_mode == RotateMode::Shortest) {
            _change = WrapDegrees(_change);
        }
    }

    void Apply(float eased, int increments) override {
        if (increments == 0 && eased == 0.0f) {
            std::invoke(_setter, _start);
        } else if (increments == 0 && eased == 1.0f && _mode == RotateMode::Beyond360) {
            std::invoke(_setter, _end);
        } else {
            std::invoke(_setter, _start + _change * (eased + static_cast<float>(increments)));
        }
    }

private:
    Get _getter;
    Set _setter;
    T _start{};
    T _end;
    T _change{};
    RotateMode _mode;
};

template <class T, class Get, class Set>
class PunchDriver final : public Driver {
public:
    PunchDriver(Get getter, Set setter, T punch, float duration, int vibrato, float elasticity)
        : _getter(std::move(getter)),
          _setter(std::move(setter)),
          _punch(std::move(punch)),
          _swings(PunchSwings(duration, vibrato)),
          _elasticity(elasticity < 0.0f ? 0.0f : (elasticity > 1.0f ? 1.0f : elasticity)) {}

    void Startup(bool /*relative*/) override { _start = static_cast<T>(std::invoke(_getter)); }

    void Apply(float eased, int /*increments*/) override {
        const float factor = PunchFactor(eased, _swings, _elasticity);
        if (factor == 0.0f) {
            std::invoke(_setter, _start);  // exactly the start value at both ends
        } else {
            std::invoke(_setter, _start + _punch * factor);
        }
    }

private:
    Get _getter;
    Set _setter;
    T _start{};
    T _punch;
    int _swings;
    float _elasticity;
};

template <class Get, class Set>
class TextDriver final : public Driver {
public:
    TextDriver(Get getter, Set setter, std::string end, bool richText)
        : _getter(std::move(getter)),
          _setter(std::move(setter)),
          _end(std::move(end)),
          _richText(richText) {}

    void Startup(bool /*relative*/) override {
        _start = std::string(std::invoke(_getter));
        // The count runs over the longer of the two texts, so a start text longer than the end
        // one is worn away at the same pace as the end text appears.
        _total = std::max(VisibleLength(_end, _richText), VisibleLength(_start, _richText));
        _buffer.reserve(_start.size() + _end.size());
        _shown = NothingShown;
    }

    void Apply(float eased, int /*increments*/) override {
        size_t shown = 0;
        if (eased >= 1.0f) {
            shown = ShowingEnd;
        } else if (eased > 0.0f) {
            shown = static_cast<size_t>(std::lround(eased * static_cast<float>(_total)));
        }
        if (shown == _shown) {
            return;  // same text as last time: nothing to rebuild or hand out
        }
        _shown = shown;
        if (shown == ShowingEnd) {
            std::invoke(_setter, static_cast<const std::string&>(_end));
            return;
        }
        RevealText(_start, _end, shown, _richText, _buffer);
        std::invoke(_setter, static_cast<const std::string&>(_buffer));
    }

private:
    Get _getter;
    Set _setter;
    std::string _start;
    std::string _end;
    std::string _buffer;
    static constexpr size_t ShowingEnd = static_cast<size_t>(-1);
    static constexpr size_t NothingShown = static_cast<size_t>(-2);
    size_t _total = 0;
    size_t _shown = NothingShown;
    bool _richText;
};

template <class Get, class Set>
class PathDriver final : public Driver {
public:
    PathDriver(Get getter, Set setter, std::vector<Vec3> points)
        : _getter(std::move(getter)), _setter(std::move(setter)), _given(std::move(points)) {}

    void Startup(bool relative) override {
        const Vec3 start = static_cast<Vec3>(std::invoke(_getter));
        _points.clear();
        _points.reserve(_given.size() + 1);
        _points.push_back(start);
        for (const Vec3& p : _given) {
            _points.push_back(relative ? start + p : p);
        }
        _lengths.reserve(_points.size());
        _lengths.assign(1, 0.0f);
        for (size_t i = 1; i < _points.size(); ++i) {
            _lengths.push_back(_lengths.back() + (_points[i] - _points[i - 1]).Length());
        }
    }

    void Apply(float eased, int increments) override {
        const Vec3 offset = (_points.back() - _points.front()) * static_cast<float>(increments);
        if (eased == 1.0f || !(_lengths.back() > 0.0f)) {
            std::invoke(_setter, _points.back() + offset);
            return;
        }
        if (eased == 0.0f) {
            std::invoke(_setter, _points.front() + offset);
            return;
        }
        std::invoke(_setter, PointOnPath(_points, _lengths, eased * _lengths.back()) + offset);
    }

private:
    Get _getter;
    Set _setter;
    std::vector<Vec3> _given;
    std::vector<Vec3> _points;
    std::vector<float> _lengths;
};

}  // namespace Platform::Tweening::Detail
