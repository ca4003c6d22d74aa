// SPDX-License-Identifier: MIT
#include "RenderFixture.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace RenderTest {
namespace {

class ParticleTest : public RenderTest {
protected:
    // Sets up a system with one burst at time 0 and does not start it, so a test can still change
    // its settings before Play. Giving the lifetime range equal ends makes it constant, which lets
    // the tests tell exactly when particles go. The fixed seed makes runs repeatable.
    ParticleSystem* MakeSystem(int count, float lifetime, float duration = 0.5f) {
        GameObject* object = GameObject::Create("Effect");
        auto* system = object->AddComponent<ParticleSystem>();
        ParticleSettings& s = system->Settings();
        s.bursts = {{0.0f, count}};
        s.lifetime = {lifetime, lifetime};
        s.duration = duration;
        system->SetRandomSeed(7);
        return system;
    }
};

TEST_F(ParticleTest, BurstEmitsCountParticlesThatStopAfterTheirLifetime) {
    ParticleSystem* system = MakeSystem(12, 1.0f);
    EXPECT_TRUE(system->IsStopped());
    system->Play();
    // The burst at time 0 is emitted by Play itself, before any step has run.
    EXPECT_EQ(system->ParticleCount(), 12u);
    EXPECT_TRUE(system->IsPlaying());
    Engine::StepFrames(9, 0.1f);  // 0.9 s
    EXPECT_EQ(system->ParticleCount(), 12u);
    EXPECT_FALSE(system->IsEmitting());  // duration 0.5 s is over
    // Emission is over but particles are still alive, so the system is neither emitting nor
    // stopped.
    EXPECT_FALSE(system->IsStopped());
    // Reaches 1.1 s and not exactly the lifetime of 1.0 s, so rounding in the summed steps cannot
    // decide the result.
    Engine::StepFrames(2, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_TRUE(system->IsStopped());
}

TEST_F(ParticleTest, LaterBurstsAndLoopsEmitAtTheirTimes) {
    // With a lifetime of 10 s no particle expires during the test, so the count changes only
    // through bursts and Clear.
    ParticleSystem* system = MakeSystem(3, 10.0f, 1.0f);
    system->Settings().bursts = {{0.0f, 3}, {0.45f, 2}};
    system->Settings().looping = true;
    system->Play();
    EXPECT_EQ(system->ParticleCount(), 3u);
    Engine::Step(0.25f);
    EXPECT_EQ(system->ParticleCount(), 3u);
    Engine::Step(0.25f);  // past 0.45 s
    EXPECT_EQ(system->ParticleCount(), 5u);
    // At 1.0 s a new cycle begins and its first burst adds 3 to the 5 present. The second one
    // would follow at 1.45 s.
    Engine::StepFrames(2, 0.25f);  // the next cycle's first burst
    EXPECT_EQ(system->ParticleCount(), 8u);
    system->Stop();
    // Another second takes in the time of that burst, so an unchanged count shows that Stop ended
    // the emission.
    Engine::StepFrames(10, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 8u);  // stopping lets them live on
    system->Clear();
    EXPECT_TRUE(system->IsStopped());
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
    ParticleSystem* a = MakeSystem(20, 1.0f);
    ParticleSystem* b = MakeSystem(20, 1.0f);
    for (ParticleSystem* s : {a, b}) {
        // Ranges with different ends make the system draw random values; with equal ends the seed
        // would not matter.
        s->Settings().speed = {1.0f, 5.0f};
        s->Settings().size = {0.1f, 0.3f};
        s->Play();
    }
    Engine::StepFrames(3, 0.1f);
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    bool spread = false;
    for (size_t i = 0; i < a->ParticleCount(); ++i) {
        // Compared exactly, because the same seed and the same steps must give identical numbers.
        EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
        EXPECT_EQ(a->Particles()[i].size, b->Particles()[i].size);
        spread = spread || a->Particles()[i].position != a->Particles()[0].position;
    }
    // Guards the comparison above: two systems whose particles all sat in one place would also be
    // equal.
    EXPECT_TRUE(spread);
}

TEST_F(ParticleTest, GravityPullsDownAndParticlesStayInTheWorldWhenTheEmitterMoves) {
    ParticleSystem* system = MakeSystem(1, 5.0f, 0.1f);
    // Without a starting speed gravity is the only thing that moves the particle.
    system->Settings().speed = {0.0f, 0.0f};
    system->Settings().gravity = 2.0f;
    system->GetTransform().SetPosition({1, 1, 0});
    system->Play();
    // Moved after the burst, so a particle tied to its emitter would end up at x = 3 instead of 1.
    system->GetTransform().SetPosition({3, 3, 0});
    Engine::StepFrames(10, 0.1f);
    const auto& p = system->Particles().at(0);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);
    // After 1 s the exact fall is 0.5 * 2 * 1 = 1, giving y = 0. Adding up ten steps of 0.1 s can
    // be off by about 0.1, which the tolerance allows for; the velocity grows evenly and is
    // checked closely.
    EXPECT_NEAR(p.position.y, 1.0f - 0.5f * 2.0f * 1.0f, 0.15f);
    EXPECT_NEAR(p.velocity.y, -2.0f, 1e-4f);
}

TEST_F(ParticleTest, DeactivatingStopsAndClearsSoTheEffectIsFreeAgain) {
    ParticleSystem* system = MakeSystem(5, 10.0f);
    system->Play();
    system->GetGameObject().SetActive(false);
    EXPECT_TRUE(system->IsStopped());
    system->GetGameObject().SetActive(true);
    system->Play();
    // Particles kept from the first Play would make this 10, as their lifetime is far from over.
    EXPECT_EQ(system->ParticleCount(), 5u);
}

TEST_F(ParticleTest, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = MakeSystem(2, 1.0f);
    GameObject* child = GameObject::Create("Sparks", &parent->GetGameObject());
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->Settings().bursts = {{0.0f, 4}};
    parent->Play();
    EXPECT_EQ(sparks->ParticleCount(), 4u);
    parent->Stop();
    // Stop lets living particles go on, so Clear is needed too before the child counts as stopped.
    // Both calls are made on the parent only.
    parent->Clear();
    EXPECT_TRUE(sparks->IsStopped());
    // Passing false keeps the call to this system and leaves its children alone.
    parent->Play(false);
    EXPECT_TRUE(sparks->IsStopped());
}

TEST_F(ParticleTest, ParticlesAreDrawnWithTheWorldInTheirColour) {
    MakeCamera();
    ParticleSystem* system = MakeSystem(1, 2.0f);
    ParticleSettings& s = system->Settings();
    s.speed = {0.0f, 0.0f};
    s.size = {0.2f, 0.2f};  // 20 pixels
    s.startColor = {0, 1, 0, 1};
    s.endColor = {0, 1, 0, 0};
    s.sizeAtEnd = 0.5f;
    system->Play();
    {
        // A step of zero seconds draws the particle at its starting size and colour. At 100 pixels
        // per unit it covers about 90 to 109 on both axes.
        auto frame = StepAndCapture(0.0f);
        EXPECT_TRUE(Near(frame->At(100, 100), GreenPx));
        EXPECT_TRUE(Near(frame->At(91, 91), GreenPx));
        EXPECT_TRUE(Near(frame->At(112, 100), BlackPx));
    }
    auto frame = StepAndCapture(1.0f);  // half way: half transparent, 15 pixels
    EXPECT_TRUE(Near(frame->At(100, 100), {0, 128, 0, 255})) << frame->At(100, 100);
    // The size factor is half way from 1 to 0.5, so 20 * 0.75 = 15 pixels remain, from about 92.5
    // to 107.5. This column was still green in the first frame.
    EXPECT_TRUE(Near(frame->At(91, 100), BlackPx));
}

}  // namespace
}  // namespace RenderTest
