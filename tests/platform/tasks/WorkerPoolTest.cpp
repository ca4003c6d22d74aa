// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "TasksFixture.hpp"
#include "platform/core/Log.hpp"

using namespace Platform::Tasks;
using Platform::Log::Capture;

namespace {

// Checks the pool under the tasks: Enqueue hands closures to a fixed number of worker threads, and
// WaitIdle blocks until neither queued nor running work is left. Work may enqueue more work, and
// an exception is logged without ending the worker that met it. Destroying the pool waits for
// running work but drops what is still queued. Most tests use a pool of their own, so their thread
// count and shutdown don't disturb the shared one.
TEST(WorkerPoolTest, TheSharedPoolHasOneWorkerAndAPoolNeedsOne) {
    EXPECT_EQ(WorkerPool::Shared().ThreadCount(), 1u);
    EXPECT_THROW(WorkerPool(0), std::invalid_argument);
}

TEST(WorkerPoolTest, RunsEverythingEnqueuedIncludingWorkEnqueuedByWork) {
    WorkerPool pool(3);
    pool.WaitIdle();  // never used: returns at once
    std::atomic<int> runs{0};
    for (int i = 0; i < 2000; ++i) {
        pool.Enqueue([&pool, &runs, i] {
            ++runs;
            if (i % 10 == 0) {
                pool.Enqueue([&runs] { ++runs; });
            }
        });
    }
    // Items enqueued by running items count too: 2000 plus one more for each multiple of ten, 200
    // of them, makes 2200.
    pool.WaitIdle();
    EXPECT_EQ(runs, 2200);
}

TEST(WorkerPoolTest, ThrowingWorkIsLoggedAndTheWorkersCarryOn) {
    Capture log;
    // With a single worker, the second item can run only if the worker survived the first one's
    // exception.
    WorkerPool pool(1);
    std::atomic<int> runs{0};
    pool.Enqueue([] { throw std::runtime_error("broken item"); });
    pool.Enqueue([&] { ++runs; });
    pool.WaitIdle();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.Contains("Worker item failed: broken item"));
    EXPECT_THROW(pool.Enqueue(nullptr), std::invalid_argument);
}

TEST(WorkerPoolTest, WaitIdleFromItsOwnWorkerIsALogicError) {
    // A second, free worker makes no difference: the calling item is itself running, so the pool
    // could not become idle while it waits.
    WorkerPool pool(2);
    std::atomic<bool> threw{false};
    pool.Enqueue([&] {
        try {
            pool.WaitIdle();
        } catch (const std::logic_error&) {
            threw = true;
        }
    });
    pool.WaitIdle();
    EXPECT_TRUE(threw);
}

// Sets a promise when the closure that owns it is destroyed, run or not.
struct DropSignal {
    std::promise<void> destroyed;
    ~DropSignal() { destroyed.set_value(); }
};

TEST(WorkerPoolTest, DestroyingThePoolFinishesRunningWorkAndDropsQueuedWork) {
    auto pool = std::make_unique<WorkerPool>(1);
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> runningFinished{false};
    std::atomic<int> queuedRuns{0};

    pool->Enqueue([&started, released, &runningFinished] {
        started.set_value();
        released.wait();
        runningFinished = true;
    });
    auto signal = std::make_shared<DropSignal>();
    // The future has to be taken before signal is moved into the closure below, which then is the
    // sole owner, so destroying the closure fires it.
    std::future<void> dropped = signal->destroyed.get_future();
    pool->Enqueue([signal = std::move(signal), &queuedRuns] { ++queuedRuns; });
    for (int i = 0; i < 10; ++i) {
        pool->Enqueue([&queuedRuns] { ++queuedRuns; });
    }
    // Makes sure the first item is running and not queued when the shutdown begins; otherwise it
    // could be dropped as well.
    started.get_future().wait();

    // Destroying the pool blocks until the running item ends, and that item waits for release,
    // which this thread sets below. Done here, it would deadlock.
    std::thread destroyer([&pool] { pool.reset(); });
    // The queued closure is destroyed by the shutdown while the running one still blocks. The
    // timeout only keeps a broken pool from hanging the test.
    const bool droppedWhileRunning =
        dropped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Must come before the join, since the destroyer can't finish while the item is blocked.
    release.set_value();
    destroyer.join();

    EXPECT_TRUE(droppedWhileRunning);
    EXPECT_TRUE(runningFinished);
    EXPECT_EQ(queuedRuns, 0);
}

}  // namespace
