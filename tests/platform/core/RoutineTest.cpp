// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

using namespace Platform;
using ::testing::ElementsAre;

namespace {

// Counts live coroutine frames: each routine below holds one in a local.
int liveFrames = 0;
// Being a local of the coroutine, the probe is destroyed with the coroutine's frame or when its
// body is left, so the count falls whether the routine finishes, throws or is stopped while
// waiting.
struct FrameProbe {
    FrameProbe() { ++liveFrames; }
    ~FrameProbe() { --liveFrames; }
    // A copy would not raise the count but its destructor would lower it, so copying is ruled out.
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;
};

class Owner : public Component {};

class Routines : public CoreTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        liveFrames = 0;
        object = GameObject::Create("Owner");
        owner = object->AddComponent<Owner>();
    }
    void TearDown() override {
        // The count is read after the base teardown because tests may end with routines still
        // running; the last one does, with a count of 1.
        EngineTest::TearDown();
        EXPECT_EQ(liveFrames, 0) << "every coroutine frame is destroyed";
    }

    // Notes the frame after each wait.
    Routine Waits(std::vector<int64_t>& frames, int count) {
        // The vector is held by reference across the waits, so it must outlive the routine.
        FrameProbe probe;
        for (int i = 0; i < count; ++i) {
            co_await NextFrame{};
            frames.push_back(Time::FrameCount());
        }
    }

    Routine Forever() {
        FrameProbe probe;
        for (;;) {
            co_await NextFrame{};
        }
    }

    GameObject* object = nullptr;
    Owner* owner = nullptr;
};

}  // namespace

TEST_F(Routines, StartRunsToTheFirstSuspensionThenResumesOncePerFrame) {
    std::vector<std::string> journal;
    // The captures live in the lambda object and not in the coroutine frame. Keeping the lambda in
    // a named local lets it outlive the routine; a temporary would leave the references dangling
    // at the first resume.
    auto routine = [&]() -> Routine {
        journal.push_back("begin");
        co_await NextFrame{};
        journal.push_back("frame " + std::to_string(Time::FrameCount()));
        co_await NextFrame{};
        journal.push_back("frame " + std::to_string(Time::FrameCount()));
    };
    // Uses up frame 1, so the two waits end in frames 2 and 3; the third of the steps below finds
    // the routine finished.
    Frame();
    RoutineHandle handle = owner->StartRoutine(routine());
    EXPECT_THAT(journal, ElementsAre("begin"));
    EXPECT_TRUE(owner->IsRoutineRunning(handle));
    Engine::StepFrames(3, 0.1f);
    EXPECT_THAT(journal, ElementsAre("begin", "frame 2", "frame 3"));
    EXPECT_FALSE(owner->IsRoutineRunning(handle));
}

TEST_F(Routines, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    int64_t gameDone = 0;
    int64_t realDone = 0;
    int64_t zeroDone = 0;
    auto game = [&]() -> Routine {
        co_await WaitForSeconds{1.0f};
        gameDone = Time::FrameCount();
    };
    auto real = [&]() -> Routine {
        co_await WaitForSecondsRealtime{1.0f};
        realDone = Time::FrameCount();
    };
    auto zero = [&]() -> Routine {
        co_await WaitForSeconds{0.0f};
        zeroDone = Time::FrameCount();
    };
    // At half speed a 0.1 s step moves the game clock by 0.05 s, so a 1 s game wait takes 20
    // frames and a real-time one 10.
    Time::SetTimeScale(0.5f);
    owner->StartRoutine(game());
    owner->StartRoutine(real());
    owner->StartRoutine(zero());
    Engine::StepFrames(25, 0.1f);
    EXPECT_EQ(zeroDone, 1) << "a zero wait still lasts until the next frame";
    EXPECT_EQ(realDone, 10);
    EXPECT_EQ(gameDone, 20);

    // A frozen game clock holds game-time waits; real-time ones go on.
    gameDone = realDone = 0;
    // Both waits start after frame 25. The real one ends ten frames later, in 35; the game one has
    // not moved by frame 55 and, back at full speed, needs ten more, ending in 65.
    Time::SetTimeScale(0.0f);
    owner->StartRoutine(game());
    owner->StartRoutine(real());
    Engine::StepFrames(30, 0.1f);
    EXPECT_EQ(gameDone, 0);
    EXPECT_EQ(realDone, 35);
    Time::SetTimeScale(1.0f);
    Engine::StepFrames(10, 0.1f);
    EXPECT_EQ(gameDone, 65);
}

