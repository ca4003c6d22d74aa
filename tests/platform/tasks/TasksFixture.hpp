// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tasks/Task.hpp"

// Every test starts with an empty main-thread queue and leaves the shared pool idle, so nothing
// one test started is still running or pending in the next.
class TasksTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Tasks::MainThreadQueue::Clear(); }
    void TearDown() override {
        Platform::Tasks::WorkerPool::Shared().WaitIdle();
        Platform::Tasks::MainThreadQueue::Clear();
    }
};
