// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TasksFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/tasks/Failure.hpp"

using namespace Platform::Tasks;
using Platform::Log::Capture;
using Platform::Log::Severity;

namespace {

using TaskTest = TasksTest;

// Checks the life of a task: created, started, completed, and possibly faulted along the way.
// Bodies go to the shared worker pool through Start or Run, or run on the caller through
// RunSynchronously; completion then releases the continuations, which run on workers and receive
// the finished task. Handles are copies that refer to one shared state, and an exception is kept
// in that state and logged instead of reaching the caller. Tests wait on the last task of a chain
// before reading plain locals, since that wait is what orders the worker's writes before the
// reads.
TEST_F(TaskTest, UnstartedTaskRunsOnlyOnceStarted) {
    std::atomic<int> runs{0};
    Task task = Task::Create([&] { ++runs; });
    // Let the pool run something else to the end: had the body been queued, it would have run.
    Task::Run([] {}).Wait();
    // Wait covers that one task; waiting for the pool as well covers whatever else it might still
    // hold.
    WorkerPool::Shared().WaitIdle();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(task.IsStarted());
    EXPECT_FALSE(task.IsCompleted());

    task.Start();
    EXPECT_TRUE(task.IsStarted());
    task.Wait();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    // Exception gives null for a task that completed without a fault.
    EXPECT_EQ(task.Exception(), nullptr);
}

// The body, its continuation and the continuation's continuation write plain variables: under
// ThreadSanitizer this also proves that each step happens after the previous one.
TEST_F(TaskTest, ContinuationsRunAfterTheBodyOnWorkers) {
    std::vector<std::string> events;
    int dealt = 0;
    std::thread::id bodyThread, continuationThread;
    bool sawCompleted = false;

    // Created but not started, so both continuations are attached before the body can run.
    Task bake = Task::Create([&] {
        bodyThread = std::this_thread::get_id();
        dealt = 144;
        events.push_back("body");
    });
    Task build = bake.ContinueWith([&](const Task& antecedent) {
        continuationThread = std::this_thread::get_id();
        sawCompleted = antecedent.IsCompleted() && !antecedent.IsFaulted();
        events.push_back("continuation " + std::to_string(dealt));
    });
    Task last = build.ContinueWith([&](const Task&) { events.push_back("second"); });
    // A continuation counts as started only once its antecedent has completed, not when it is
    // attached.
    EXPECT_FALSE(build.IsStarted());

    bake.Start();
    // The end of the chain completes last, so this one wait covers all three tasks and makes the
    // locals they wrote readable here.
    last.Wait();
    EXPECT_TRUE(build.IsCompleted());
    // "continuation 144" shows that the continuation saw the value the body had written to dealt.
    EXPECT_EQ(events, (std::vector<std::string>{"body", "continuation 144", "second"}));
    EXPECT_TRUE(sawCompleted);
    EXPECT_NE(bodyThread, std::this_thread::get_id());
    EXPECT_NE(continuationThread, std::this_thread::get_id());
}

TEST_F(TaskTest, FaultedBodyIsStoredLoggedOnceAndStillContinued) {
    struct Case {
        std::function<void()> body;
        std::string text;
    };
    // One exception carries a message; the other is not a std::exception and gets the fallback
    // text.
    const std::vector<Case> cases = {
        {[] { throw std::out_of_range("no faces left"); }, "no faces left"},
        {[] { throw 7; }, "unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A capture for each case, so that the line count below doesn't include the previous case.
        Capture log;
        bool sawFault = false;
        std::string seenText;
        Task task = Task::Create(c.body);
        Task next = task.ContinueWith([&](const Task& antecedent) {
            sawFault = antecedent.IsFaulted();
            // The text comes from the exception stored in the antecedent, so it must match what
            // the log line says after its prefix.
            seenText = Detail::Describe(antecedent.Exception());
        });
        task.Start();
        // Waiting on the continuation rather than on the task also makes sawFault and seenText
        // ready to read.
        next.Wait();

        EXPECT_TRUE(task.IsCompleted());
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_NE(task.Exception(), nullptr);
        EXPECT_TRUE(sawFault);
        EXPECT_EQ(seenText, c.text);
        EXPECT_TRUE(next.IsCompleted());
        // The antecedent's fault is something the continuation can inspect; it doesn't pass on to
        // the continuation's own task.
        EXPECT_FALSE(next.IsFaulted());
        const auto lines = log.Lines();
        // Exactly one line: neither the stored exception being read nor the continuation running
        // logs the fault again.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].severity, Severity::Error);
        EXPECT_EQ(lines[0].message, "Task failed: " + c.text);
    }
}

// A fault stays with the task whose body threw: the task before it is unaffected, and the one
// after it still runs and sees the fault.
TEST_F(TaskTest, ThrowingContinuationFaultsOnlyItsOwnTask) {
    Capture log;
    Task task = Task::Run([] {});
    Task broken = task.ContinueWith([](const Task&) { throw std::logic_error("no board"); });
    bool sawFault = false;
    Task after =
        broken.ContinueWith([&](const Task& antecedent) { sawFault = antecedent.IsFaulted(); });
    // This wait comes before the checks because after can complete only once task and broken have.
    after.Wait();
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_TRUE(broken.IsFaulted());
    EXPECT_TRUE(sawFault);
    EXPECT_TRUE(log.Contains("Task failed: no board"));
    EXPECT_EQ(log.Count(Severity::Error), 1u);
}

TEST_F(TaskTest, ContinuationAttachedAfterCompletionIsScheduledAtOnce) {
    Task onPool = Task::Run([] {});
    onPool.Wait();
    Task onCaller = Task::Create([] {});
    onCaller.RunSynchronously();

    // The two tasks completed in different ways, one on a worker and one on this thread, and both
    // must accept a late continuation.
    for (Task* done : {&onPool, &onCaller}) {
        bool sawCompleted = false;
        Task next = done->ContinueWith(
            [&](const Task& antecedent) { sawCompleted = antecedent.IsCompleted(); });
        // Nothing starts the continuation explicitly. If attaching to a completed task did not
        // schedule it, this wait would not succeed.
        next.Wait();
        EXPECT_TRUE(sawCompleted);
    }
}

TEST_F(TaskTest, SeveralContinuationsOfOneTaskAllRun) {
    // Atomic because the continuations run off this thread, and the test does not rely on them
    // running one at a time.
    std::atomic<int> runs{0};
    Task task = Task::Create([] {});
    std::vector<Task> continuations;
    for (int i = 0; i < 5; ++i) {
        continuations.push_back(task.ContinueWith([&](const Task&) { ++runs; }));
    }
    // Started after all five are attached, so completion has to release the whole list and not
    // just one entry.
    task.Start();
    // The continuations have no order among themselves here, so each one is waited for.
    for (const Task& next : continuations) {
        next.Wait();
    }
    EXPECT_EQ(runs, 5);
}

TEST_F(TaskTest, RunSynchronouslyRunsOnTheCallerWithTheSameTransitions) {
    std::thread::id bodyThread;
    Task task = Task::Create([&] { bodyThread = std::this_thread::get_id(); });
    bool continuedOnWorker = false;
    // Attached before the run, so completion on the calling thread has to hand it to a worker
    // rather than call it in place.
    Task next = task.ContinueWith(
        [&](const Task&) { continuedOnWorker = std::this_thread::get_id() != bodyThread; });
    task.RunSynchronously();
    // No wait is needed first: the body has finished by the time RunSynchronously returns.
    EXPECT_EQ(bodyThread, std::this_thread::get_id());
    EXPECT_TRUE(task.IsStarted());
    EXPECT_TRUE(task.IsCompleted());
    next.Wait();
    EXPECT_TRUE(continuedOnWorker);

    Capture log;
    Task failing = Task::Create([] { throw std::runtime_error("bad layout"); });
    // The exception is stored in the task and logged as on a worker; the caller learns of it from
    // IsFaulted.
    EXPECT_NO_THROW(failing.RunSynchronously());
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_TRUE(log.Contains("Task failed: bad layout"));
}

TEST_F(TaskTest, CopiesShareOneTask) {
    Task original = Task::Create([] {});
    Task copy = original;
    copy.Start();
    EXPECT_TRUE(original.IsStarted());
    // The start through copy used up the single start both handles share, so a second one throws
    // even through the other handle.
    EXPECT_THROW(original.Start(), std::logic_error);
    original.Wait();
    EXPECT_TRUE(copy.IsCompleted());
}

// A task can be started once, by either route, and waiting for one that was never started is
// refused because nothing would complete it.
TEST_F(TaskTest, MisuseIsALogicErrorAndRunsNothingAgain) {
    std::atomic<int> runs{0};
    auto body = [&] {
        ++runs;
    };
    struct Case {
        const char* name;
        std::function<void(Task&)> first;
        std::function<void(Task&)> misuse;
        int expectedRuns;
    };
    // In each row, first brings a new task into some state and misuse is the call that must throw
    // from there. The last row leaves the task unstarted, so its body must run 0 times.
    const std::vector<Case> cases = {
        {"start twice", [](Task& t) { t.Start(); }, [](Task& t) { t.Start(); }, 1},
        {"start after running synchronously", [](Task& t) { t.RunSynchronously(); },
         [](Task& t) { t.Start(); }, 1},
        {"run synchronously after start", [](Task& t) { t.Start(); },
         [](Task& t) { t.RunSynchronously(); }, 1},
        {"run synchronously twice", [](Task& t) { t.RunSynchronously(); },
         [](Task& t) { t.RunSynchronously(); }, 1},
        {"wait before start", [](Task&) {}, [](Task& t) { t.Wait(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier rows share the same counter, so it goes back to zero before the new task exists.
        runs = 0;
        Task task = Task::Create(body);
        c.first(task);
        EXPECT_THROW(c.misuse(task), std::logic_error);
        // Lets a body that was started properly finish, and would also give a wrongly queued
        // second run the time to show up in the count.
        WorkerPool::Shared().WaitIdle();
        EXPECT_EQ(runs, c.expectedRuns);
    }
}

TEST_F(TaskTest, ContinuationIsStartedOnlyByItsAntecedent) {
    std::atomic<int> runs{0};
    Task task = Task::Create([] {});
    Task next = task.ContinueWith([&](const Task&) { ++runs; });
    // Starting it by hand, by either route, would run it before its antecedent, so both throw.
    EXPECT_THROW(next.Start(), std::logic_error);
    EXPECT_THROW(next.RunSynchronously(), std::logic_error);
    // Drains the pool so that a start which threw but still queued the body would be noticed.
    WorkerPool::Shared().WaitIdle();
    EXPECT_EQ(runs, 0);
    // The refused calls must leave the continuation intact: it still runs, once, when its
    // antecedent completes.
    task.Start();
    next.Wait();
    EXPECT_EQ(runs, 1);
}

TEST_F(TaskTest, EmptyHandlesAndBodiesAreRejected) {
    // A default-constructed handle refers to no task, so even a query such as IsCompleted throws.
    Task empty;
    EXPECT_THROW(empty.Start(), std::logic_error);
    EXPECT_THROW(empty.IsCompleted(), std::logic_error);
    EXPECT_THROW(empty.ContinueWith([](const Task&) {}), std::logic_error);
    // A missing body is an invalid_argument at creation, before there is a task that could fail on
    // a worker; a misused handle is a logic_error.
    EXPECT_THROW(Task::Create(nullptr), std::invalid_argument);
    EXPECT_THROW(Task::Run(nullptr), std::invalid_argument);
    Task task = Task::Create([] {});
    EXPECT_THROW(task.ContinueWith(nullptr), std::invalid_argument);
}

TEST_F(TaskTest, BodyCapturesAreReleasedBeforeCompletion) {
    auto layout = std::make_shared<int>(1);
    Task task = Task::Run([layout] { (void)*layout; });
    task.Wait();
    // The body's copy must be gone before Wait can return. If it were released after completion,
    // this count could still be 2, depending on timing.
    EXPECT_EQ(layout.use_count(), 1);
}

// A continuation that never gets to run (its antecedent is never started) must not keep the
// tasks alive through a reference of the runner's own; LeakSanitizer in the asan build checks
// this too. (A continuation that captures its antecedent's handle is a cycle of the caller's.)
TEST_F(TaskTest, NeverStartedChainLeavesNothingBehind) {
    auto layout = std::make_shared<int>(1);
    std::weak_ptr<int> watch = layout;
    {
        Task task = Task::Create([layout] {});
        Task next = task.ContinueWith([layout](const Task&) {});
        // The returned handle is dropped at once, so this continuation hangs on the chain alone
        // and must go when the chain goes.
        next.ContinueWith([layout](const Task&) {});
        // From here only the three closures own the int, so it lives exactly as long as one of
        // them does.
        layout.reset();
    }
    // Leaving the block dropped the last handles. The pointer would still be alive if an unstarted
    // task were held anywhere else.
    EXPECT_TRUE(watch.expired());
}

// Each body's continuation posts back to the main thread, as the tile baker does; everything
// completes and every post arrives.
TEST_F(TaskTest, ManyTasksWithContinuationsAllComplete) {
    constexpr int Count = 500;
    std::atomic<int> bodies{0};
    std::vector<Task> continuations;
    continuations.reserve(Count);
    // A plain int is enough: the workers only post the increment, and RunPending performs it on
    // this thread.
    int posted = 0;
    for (int i = 0; i < Count; ++i) {
        Task task = Task::Create([&] { ++bodies; });
        continuations.push_back(
            task.ContinueWith([&](const Task&) { MainThreadQueue::Post([&] { ++posted; }); }));
        // Started while later tasks are still being created, so creation, bodies and continuations
        // overlap.
        task.Start();
    }
    for (const Task& next : continuations) {
        next.Wait();
        EXPECT_TRUE(next.IsCompleted());
    }
    EXPECT_EQ(bodies, Count);
    // The continuations have all completed, so 500 actions are queued, yet none has run before
    // RunPending.
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(MainThreadQueue::RunPending(), static_cast<size_t>(Count));
    EXPECT_EQ(posted, Count);
}

TEST_F(TaskTest, ContinuationPostsAreSeenOnlyAfterRunPendingInOrderOfEachPoster) {
    constexpr int Tasks = 8;
    std::vector<std::pair<int, int>> ran;  // (task, step), touched on this thread only
    std::vector<Task> continuations;
    for (int t = 0; t < Tasks; ++t) {
        // The antecedent's handle is a temporary that is gone after this statement, and its body
        // may finish before or after the continuation is attached. Both must work.
        continuations.push_back(Task::Run([] {}).ContinueWith([&ran, t](const Task&) {
            for (int step = 0; step < 3; ++step) {
                MainThreadQueue::Post([&ran, t, step] { ran.emplace_back(t, step); });
            }
        }));
    }
    for (const Task& next : continuations) {
        next.Wait();
    }
    // The continuations have posted 8 * 3 = 24 actions, and none may have touched ran yet.
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(MainThreadQueue::PendingCount(), static_cast<size_t>(Tasks * 3));
    EXPECT_EQ(MainThreadQueue::RunPending(), static_cast<size_t>(Tasks * 3));
    ASSERT_EQ(ran.size(), static_cast<size_t>(Tasks * 3));
    // nextStep[t] is the step expected next from task t. Tasks may interleave, but each one's
    // steps must come as 0, 1, 2.
    std::vector<int> nextStep(Tasks, 0);
    for (const auto& [t, step] : ran) {
        EXPECT_EQ(step, nextStep[static_cast<size_t>(t)]++) << "task " << t;
    }
}

// Exiting while tasks are running and queued must neither hang, crash nor leak: running bodies
// finish, queued ones are dropped, and whatever they touch (log, main-thread queue) is still
// alive while the pool shuts down. The child process exits with 0 only if all of that holds
// (the sanitizers turn a report or a leak into another exit code).
TEST(TaskExitTest, ProcessExitsCleanlyWithWorkInFlight) {
    // This style runs the test binary again for the child instead of continuing from a bare fork,
    // which would not carry over worker threads that earlier tests started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int i = 0; i < 200; ++i) {
                Task task = Task::Create([i] {
                    MainThreadQueue::Post([] {});
                    // Holds for i = 0, 50, 100 and 150, so the log is used by a few bodies that
                    // may coincide with the exit.
                    if (i % 50 == 0) {
                        Platform::Log::Write(Severity::Log, "working");
                    }
                });
                // The handles are dropped at once, so running work can't depend on the caller
                // keeping them.
                task.ContinueWith([](const Task&) { MainThreadQueue::Post([] {}); });
                task.Start();
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
