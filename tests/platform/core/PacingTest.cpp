// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CoreFixture.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"

using namespace Platform;

namespace {

// Runs a function in every Update.
class EveryUpdate : public Component {
public:
    explicit EveryUpdate(std::function<void()> call) : _call(std::move(call)) {}

protected:
    // Calls the function without testing it first, so it must not be empty: an empty std::function
    // throws when called.
    void Update() override { _call(); }

private:
    std::function<void()> _call;
};

// Owns routines started by the tests.
class Owner : public Component {};

// The parameter is taken by value, so the coroutine frame keeps its own copy and the wait does not
// depend on the caller's variables.
Routine WaitGame(float seconds) {
    co_await WaitForSeconds{seconds};
}
Routine WaitReal(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
}
// Never ends by itself, so while it runs there is always a next frame to ask for.
Routine WaitFrames() {
    for (;;) {
        co_await NextFrame{};
    }
}

class PacingTest : public CoreTest::EngineTest {
public:
    // A started object that runs `call` in every Update, one frame after it was added.
    void EveryFrame(std::function<void()> call) {
        GameObject::Create("Caller")->AddComponent<EveryUpdate>(std::move(call));
        // This frame brings Start and the first Update, so requests made by the function belong to
        // the latest frame when the test reads NextFrameDue.
        Frame();
    }
    Owner& RoutineOwner() {
        auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
        Frame();  // started: no longer waiting for its Start
        return *owner;
    }
};

}  // namespace

