// SPDX-License-Identifier: MIT
// The program's frame loop on the real clock while nothing moves: it waits for events or the
// next deadline, with a stand-in for the display's wait.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "RuntimeFixture.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/Time.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tween/Tween.hpp"

using namespace Platform;
using Platform::Tasks::MainThreadQueue;
using RuntimeTests::RuntimeTest;
using std::chrono::steady_clock;

namespace {

// Runs a function in every Update with the number of the frame (from 1).
class EveryUpdate : public Component {
public:
    explicit EveryUpdate(std::function<void(int)> call) : _call(std::move(call)) {}

protected:
    void Update() override { _call(++_frames); }

private:
    std::function<void(int)> _call;
    int _frames = 0;
};

// A stand-in for the display's wait: it records each wait and sleeps it out, unless something
// wakes it (an "event") first.
struct FakeEvents {
    std::mutex mutex;
    std::condition_variable signal;
    std::condition_variable asleep;
    bool pending = false;
    std::vector<int> timeouts;
    std::vector<bool> woken;  // whether each wait ended for an event
    std::vector<bool> drawn;

    bool Wait(int timeoutMs) {
        std::unique_lock lock(mutex);
        timeouts.push_back(timeoutMs);
        asleep.notify_all();
        // Waiting for ever stands for a minute: a test that hangs ends.
        const auto limit =
            timeoutMs < 0 ? std::chrono::milliseconds(60000) : std::chrono::milliseconds(timeoutMs);
        signal.wait_for(lock, limit, [this] { return pending; });
        const bool event = pending;
        pending = false;
        woken.push_back(event);
        return event;
    }
    // Blocks until the loop has begun its next wait (its `count`th, from 1).
    void AwaitSleep(size_t count) {
        std::unique_lock lock(mutex);
        asleep.wait(lock, [&] { return timeouts.size() >= count; });
    }
    void Arrive() {
        {
            std::lock_guard lock(mutex);
            pending = true;
        }
        signal.notify_all();
    }
};

FakeEvents* events = nullptr;

class IdleLoopTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RuntimeOptions options;
        options.dataDirectory = Root();
        Runtime::Initialize(options);
        events = &fake;
        Engine::SetHook(FramePhase::RenderWorld,
                        [this] { fake.drawn.push_back(Pacing::FrameNeedsDrawing()); });
    }
    void TearDown() override {
        MainThreadQueue::SetWakeFunction(nullptr);
        events = nullptr;
        RuntimeTest::TearDown();
    }
    int64_t Run() {
        Runtime::IdlePolicy idle;
        idle.waitForEvents = [this](int timeoutMs) {
            return fake.Wait(timeoutMs);
        };
        return Runtime::RunUntilQuit(idle);
    }
    static void Every(std::function<void(int)> call) {
        GameObject::Create("Caller")->AddComponent<EveryUpdate>(std::move(call));
    }

    FakeEvents fake;
};

}  // namespace

TEST_F(IdleLoopTest, ItSleepsUntilEachDeadlineAndTheGameClockKeepsRealTime) {
    // Each frame shows something that changes half a second later; the fourth one quits.
    Every([](int frame) {
        if (frame < 4) {
            Pacing::RequestFrameInRealtime(0.5f);
        } else {
            Engine::RequestQuit();
        }
    });
    const auto began = steady_clock::now();
    EXPECT_EQ(Run(), 4) << "no frame in between";
    const double elapsed = std::chrono::duration<double>(steady_clock::now() - began).count();

    // Each wait lasts to the deadline, half a second after its frame began (less the frame's
    // own work), and no further.
    ASSERT_EQ(fake.timeouts.size(), 3u);
    for (const int timeout : fake.timeouts) {
        EXPECT_GT(timeout, 0);
        EXPECT_LE(timeout, 501);
    }
    EXPECT_EQ(fake.woken, (std::vector<bool>{false, false, false})) << "no event came";
    // Three half-second waits: far beyond the per-frame clamp of a third of a second, and yet
    // the game clock advanced by all of it.
    EXPECT_GE(Time::GameTimeExact(), 1.49);
    EXPECT_LE(Time::GameTimeExact(), elapsed);
    EXPECT_EQ(fake.drawn, (std::vector<bool>{true, true, true, true})) << "deadlines are drawn";
}

