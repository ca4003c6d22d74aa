// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "TweenFixture.hpp"
#include "platform/core/Log.hpp"

using namespace Platform::Tweening;

namespace {

// Tests single tweens and the manager behind them: timing, start and end values, eases, control
// calls, callbacks, targets, lists and storage. Tweens read and write local probes or variables
// through getters and setters, while the tests supply the frame times, so each expected number can
// be worked out by hand. Linear eases make the value follow time directly: 0 to 10 over 1 s gives
// 2.5 after 0.25 s. Tables of cases start each row with a reset, which removes tweens that still
// point at the previous row's variables. Several tests act from inside callbacks, while the
// manager is in the middle of an update.
struct TimingCase {
    const char* name;
    float duration;
    float delay;
    int loops;
    LoopType loopType;
    float dt;
    std::vector<float> values;  // 0 -> 10 linear, after each frame
    int completesAfter;         // frame (1-based) after which it is complete; 0: never
};

// Time left over from a delay or a loop carries into the same frame. With a delay of 0.3 and
// frames of 0.25, frame two is at 0.5 s, so the tween has run 0.2 s and reads 2. On the boundary
// between two restart loops the value is already the next loop's start, 0, and 10 appears only at
// the very end. The delay is paid before the first loop alone.
const TimingCase TimingCases[] = {
    {"plain", 1.0f, 0.0f, 1, LoopType::Restart, 0.25f, {2.5f, 5.0f, 7.5f, 10.0f}, 4},
    {"delayed", 1.0f, 0.5f, 1, LoopType::Restart, 0.25f, {0, 0, 2.5f, 5, 7.5f, 10}, 6},
    {"delay ends mid-frame", 1.0f, 0.3f, 1, LoopType::Restart, 0.25f, {0, 2, 4.5f, 7, 9.5f, 10}, 6},
    {"step over the end", 1.0f, 0.0f, 1, LoopType::Restart, 0.75f, {7.5f, 10}, 2},
    {"restart loops", 1.0f, 0.0f, 2, LoopType::Restart, 0.5f, {5, 0, 5, 10}, 4},
    {"yoyo loops", 1.0f, 0.0f, 2, LoopType::Yoyo, 0.5f, {5, 10, 5, 0}, 4},
    {"incremental loops", 1.0f, 0.0f, 2, LoopType::Incremental, 0.5f, {5, 10, 15, 20}, 4},
    {"delay paid once", 1.0f, 0.5f, 2, LoopType::Restart, 0.5f, {0, 5, 0, 5, 10}, 5},
    {"endless", 0.5f, 0.0f, -1, LoopType::Restart, 0.25f, {5, 0, 5, 0, 5, 0, 5}, 0},
    {"zero duration", 0.0f, 0.0f, 1, LoopType::Restart, 0.25f, {10}, 1},
};

}  // namespace

