// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Log.hpp"

using namespace Platform::Log;

// Checks that a written line reaches each Capture alive at that moment, nested ones included, and
// that lines written from several threads at once all arrive.
TEST(Log, CaptureSeesLinesWrittenWhileAliveOnly) {
    Write(Severity::Log, "before");
    Capture capture;
    Write(Severity::Warning, "during one");
    {
        Capture inner;
        Write(Severity::Error, "during two");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    EXPECT_FALSE(capture.Contains("before"));
    EXPECT_TRUE(capture.Contains("during one"));
    EXPECT_EQ(capture.Count(Severity::Error), 1u);
    EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST(Log, WritesFromManyThreadsAreAllKept) {
    Capture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) {
                Write(Severity::Log, "line");
            }
        });
    }
    // Joining first ensures that all 4 x 100 writes have finished, so the count below is exact.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(capture.Lines().size(), 400u);
}
