// SPDX-License-Identifier: MIT
#include "platform/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Draw.hpp"

namespace Platform::Render {

// Emits, ages and draws the particles held in one vector. PlaySelf seeds the generator, restarts
// the cycle clock and runs a zero-length Simulate; Update then steps Simulate while the system is
// emitting or has particles. Simulate moves and removes living particles before it hands due
// bursts to Emit, which gets its random values through Pick and Next01. Draw changes none of this
// state.
template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    for (ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        action(*system);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system._emitting = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system._particles.clear(); });
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
    _fixedSeed = true;
    _seed = seed;
}

void ParticleSystem::UseAutoRandomSeed() {
    _fixedSeed = false;
}

void ParticleSystem::PlaySelf() {
    if (_emitting) {
        return;
    }
    const uint32_t seed = _fixedSeed ? _seed : static_cast<uint32_t>(Random::Engine()());
    // Mixing the seed gives neighbouring seeds distant states, and seed 0 a nonzero one.
    _state = seed * 747796405u + 2891336453u;
    // A zero state would stay zero through every xorshift step.
    if (_state == 0) {
        _state = 1;
    }
    _emitting = true;
    _time = 0.0f;
    const size_t capacity = static_cast<size_t>(std::max(0, _settings.maxParticles));
    if (_particles.capacity() < capacity) {
        _particles.reserve(capacity);
    }
    // Sized here, so bursts appended during a play are ignored until the next one.
    _burstFired.assign(_settings.bursts.size(), false);
    // Fires the bursts due at time 0 without ageing particles left from an earlier play.
    Simulate(0.0f);
}

float ParticleSystem::Next01() {
    // xorshift32: small, fast and the same on every platform.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never reaches 1.
    return static_cast<float>(_state >> 8) * (1.0f / 16777216.0f);
}

// Uses up one random number even when min equals max, so narrowing a range leaves the later draws
// of a fixed seed unchanged.
float ParticleSystem::Pick(const FloatRange& range) {
    return range.min + (range.max - range.min) * Next01();
}

void ParticleSystem::Emit(int count) {
    const Vector3 origin =
        _settings.space == SimulationSpace::World ? GetTransform().Position() : Vector3::Zero();
    const size_t limit = static_cast<size_t>(std::max(0, _settings.maxParticles));
    // Particles over the limit are dropped, not postponed: with 995 alive and a limit of 1000, a
    // burst of 10 adds 5.
    for (int i = 0; i < count && _particles.size() < limit; ++i) {
        // The order of the draws (angle, offset, speed, lifetime, size) is part of what a fixed
        // seed reproduces; changing it changes every seeded effect.
        const float degrees = Pick(_settings.angle);
        const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
        const float dx = static_cast<float>(std::cos(radians));
        const float dy = static_cast<float>(std::sin(radians));
        const float offset = _settings.radius * Next01();
        const float speed = Pick(_settings.speed);
        Particle particle{};
        particle.position = origin + Vector3(dx * offset, dy * offset, 0.0f);
        particle.velocity = {dx * speed, dy * speed, 0.0f};
        particle.age = 0.0f;
        // The floor keeps Draw's division by lifetime valid.
        particle.lifetime = std::max(Pick(_settings.lifetime), 1e-4f);
        particle.size = Pick(_settings.size);
        _particles.push_back(particle);
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is rejected along with negative steps.
    if (!(dt >= 0.0f)) {
        return;
    }
    // Living particles age first, so the ones a burst emits in this step start at age 0.
    if (dt > 0.0f) {
        for (Particle& p : _particles) {
            p.age += dt;
            // Velocity changes before position: from rest, gravity 10 and dt 0.1 give velocity -1
            // and a move of -0.1.
            p.velocity.y -= _settings.gravity * dt;
            p.position += p.velocity * dt;
        }
        std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    }
    if (!_emitting) {
        return;
    }
    _time += dt;
    const float duration = std::max(_settings.duration, 0.0f);
    // One pass per cycle reached. Looping with duration 1, a step from 0.9 to 1.2 fires the old
    // cycle's remaining bursts, then wraps to 0.2 and fires the new cycle's bursts up to there.
    for (;;) {
        for (size_t i = 0; i < _settings.bursts.size() && i < _burstFired.size(); ++i) {
            const ParticleBurst& burst = _settings.bursts[i];
            if (!_burstFired[i] && burst.time <= _time && burst.time <= duration) {
                _burstFired[i] = true;
                Emit(burst.count);
            }
        }
        if (_time < duration) {
            break;
        }
        // A looping cycle of zero length must end here, since subtracting 0 would never leave the
        // loop.
        if (!_settings.looping || duration <= 0.0f) {
            _emitting = false;
            break;
        }
        _time -= duration;
        std::fill(_burstFired.begin(), _burstFired.end(), false);
    }
}

void ParticleSystem::Awake() {
    if (_settings.playOnAwake) {
        PlaySelf();
    }
}

void ParticleSystem::Update() {
    if (!IsPlaying()) {
        return;
    }
    // A burst started in a frame after an idle wait begins from its start.
    Simulate(Platform::Time::AnimationDeltaTime());
    // Also reached in the step that removes the last particle, because the check above runs before
    // Simulate.
    Platform::Pacing::RequestFrame();
}

void ParticleSystem::OnDisable() {
    _emitting = false;
    _particles.clear();
    Renderer::OnDisable();
}

void ParticleSystem::Draw(const CameraView& view) {
    if (_particles.empty()) {
        return;
    }
    const bool local = _settings.space == SimulationSpace::Local;
    const Matrix4x4 toWorld = local ? GetTransform().LocalToWorldMatrix() : Matrix4x4::Identity();
    Render::Draw::SpriteStyle style;
    for (const Particle& p : _particles) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const Color color = Lerp(_settings.startColor, _settings.endColor, t);
        const float size = p.size * (1.0f + (_settings.sizeAtEnd - 1.0f) * t);
        const Vector3 world = local ? toWorld.MultiplyPoint(p.position) : p.position;
        const float x = view.FrameX(world.x);
        const float y = view.FrameY(world.y);
        // Only the position goes through the matrix, so the object's scale and rotation don't
        // alter the square itself.
        const float half = size * view.pixelsPerUnit * 0.5f;
        if (half <= 0.0f || view.Outside(x, y, half)) {
            continue;
        }
        const RectF rect{x - half, y - half, half * 2.0f, half * 2.0f};
        if (_settings.sprite) {
            style.tint = color;
            Render::Draw::SpriteRect(*_settings.sprite, rect, style);
        } else {
            Render::Draw::FillRect(rect, color);
        }
    }
}

}  // namespace Platform::Render