TEST_F(PacingTest, TheNextFrameIsDueWhenSomethingMovesOrWaitsOnAClock) {
    struct Case {
        std::string what;
        std::function<void(PacingTest&)> arrange;
        std::optional<double> due;
    };
    // An empty due time means that nothing needs a further frame; 0.0 means the next one is due at
    // once; other values are seconds of real time.
    const std::vector<Case> cases = {
        {"nothing at all", [](PacingTest&) {}, std::nullopt},
        {"a request in this frame's Update",
         [](PacingTest& test) { test.EveryFrame([] { Pacing::RequestFrame(); }); }, 0.0},
        {"a routine that resumes every frame",
         [](PacingTest& test) { (void)test.RoutineOwner().StartRoutine(WaitFrames()); }, 0.0},
        {"a routine waiting 2 s of game time at half speed",
         [](PacingTest& test) {
             // Due times are in real seconds: 2 s of game time at scale 0.5 take 2 / 0.5 = 4 s.
             Time::SetTimeScale(0.5f);
             (void)test.RoutineOwner().StartRoutine(WaitGame(2.0f));
         },
         4.0},
        {"the same routine with the game clock stopped",
         [](PacingTest& test) {
             // At scale 0 the game clock never reaches the deadline, so this wait asks for no
             // frame at all, while the real-time wait in the next case still does.
             Time::SetTimeScale(0.0f);
             (void)test.RoutineOwner().StartRoutine(WaitGame(2.0f));
         },
         std::nullopt},
        {"a routine waiting 1.5 s of real time with the game clock stopped",
         [](PacingTest& test) {
             Time::SetTimeScale(0.0f);
             (void)test.RoutineOwner().StartRoutine(WaitReal(1.5f));
         },
         1.5},
        {"the earliest of several deadlines",
         [](PacingTest& test) {
             test.EveryFrame([] {
                 // Deadlines on both clocks compete and the nearest wins, whatever the order of
                 // the calls: 0.25 out of 3, 0.25 and 0.5.
                 Pacing::RequestFrameIn(3.0f);
                 Pacing::RequestFrameInRealtime(0.25f);
                 Pacing::RequestFrameIn(0.5f);
             });
         },
         0.25},
        {"a deadline already past",
         [](PacingTest& test) { test.EveryFrame([] { Pacing::RequestFrameIn(-1.0f); }); }, 0.0},
        {"a component waiting for its Start",
         [](PacingTest&) { GameObject::Create("New")->AddComponent<Owner>(); }, 0.0},
        {"an object waiting for its destruction",
         [](PacingTest& test) { Destroy(&test.RoutineOwner().GetGameObject()); }, 0.0},
        {"a scene waiting to load",
         [](PacingTest&) {
             SceneManager::Register("Next", [] {});
             // The load is only requested here and waits for the next frame, which is therefore
             // due at once.
             SceneManager::LoadScene("Next");
         },
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the case before left behind; a routine that resumes every frame would
        // otherwise keep the due time at 0 for the cases after it.
        Engine::Reset();
        Frame();
        c.arrange(*this);
        const std::optional<double> due = Pacing::NextFrameDue();
        // Stops the test unless both hold a value or neither does, so the comparison below never
        // reads an empty expectation.
        ASSERT_EQ(due.has_value(), c.due.has_value());
        if (due) {
            EXPECT_NEAR(*due, *c.due, 1e-5);
        }
    }
}

TEST_F(PacingTest, AFrameForgetsThePreviousFramesRequestsAndDeadlinesMoveWithTheClock) {
    int frames = 0;
    EveryFrame([&frames] {
        // Only the first Update asks for a frame. The second run makes no request, which shows
        // whether the earlier one was forgotten.
        if (++frames == 1) {
            Pacing::RequestFrame();
        }
    });
    EXPECT_EQ(Pacing::NextFrameDue(), 0.0);
    Frame();
    EXPECT_EQ(Pacing::NextFrameDue(), std::nullopt) << "asked for once, in an earlier frame";

    Owner& owner = RoutineOwner();
    (void)owner.StartRoutine(WaitGame(1.0f));
    // A quarter of the 1 s wait passes, so 0.75 s remain.
    Frame(0.25f);
    // The fallback of -1 turns a missing deadline into a failed comparison instead of an access to
    // an empty optional.
    EXPECT_NEAR(Pacing::NextFrameDue().value_or(-1.0), 0.75, 1e-5);
    Frame(0.75f);  // the routine resumes and ends
    EXPECT_EQ(Pacing::NextFrameDue(), std::nullopt);
}

TEST_F(PacingTest, AFrameWokenByEventsAloneIsDrawnOnlyWhenSomethingInvalidatesIt) {
    std::vector<bool> drawn;
    // The hook runs after the frame's Updates, so it sees what they invalidated or requested in
    // that same frame.
    Engine::SetHook(FramePhase::RenderWorld,
                    [&drawn] { drawn.push_back(Pacing::FrameNeedsDrawing()); });
    bool invalidate = false;
    bool request = false;
    EveryFrame([&] {
        if (invalidate) {
            Pacing::Invalidate();
        }
        if (request) {
            Pacing::RequestFrame();
        }
    });
    // EveryFrame has already run a frame that reached the hook; its entry is dropped so that the
    // list holds just the six frames below.
    drawn.clear();
    const FrameWake quiet{.idleSeconds = 0.0, .eventsOnly = true};

    Engine::RunFrame(quiet);
    Engine::RunFrame(FrameWake{});
    invalidate = true;
    Engine::RunFrame(quiet);
    invalidate = false;
    request = true;
    Engine::RunFrame(quiet);
    request = false;
    GameObject::Create("Late")->AddComponent<Owner>();  // its Start runs in the next frame
    Engine::RunFrame(quiet);
    Engine::Step(0.1f);  // fixed steps are always drawn
    // In order: events only with nothing changed, an ordinary wake, Invalidate, RequestFrame, a
    // pending Start, and a fixed step. Only the first may go undrawn.
    EXPECT_EQ(drawn, (std::vector<bool>{false, true, true, true, true, true}));
}

TEST_F(PacingTest, TheFrameAfterAnIdleWaitCountsTheWaitInFullButAnimatesFromItsStart) {
    using namespace std::chrono;
    // Returns the time measured, not the 500 ms asked for, because a sleep may last longer and the
    // checks below compare against the real wait.
    const auto sleep = [] {
        const auto from = steady_clock::now();
        std::this_thread::sleep_for(milliseconds(500));
        return duration<double>(steady_clock::now() - from).count();
    };
    // Gives the clock a starting point, so the next frame measures the sleep between the two.
    Engine::RunFrame();
    // A stall that was no idle wait is clamped, as always.
    sleep();
    Engine::RunFrame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::AnimationDeltaTime(), Time::MaximumDeltaTime());

    // An idle wait counts in full on the game clock, at its scale; nothing moved during it.
    Time::SetTimeScale(2.0f);
    const double before = Time::GameTimeExact();
    const double waited = sleep();
    Engine::RunFrame(FrameWake{.idleSeconds = waited});
    // The frame's delta holds the wait plus the frame's own work, so it can only be equal or
    // larger.
    EXPECT_GE(Time::UnscaledDeltaTime(), static_cast<float>(waited));
    // At scale 2 a wait of 0.5 s moves the game clock by about 1 s, with no clamping to the
    // maximum delta.
    EXPECT_NEAR(Time::GameTimeExact() - before, 2.0 * Time::UnscaledDeltaTime(), 1e-5);
    EXPECT_FLOAT_EQ(Time::IdleTime(), static_cast<float>(waited));
    // Animations advance by the frame's own work alone, however long that took.
    EXPECT_NEAR(Time::UnscaledAnimationDeltaTime(),
                Time::UnscaledDeltaTime() - static_cast<float>(waited), 1e-5f);
    EXPECT_LE(Time::UnscaledAnimationDeltaTime(), Time::MaximumDeltaTime());
    EXPECT_NEAR(Time::AnimationDeltaTime(), 2.0f * Time::UnscaledAnimationDeltaTime(), 1e-5f);

    // A fixed step has no idle part: animations get the whole delta, and the idle time of the
    // frame before is not carried over.
    Engine::Step(0.5f);
    EXPECT_FLOAT_EQ(Time::AnimationDeltaTime(), Time::DeltaTime());
    EXPECT_FLOAT_EQ(Time::IdleTime(), 0.0f);
}