TEST_F(TweenTest, TimingOverFixedStepsWithDelaysAndLoops) {
    for (const TimingCase& c : TimingCases) {
        SCOPED_TRACE(c.name);
        Tweens::Reset();
        Probe p;
        int starts = 0, steps = 0, completes = 0;
        Tween t = Tweens::To(p.Get(), p.Set(), 10.0f, c.duration)
                      .SetEase(Ease::Linear)
                      .SetDelay(c.delay)
                      .SetLoops(c.loops, c.loopType)
                      .OnStart([&] { ++starts; })
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        for (size_t i = 0; i < c.values.size(); ++i) {
            Frame(c.dt);
            EXPECT_NEAR(p.value, c.values[i], 1e-5f) << "after frame " << i + 1;
            // Frames count from 1 and the index from 0, hence the + 1; zero marks the endless row,
            // which must still be active after its last frame.
            const bool done = c.completesAfter != 0 && static_cast<int>(i) + 1 >= c.completesAfter;
            EXPECT_EQ(t.IsActive(), !done) << "after frame " << i + 1;
        }
        // Starting is reported once per tween, not once per loop.
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(completes, c.completesAfter != 0 ? 1 : 0);
        // The endless row is left out, because its number of finished loops depends on how many
        // frames the row lists rather than on a loop count.
        if (c.loops > 0 && c.completesAfter != 0) {
            EXPECT_EQ(steps, c.loops);
        }
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenBeginsAfterItsDelay) {
    Probe p;
    Tweens::To(p.Get(), p.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frame(0.25f);
    p.value = 4.0f;  // changed while the tween waits
    Frame(0.25f);    // begins here, at its start
    EXPECT_FLOAT_EQ(p.value, 4.0f);
    Frame(0.5f);
    // Half of the way from 4 to 10. Had the start been read at creation, when the value was 0,
    // this would be 5.
    EXPECT_FLOAT_EQ(p.value, 7.0f);
}

TEST_F(TweenTest, EndValueIsExactAndRelativeEndAddsToTheStart) {
    Probe p;
    p.value = 0.1f;
    Tweens::To(p.Get(), p.Set(), 0.7f, 0.3f).SetEase(Ease::OutBack);
    Frames(3, 0.1f);
    // Three times 0.1f need not add up to 0.3f exactly, so one more frame makes sure that the end
    // is passed. OutBack runs beyond the end before it settles, yet the last value written must be
    // 0.7f to the bit.
    Frame(0.1f);
    EXPECT_EQ(p.value, 0.7f);

    Probe q;
    q.value = 2.0f;
    Tweens::To(q.Get(), q.Set(), 5.0f, 1.0f).SetRelative();
    Frame(1.0f);
    // With a relative end the 5 is an offset: 2 + 5 = 7.
    EXPECT_EQ(q.value, 7.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndIsASetting) {
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
    Probe a, b, c;
    Tweens::To(a.Get(), a.Set(), 10.0f, 1.0f);
    Tweens::SetDefaultEase(Ease::Linear);
    Tweens::To(b.Get(), b.Set(), 10.0f, 1.0f);
    Tweens::To(c.Get(), c.Set(), 10.0f, 1.0f).SetEase(Ease::Unset);  // resolved when evaluated
    // Changed after all three were made, so it affects just the tween whose ease is still unset:
    // 10 * 0.5 * 0.5 = 2.5. The first keeps OutQuad (7.5) and the second Linear (5).
    Tweens::SetDefaultEase(Ease::InQuad);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(a.value, 7.5f);  // ease chosen when created
    EXPECT_FLOAT_EQ(b.value, 5.0f);
    EXPECT_FLOAT_EQ(c.value, 2.5f);
}

TEST_F(TweenTest, ValueKindsInterpolateEveryComponent) {
    Vec2 v2{1, 2};
    Vec3 v3{0, 0, 0};
    Color colour{1, 1, 1, 0};
    Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{3, 6}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](const Vec3& v) { v3 = v; }, Vec3{2, -4, 8}, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color{0, 0.5f, 1, 1}, 1.0f)
        .SetEase(Ease::Linear);
    float plain = 0;
    // This form takes its start and end directly and has a setter but no getter, so it suits
    // values that are not stored anywhere.
    Tweens::Value(10.0f, 20.0f, 1.0f, [&](float v) { plain = v; }).SetEase(Ease::Linear);
    Frame(0.5f);
    EXPECT_EQ(v2, (Vec2{2, 4}));
    EXPECT_EQ(v3, (Vec3{1, -2, 4}));
    EXPECT_EQ(colour, (Color{0.5f, 0.75f, 1, 0.5f}));
    EXPECT_FLOAT_EQ(plain, 15.0f);
    Frame(0.5f);
    EXPECT_EQ(colour, (Color{0, 0.5f, 1, 1}));
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndFiresOnCompleteOnlyWhenAsked) {
    for (const bool withCallbacks : {true, false}) {
        SCOPED_TRACE(withCallbacks);
        Tweens::Reset();
        Probe p;
        Tween t = Tweens::To(p.Get(), p.Set(), 10.0f, 1.0f)
                      .SetDelay(5.0f)  // not even started yet
                      .SetLoops(3)
                      .OnStart(p.Note("start"))
                      .OnStepComplete(p.Note("step"))
                      .OnComplete(p.Note("complete"))
                      .OnKill(p.Note("kill"));
        Frame(0.25f);
        t.Complete(withCallbacks);
        EXPECT_EQ(p.value, 10.0f);
        EXPECT_FALSE(t.IsActive());  // auto-kill
        // Completing early catches up on the callbacks that had not run yet: the start, one step
        // for each of the three loops, then the completion. Killing is reported in either case,
        // since the finished tween is removed.
        const std::vector<std::string> expected =
            withCallbacks
                ? std::vector<std::string>{"start", "step", "step", "step", "complete", "kill"}
                : std::vector<std::string>{"kill"};
        EXPECT_EQ(p.log, expected);
    }
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenStaysQueryableAndCanRestart) {
    Probe p;
    int starts = 0;
    Tween t = Tweens::To(p.Get(), p.Set(), 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnStart([&] { ++starts; });
    Frame(1.5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    // The frame ran 0.5 s too far, but elapsed time stops at the tween's length.
    EXPECT_FLOAT_EQ(t.Elapsed(), 1.0f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    t.Play();  // playing a complete tween does nothing
    EXPECT_FALSE(t.IsPlaying());
    t.Complete();  // already complete: nothing happens
    EXPECT_TRUE(t.IsActive());

    t.Restart();
    // The start value is written by Restart itself, before any further frame.
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_TRUE(t.IsPlaying());
    Frame(0.5f);
    EXPECT_FLOAT_EQ(p.value, 5.0f);
    // The restart plays the tween again without reporting a second start, so setup done in that
    // callback happens once.
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, KillLeavesTheValueOrCompletesFirst) {
    Probe p, q;
    Tween t = Tweens::To(p.Get(), p.Set(), 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete(p.Note("complete"))
                  .OnKill(p.Note("kill"));
    Tween u = Tweens::To(q.Get(), q.Set(), 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete(q.Note("complete"))
                  .OnKill(q.Note("kill"));
    Frame(0.5f);
    t.Kill();
    // Completing first writes the end value and runs the completion callback before the kill
    // callback; the plain kill above leaves the value at 5 and skips completion.
    u.Kill(true);
    EXPECT_FLOAT_EQ(p.value, 5.0f);
    EXPECT_EQ(p.log, (std::vector<std::string>{"kill"}));
    EXPECT_EQ(q.value, 10.0f);
    EXPECT_EQ(q.log, (std::vector<std::string>{"complete", "kill"}));
    // A further frame must not write to the killed tween's value.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(p.value, 5.0f);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(TweenTest, PlayPauseGotoAndRestart) {
    Probe p;
    Tween t = Tweens::To(p.Get(), p.Set(), 10.0f, 2.0f).SetEase(Ease::Linear);
    Frame(0.5f);
    t.Pause();
    Frame(0.5f);
    // The paused frame added nothing: the value is still that of 0.5 s out of 2.
    EXPECT_FLOAT_EQ(p.value, 2.5f);
    EXPECT_FALSE(t.IsPlaying());
    t.TogglePause();
    Frame(0.5f);
    EXPECT_FLOAT_EQ(p.value, 5.0f);

    // The position is absolute, not an offset from the current 1 s: 1.5 of 2 s gives 7.5 at once,
    // without waiting for a frame. Unless told to play, the tween stays paused there.
    t.Goto(1.5f);  // forward, then paused
    EXPECT_FLOAT_EQ(p.value, 7.5f);
    EXPECT_FALSE(t.IsPlaying());
    t.Goto(0.5f, true);  // backward, playing
    EXPECT_FLOAT_EQ(p.value, 2.5f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(p.value, 5.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 1.0f);
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);

    t.Restart();
    EXPECT_EQ(p.value, 0.0f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(p.value, 2.5f);

    bool completed = false;
    t.OnComplete([&] { completed = true; });
    // Jumping does not run the completion callback, even when the jump ends the tween. Code that
    // relies on that callback has to use Complete instead.
    t.Goto(5.0f);  // past the end: complete without callbacks, then auto-killed
    EXPECT_EQ(p.value, 10.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartCanSkipTheDelay) {
    Probe p;
    Tween t = Tweens::To(p.Get(), p.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    Frame(1.5f);
    EXPECT_FLOAT_EQ(p.value, 5.0f);
    // Without the delay the tween moves in the very next frame; with it, the 0.25 s below is spent
    // waiting and the value stays at 0.
    t.Restart(false);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(p.value, 2.5f);
    t.Restart(true);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(p.value, 0.0f);
}

TEST_F(TweenTest, LatePhaseAndRealTime) {
    struct Case {
        const char* name;
        UpdateType type;
        bool ignoreTimeScale;
        float expectedAfterNormal;
        float expectedAfterLate;
    };
    // One frame with the game clock stopped (time scale 0) while real time runs 0.5 s.
    const Case cases[] = {
        {"normal, scaled", UpdateType::Normal, false, 0.0f, 0.0f},
        {"normal, real time", UpdateType::Normal, true, 5.0f, 5.0f},
        {"late, scaled", UpdateType::Late, false, 0.0f, 0.0f},
        {"late, real time", UpdateType::Late, true, 0.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::Reset();
        Probe p;
        Tweens::To(p.Get(), p.Set(), 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetUpdate(c.type, c.ignoreTimeScale);
        // The same two calls are made for each row. Game time stands still, so a row that follows
        // game time must stay at 0, while a late row that follows real time moves in the second
        // call and not in this one.
        Tweens::Update(0.0f, 0.5f, UpdateType::Normal);
        EXPECT_FLOAT_EQ(p.value, c.expectedAfterNormal);
        Tweens::Update(0.0f, 0.5f, UpdateType::Late);
        EXPECT_FLOAT_EQ(p.value, c.expectedAfterLate);
        Tweens::Reset();  // the probe goes out of scope
    }
    // SetUpdate(bool) keeps the phase.
    Probe late;
    Tweens::To(late.Get(), late.Set(), 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Late)
        .SetUpdate(true);
    // The later call with just the flag must leave the tween in the late phase, so this normal
    // update does not move it.
    Tweens::Update(0.0f, 0.5f, UpdateType::Normal);
    EXPECT_EQ(late.value, 0.0f);
    Tweens::Update(0.0f, 0.5f, UpdateType::Late);
    EXPECT_FLOAT_EQ(late.value, 5.0f);
}

TEST_F(TweenTest, EndlessRestartLoopsKeepGoingAndStepCompleteFiresEachLoop) {
    Probe p;
    int steps = 0;
    Tween t = Tweens::To(p.Get(), p.Set(), 10.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1)
                  .OnStepComplete([&] { ++steps; });
    // 400 * 0.125 = 50 s, and 50 / 0.5 gives 100 loops. Both numbers are exact in binary, so the
    // last frame ends right on a loop boundary.
    Frames(400, 0.125f);  // 100 loops
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(steps, 100);
    EXPECT_EQ(t.CompletedLoops(), 100);
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    Frame(1.25f);  // a long frame crosses two more loops
    // From the boundary, 1.25 s is two loops and a half: each crossed loop is reported even within
    // one frame, and the value ends half way, at 5.
    EXPECT_EQ(steps, 102);
    EXPECT_FLOAT_EQ(p.value, 5.0f);
    // An endless tween has no last loop to jump to, so completing it finishes the loop it is in.
    t.Complete();  // ends at the end of the current loop
    EXPECT_EQ(p.value, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillOrCompleteFromInsideOwnCallbacks) {
    struct Case {
        const char* name;
        int loops;
        // Which callback acts, and what it does to its own tween.
        enum class Where { Start, Update, StepComplete, Complete } where;
        enum class What { Kill, KillCompleting, Complete, CompleteSilently, Restart } what;
        float expectedValue;
        int expectedCompletes;
    };
    using W = Case::Where;
    using A = Case::What;
    // The frames below are 0.25 s and then 1 s. Killing in the update callback leaves 2.5, as the
    // value is written before that callback. The step rows expect 10: the loop ends at 1 s within
    // the second frame, and the 0.25 s left must not start another loop. Restarting on completion
    // likewise drops the rest of the frame and leaves 0.
    const Case cases[] = {
        {"start kills", 1, W::Start, A::Kill, 0.0f, 0},
        {"update kills", 1, W::Update, A::Kill, 2.5f, 0},
        {"update kills completing", 1, W::Update, A::KillCompleting, 10.0f, 1},
        {"update completes", 1, W::Update, A::Complete, 10.0f, 1},
        {"update completes silently", 1, W::Update, A::CompleteSilently, 10.0f, 0},
        {"step complete kills an endless tween", -1, W::StepComplete, A::Kill, 10.0f, 0},
        {"step complete completes an endless tween", -1, W::StepComplete, A::Complete, 10.0f, 1},
        {"complete kills", 1, W::Complete, A::Kill, 10.0f, 1},
        {"complete kills completing", 1, W::Complete, A::KillCompleting, 10.0f, 1},
        {"complete restarts", 1, W::Complete, A::Restart, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::Reset();
        Probe p;
        int completes = 0, kills = 0, acted = 0;
        // Made before the callbacks because they capture the handle by reference; it must refer to
        // the real tween by the time one of them runs.
        Tween t;
        auto act = [&] {
            // Completing or restarting from a callback can lead back into the same callback, so
            // without this guard the action could repeat itself. The counter is captured by
            // reference, so copies of this lambda share it.
            if (acted++ > 0) {
                return;  // act once only
            }
            switch (c.what) {
                case A::Kill:
                    t.Kill();
                    break;
                case A::KillCompleting:
                    t.Kill(true);
                    break;
                case A::Complete:
                    t.Complete(true);
                    break;
                case A::CompleteSilently:
                    t.Complete(false);
                    break;
                case A::Restart:
                    t.Restart();
                    break;
            }
        };
        t = Tweens::To(p.Get(), p.Set(), 10.0f, 1.0f)
                .SetEase(Ease::Linear)
                .SetLoops(c.loops)
                .OnComplete([&] { ++completes; })
                .OnKill([&] { ++kills; });
        switch (c.where) {
            case W::Start:
                t.OnStart(act);
                break;
            case W::Update:
                t.OnUpdate(act);
                break;
            case W::StepComplete:
                t.OnStepComplete(act);
                break;
            case W::Complete:
                // Setting a callback replaces the earlier one, so this one has to count the
                // completion itself before it acts.
                t.OnComplete([&, act] {
                    ++completes;
                    act();
                });
                break;
        }
        Frame(0.25f);
        Frame(1.0f);
        EXPECT_FLOAT_EQ(p.value, c.expectedValue);
        EXPECT_EQ(completes, c.expectedCompletes);
        const bool restarted = c.what == A::Restart;
        // Each action except the restart ends with exactly one kill report, even when the tween is
        // killed while it is completing.
        EXPECT_EQ(kills, restarted ? 0 : 1);
        EXPECT_EQ(t.IsActive(), restarted);
        Frame(0.25f);  // nothing left over misbehaves
    }
}

TEST_F(TweenTest, TweensCreatedOrKilledDuringUpdateDoNotCorruptTheFrame) {
    Probe a, b, c;
    Tween later;
    Tween created;
    Tweens::To(a.Get(), a.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (!created) {
            created = Tweens::To(b.Get(), b.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
            // This tween was made after the one being updated, so its turn in this frame has not
            // come yet and it must be skipped when it does.
            later.Kill();  // a tween further down the list this very frame
            // Adds enough tweens that the storage may have to move while the manager is still
            // walking through it and running this callback.
            for (int i = 0; i < 50; ++i) {
                Tweens::Value(0, 1, 1, [](float) {});  // forces the storage to grow
            }
        }
    });
    later = Tweens::To(c.Get(), c.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(a.value, 2.5f);
    // Tweens made during an update wait for the next one, so their first step is a whole frame;
    // after the second frame this one reads 2.5.
    EXPECT_EQ(b.value, 0.0f);  // starts next update
    EXPECT_EQ(c.value, 0.0f);  // killed before its turn
    EXPECT_TRUE(created.IsActive());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(b.value, 2.5f);
    EXPECT_FLOAT_EQ(a.value, 5.0f);
}

TEST_F(TweenTest, PunchesOscillateAndReturnExactlyToTheStart) {
    struct Case {
        float duration;
        int vibrato;
        float elasticity;
        Ease ease;
        float dt;
    };
    const Case cases[] = {
        {1.0f, 5, 1.0f, Ease::OutQuad, 1.0f / 30.0f},  // a blocked tile's shake
        {0.2f, 1, 1.0f, Ease::InOutExpo, 1.0f / 30.0f},
        {0.5f, 10, 0.0f, Ease::Linear, 0.01f},
        {0.7f, 20, 0.5f, Ease::OutBack, 0.013f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vibrato << " / " << c.elasticity);
        Tweens::Reset();
        Probe p;
        p.value = 1.3f;
        Tweens::Punch(p.Get(), p.Set(), 0.2f, c.duration, c.vibrato, c.elasticity).SetEase(c.ease);
        float highest = p.value, lowest = p.value;
        // The limit keeps a punch that fails to finish from hanging the test; the check below then
        // reports it.
        for (int i = 0; i < 1000 && Tweens::TotalActive() > 0; ++i) {
            Frame(c.dt);
            highest = std::max(highest, p.value);
            lowest = std::min(lowest, p.value);
        }
        EXPECT_EQ(Tweens::TotalActive(), 0);
        EXPECT_EQ(p.value, 1.3f);  // exactly
        // The swing must reach more than half the punch of 0.2 but not go beyond it, apart from
        // rounding.
        EXPECT_GT(highest, 1.3f + 0.1f);
        EXPECT_LE(highest, 1.3f + 0.2f + 1e-5f);
        // A swing to the other side is expected only with some elasticity and enough swings in the
        // given time. The product is 5 in the first row and 14 in the last, but 0.2 in the second,
        // which is too short to show one.
        if (c.elasticity > 0.0f && static_cast<float>(c.vibrato) * c.duration >= 3.0f) {
            EXPECT_LT(lowest, 1.3f - 0.02f);
        } else if (c.elasticity == 0.0f) {
            // Without elasticity the value may swing out and return, but must not pass below its
            // start.
            EXPECT_GE(lowest, 1.3f);
        }
    }
    // Vectors punch along their direction; the rotation of a blocked tile ends where it was.
    Vec3 rotation{0, 0, 30};
    Tween punch = Tweens::Punch([&] { return rotation; }, [&](Vec3 v) { rotation = v; },
                                Vec3{0, 0, 10}, 1.0f, 5, 1.0f);
    Frame(0.1f);
    EXPECT_EQ(rotation.x, 0.0f);
    EXPECT_GT(rotation.z, 30.0f);
    // The end of a punch is where it began, so completing it early restores 30 rather than adding
    // the 10.
    punch.Complete();
    EXPECT_EQ(rotation, (Vec3{0, 0, 30}));
}

TEST_F(TweenTest, RotationBeyond360VersusShortestPath) {
    struct Case {
        const char* name;
        float from;
        float to;
        RotateMode mode;
        std::vector<float> quarters;  // after each quarter of the duration (linear)
    };
    // Results are not wrapped into one turn. The shortest way from 350 to 10 is 20 degrees up, so
    // it ends at 370, which is the same direction as 10. In that mode a target of 720 is no turn
    // at all from 0, whereas the other mode goes through every degree of it.
    const Case cases[] = {
        {"beyond 360 spins twice", 0, 720, RotateMode::Beyond360, {180, 360, 540, 720}},
        {"beyond 360 one turn backwards", 0, -360, RotateMode::Beyond360, {-90, -180, -270, -360}},
        {"shortest goes +20", 350, 10, RotateMode::Shortest, {355, 360, 365, 370}},
        {"shortest goes -20", 10, 350, RotateMode::Shortest, {5, 0, -5, -10}},
        {"shortest: a full turn is no turn", 0, 720, RotateMode::Shortest, {0, 0, 0, 0}},
        {"shortest: 90 goes +90", 0, 90, RotateMode::Shortest, {22.5f, 45, 67.5f, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::Reset();
        float angle = c.from;
        Tweens::Rotate([&] { return angle; }, [&](float a) { angle = a; }, c.to, 1.0f, c.mode)
            .SetEase(Ease::Linear);
        for (const float expected : c.quarters) {
            Frame(0.25f);
            EXPECT_NEAR(angle, expected, 1e-4f);
        }
    }
    // Euler angles turn per axis.
    Vec3 euler{350, 0, 0};
    Tweens::Rotate([&] { return euler; }, [&](Vec3 v) { euler = v; }, Vec3{10, 0, 720}, 1.0f,
                   RotateMode::Beyond360)
        .SetEase(Ease::Linear);
    Frame(0.5f);
    // The numbers are taken as they are: from 350 down to 10 is -340, and half of that leads to
    // 180.
    EXPECT_NEAR(euler.x, 180.0f, 1e-4f);  // the long way: 350 -> 10 through 180
    EXPECT_NEAR(euler.z, 360.0f, 1e-4f);
}

TEST_F(TweenTest, TextIsRevealedCharacterByCharacter) {
    std::string text;
    std::vector<std::string> seen;
    Tweens::Text([&] { return text; },
                 [&](const std::string& s) {
                     text = s;
                     seen.push_back(s);
                 },
                 "...", 0.15f)
        .SetEase(Ease::Linear);
    // Each frame is a third of the duration and so reveals one of the three characters.
    Frames(3, 0.05f);
    EXPECT_EQ(seen, (std::vector<std::string>{".", "..", "..."}));

    struct Case {
        std::string start, end;
        size_t shown;
        bool rich;
        std::string expected;
    };
    // The count applies to visible characters: tags cost nothing when rich text is on, and a tag
    // open at the cut gets its closing tag. What the new text has not covered yet still shows the
    // start text, so "abcdef" with one character of "XY" becomes "Xbcdef". The accented letter
    // takes two bytes but counts as one.
    const Case cases[] = {
        {"", "Hello", 2, true, "He"},
        {"abcdef", "XY", 1, true, "Xbcdef"},  // the rest of the start text follows
        {"", "<b>Hi</b> there", 1, true, "<b>H</b>"},
        {"", "<b>Hi</b> there", 1, false, "<"},
        {"", "h\xC3\xA9llo", 2, true, "h\xC3\xA9"},  // a code point is never cut
        {"", "a<color=red>bc</color>", 2, true, "a<color=red>b</color>"},
        {"", "a < b", 3, true, "a <"},  // an unclosed '<' is a character
    };
    // One string is reused for all rows, so each call has to replace what the previous one left.
    std::string out;
    for (const Case& c : cases) {
        Detail::RevealText(c.start, c.end, c.shown, c.rich, out);
        EXPECT_EQ(out, c.expected) << c.end << " / " << c.shown;
    }
    // H, i, a space and the five letters of the last word make 8; the two tags and the second byte
    // of the accented letter do not count.
    EXPECT_EQ(Detail::VisibleLength("<b>Hi</b> th\xC3\xA9re", true), 8u);
}

TEST_F(TweenTest, PathMovesAtConstantSpeedThroughItsPoints) {
    Vec3 at{0, 0, 0};
    // The path begins at the getter's value, so its length is 1 to the first point plus 3 to the
    // second, 4 units in all. Time is shared out by length, not by point: 0.125 s gives 0.5 units,
    // and half the time ends one unit up the second leg.
    Tweens::Path([&] { return at; }, [&](Vec3 v) { at = v; }, {{1, 0, 0}, {1, 3, 0}}, 1.0f)
        .SetEase(Ease::Linear);
    Frame(0.125f);
    EXPECT_NEAR(at.x, 0.5f, 1e-5f);
    Frame(0.375f);  // half way: 2 of 4 units
    EXPECT_NEAR(at.x, 1.0f, 1e-5f);
    EXPECT_NEAR(at.y, 1.0f, 1e-5f);
    Frame(0.5f);
    EXPECT_EQ(at, (Vec3{1, 3, 0}));
}

TEST_F(TweenTest, KillByTarget) {
    int a = 0, b = 0;
    Probe p;
    // Targets are compared by address; the integers themselves are not read or written.
    Tween onA1 = Tweens::To(p.Get(), p.Set(), 1.0f, 1.0f).SetTarget(&a);
    Tween onA2 = Tweens::To(p.Get(), p.Set(), 1.0f, 1.0f).SetTarget(&a).SetDelay(2.0f);
    Tween onB = Tweens::To(p.Get(), p.Set(), 1.0f, 1.0f).SetTarget(&b);
    Tween untargeted = Tweens::To(p.Get(), p.Set(), 1.0f, 1.0f);
    Sequence holdsA =
        Tweens::CreateSequence().Append(Tweens::To(p.Get(), p.Set(), 1.0f, 1.0f).SetTarget(&a));
    Frame(0.1f);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    // Null matches nothing. Otherwise this call would also end the tween that has no target.
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    // The three are the running tween, the one still waiting in its delay, and the sequence, which
    // is found through the tween inside it and is killed as a whole.
    EXPECT_EQ(Tweens::Kill(&a), 3);
    EXPECT_FALSE(onA1.IsActive());
    EXPECT_FALSE(onA2.IsActive());
    EXPECT_FALSE(holdsA.IsActive());
    EXPECT_TRUE(onB.IsActive());
    EXPECT_TRUE(untargeted.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(&a));

    bool completed = false;
    onB.OnComplete([&] { completed = true; });
    EXPECT_EQ(Tweens::Kill(&b, true), 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(p.value, 1.0f);
}

TEST_F(TweenTest, PlayingAndPausedLists) {
    Probe p;
    Tween playing = Tweens::To(p.Get(), p.Set(), 1.0f, 1.0f);
    Tween paused = Tweens::To(p.Get(), p.Set(), 1.0f, 1.0f);
    Tween done = Tweens::To(p.Get(), p.Set(), 1.0f, 0.1f).SetAutoKill(false);
    Tween nested = Tweens::To(p.Get(), p.Set(), 1.0f, 1.0f);
    Sequence sequence = Tweens::CreateSequence().Append(nested);
    paused.Pause();
    // Long enough to finish the 0.1 s tween, which is kept because auto-kill is off, while the
    // others are still under way.
    Frame(0.2f);

    // Filled with empty handles first, to show that the calls replace the contents of the vector
    // instead of adding to them.
    std::vector<Tween> buffer{Tween{}, Tween{}, Tween{}, Tween{}, Tween{}};
    Tweens::PlayingTweens(buffer);
    EXPECT_EQ(buffer, (std::vector<Tween>{playing, sequence}));
    Tweens::PausedTweens(buffer);
    EXPECT_EQ(buffer, (std::vector<Tween>{paused, done}));
    // The four are the playing, the paused and the finished tween plus the sequence; the nested
    // tween is part of the sequence and is not counted.
    EXPECT_EQ(Tweens::TotalActive(), 4);
    EXPECT_EQ(Tweens::TotalPlaying(), 2);

    // The usual clean-up: kill every paused tween without completing it.
    for (const Tween& t : Tweens::PausedTweens()) {
        t.Kill();
    }
    EXPECT_TRUE(Tweens::PausedTweens().empty());
    EXPECT_EQ(Tweens::PlayingTweens().size(), 2u);
    // What is left is one tween and the sequence. The nested tween ends with its sequence but does
    // not add to the number returned.
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(Tweens::TotalActive(), 0);
    EXPECT_FALSE(nested.IsActive());
}

TEST_F(TweenTest, HandleToAKilledTweenIsSafe) {
    Probe p, q;
    Tween dead = Tweens::To(p.Get(), p.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
    dead.Kill();
    Frame(0.1f);  // its storage is recycled here
    Tween fresh = Tweens::To(q.Get(), q.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
    // Both handles now name the same slot, so the index alone cannot tell them apart, and the old
    // handle must still not reach the new tween.
    EXPECT_EQ(fresh.Handle().index, dead.Handle().index);  // the same slot, reused

    EXPECT_FALSE(dead.IsActive());
    EXPECT_FALSE(static_cast<bool>(dead));
    // Setters on a dead handle do nothing but still return a handle, so a chain of calls needs no
    // check in between. A callback given this way is not run.
    dead.SetEase(Ease::InQuad).SetDelay(3).SetLoops(4).SetTarget(&p).OnComplete([] {
        ADD_FAILURE() << "callback on a dead handle ran";
    });
    dead.Pause();
    dead.Goto(0.5f);
    dead.Complete();
    dead.Restart();
    dead.Kill(true);
    EXPECT_FALSE(dead.IsPlaying());
    EXPECT_FALSE(dead.IsComplete());
    EXPECT_EQ(dead.Elapsed(), 0.0f);
    EXPECT_EQ(dead.Duration(), 0.0f);
    EXPECT_EQ(dead.Target(), nullptr);

    EXPECT_TRUE(fresh.IsPlaying());
    Frame(0.5f);
    // Had any of the calls through the old handle reached the shared slot, the ease, delay,
    // position or state of this tween would have changed and 0.5 s would not give 5.
    EXPECT_FLOAT_EQ(q.value, 5.0f);  // untouched by all of the above
    EXPECT_EQ(p.value, 0.0f);

    // A handle that was never assigned behaves like a dead one.
    Tween empty;
    empty.Complete();
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, CapacityPreReservesWithoutCapping) {
    Tweens::SetCapacity(10, 5);
    EXPECT_GE(Tweens::Capacity(), 15);
    std::vector<Tween> made;
    // More tweens than the 15 asked for: the capacity is a reservation, and going beyond it must
    // not refuse a tween or end an older one.
    for (int i = 0; i < 40; ++i) {
        made.push_back(Tweens::Value(0, 1, 1, [](float) {}));
    }
    EXPECT_EQ(Tweens::TotalActive(), 40);
    for (const Tween& t : made) {
        EXPECT_TRUE(t.IsActive());
    }
}

// Tweens are made and killed all session long, and their nodes are reused: a node that held a
// long sequence does not keep that room for whatever it holds next.
TEST_F(TweenTest, AKilledLongSequenceGivesBackItsRoom) {
    // The C library's count of bytes currently allocated from its heap. It covers the whole
    // process, so the test compares two readings instead of expecting a fixed number.
    const auto heldBytes = [] {
        return mallinfo2().uordblks;
    };
    // Making and killing one tween first keeps storage that the manager sets up once out of the
    // difference measured below.
    Tweens::Value(0, 1, 1, [](float) {}).Kill();  // the system's own storage exists
    Frame(0.1f);
    const size_t before = heldBytes();
    for (int round = 0; round < 3; ++round) {
        Sequence sequence = Tweens::CreateSequence();
        for (int i = 0; i < 1000; ++i) {
            sequence.AppendCallback([] {});
        }
        sequence.Kill();
        // A killed tween's node is recycled during an update, so without this frame the room could
        // not be expected back yet.
        Frame(0.1f);
    }
    // The 8 KiB leave some slack for small leftovers, but a list of a thousand callbacks at more
    // than 8 bytes each would already exceed them.
    EXPECT_LT(heldBytes(), before + 8 * 1024) << "a thousand callbacks' room is still held";
}

TEST_F(TweenTest, BadTimesCountAsZero) {
    Probe p;
    Tween t = Tweens::To(p.Get(), p.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
    Frame(std::numeric_limits<float>::quiet_NaN());
    Frame(-5.0f);
    Frame(std::numeric_limits<float>::infinity());
    // NaN, negative and infinite frame times each move the tween by nothing. Letting one through
    // could spoil the elapsed time for good, or finish the tween at once.
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_TRUE(t.IsPlaying());
    Probe q;
    // The negative duration and the NaN delay are both taken as zero, so even a frame of no length
    // finishes the tween.
    Tweens::To(q.Get(), q.Set(), 10.0f, -3.0f).SetDelay(std::numeric_limits<float>::quiet_NaN());
    Frame(0.0f);
    EXPECT_EQ(q.value, 10.0f);  // no duration: done at once
}

TEST_F(TweenTest, CallbacksMayReplaceThemselvesAndAThrowingOneDoesNotWedgeTheManager) {
    Probe p;
    std::vector<std::string> log;
    Tween t = Tweens::To(p.Get(), p.Set(), 10.0f, 1.0f).SetLoops(3);
    t.OnStepComplete([&, t]() mutable {
        log.push_back("first");
        const std::string big(64, 'x');  // a capture too large to be stored inline
        // Replaces the callback that is running at this moment. The line after it still uses the
        // old lambda's captures, so these must stay alive until the old callback returns.
        t.OnStepComplete([&log, big] { log.push_back("second " + std::to_string(big.size())); });
        log.push_back("first still running");
    });
    // One loop per frame: the first frame runs the original callback, the next two its
    // replacement.
    Frames(3, 1.0f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"first", "first still running", "second 64", "second 64"}));

    Probe q;
    bool thrown = false;
    Tweens::To(q.Get(), q.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("callback failed");
        }
    });
    // The exception passes through the update to the caller, and the manager must be left able to
    // run the next frame.
    EXPECT_THROW(Frame(0.25f), std::runtime_error);
    Frame(0.25f);  // the manager goes on
    // Two frames of 0.25 s make 5, so the frame in which the callback threw still counted.
    EXPECT_FLOAT_EQ(q.value, 5.0f);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndTweensBack) {
    Probe p;
    p.value = 4.0f;
    Tweens::From(p.Get(), p.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    EXPECT_EQ(p.value, 10.0f);  // at once, before the delay
    Frame(1.0f);
    // Of the 1 s, half is delay and half moves the value back from 10 to 4, so it stands at 7.
    EXPECT_FLOAT_EQ(p.value, 7.0f);
    Frame(1.0f);
    EXPECT_EQ(p.value, 4.0f);

    Vec2 at{1, 1};
    Tweens::From([&] { return at; }, [&](Vec2 v) { at = v; }, Vec2{0, 2}, 1.0f, true)
        .SetEase(Ease::Linear);
    // With the relative flag the given value is added to the current one: (1, 1) + (0, 2) = (1,
    // 3). The tween then returns to (1, 1) and passes (1, 2) half way.
    EXPECT_EQ(at, (Vec2{1, 3}));
    Frame(0.5f);
    EXPECT_EQ(at, (Vec2{1, 2}));
}

namespace {
// A vector type of some other layer: only +, -, * float and x, y, z members.
struct OtherVector {
    float x, y, z;
    friend OtherVector operator+(OtherVector a, OtherVector b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend OtherVector operator-(OtherVector a, OtherVector b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    // The factor comes second here and there is no comparison operator, so tween code written as
    // float * vector or comparing two vectors would not compile with this type.
    friend OtherVector operator*(OtherVector a, float k) { return {a.x * k, a.y * k, a.z * k}; }
};
}  // namespace

TEST_F(TweenTest, AnyVectorTypeCanBeTweenedRotatedAndPunched) {
    OtherVector v{0, 0, 350};
    auto get = [&] {
        return v;
    };
    auto set = [&](OtherVector n) {
        v = n;
    };
    Tweens::Rotate(get, set, OtherVector{0, 90, 10}, 1.0f).SetEase(Ease::Linear);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(v.y, 45.0f);
    // No mode is given, so the turn takes the short way: from 350 up by 20 to 370, half of it at
    // 360.
    EXPECT_FLOAT_EQ(v.z, 360.0f);
    Frame(0.5f);
    Tweens::Punch(get, set, OtherVector{1, 0, 0}, 0.5f, 4, 1.0f);
    // This tween shares the value with the punch. Its delay of 1 s keeps it from writing until the
    // punch of 0.5 s is over.
    Tweens::To(get, set, OtherVector{5, 5, 5}, 1.0f).SetDelay(1.0f);
    Frame(0.75f);
    // At 0.75 s the punch has ended and put x back to exactly 0, while the delayed tween has not
    // begun.
    EXPECT_EQ(v.x, 0.0f);
    // Brings the time to 2 s, the end of the delayed tween: 1 s of delay and 1 s of movement.
    Frame(1.25f);
    EXPECT_EQ(v.x, 5.0f);
}
