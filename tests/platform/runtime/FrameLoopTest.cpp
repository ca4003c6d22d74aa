// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "RuntimeFixture.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Time.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tasks/Task.hpp"
#include "platform/tween/Tween.hpp"

using namespace Platform;
using Platform::Tasks::MainThreadQueue;
using Platform::Tweening::Ease;
using Platform::Tweening::Tweens;
using Platform::Tweening::UpdateType;
using RuntimeTests::PhaseRecorder;
using RuntimeTests::RuntimeTest;
using ::testing::ElementsAre;

namespace {

// The frame number is read when the entry is written, so an action posted in frame 1 and run in
// frame 2 is marked "@2".
std::string AtFrame(const std::string& what) {
    return what + "@" + std::to_string(Time::FrameCount());
}

// Posts three actions from its first Update; the next frame must run them before any Update.
class Poster : public Component {
public:
    // The journal belongs to the test and is held by reference, so it must outlive every step that
    // runs this component.
    explicit Poster(std::vector<std::string>& journal) : _journal(journal) {}

protected:
    void Update() override {
        _journal.push_back(AtFrame("Update"));
        // The frame counter is already 1 during the first Update. The actions capture this, so the
        // component must still exist when they run a frame later; the index is copied, since the
        // loop has ended by then.
        if (Time::FrameCount() == 1) {
            for (int i = 0; i < 3; ++i) {
                MainThreadQueue::Post(
                    [this, i] { _journal.push_back(AtFrame("action" + std::to_string(i))); });
            }
        }
    }

private:
    std::vector<std::string>& _journal;
};

}  // namespace

TEST_F(RuntimeTest, PostedActionsRunInOrderAtTheStartOfTheNextFrame) {
    Runtime::Initialize(FixedStep(0.1f));
    std::vector<std::string> journal;
    GameObject::Create("Poster")->AddComponent<Poster>(journal);

    Runtime::StepFrame();
    // Posted from a worker between frames: after the three posted during frame 1.
    Tasks::Task::Run([&] {
        // Wait returns once the worker has posted, which fixes the place of this action in the
        // queue: behind the three from frame 1 and ahead of "outer".
        MainThreadQueue::Post([&] { journal.push_back(AtFrame("worker")); });
    }).Wait();
    // Posted by an action: waits for the frame after.
    MainThreadQueue::Post([&] {
        journal.push_back(AtFrame("outer"));
        MainThreadQueue::Post([&] { journal.push_back(AtFrame("inner")); });
    });
    // Frame 2 runs the five actions already waiting, then Update. "inner" joins the queue while
    // that batch is running and is left for frame 3, so an action that keeps posting itself cannot
    // hold up a frame.
    Runtime::StepFrame();
    Runtime::StepFrame();

    EXPECT_THAT(journal, ElementsAre("Update@1", "action0@2", "action1@2", "action2@2", "worker@2",
                                     "outer@2", "Update@2", "inner@3", "Update@3"));
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);
}

TEST_F(RuntimeTest, TweensAdvanceOncePerFrameNormalAfterUpdateAndLateAfterLateUpdate) {
    Runtime::Initialize(FixedStep(0.125f));
    std::vector<std::string> journal;
    GameObject::Create("A")->AddComponent<PhaseRecorder>(journal);
    float normal = 0.0f;
    float late = 0.0f;
    // A linear ease from 0 to 1 over one second makes the value equal to the elapsed time: 0.125
    // after one frame and 0.375 after three. An extra or missing advance would show directly in
    // the number.
    Tweens::To([&] { return normal; },
               [&](float v) {
                   normal = v;
                   journal.push_back("tween");
               },
               1.0f, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return late; },
               [&](float v) {
                   late = v;
                   journal.push_back("late tween");
               },
               1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Late);

    Runtime::StepFrame();
    EXPECT_THAT(journal, ElementsAre("A.Update", "tween", "A.LateUpdate", "late tween"));
    EXPECT_FLOAT_EQ(normal, 0.125f);
    EXPECT_FLOAT_EQ(late, 0.125f);

    // Cleared so that the second check covers only the next two frames.
    journal.clear();
    Runtime::StepFrame();
    Runtime::StepFrame();
    EXPECT_THAT(journal, ElementsAre("A.Update", "tween", "A.LateUpdate", "late tween", "A.Update",
                                     "tween", "A.LateUpdate", "late tween"));
    EXPECT_FLOAT_EQ(normal, 0.375f);
    EXPECT_FLOAT_EQ(late, 0.375f);
}

