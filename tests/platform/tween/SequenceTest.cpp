// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "TweenFixture.hpp"
#include "platform/core/Log.hpp"

using namespace Platform::Tweening;

namespace {

// Builds sequences out of linear tweens, intervals and callbacks, drives them with chosen frame
// lengths and compares values, logs and handles with results worked out beforehand. This helper
// binds a probe to a linear tween, so a value going from 0 to 1 reads directly as the tween's
// elapsed fraction. Tweens reach their probe through a captured pointer, so tests that loop over
// cases reset the manager before the next update, when the previous probe is gone. Many cases run
// with both small and large steps, because the outcome must not depend on the frame rate.
Tween Linear(Probe& p, float to, float duration) {
    return Tweens::To(p.Get(), p.Set(), to, duration).SetEase(Ease::Linear);
}

using Log = std::vector<std::string>;

}  // namespace

using SequenceTest = TweenTest;

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsLayOutTheTimeLine) {
    Probe a, b, c, d, e;
    Sequence s = Tweens::CreateSequence()
                     .Append(Linear(a, 1, 1))            // 0 .. 1
                     .Join(Linear(b, 1, 0.5f))           // 0 .. 0.5, with a
                     .AppendInterval(0.5f)               // 1 .. 1.5
                     .Append(Linear(c, 1, 1))            // 1.5 .. 2.5
                     .Insert(0.25f, Linear(d, 1, 0.5f))  // 0.25 .. 0.75
                     .Join(Linear(e, 1, 0.25f));         // 0.25 .. 0.5, with d
    // The appended parts add up to 1 + 0.5 + 1 = 2.5. The joined and inserted tweens end before
    // that, so they do not lengthen the sequence.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    struct Row {
        float a, b, c, d, e;
    };
    // Each row holds the five values after one more frame of 0.25 s. For example, at 0.5 s d has
    // run 0.25 of its 0.5 s and reads 0.5, while e, which began with it but is half as long, is
    // done.
    const Row rows[] = {
        {0.25f, 0.5f, 0, 0, 0},  // t = 0.25
        {0.5f, 1, 0, 0.5f, 1},   // 0.5
        {0.75f, 1, 0, 1, 1},     // 0.75
        {1, 1, 0, 1, 1},         // 1
        {1, 1, 0, 1, 1},         // 1.25: the interval
        {1, 1, 0, 1, 1},         // 1.5: c begins
        {1, 1, 0.25f, 1, 1},     // 1.75
        {1, 1, 0.5f, 1, 1},      // 2
        {1, 1, 0.75f, 1, 1},     // 2.25
        {1, 1, 1, 1, 1},         // 2.5: done
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Frame(0.25f);
        const Row& r = rows[i];
        SCOPED_TRACE(testing::Message() << "t = " << 0.25f * static_cast<float>(i + 1));
        EXPECT_FLOAT_EQ(a.value, r.a);
        EXPECT_FLOAT_EQ(b.value, r.b);
        EXPECT_FLOAT_EQ(c.value, r.c);
        EXPECT_FLOAT_EQ(d.value, r.d);
        EXPECT_FLOAT_EQ(e.value, r.e);
        // The sequence stays active through row nine and is gone after the tenth, at 10 * 0.25 =
        // 2.5 s, because a finished sequence is killed by default.
        EXPECT_EQ(s.IsActive(), i + 1 < std::size(rows));
    }
}