TEST_F(Routines, EndOfFrameWaitsResumeAfterRendering) {
    std::vector<std::string> journal;
    Engine::SetHook(FramePhase::RenderUI, [&] { journal.push_back("render"); });
    auto routine = [&]() -> Routine {
        co_await WaitForEndOfFrame{};
        journal.push_back("end " + std::to_string(Time::FrameCount()));
        co_await WaitForEndOfFrame{};
        journal.push_back("end " + std::to_string(Time::FrameCount()));
    };
    Frame();
    // Frame 1 is already over and gave the first render entry, so the first wait ends after the
    // rendering of frame 2 and the second after that of frame 3.
    owner->StartRoutine(routine());  // between frames: the next frame's end
    Engine::StepFrames(3, 0.1f);
    EXPECT_THAT(journal, ElementsAre("render", "render", "end 2", "render", "end 3", "render"));
}

TEST_F(Routines, RoutinesStopWhenTheComponentIsDisabledDeactivatedOrDestroyed) {
    std::vector<int64_t> frames;
    owner->StartRoutine(Waits(frames, 100));
    owner->StartRoutine(Forever());
    EXPECT_EQ(liveFrames, 2);
    Frame();
    owner->SetEnabled(false);
    EXPECT_EQ(liveFrames, 0) << "disabling stops them at once";
    Frame();
    EXPECT_THAT(frames, ElementsAre(1));

    // Enabling does not bring back the routines that were stopped; a new one has to be started.
    owner->SetEnabled(true);
    owner->StartRoutine(Forever());
    GameObject* parent = GameObject::Create("Parent");
    object->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    EXPECT_EQ(liveFrames, 0) << "so does deactivating an ancestor";

    Log::Capture capture;
    // The handle of a refused routine tests false, so callers can tell that nothing was started.
    EXPECT_FALSE(owner->StartRoutine(Forever())) << "an inactive component starts none";
    EXPECT_TRUE(capture.Contains("not active and enabled"));
    EXPECT_EQ(liveFrames, 0);

    parent->SetActive(true);
    owner->StartRoutine(Forever());
    Destroy(object);
    Frame();
    EXPECT_EQ(liveFrames, 0) << "and destroying the object";
}

