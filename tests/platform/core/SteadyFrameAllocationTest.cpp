// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "CoreFixture.hpp"
#include "allocation/CountingAllocator.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/Time.hpp"

using namespace Platform;

namespace {

// Checks that a busy scene stops allocating memory once it has settled. Busy components do
// arithmetic each frame and some raise an event, while Waiter components keep two endless
// coroutines running. The test builds thousands of objects, runs warm-up frames, then counts
// allocations between Start and Stop over 60 more.
class Busy : public Component {
public:
    float total = 0.0f;
    Event<float>* ticked = nullptr;

protected:
    void Update() override {
        total += Time::DeltaTime();
        if (ticked != nullptr) {
            ticked->Raise(total);
        }
    }
    // Takes back half of what Update added, so total grows by half a time step per frame.
    void LateUpdate() override { total -= 0.5f * Time::DeltaTime(); }
};

class Waiter : public Component {
public:
    int wakes = 0;

protected:
    void Start() override {
        StartRoutine(EveryFrame());
        StartRoutine(Sometimes());
    }

private:
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            // Reached once a frame, since the loop waits for the frame's end and then for the next
            // frame.
            ++wakes;
            co_await WaitForEndOfFrame{};
        }
    }
    Routine Sometimes() {
        for (;;) {
            co_await WaitForSeconds{0.05f};
            co_await WaitForSecondsRealtime{0.1f};
            ++wakes;
        }
    }
};

class SteadyFrames : public CoreTest::EngineTest {};

}  // namespace

TEST_F(SteadyFrames, AFrameOfComponentsAndRoutinesAllocatesNothing) {
    Event<float> ticked;
    float heard = 0.0f;
    ticked.Add([&](float value) { heard = value; });
    int hookCalls = 0;
    Engine::SetHook(FramePhase::Tweens, [&] { ++hookCalls; });
    for (int i = 0; i < 200; ++i) {
        GameObject* parent = GameObject::Create("Group");
        for (int j = 0; j < 10; ++j) {
            auto* busy = GameObject::Create("Busy", parent)->AddComponent<Busy>();
            // Only the first of each ten raises the event, giving 200 raises a frame.
            busy->ticked = j == 0 ? &ticked : nullptr;
        }
    }
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 25; ++i) {
        waiters.push_back(GameObject::Create("Waiter")->AddComponent<Waiter>());
    }
    Engine::StepFrames(10, 1.0f / 30.0f);  // warm up: starts, first resumptions, list capacity

    TestSupport::Allocations::Start();
    Engine::StepFrames(60, 1.0f / 30.0f);
    EXPECT_EQ(TestSupport::Allocations::Stop(), 0);
    // The hook also ran during warm-up: 10 + 60 frames.
    EXPECT_EQ(hookCalls, 70);
    EXPECT_GT(heard, 0.0f);
    EXPECT_GT(waiters.front()->wakes, 60);

    // The counter itself works: creating an object allocates.
    TestSupport::Allocations::Start();
    GameObject::Create("Counted");
    EXPECT_GT(TestSupport::Allocations::Stop(), 0);
}
