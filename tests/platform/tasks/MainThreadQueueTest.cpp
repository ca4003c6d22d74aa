// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TasksFixture.hpp"
#include "platform/core/Log.hpp"

using namespace Platform::Tasks;
using Platform::Log::Capture;
using Platform::Log::Severity;

namespace {

using MainThreadQueueTest = TasksTest;

// Checks the queue that carries actions from any thread to the main thread: Post stores an action,
// and nothing runs until RunPending is called. The tests build up a queue, run it in batches and
// compare the returned count, the pending count and the order in which the actions left their
// marks. RunPending takes what was queued when it began, so actions posted meanwhile form the next
// batch, while Clear drops what is waiting, even from inside a running batch. The queue is shared
// by the whole process, so the fixture empties it around each test.
TEST_F(MainThreadQueueTest, RunsWhatSeveralThreadsPostedInEachPostersOrder) {
    constexpr int Threads = 4;
    constexpr int PerThread = 250;
    std::vector<std::pair<int, int>> ran;  // main thread only
    std::vector<std::thread> posters;
    for (int t = 0; t < Threads; ++t) {
        posters.emplace_back([&ran, t] {
            for (int i = 0; i < PerThread; ++i) {
                MainThreadQueue::Post([&ran, t, i] { ran.emplace_back(t, i); });
            }
        });
    }
    for (std::thread& poster : posters) {
        poster.join();
    }
    // The posters have been joined, so 4 * 250 = 1000 actions are queued, yet posting alone must
    // not have run one.
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(MainThreadQueue::PendingCount(), static_cast<size_t>(Threads * PerThread));

    EXPECT_EQ(MainThreadQueue::RunPending(), static_cast<size_t>(Threads * PerThread));
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);
    ASSERT_EQ(ran.size(), static_cast<size_t>(Threads * PerThread));
    // next[t] is the step expected next from poster t. Posters may interleave freely, so (0,0),
    // (2,0), (0,1) is fine, but (0,1) before (0,0) fails.
    std::vector<int> next(Threads, 0);
    for (const auto& [t, i] : ran) {
        EXPECT_EQ(i, next[static_cast<size_t>(t)]++) << "thread " << t;
    }
    EXPECT_EQ(MainThreadQueue::RunPending(), 0u);
}

TEST_F(MainThreadQueueTest, RunsInPostingOrderAndPostsDuringARunWaitForTheNext) {
    std::vector<int> ran;
    MainThreadQueue::Post([&] {
        ran.push_back(1);
        MainThreadQueue::Post([&] {
            ran.push_back(3);
            MainThreadQueue::Post([&] { ran.push_back(4); });
        });
    });
    MainThreadQueue::Post([&] { ran.push_back(2); });

    // The batch is the two actions posted from outside. The one posted by the first action waits
    // for the second call, and the one nested in that for the third.
    EXPECT_EQ(MainThreadQueue::RunPending(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(MainThreadQueue::PendingCount(), 1u);
    EXPECT_EQ(MainThreadQueue::RunPending(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MainThreadQueue::RunPending(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MainThreadQueueTest, ThrowingActionsAreLoggedAndTheRestStillRun) {
    Capture log;
    std::vector<int> ran;
    MainThreadQueue::Post([&] { ran.push_back(1); });
    MainThreadQueue::Post([] { throw std::runtime_error("no such screen"); });
    MainThreadQueue::Post([&] { ran.push_back(3); });
    // An int is not a std::exception and has no message, so this takes the path that logs "unknown
    // exception".
    MainThreadQueue::Post([] { throw 5; });
    MainThreadQueue::Post([&] { ran.push_back(5); });

    // Actions that threw count as run: three that finished plus two that failed.
    EXPECT_EQ(MainThreadQueue::RunPending(), 5u);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(log.Count(Severity::Error), 2u);
    EXPECT_TRUE(log.Contains("Main-thread action failed: no such screen"));
    EXPECT_TRUE(log.Contains("Main-thread action failed: unknown exception"));
}

TEST_F(MainThreadQueueTest, ClearDropsAndReleasesPendingActions) {
    auto board = std::make_shared<int>(0);
    MainThreadQueue::Post([board] { ++*board; });
    MainThreadQueue::Post([board] { ++*board; });
    MainThreadQueue::Clear();
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);
    // Only the local pointer is left, so clearing destroyed both closures along with their copies
    // of board.
    EXPECT_EQ(board.use_count(), 1);
    EXPECT_EQ(MainThreadQueue::RunPending(), 0u);
    EXPECT_EQ(*board, 0);
}

// A scene teardown run from an action clears the queue: the actions after it in the same batch
// belong to the old scene and must not run either. What the teardown posts afterwards runs on
// the next call.
TEST_F(MainThreadQueueTest, ClearFromAnActionDropsTheRestOfTheBatch) {
    std::vector<int> ran;
    MainThreadQueue::Post([&] {
        ran.push_back(1);
        MainThreadQueue::Clear();
        // Posted after the Clear, so it belongs to the new queue contents and survives.
        MainThreadQueue::Post([&] { ran.push_back(3); });
    });
    MainThreadQueue::Post([&] { ran.push_back(2); });

    // The dropped action is not counted, so the result is 1 although the batch began with two.
    EXPECT_EQ(MainThreadQueue::RunPending(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_EQ(MainThreadQueue::PendingCount(), 1u);
    EXPECT_EQ(MainThreadQueue::RunPending(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

std::atomic<int> wakes{0};
std::atomic<int> wakesSeeingNothing{0};

TEST_F(MainThreadQueueTest, EveryPostWakesTheLoopOnceTheActionIsQueued) {
    // The counters live at file scope and keep their values when the test is repeated in one
    // process.
    wakes = 0;
    wakesSeeingNothing = 0;
    MainThreadQueue::SetWakeFunction([] {
        ++wakes;
        // A wake that came before its action could let the loop sleep past it.
        if (MainThreadQueue::PendingCount() == 0) {
            ++wakesSeeingNothing;
        }
    });
    std::thread poster([] {
        for (int i = 0; i < 100; ++i) {
            MainThreadQueue::Post([] {});
        }
    });
    poster.join();
    MainThreadQueue::Post([] {});
    MainThreadQueue::SetWakeFunction(nullptr);
    // With the wake function removed, posting still works but wakes nothing.
    MainThreadQueue::Post([] {});
    // 100 posts from the thread and one from here woke the loop; the last post adds only to the
    // pending total of 102.
    EXPECT_EQ(wakes.load(), 101);
    EXPECT_EQ(wakesSeeingNothing.load(), 0);
    EXPECT_EQ(MainThreadQueue::RunPending(), 102u);
}

TEST_F(MainThreadQueueTest, MisuseIsRejected) {
    // A null action is refused at the post, before it can take a place in the queue.
    EXPECT_THROW(MainThreadQueue::Post(nullptr), std::invalid_argument);
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);

    bool nestedThrew = false;
    bool laterRan = false;
    MainThreadQueue::Post([&] {
        try {
            // A nested run throws into the action that asked for it. The outer run goes on, so the
            // later action still runs and both are counted.
            MainThreadQueue::RunPending();
        } catch (const std::logic_error&) {
            nestedThrew = true;
        }
    });
    MainThreadQueue::Post([&] { laterRan = true; });
    EXPECT_EQ(MainThreadQueue::RunPending(), 2u);
    EXPECT_TRUE(nestedThrew);
    EXPECT_TRUE(laterRan);
}

}  // namespace
