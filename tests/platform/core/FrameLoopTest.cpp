// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CoreFixture.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

using namespace Platform;
using ::testing::ElementsAre;

namespace {

class FrameLoop : public CoreTest::EngineTest {
protected:
    std::vector<std::string> journal;

    // Gives each listed phase a hook that journals a label. Setting a hook again replaces the
    // earlier one, which a test can use to write something else for one phase.
    void HookEveryPhase() {
        const std::pair<FramePhase, const char*> phases[] = {
            {FramePhase::PollEvents, "poll"},
            {FramePhase::MainThreadQueue, "queue"},
            {FramePhase::Tweens, "tweens"},
            {FramePhase::LateTweens, "late tweens"},
            {FramePhase::RenderWorld, "render world"},
            {FramePhase::RenderUI, "render ui"}};
        for (const auto& [phase, name] : phases) {
            Engine::SetHook(phase, [this, label = std::string(name)] { journal.push_back(label); });
        }
    }
};

// Journals its Start/Update/LateUpdate and runs a routine that journals each resumption.
class Stepper : public Component {
public:
    explicit Stepper(std::vector<std::string>& journal) : _journal(journal) {}

protected:
    // Both routines start in the first frame but wait for different points: the end of that same
    // frame for one, the next frame for the other.
    void Start() override {
        _journal.push_back("Start");
        StartRoutine(Resumptions());
        StartRoutine(EndOfFrames());
    }
    void Update() override { _journal.push_back("Update"); }
    void LateUpdate() override { _journal.push_back("LateUpdate"); }
    void OnDestroy() override { _journal.push_back("OnDestroy"); }

private:
    // Neither routine ever returns; each goes on until its component is gone.
    Routine Resumptions() {
        for (;;) {
            co_await NextFrame{};
            _journal.push_back("routine");
        }
    }
    Routine EndOfFrames() {
        for (;;) {
            co_await WaitForEndOfFrame{};
            _journal.push_back("end of frame");
        }
    }
    std::vector<std::string>& _journal;
};

}  // namespace

TEST_F(FrameLoop, PhasesRunInTheFixedOrder) {
    HookEveryPhase();
    GameObject* object = GameObject::Create("O");
    object->AddComponent<Stepper>(journal);
    // The first frame gets Start and the first waits out of the way, so the journal below shows an
    // ordinary frame.
    Frame();
    journal.clear();
    // The clocks have advanced by the time the work queue runs.
    Engine::SetHook(FramePhase::MainThreadQueue, [this] {
        journal.push_back("queue at frame " + std::to_string(Time::FrameCount()));
    });
    // Destroying is put off: the object still gets its Update, routines and LateUpdate in the
    // coming frame, and OnDestroy runs after the end-of-frame routine.
    Destroy(object);
    Frame();
    EXPECT_THAT(journal, ElementsAre("poll", "queue at frame 2", "Update", "routine", "tweens",
                                     "LateUpdate", "late tweens", "render world", "render ui",
                                     "end of frame", "OnDestroy"));
}

TEST_F(FrameLoop, FirstFrameStartsBeforeUpdate) {
    HookEveryPhase();
    GameObject::Create("O")->AddComponent<Stepper>(journal);
    Frame();
    EXPECT_THAT(journal, ElementsAre("poll", "queue", "Start", "Update", "tweens", "LateUpdate",
                                     "late tweens", "render world", "render ui", "end of frame"))
        << "routines started in Start wait for the next frame, except the end-of-frame one";
}

TEST_F(FrameLoop, FixedStepsDriveBothClocks) {
    EXPECT_EQ(Time::FrameCount(), 0);
    // Four steps of 0.25 bring both clocks to 1.0.
    Engine::StepFrames(4, 0.25f);
    EXPECT_EQ(Time::FrameCount(), 4);
    EXPECT_FLOAT_EQ(Time::GameTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 1.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);

    // At half speed a step of 1.0 moves the game clock by 0.5, from 1.0 to 1.5, and the real clock
    // by the full 1.0, to 2.0.
    Time::SetTimeScale(0.5f);
    Frame(1.0f);  // fixed steps are not clamped
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::GameTime(), 1.5f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 2.0f);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 2.0f);

    Log::Capture capture;
    Time::SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f) << "a negative scale is refused";
    Time::SetTimeScale(0.0f);
    Frame(1.0f);
    EXPECT_FLOAT_EQ(Time::GameTime(), 1.5f) << "a zero scale freezes the game clock";
    // The real clock went from 2.0 to 3.0 in the frozen frame before; this step must not turn it
    // back.
    Frame(-3.0f);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 3.0f) << "a negative step counts as 0";
    // One warning for the negative scale and one for the negative step. A scale of zero is a valid
    // setting and gives none.
    EXPECT_EQ(capture.Count(Log::Severity::Warning), 2u);

    Time::SetTargetFrameRate(30);
    EXPECT_EQ(Time::TargetFrameRate(), 30);
}