TEST_F(Routines, StopByHandleAllAndFromInside) {
    std::vector<int64_t> kept;
    RoutineHandle stopped = owner->StartRoutine(Forever());
    owner->StartRoutine(Waits(kept, 3));
    // Stops one routine only; its sibling keeps running and finishes its three waits.
    owner->StopRoutine(stopped);
    EXPECT_EQ(liveFrames, 1);
    owner->StopRoutine(stopped);  // a second stop is harmless
    Engine::StepFrames(4, 0.1f);
    EXPECT_THAT(kept, ElementsAre(1, 2, 3));
    EXPECT_EQ(liveFrames, 0);

    // A routine that stops every routine of its owner, itself included, ends at its next wait.
    int steps = 0;
    auto selfStopping = [&]() -> Routine {
        FrameProbe probe;
        co_await NextFrame{};
        ++steps;
        // The running routine cannot be cut off in the middle of a step, so the next line still
        // executes. It is ended at the following co_await, which leaves steps at 2.
        owner->StopAllRoutines();
        ++steps;
        co_await NextFrame{};
        ++steps;
    };
    owner->StartRoutine(Forever());
    owner->StartRoutine(selfStopping());
    Engine::StepFrames(3, 0.1f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(liveFrames, 0);
}

TEST_F(Routines, AwaitingARoutineRunsItToCompletionFirst) {
    std::vector<std::string> journal;
    // The name is taken by value, so it lives in the coroutine frame and is still valid after the
    // waits.
    auto child = [&](std::string name) -> Routine {
        FrameProbe probe;
        journal.push_back(name + " start");
        co_await NextFrame{};
        co_await WaitForSeconds{0.2f};
        journal.push_back(name + " done at " + std::to_string(Time::FrameCount()));
    };
    auto parent = [&]() -> Routine {
        FrameProbe probe;
        // The child runs at once up to its own first wait, still inside StartRoutine, which is why
        // "a start" is noted before any frame.
        co_await child("a");
        co_await child("b");
        journal.push_back("parent done at " + std::to_string(Time::FrameCount()));
    };
    owner->StartRoutine(parent());
    EXPECT_THAT(journal, ElementsAre("a start"));
    // Child a resumes in frame 1 and waits two steps of 0.1 s until frame 3. In that same frame b
    // starts; it resumes in 4 and ends in 6, and the parent goes on at once.
    Engine::StepFrames(8, 0.1f);
    EXPECT_THAT(journal, ElementsAre("a start", "a done at 3", "b start", "b done at 6",
                                     "parent done at 6"));
    EXPECT_EQ(liveFrames, 0);

    // Stopping the parent while the child waits destroys both frames.
    owner->StartRoutine(parent());
    Frame();
    // One probe belongs to the parent and one to the child it is waiting for.
    EXPECT_EQ(liveFrames, 2);
    owner->StopAllRoutines();
    EXPECT_EQ(liveFrames, 0);
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
    int after = 0;
    auto failing = [&]() -> Routine {
        FrameProbe probe;
        co_await NextFrame{};
        // The exception passes through the co_await into the outer routine and ends that too, so
        // neither increment of after is reached.
        throw std::runtime_error("lost the board");
        ++after;
    };
    auto outer = [&]() -> Routine {
        FrameProbe probe;
        co_await failing();
        ++after;
    };
    Log::Capture capture;
    owner->StartRoutine(outer());
    Engine::StepFrames(3, 0.1f);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(capture.Contains("a routine of 'Owner' threw: lost the board"));
    EXPECT_EQ(liveFrames, 0);
}

TEST_F(Routines, RoutinesStartedDuringTheRoutineStepWaitForTheirOwnFrame) {
    std::vector<int64_t> frames;
    auto starter = [&]() -> Routine {
        co_await NextFrame{};
        // Runs in frame 1 and takes the new routine to its first wait. That wait ends in frame 2,
        // not within the step in progress, so the frames noted are 2 and 3.
        owner->StartRoutine(Waits(frames, 2));
    };
    owner->StartRoutine(starter());
    Engine::StepFrames(4, 0.1f);
    EXPECT_THAT(frames, ElementsAre(2, 3));
}

namespace {
// Starts a routine while waking, then (optionally) turns itself off before its first OnEnable.
class EarlyStarter : public Component {
public:
    // Static because Awake runs inside AddComponent, before the test has a pointer through which
    // it could set a member.
    static inline bool disableInAwake = false;
    static inline int ticks = 0;

protected:
    void Awake() override {
        // Awake comes before the first OnEnable, and a routine may already be started here.
        StartRoutine(Tick());
        if (disableInAwake) {
            SetEnabled(false);
        }
    }

private:
    Routine Tick() {
        FrameProbe probe;
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
};
}  // namespace

TEST_F(Routines, ARoutineStartedInAwakeRunsAndStopsLikeAnyOther) {
    // Statics keep their values from one test to the next within the process, so both are set
    // before use.
    EarlyStarter::ticks = 0;
    EarlyStarter::disableInAwake = false;
    GameObject::Create("Early")->AddComponent<EarlyStarter>();
    Engine::StepFrames(2, 0.1f);
    EXPECT_EQ(EarlyStarter::ticks, 2);

    EarlyStarter::disableInAwake = true;
    GameObject::Create("Off at once")->AddComponent<EarlyStarter>();
    // The one left belongs to the first object, which is still running; a routine surviving on the
    // second would make it 2.
    EXPECT_EQ(liveFrames, 1) << "disabled in Awake: its routine is gone before OnEnable";
}
