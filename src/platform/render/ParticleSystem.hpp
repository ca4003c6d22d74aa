// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Renderer.hpp"

// A small burst emitter drawn with the world. Each play runs for `duration` seconds of game
// time (looping: again and again) and emits its bursts at their times; each particle starts
// at the emitter (within `radius`), flies in a random direction of the emission arc at a
// random speed, falls with `gravity`, grows or shrinks and changes colour linearly over its
// random lifetime, and dies at its end. Particles are squares of the sprite (or of plain
// colour without one), `size` world units wide, drawn in emission order at the system's
// sorting order and depth.
//
// States: playing (emitting, or particles still alive), stopped (not emitting and no particle
// left). Stop ends emission and lets the living particles finish; Clear removes them.
// Disabling the component or deactivating its object stops and clears it, so an effect that
// was hidden is available again.
//
// Randomness comes from the system's own generator: seeded from Platform::Random at each Play,
// or with a fixed seed (SetRandomSeed) so that every play is the same (tests).
namespace Platform::Render {

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

struct ParticleBurst {
    float time = 0.0f;  // seconds after the start of a cycle
    int count = 10;
};

enum class SimulationSpace {
    World,  // particles stay where they were emitted when the system moves
    Local,  // particles move with the system
};

struct ParticleSettings {
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    std::vector<ParticleBurst> bursts{{0.0f, 10}};
    FloatRange lifetime{1.0f, 1.0f};  // seconds
    FloatRange speed{1.0f, 3.0f};     // world units per second
    FloatRange size{0.1f, 0.2f};      // world units at the start of life
    FloatRange angle{0.0f, 360.0f};   // emission directions, degrees counter-clockwise from +x
    float radius = 0.0f;              // start offset from the emitter, world units
    float gravity = 0.0f;             // world units per second², pulling towards -y
    float sizeAtEnd = 1.0f;           // size multiplier at the end of life (1 at the start)
    Color startColor = Colors::White();
    Color endColor = Colors::White();  // colour at the end of life, linearly from startColor
    std::shared_ptr<Sprite> sprite;    // none: plain squares
    SimulationSpace space = SimulationSpace::World;
    int maxParticles = 1000;
};

class ParticleSystem final : public Renderer {
public:
    ParticleSettings& Settings() { return _settings; }
    const ParticleSettings& Settings() const { return _settings; }
    float Duration() const { return _settings.duration; }

    // Starts a cycle (the bursts at time 0 come out at once); does nothing while emitting.
    void Play(bool withChildren = true);
    // Ends emission; living particles finish their lives.
    void Stop(bool withChildren = true);
    // Removes every living particle.
    void Clear(bool withChildren = true);

    bool IsEmitting() const { return _emitting; }
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    bool IsStopped() const { return !IsPlaying(); }
    size_t ParticleCount() const { return _particles.size(); }
    // Seconds into the current cycle.
    float Time() const { return _time; }

    // A fixed seed for every later Play (any value, 0 included); UseAutoRandomSeed undoes it.
    void SetRandomSeed(uint32_t seed);
    void UseAutoRandomSeed();

    // Advances the simulation by dt seconds (Update does this with the game clock).
    void Simulate(float dt);

    struct Particle {
        Vector3 position;  // world, or local to the system
        Vector3 velocity;
        float age;
        float lifetime;
        float size;
    };
    const std::vector<Particle>& Particles() const { return _particles; }

    void Draw(const CameraView& view) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& action);
    void PlaySelf();
    void Emit(int count);
    float Next01();
    float Pick(const FloatRange& range);

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    std::vector<bool> _burstFired;
    float _time = 0.0f;
    bool _emitting = false;
    bool _fixedSeed = false;
    uint32_t _seed = 0;
    uint32_t _state = 1;
};

}  // namespace Platform::Render
