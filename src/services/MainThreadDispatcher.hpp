// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "common/SingletonComponent.hpp"

namespace Tessaro {

// The way back to the main thread for callbacks of outside services (the analytics SDK's
// dependency check, the ads SDK): any thread enqueues an action, and the frame loop runs it at
// the start of the next frame, in order (Platform::Tasks::MainThreadQueue). Start-up creates
// its persistent object; Enqueue works without it too.
class MainThreadDispatcher : public SingletonComponent<MainThreadDispatcher> {
public:
    static constexpr const char* TypeName = "MainThreadDispatcher";

    // Thread-safe.
    static void Enqueue(std::function<void()> action);
    // Makes sure the persistent object exists (start-up).
    static void Create();
};

// What the analytics SDK answers when asked whether its native dependencies are present.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};
const char* ToString(DependencyStatus status);

// The analytics SDK's dependency check. There is no SDK here: the check runs on a worker, as a
// real one would, and reports its dependencies as available unless a test says otherwise.
// The callback runs on the worker.
class AnalyticsDependencies {
public:
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // Tests: the answer the next checks give (Available when unset), and how many checks were
    // asked for.
    static void SetAnswerForTests(DependencyStatus status);
    static int CheckCount();
};

}  // namespace Tessaro
