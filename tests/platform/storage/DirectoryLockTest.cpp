/*
 * Acquires the lock on one data directory several times within one process and checks the state
 * each attempt reports. A lock passes from its holder to the next caller only through Release, and
 * a refused caller gets a message built from the process id in the lock file. A path that cannot
 * be created gives a third state, distinct from a busy one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/storage/DataDirectory.hpp"
#include "platform/storage/StorageFixture.hpp"

using Platform::Storage::DirectoryLock;

namespace StorageTests {
namespace {

using DirectoryLockTest = StorageTest;

TEST_F(DirectoryLockTest, OneOwnerAtATimeAndTheNextIsToldWhoHasIt) {
    const std::string directory = Root() + "/new/data";
    DirectoryLock first = DirectoryLock::Acquire(directory);
    ASSERT_EQ(first.GetState(), DirectoryLock::State::Held) << first.Problem();
    EXPECT_EQ(Read(directory + "/twinstack.lock"), std::to_string(::getpid()) + "\n");

    // A second open of the lock file, as another process would make.
    const DirectoryLock second = DirectoryLock::Acquire(directory);
    EXPECT_EQ(second.GetState(), DirectoryLock::State::Busy);
    EXPECT_EQ(second.Problem(), "another twinstack (process " + std::to_string(::getpid()) +
                                    ") is using the data directory " + directory +
                                    "; close it first, or give this one a directory of its own "
                                    "with --data-dir");

    // Ownership travels with the move: although first is still in scope, the lock stays taken
    // until moved releases it.
    DirectoryLock moved = std::move(first);
    EXPECT_EQ(DirectoryLock::Acquire(directory).GetState(), DirectoryLock::State::Busy);
    moved.Release();
    EXPECT_EQ(DirectoryLock::Acquire(directory).GetState(), DirectoryLock::State::Held);
}

TEST_F(DirectoryLockTest, ADirectoryThatCannotHoldALockOwnsNothing) {
    // A regular file stands where a parent directory is needed, so creating the path below it must
    // fail.
    Write(PathIn("file"), "x");
    const DirectoryLock lock = DirectoryLock::Acquire(PathIn("file") + "/data");
    EXPECT_EQ(lock.GetState(), DirectoryLock::State::Unavailable);
    EXPECT_NE(lock.Problem().find("cannot create"), std::string::npos) << lock.Problem();
}

}  // namespace
}  // namespace StorageTests
