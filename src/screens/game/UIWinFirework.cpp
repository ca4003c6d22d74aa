// SPDX-License-Identifier: MIT
#include "screens/game/UIWinFirework.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Pacing.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Draw.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Tessaro::UI {

// Simulates and draws a repeatable spark show. Play rewinds the clock, the burst index and the
// random state; Update then emits the bursts that have come due, moves the sparks and drops the
// dead ones, and Draw paints what is left. Positions are kept in canvas units from the lower left
// of the rectangle and turned into pixels only when drawn.
void UIWinFirework::Play() {
    _sparks.clear();
    _nextBurst = 0;
    _time = 0.0f;
    _playing = true;
    // The same show every time: a fixed start of the spark generator.
    _state = 0x2545F491u;
}

void UIWinFirework::Stop() {
    _sparks.clear();
    // Moves past the last burst, so none counts as still to come.
    _nextBurst = _bursts.size();
    _playing = false;
}

float UIWinFirework::Next01() {
    _state = _state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
    // 16777216.
    return static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
}

void UIWinFirework::Emit(const Burst& burst) {
    const Platform::UI::RectTransform* rect = Rect();
    const Platform::Vector2 size = rect != nullptr ? rect->RectSize() : Platform::Vector2{};
    const Platform::Vector2 origin{burst.center.x * size.x, burst.center.y * size.y};
    for (int i = 0; i < _sparksPerBurst; ++i) {
        // Each spark has its own slice of the circle and strays over at most the first half of it.
        // With 28 sparks a slice is about 12.9 degrees, so the ring looks uneven but has no large
        // holes.
        const float angle = 2.0f * std::numbers::pi_v<float> *
                            (static_cast<float>(i) + Next01() * 0.5f) /
                            static_cast<float>(_sparksPerBurst);
        const float speed = _speedMin + (_speedMax - _speedMin) * Next01();
        _sparks.push_back({origin,
                           {std::cos(angle) * speed, std::sin(angle) * speed},
                           0.0f,
                           0.7f + 0.5f * Next01(),
                           burst.color});
    }
}

void UIWinFirework::Update() {
    if (!_playing) {
        return;
    }
    Platform::Pacing::RequestFrame();
    const float dt = Platform::Time::AnimationDeltaTime();
    _time += dt;
    // A long frame can make several bursts due at once. The list must be in order of time, since a
    // burst waits for those before it.
    while (_nextBurst < _bursts.size() && _bursts[_nextBurst].time <= _time) {
        Emit(_bursts[_nextBurst]);
        ++_nextBurst;
    }
    for (Spark& spark : _sparks) {
        spark.age += dt;
        spark.velocity.y -= _gravity * dt;
        spark.position += spark.velocity * dt;
    }
    std::erase_if(_sparks, [](const Spark& spark) { return spark.age >= spark.lifetime; });
    // An empty sky between two bursts does not end the show; the last burst must have gone off
    // too.
    if (_sparks.empty() && _nextBurst >= _bursts.size()) {
        _playing = false;
    }
}

void UIWinFirework::Draw(const Platform::UI::DrawContext& context) {
    if (_sparks.empty()) {
        return;
    }
    const float unit = context.pixelsPerUnit;
    for (const Spark& spark : _sparks) {
        const float life = std::clamp(1.0f - spark.age / spark.lifetime, 0.0f, 1.0f);
        // Shrinks from full size to 40% over the spark's life: 22 units at birth, 15.4 at half
        // life, 8.8 at the end.
        const float side = _sparkSize * (0.4f + 0.6f * life) * unit;
        Platform::Render::Color color = spark.color;
        color.a *= life * context.alpha * GetColor().a;
        const float x = context.pixels.x + spark.position.x * unit - side * 0.5f;
        // Frame pixels grow downwards; the sparks' canvas units grow upwards.
        const float y = context.pixels.Bottom() - spark.position.y * unit - side * 0.5f;
        const Platform::Render::RectF dest{x, y, side, side};
        if (_sprite) {
            Platform::Render::Draw::SpriteRect(*_sprite, dest, {.tint = color});
        } else {
            Platform::Render::Draw::FillRect(dest, color);
        }
    }
}

}  // namespace Tessaro::UI