TEST_F(IdleLoopTest, WithNothingDueItWaitsForAnEventAndDrawsOnlyWhatTheEventChanged) {
    // The first event changes nothing on screen; the second one does.
    Every([](int frame) {
        if (frame == 3) {
            Pacing::Invalidate();
            Engine::RequestQuit();
        }
    });
    std::thread sender([] {
        for (size_t wait = 1; wait <= 2; ++wait) {
            events->AwaitSleep(wait);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            events->Arrive();
        }
    });
    EXPECT_EQ(Run(), 3);
    sender.join();
    EXPECT_EQ(fake.timeouts, (std::vector<int>{-1, -1})) << "nothing was due: no limit";
    EXPECT_EQ(fake.drawn, (std::vector<bool>{true, false, true}));
    EXPECT_GE(Time::GameTimeExact(), 0.29) << "the waits count on the game clock";
}

TEST_F(IdleLoopTest, WorkPostedFromAWorkerWakesTheWaitAndRunsInTheNextFrame) {
    MainThreadQueue::SetWakeFunction([] { events->Arrive(); });
    int ranAt = 0;
    int frames = 0;
    Every([&frames](int frame) { frames = frame; });
    std::thread worker([&] {
        events->AwaitSleep(1);
        MainThreadQueue::Post([&] {
            ranAt = frames + 1;  // before this frame's Update
            Engine::RequestQuit();
        });
    });
    EXPECT_EQ(Run(), 2);
    worker.join();
    EXPECT_EQ(ranAt, 2);
    EXPECT_EQ(fake.woken, std::vector<bool>{true}) << "woken by the post, not timed out";
    EXPECT_EQ(fake.drawn, (std::vector<bool>{true, true})) << "the work may change the picture";
}

TEST_F(IdleLoopTest, QueuedWorkTweensAndFixedStepsAreNeverWaitedOn) {
    // Work queued between frames, and a tween, keep the loop going at its own pace.
    float value = 0.0f;
    Every([&value](int frame) {
        if (frame == 1) {
            MainThreadQueue::Post([] {});
        } else if (frame == 2) {
            Tweening::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f,
                                 0.05f);
        } else if (value >= 1.0f) {
            Engine::RequestQuit();
        }
    });
    Run();
    EXPECT_TRUE(fake.timeouts.empty());
    EXPECT_FLOAT_EQ(value, 1.0f);

    Runtime::Shutdown();
    RuntimeOptions options = FixedStep(0.5f);
    Runtime::Initialize(options);
    Every([](int frame) {
        if (frame == 3) {
            Engine::RequestQuit();
        }
    });
    EXPECT_EQ(Run(), 3);
    EXPECT_TRUE(fake.timeouts.empty()) << "a scripted run never waits for events";
}

TEST_F(IdleLoopTest, ATweenStartedInTheFrameAfterAnIdleWaitBeginsFromItsStart) {
    float value = 0.0f;
    float afterFirstStep = -1.0f;
    float firstStep = -1.0f;  // what the frame that started the tween animates by
    Every([&](int frame) {
        if (frame == 1) {
            Pacing::RequestFrameInRealtime(0.5f);
        } else if (frame == 2) {
            // Woken after half a second of sleep, as by a key press.
            Tweening::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f,
                                 1.0f)
                .SetEase(Tweening::Ease::Linear);
            firstStep = Time::AnimationDeltaTime();
        } else if (frame == 3) {
            afterFirstStep = value;
            Engine::RequestQuit();
        }
    });
    Run();
    EXPECT_GE(Time::GameTimeExact(), 0.5);
    EXPECT_GE(afterFirstStep, 0.0f);
    // The tween's first step is its frame's own work, however long that took, and not a leap
    // over the half second of sleep before the frame that started it.
    EXPECT_LE(afterFirstStep, firstStep + 1e-4f);
    EXPECT_LT(afterFirstStep, 0.5f) << "not a leap over the wait";
}