TEST_F(SequenceTest, PrependIntervalShiftsEverythingLater) {
    Probe a;
    int calls = 0;
    Sequence s = Tweens::CreateSequence()
                     .Append(Linear(a, 1, 1))
                     .InsertCallback(0.5f, [&] { ++calls; })
                     .PrependInterval(1.0f);
    // Prepending moves what is already there: the tween now runs from 1 to 2 and the callback
    // moves from 0.5 to 1.5.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Frame(1.0f);
    EXPECT_EQ(a.value, 0.0f);
    EXPECT_EQ(calls, 0);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_EQ(calls, 1);
    Frame(0.5f);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksFireOnceInTimeOrderHoweverLargeTheSteps) {
    struct Case {
        const char* name;
        std::vector<float> steps;
    };
    // The first case runs past the end (12 * 0.1 = 1.2 s), so rounding in the sum cannot leave the
    // last callbacks unreached. The second lands on callback times, where a callback could be run
    // twice or skipped.
    const Case cases[] = {
        {"small steps", std::vector<float>(12, 0.1f)},
        {"steps landing on the callbacks", {0.3f, 0.3f, 0.4f}},
        {"one big step", {10.0f}},
        {"two big steps", {0.7f, 5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::Reset();
        Probe p;
        std::vector<std::string> log;
        std::vector<float> seenAt;  // the tween's value when each callback ran
        // Builds a callback that records both its name and the probe's value at that moment. The
        // name is copied into the callback, because the parameter is gone by the time it runs.
        auto note = [&](std::string what) {
            return [&, what] {
                log.push_back(what);
                seenAt.push_back(p.value);
            };
        };
        Tweens::CreateSequence()
            .InsertCallback(0.0f, note("begin"))
            .Append(Linear(p, 1, 1).OnComplete(note("tween done")))
            .InsertCallback(0.3f, note("0.3"))
            .AppendCallback(note("end"))
            .InsertCallback(0.6f, note("0.6"))
            .OnComplete(note("sequence done"));
        for (const float step : c.steps) {
            Frame(step);
        }
        // Insertion order does not decide here: "0.6" is added after "end" but runs before it. At
        // 1 s the tween's own completion comes before the callback appended behind it, and the
        // sequence's completion comes last.
        EXPECT_EQ(log, (Log{"begin", "0.3", "0.6", "tween done", "end", "sequence done"}));
        ASSERT_EQ(seenAt.size(), 6u);
        // Even a single step of 10 s must show 0.3 here. The sequence therefore brings its tweens
        // to the time of each callback before running it, rather than moving them straight to the
        // end.
        EXPECT_NEAR(seenAt[1], 0.3f, 1e-5f);
        EXPECT_NEAR(seenAt[2], 0.6f, 1e-5f);
        EXPECT_EQ(seenAt[4], 1.0f);
    }
}

TEST_F(SequenceTest, CallbacksAtTheSameTimeAsATweenRunInInsertionOrder) {
    Probe p;
    Tweens::CreateSequence()
        .Append(Linear(p, 1, 1))
        .AppendCallback([&] { p.value = 5.0f; })  // a later tween of p starts from here
        .Append(Linear(p, 9, 1));
    Frame(1.5f);
    // At 1 s the first tween ends and the callback sets 5; the second tween then reads 5 as its
    // start and is half way to 9, which is 7. Had it read its start before the callback ran, the
    // result would be 1 + 0.5 * 8 = 5.
    EXPECT_FLOAT_EQ(p.value, 7.0f);
}

TEST_F(SequenceTest, ATweenReadsItsStartWhenTheSequenceReachesIt) {
    // The small step reaches 1.5 s in six frames, the large one in a single frame that crosses
    // from the first tween into the second.
    for (const float step : {0.25f, 1.5f}) {
        SCOPED_TRACE(step);
        Tweens::Reset();
        Probe p;
        Sequence s =
            Tweens::CreateSequence().Append(Linear(p, 1, 1)).Append(Linear(p, 5, 1)).SetLoops(2);
        float t = 0;
        while (t < 1.5f) {
            Frame(step);
            t += step;
        }
        EXPECT_FLOAT_EQ(p.value, 3.0f);  // second tween: 1 -> 5, half way
        Frame(1.0f);                     // second loop begins from the first tween's start
        // At 2.5 s the second loop is half way through its first tween. That tween goes from 0
        // again, the start it read in the first loop; reading the probe anew would have given 5
        // and a different result.
        EXPECT_FLOAT_EQ(p.value, 0.5f);
        EXPECT_TRUE(s.IsActive());
        Frame(1.5f);
        // 2.5 + 1.5 = 4 s is the end of both loops of 2 s.
        EXPECT_EQ(p.value, 5.0f);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
    Probe p;
    Tween nested = Linear(p, 1, 1);
    Sequence s = Tweens::CreateSequence().Append(nested);
    EXPECT_TRUE(nested.IsNested());
    EXPECT_TRUE(nested.IsActive());
    // A nested tween is alive but does not count as playing, since the sequence moves it.
    EXPECT_FALSE(nested.IsPlaying());

    nested.Kill();      // control on a nested tween does nothing
    nested.Complete();  // nor this
    EXPECT_TRUE(nested.IsActive());
    s.Pause();
    Frame(0.5f);
    EXPECT_EQ(p.value, 0.0f);  // it does not advance on its own
    s.Play();
    Frame(0.5f);
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    // The sequence counts as one entry; the nested tween appears neither in the count nor in the
    // list of playing tweens.
    EXPECT_EQ(Tweens::TotalActive(), 1);
    EXPECT_EQ(Tweens::PlayingTweens(), (std::vector<Tween>{s}));
    // Killing the sequence ends its members too, and this is how a nested tween can be ended
    // early, as its own Kill was ignored above.
    s.Kill();
    EXPECT_FALSE(nested.IsActive());
}

TEST_F(SequenceTest, MisuseIsRefusedWithAWarning) {
    Platform::Log::Capture capture;
    Probe p, q;
    Tween running = Linear(p, 1, 1);
    // One frame is needed so that the tween has really begun; a sequence accepts tweens that have
    // not.
    Frame(0.25f);
    Sequence s = Tweens::CreateSequence().Append(running);  // already playing on its own
    EXPECT_FALSE(running.IsNested());
    s.Append(s);  // itself
    Probe r;
    Tween member = Linear(q, 1, 1);
    s.Append(member);
    Sequence other = Tweens::CreateSequence().Append(member);  // already in a sequence
    member.SetDelay(5).SetLoops(3);                            // timing fixed by the sequence
    // The refused calls leave the member as it was: no delay, and the sequence still 1 s long.
    EXPECT_FLOAT_EQ(member.Delay(), 0.0f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Frame(0.25f);
    Tween late = Linear(r, 2, 1);
    s.Append(late);  // the sequence has started
    EXPECT_FALSE(late.IsNested());
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    // The refusals are the running tween, the sequence given to itself, the member given to a
    // second sequence, the delay and loop count set on a member, and the tween appended after the
    // start.
    EXPECT_GE(capture.Count(Platform::Log::Severity::Warning), 5u);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(p.value, 0.75f);  // the refused tween went on by itself
    // The sequence was made after the first frame, so it has had two frames of 0.25 s, while the
    // tween on p has had three.
    EXPECT_FLOAT_EQ(q.value, 0.5f);
    // The second sequence got nothing, so its length is still zero.
    EXPECT_EQ(other.Duration(), 0.0f);
}

TEST_F(SequenceTest, EndlessRestartLoopReplaysItsTextsAndCallbacks) {
    // A loading label: "", ".", "..", "..." each revealed over 0.15 s, then a hold of 0.15 s.
    std::string dots = "...";
    auto get = [&] {
        return dots;
    };
    auto set = [&](const std::string& s) {
        dots = s;
    };
    int loops = 0, marks = 0;
    Sequence s = Tweens::CreateSequence();
    for (const char* text : {"", ".", "..", "..."}) {
        s.Append(Tweens::Text(get, set, text, 0.15f).SetEase(Ease::Linear));
    }
    s.AppendInterval(0.15f).InsertCallback(0.0f, [&] { ++marks; }).SetLoops(-1).OnStepComplete([&] {
        ++loops;
    });
    // The argument false asks for one loop: four texts and the hold, 5 * 0.15 = 0.75 s. With
    // endless loops a total length would be infinite.
    EXPECT_FLOAT_EQ(s.Duration(false), 0.75f);
    std::vector<std::string> firstCycle, secondCycle;
    for (int i = 0; i < 24; ++i) {
        // 0.0625 is a power of two, so summing the frames adds no rounding of its own, and frame
        // 12 falls on the loop's 0.75 s.
        Frame(0.0625f);  // twelve frames a cycle
        (i < 12 ? firstCycle : secondCycle).push_back(dots);
    }
    // The label starts as "...", which is also what the last text leaves behind, so both cycles
    // begin from the same string and must look the same throughout.
    EXPECT_EQ(firstCycle, secondCycle);
    EXPECT_EQ(firstCycle[2], "");      // 0.1875 s: "." being revealed, nothing shown yet
    EXPECT_EQ(firstCycle[4], ".");     // 0.3125 s
    EXPECT_EQ(firstCycle[6], "..");    // 0.4375 s
    EXPECT_EQ(firstCycle[9], "...");   // 0.625 s: the hold
    EXPECT_EQ(firstCycle[11], "...");  // 0.75 s: the next cycle starts from the first text
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(marks, 3);  // at the start of each loop: 0, 0.75 and 1.5 s
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, YoyoPlaysBackwardsAndRunsCallbacksOnForwardPassesOnly) {
    Probe p;
    int halves = 0, steps = 0;
    Tweens::CreateSequence()
        .Append(Linear(p, 10, 1))
        .InsertCallback(0.5f, [&] { ++halves; })
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; });
    // Half-second samples over three passes of 1 s: up to 10, back to 0, and up again. An odd
    // number of yoyo loops ends at the end value.
    const float expected[] = {5, 10, 5, 0, 5, 10};
    for (const float value : expected) {
        Frame(0.5f);
        EXPECT_FLOAT_EQ(p.value, value);
    }
    // Passes one and three go forward and run the callback; the backward second pass goes by 0.5
    // without running it. The end of a pass is reported in both directions, hence three steps.
    EXPECT_EQ(halves, 2);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(SequenceTest, CompleteAndKillWithAndWithoutCallbacks) {
    enum class How { CompleteWith, CompleteWithout, KillCompleting, Kill };
    struct Case {
        const char* name;
        How how;
        Log log;
        float a, b;
    };
    // Completing with callbacks catches up on all that was still to come, in time order, including
    // the start of a tween not yet reached. Completing silently still moves both values to their
    // ends, but only the kill callback runs. A plain kill leaves the values where the half-second
    // frame put them: 0.5 and 0.
    const Case cases[] = {
        {"complete with callbacks",
         How::CompleteWith,
         {"a done", "callback", "b start", "b done", "sequence done", "kill"},
         1,
         5},
        {"complete without callbacks", How::CompleteWithout, {"kill"}, 1, 5},
        {"kill completing",
         How::KillCompleting,
         {"a done", "callback", "b start", "b done", "sequence done", "kill"},
         1,
         5},
        {"kill", How::Kill, {"kill"}, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::Reset();
        // The third probe serves as a shared log and its value is not tweened.
        Probe a, b, log;
        Tween first = Linear(a, 1, 1).OnComplete(log.Note("a done"));
        Sequence s =
            Tweens::CreateSequence()
                .Append(first)
                .AppendCallback(log.Note("callback"))
                .Append(Linear(b, 5, 1).OnStart(log.Note("b start")).OnComplete(log.Note("b done")))
                .OnComplete(log.Note("sequence done"))
                .OnKill(log.Note("kill"));
        // Stops in the middle of the first tween, so that the callback and the second tween are
        // still ahead when the case acts.
        Frame(0.5f);
        switch (c.how) {
            case How::CompleteWith:
                s.Complete(true);
                break;
            case How::CompleteWithout:
                s.Complete(false);
                break;
            case How::KillCompleting:
                s.Kill(true);
                break;
            case How::Kill:
                s.Kill();
                break;
        }
        EXPECT_EQ(log.log, c.log);
        EXPECT_FLOAT_EQ(a.value, c.a);
        EXPECT_FLOAT_EQ(b.value, c.b);
        EXPECT_FALSE(s.IsActive());
        EXPECT_FALSE(first.IsActive());
    }
}

TEST_F(SequenceTest, AKeptSequenceStaysCompleteUntilKilled) {
    Probe p;
    Sequence s = Tweens::CreateSequence().Append(Linear(p, 1, 0.5f)).SetAutoKill(false);
    Frame(1.0f);
    EXPECT_TRUE(s.IsActive());
    EXPECT_TRUE(s.IsComplete());
    // A finished sequence that was kept is listed among the paused ones, so code that kills every
    // paused tween will also end it.
    EXPECT_EQ(Tweens::PausedTweens(), (std::vector<Tween>{s}));
    s.Complete(true);  // nothing left to do
    s.Kill();
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillOrCompleteFromInsideASequenceCallback) {
    enum class What { KillSequence, CompleteSequence, CompleteSilently, RestartSequence };
    struct Case {
        const char* name;
        What what;
        Log log;
        float value;
        bool active;
    };
    // The kill row expects 0.25, the tween's value at 0.5 of its 2 s, for the 5 s step as well:
    // the kill takes effect at the callback's own time and the rest of the step is dropped. After
    // a restart the callback is passed a second time, which gives the second "0.5" in the log.
    const Case cases[] = {
        {"kill", What::KillSequence, {"0.5", "kill"}, 0.25f, false},
        {"complete", What::CompleteSequence, {"0.5", "1.5", "done", "kill"}, 1, false},
        {"complete silently", What::CompleteSilently, {"0.5", "kill"}, 1, false},
        {"restart", What::RestartSequence, {"0.5", "0.5", "1.5", "done", "kill"}, 1, false},
    };
    for (const float step : {0.25f, 5.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", step " << step);
            Tweens::Reset();
            Probe p;
            // Declared before it is built, because the callback captures the handle by reference
            // and needs the assigned value when it runs.
            Sequence s;
            bool acted = false;
            s = Tweens::CreateSequence()
                    .Append(Linear(p, 1, 2))
                    .InsertCallback(0.5f,
                                    [&] {
                                        p.log.push_back("0.5");
                                        // The log entry is written before this check, so a second
                                        // pass is still recorded, while acting again would restart
                                        // the sequence without end.
                                        if (acted) {
                                            return;
                                        }
                                        acted = true;
                                        switch (c.what) {
                                            case What::KillSequence:
                                                s.Kill();
                                                break;
                                            case What::CompleteSequence:
                                                s.Complete(true);
                                                break;
                                            case What::CompleteSilently:
                                                s.Complete(false);
                                                break;
                                            case What::RestartSequence:
                                                s.Restart();
                                                break;
                                        }
                                    })
                    .InsertCallback(1.5f, p.Note("1.5"))
                    .OnComplete(p.Note("done"))
                    .OnKill(p.Note("kill"));
            // Jumping onto 0.5 and playing on must not run the callback, neither at the jump nor
            // in the next frame. Jumping back to 0.25 puts the callback ahead again, so the loop
            // below starts from there.
            if (c.what == What::RestartSequence) {
                s.Pause();
                s.Goto(0.5f);  // callbacks are not run by Goto
                s.Play();
                Frame(0.25f);  // 0.75
                EXPECT_TRUE(p.log.empty());
                s.Goto(0.25f, true);  // back before the callback: it runs again when passed
            }
            // Covers 10 s with either step, which is more than the 2 s sequence needs even after a
            // restart.
            for (float t = 0; t < 10.0f; t += step) {
                Frame(step);
            }
            EXPECT_EQ(p.log, c.log);
            EXPECT_FLOAT_EQ(p.value, c.value);
            EXPECT_EQ(s.IsActive(), c.active);
        }
    }
}

TEST_F(SequenceTest, ANestedTweenKillingItsSequenceIsSafe) {
    Probe p, q;
    Sequence s;
    s = Tweens::CreateSequence()
            .Append(Linear(p, 1, 1).OnComplete([&] { s.Kill(); }))
            .Append(Linear(q, 1, 1));
    // The frame is long enough for both tweens, but the kill at 1 s stops the step there, so the
    // second tween's value is never written.
    Frame(5.0f);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(q.value, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelayPhaseAndRealTimeApplyToTheWholeSequence) {
    Probe p;
    Tweens::CreateSequence()
        .Append(Linear(p, 1, 1))
        .SetDelay(0.5f)
        .SetUpdate(UpdateType::Late, true);
    Tweens::Update(0.0f, 0.75f, UpdateType::Normal);
    EXPECT_EQ(p.value, 0.0f);
    Tweens::Update(0.0f, 0.75f, UpdateType::Late);
    // Of the 0.75 s of real time, 0.5 pays the delay and 0.25 moves the tween. The normal phase
    // before it had no effect, as the sequence runs in the late phase.
    EXPECT_FLOAT_EQ(p.value, 0.25f);
    Tweens::Update(1.0f, 0.0f, UpdateType::Late);  // game time does not move it
    EXPECT_FLOAT_EQ(p.value, 0.25f);
}

TEST_F(SequenceTest, SequencesNest) {
    Probe a, b;
    Sequence inner = Tweens::CreateSequence().Append(Linear(a, 1, 1)).Append(Linear(b, 1, 1));
    Sequence outer = Tweens::CreateSequence().AppendInterval(1).Append(inner).SetLoops(2);
    // One outer loop is the 1 s interval plus the inner sequence's 2 s.
    EXPECT_FLOAT_EQ(outer.Duration(false), 3.0f);
    Frame(1.5f);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    Frame(1.0f);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    // 3.5 s is 0.5 into the second loop. The rewind has to reach through the inner sequence to its
    // tweens, or both would keep their end values during the interval.
    Frame(1.0f);  // second loop, inside the interval: everything back at its start
    EXPECT_EQ(a.value, 0.0f);
    EXPECT_EQ(b.value, 0.0f);
    Frame(10.0f);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, ASequenceOfCallbacksOnlyRunsAtItsFirstUpdate) {
    Probe p;
    Sequence s =
        Tweens::CreateSequence().AppendCallback(p.Note("one")).AppendCallback(p.Note("two"));
    EXPECT_TRUE(p.log.empty());
    // A sequence without length is not run on creation, which leaves time to add more to it; a
    // frame of zero length is enough to run and finish it.
    Frame(0.0f);
    EXPECT_EQ(p.log, (Log{"one", "two"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ASequenceEaseReshapesItsWholeTimeLine) {
    Probe p, q;
    int calls = 0;
    Sequence s = Tweens::CreateSequence()
                     .Append(Linear(p, 1, 1))
                     .Append(Linear(q, 1, 1))
                     .InsertCallback(1.5f, [&] { ++calls; })
                     .SetEase(Ease::InQuad);
    Frame(1.0f);  // half of the line's time: a quarter of its length
    // The ease acts on the whole 2 s line: 0.5 * 0.5 * 2 = 0.5, so only the first tween has moved.
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    EXPECT_EQ(q.value, 0.0f);
    Frame(0.5f);  // 0.75 of the time: 1.125 of the line
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_FLOAT_EQ(q.value, 0.125f);
    // 1.5 s have passed, but 0.75 * 0.75 * 2 = 1.125 is the place on the line, still before the
    // callback at 1.5. Callback times are measured on the eased line.
    EXPECT_EQ(calls, 0);
    Frame(0.5f);
    EXPECT_EQ(q.value, 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.IsActive());
}
