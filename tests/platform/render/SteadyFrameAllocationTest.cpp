// SPDX-License-Identifier: MIT
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "RenderFixture.hpp"
#include "allocation/CountingAllocator.hpp"
#include "platform/render/Draw.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace RenderTest {
namespace {

using SteadyFrameTest = RenderTest;

TEST_F(SteadyFrameTest, DrawingASteadySceneAllocatesNothing) {
    MakeCamera();
    auto sprite = SolidSprite(16, 16, Red);
    // Ten columns by six rows with varied depth, sorting order and angle give the renderer real
    // sorting and rotation to do. For i = 23 the sprite sits at (-0.4, -0.4, -0.23) with order 2,
    // turned by 161 degrees.
    for (int i = 0; i < 60; ++i) {
        SpriteRenderer* r =
            MakeSprite(sprite,
                       {static_cast<float>(i % 10) * 0.2f - 1.0f,
                        static_cast<float>(i / 10) * 0.3f - 1.0f, -0.01f * static_cast<float>(i)},
                       i % 3);
        r->GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>(i * 7)});
    }
    GameObject* effect = GameObject::Create("Effect");
    auto* particles = effect->AddComponent<ParticleSystem>();
    // A burst of 20 comes every 0.25 s and particles live at most 1 s, so births and deaths soon
    // balance and the count stops growing.
    particles->Settings().looping = true;
    particles->Settings().duration = 0.25f;
    particles->Settings().bursts = {{0.0f, 20}};
    particles->Settings().lifetime = {0.5f, 1.0f};
    particles->Settings().gravity = 3.0f;
    particles->SetRandomSeed(3);
    particles->Play();

    auto panel = SolidSprite(30, 30, Green);
    panel->border = {10, 10, 10, 10};
    const std::string font = FindFont();
    auto ui = Display::UiPass().Add([&] {
        Draw::SpriteRect(*panel, {10, 10, 100, 50}, {.mode = Draw::SpriteMode::Sliced});
        Draw::SpriteRect(*sprite, {120, 10, 40, 40},
                         {.fill = Draw::FillMethod::Radial360, .fillAmount = 0.6f});
        Draw::PushClip({0, 0, 100, 100});
        // This bar starts at y = 150, below the clip that ends at 100, so the clipped-away path is
        // part of the measured frame too.
        Draw::FillRect({0, 150, 200, 20}, {1, 1, 1, 0.5f});
        Draw::PopClip();
        // Without a font only the label is left out; the remaining scene is still measured.
        if (!font.empty()) {
            Text::DrawAt("Moves: 12", {.font = font, .size = 20}, 10, 170, Colors::White());
        }
    });

    // These 90 frames last 1.5 s, longer than the longest particle lifetime, so the particle
    // storage has met its peak before counting starts.
    Engine::StepFrames(90, 1.0f / 60.0f);  // warm up: caches, capacities, a few loops
    TestSupport::Allocations::Start();
    Engine::StepFrames(120, 1.0f / 60.0f);
    EXPECT_EQ(TestSupport::Allocations::Stop(), 0);
    // A dead particle system would allocate nothing either, so the zero above counts only if
    // particles are alive.
    EXPECT_GT(particles->ParticleCount(), 0u);
    Display::UiPass().Remove(ui);
}

// A clock label gets new text every second; once labels start to drop out of the cache, each
// new second reuses a dropped label's node and texture object instead of allocating.
TEST_F(SteadyFrameTest, AClockLabelChangingEverySecondAllocatesNothing) {
    const std::string font = FindFont();
    if (font.empty()) {
        GTEST_SKIP() << "no TrueType font found (set TS_TEST_FONT)";
    }
    int frame = 0;
    auto ui = Display::UiPass().Add([&] {
        char text[8];
        const int seconds = frame / 60;
        std::snprintf(text, sizeof text, "%02d:%02d", (seconds / 60) % 60, seconds % 60);
        Text::DrawAt(text, {.font = font, .size = 20}, 10, 10, Colors::White());
        ++frame;
    });
    // Warm up past the cache's retention, so dropped labels are there to be reused.
    Engine::StepFrames(static_cast<int>(Text::RetainSeconds * 60) + 240, 1.0f / 60.0f);
    const uint64_t renders = Text::RenderCount();
    TestSupport::Allocations::Start();
    Engine::StepFrames(600, 1.0f / 60.0f);
    EXPECT_EQ(TestSupport::Allocations::Stop(), 0);
    EXPECT_GE(Text::RenderCount() - renders, 9u);  // the clock did change
    Display::UiPass().Remove(ui);
}

}  // namespace
}  // namespace RenderTest