TEST_F(FrameLoop, MeasuredFramesClampTheGameStep) {
    Time::SetMaximumDeltaTime(0.01f);
    Engine::RunFrame();
    EXPECT_EQ(Time::DeltaTime(), 0.0f) << "the first measured frame has no step";
    // Three times the maximum step, so the next frame has to be clamped.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Engine::RunFrame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.01f);
    EXPECT_GE(Time::RealtimeSinceStartup(), 0.03f) << "the real clock is not clamped";
}

TEST_F(FrameLoop, AFrameCannotBeSteppedFromInsideAFrame) {
    Engine::SetHook(FramePhase::RenderUI, [] { Engine::Step(0.1f); });
    // The nested Step throws inside the hook, and the exception passes through the outer frame to
    // the caller. The engine has to leave its in-frame state on the way out, or no later frame
    // could run.
    EXPECT_THROW(Frame(), std::logic_error);
    EXPECT_FALSE(Engine::InFrame());
    // Without removing the hook the next frame would throw again.
    Engine::SetHook(FramePhase::RenderUI, nullptr);
    Frame();
    // The frame that threw had already advanced the clocks, so it counts as well.
    EXPECT_EQ(Time::FrameCount(), 2);
}

TEST(Clock, FixedTimeCanBeSetAndAdvanced) {
    using namespace std::chrono;
    const auto noonUtc = sys_days{year{2026} / 12 / 23} + hours{12};
    // The second argument is the offset from UTC in minutes. Noon on the 23rd plus 13 hours is
    // 01:00 on the 24th, and 23 hours later it is exactly midnight, the start of the 25th.
    Clock::SetFixed(noonUtc, minutes{13 * 60});
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::Now(), noonUtc);
    EXPECT_EQ(Clock::Today(), year{2026} / 12 / 24) << "13 hours ahead of UTC it is tomorrow";
    Clock::Advance(hours{23});
    EXPECT_EQ(Clock::Today(), year{2026} / 12 / 25);

    // One minute before the end of a leap day, so the next minute must lead to 1 March.
    Clock::SetFixedLocal(local_days{year{2024} / 2 / 29} + hours{23} + minutes{59});
    EXPECT_EQ(Clock::Today(), year{2024} / 2 / 29);
    Clock::Advance(minutes{1});
    EXPECT_EQ(Clock::Today(), year{2024} / 3 / 1);

    // This test has no fixture to restore the clock, so it does so itself.
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFixed());
    // Read before Clock::Now, so the later reading cannot be smaller.
    const auto before = system_clock::now();
    EXPECT_GE(Clock::Now(), before);
}

TEST(Clock, ARunningClockCanBeMovedToAnotherDay) {
    using namespace std::chrono;
    Clock::SetFixed(sys_days{year{2026} / 3 / 5});
    Clock::SetToday(year{2030} / 1 / 1);
    EXPECT_EQ(Clock::Today(), year{2026} / 3 / 5) << "a fixed clock stays as it was set";

    Clock::UseSystem();
    const year_month_day system = Clock::Today();
    Clock::SetToday(year{2026} / 3 / 5);
    EXPECT_FALSE(Clock::IsFixed());
    EXPECT_EQ(Clock::Today(), year{2026} / 3 / 5);
    // The time of day is the system's: only whole days lie between them.
    const auto shift = Clock::Now() - system_clock::now();
    const auto days = sys_days{year{2026} / 3 / 5} - sys_days{system};
    // The two readings of the time are not taken at the same instant, hence a tolerance instead of
    // equality.
    EXPECT_LT(abs(shift - days), hours{1});
    // A second move sets the day anew instead of adding to the first shift.
    Clock::SetToday(year{2026} / 3 / 6);
    EXPECT_EQ(Clock::Today(), year{2026} / 3 / 6);
    Clock::UseSystem();
    // Going back to the system clock drops the shift as well.
    EXPECT_EQ(Clock::Today(), system);
}
