// SPDX-License-Identifier: MIT
#include "services/MainThreadDispatcher.hpp"

#include <atomic>

#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tasks/Task.hpp"

namespace Tessaro {

namespace {
// Passes actions to the main-thread queue and stands in for the analytics dependency check, which
// reports from a worker task. The answer and the check counter are function-local atomics, so
// threads can share them without a lock and they exist from first use.
std::atomic<DependencyStatus>& Answer() {
    static std::atomic<DependencyStatus> answer{DependencyStatus::Available};
    return answer;
}

std::atomic<int>& Checks() {
    static std::atomic<int> checks{0};
    return checks;
}
}  // namespace

void MainThreadDispatcher::Create() {
    MainThreadDispatcher& dispatcher = Instance();
    // Start-up may call this again: an object already persistent is left alone.
    if (!dispatcher.GetGameObject().IsPersistent()) {
        Platform::DontDestroyOnLoad(&dispatcher.GetGameObject());
    }
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    Platform::Tasks::MainThreadQueue::Post(std::move(action));
}

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

void AnalyticsDependencies::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> done) {
    ++Checks();
    // Read before the task starts, so a later SetAnswerForTests doesn't alter a check already
    // asked for.
    const DependencyStatus status = Answer().load();
    Platform::Tasks::Task::Run([done = std::move(done), status] {
        if (done) {
            done(status);
        }
    });
}

void AnalyticsDependencies::SetAnswerForTests(DependencyStatus status) {
    Answer().store(status);
}

int AnalyticsDependencies::CheckCount() {
    return Checks().load();
}

}  // namespace Tessaro