TEST_F(RuntimeTest, TweensGetTheScaledStepAndTheUnscaledOneWhenTheyIgnoreTheTimeScale) {
    Runtime::Initialize(FixedStep(0.125f));
    // Two steps of 0.125 at half speed give 0.125 of scaled time and 0.25 of unscaled time.
    Time::SetTimeScale(0.5f);
    float scaled = 0.0f;
    float unscaled = 0.0f;
    float lateUnscaled = 0.0f;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // Ignoring the time scale is independent of the phase, so it is tried with a late tween too.
    Tweens::To([&] { return lateUnscaled; }, [&](float v) { lateUnscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Late, true);

    Runtime::StepFrame();
    Runtime::StepFrame();
    EXPECT_FLOAT_EQ(scaled, 0.125f);
    EXPECT_FLOAT_EQ(unscaled, 0.25f);
    EXPECT_FLOAT_EQ(lateUnscaled, 0.25f);
}

namespace {

// Starts a tween and two watching routines in Start: one resumes in the routine step (before
// the tweens of its frame), the other at the end of the frame (after them).
class Watcher : public Component {
public:
    float value = 0.0f;
    std::vector<float> seenInRoutineStep;
    std::vector<float> seenAtEndOfFrame;
    int64_t completedAt = 0;
    int64_t noticedAt = 0;
    Tweening::Tween tween;

protected:
    void Start() override {
        // Half a second at 0.125 per step moves the value by 0.25 a frame, so the tween completes
        // in frame 4. It has to be stored before the routines start, because WatchSteps asks it
        // whether it is active.
        tween = Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.5f)
                    .SetEase(Ease::Linear)
                    .OnComplete([this] { completedAt = Time::FrameCount(); });
        StartRoutine(WatchSteps());
        StartRoutine(WatchEnds());
    }

private:
    // First resumes in frame 2 and sees 0.25, the result of frame 1. In frame 4 it still sees
    // 0.75, as the tween finishes later in that frame; in frame 5 it records 1.0, finds the tween
    // inactive and leaves the loop.
    Routine WatchSteps() {
        while (tween.IsActive()) {
            co_await NextFrame{};
            seenInRoutineStep.push_back(value);
        }
        noticedAt = Time::FrameCount();
    }
    // Has no end of its own, so it goes on recording 1.0 in frames 5 and 6, after the tween is
    // done.
    Routine WatchEnds() {
        for (;;) {
            co_await WaitForEndOfFrame{};
            seenAtEndOfFrame.push_back(value);
        }
    }
};

}  // namespace

TEST_F(RuntimeTest, RoutinesSeeTweensAsOfThePhaseTheyResumeIn) {
    Runtime::Initialize(FixedStep(0.125f));
    Watcher* watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();

    Runtime::StepFrame();
    // Six frames in all: four for the tween, one for WatchSteps to notice the end and one more to
    // show that it records nothing further.
    for (int i = 0; i < 5; ++i) {
        Runtime::StepFrame();
    }

    // The routine step comes before the tweens: it sees the previous frame's value.
    EXPECT_THAT(watcher->seenInRoutineStep, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
    // The end of the frame comes after them.
    EXPECT_THAT(watcher->seenAtEndOfFrame, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(watcher->completedAt, 4);
    EXPECT_EQ(watcher->noticedAt, 5);
    EXPECT_FALSE(watcher->tween.IsActive());
}

namespace {

class QuitAfter : public Component {
public:
    explicit QuitAfter(int frames) : _frames(frames) {}
    int updates = 0;
    double realSteps = 0.0;  // the frames' steps on the real clock, added up

protected:
    void Update() override {
        realSteps += Time::UnscaledDeltaTime();
        if (++updates == _frames) {
            Engine::RequestQuit();
        }
    }

private:
    int _frames;
};

}  // namespace

TEST_F(RuntimeTest, RunUntilQuitPacesRealTimeFramesToTheTargetRate) {
    RuntimeOptions options;
    options.dataDirectory = Root();
    options.targetFrameRate = 100;
    Runtime::Initialize(options);
    QuitAfter* quitter = GameObject::Create("Quitter")->AddComponent<QuitAfter>(10);

    const auto began = std::chrono::steady_clock::now();
    const int64_t frames = Runtime::RunUntilQuit();
    const auto elapsed = std::chrono::steady_clock::now() - began;

    EXPECT_EQ(frames, 10);
    EXPECT_EQ(quitter->updates, 10);
    // Nine full periods are slept out before the tenth frame; none after it.
    EXPECT_GE(elapsed, std::chrono::milliseconds(90));
    // Frames are timed by the real clock: their steps add up to the periods slept (a frame
    // that came late is followed by one at once, so no single step says much).
    EXPECT_GE(quitter->realSteps, 0.08);
    EXPECT_GE(Time::RealtimeExact(), 0.08);
}

TEST_F(RuntimeTest, RunUntilQuitWithFixedStepsAndNoPacing) {
    RuntimeOptions options = FixedStep(0.25f);
    // A target rate of 0 turns pacing off, so the thousand frames run without sleeping. Game time
    // follows the fixed step alone: 1000 × 0.25 = 250 seconds.
    options.targetFrameRate = 0;
    Runtime::Initialize(options);
    GameObject::Create("Quitter")->AddComponent<QuitAfter>(1000);

    EXPECT_EQ(Runtime::RunUntilQuit(), 1000);
    EXPECT_DOUBLE_EQ(Time::GameTimeExact(), 250.0);
    // Once asked to quit, it stays asked until the next run.
    EXPECT_EQ(Runtime::RunUntilQuit(), 0);
}
