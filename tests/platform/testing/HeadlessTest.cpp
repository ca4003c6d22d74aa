// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Templates.hpp"
#include "platform/core/Time.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/storage/DataDirectory.hpp"
#include "platform/storage/Preferences.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tasks/Task.hpp"
#include "platform/testing/Headless.hpp"
#include "platform/tween/Tween.hpp"

using namespace Platform;
using Platform::Testing::HeadlessOptions;
using Platform::Testing::HeadlessRunner;
namespace fs = std::filesystem;

namespace {

// Drives the runner that hosts the platform without a window. While it lives, a HeadlessRunner
// owns process-wide state: the data directory, clock, random seed, scenes, templates, tweens and
// main-thread queue; destroying it puts that state back. Most tests therefore place a runner in an
// inner block and look at the state after it. Frames pass only through Step and RunUntil, so a
// component that counts its updates shows how many ran.
class Counter : public Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

bool IsEmptyDirectory(const std::string& path) {
    // is_empty throws for a missing path, so the directory test has to come first.
    return fs::is_directory(path) && fs::is_empty(path);
}

}  // namespace

TEST(HeadlessRunner, WorksInAFreshTemporaryDataDirectoryThatIsRemovedAfterwards) {
    std::string first;
    {
        HeadlessRunner runner;
        first = runner.DataDirectory();
        EXPECT_TRUE(IsEmptyDirectory(first));
        EXPECT_EQ(fs::path(first).parent_path(), fs::temp_directory_path());
        EXPECT_EQ(Storage::DataDirectory(), first);
        ASSERT_TRUE(Storage::Preferences::SetString("Name", "first"));
        // The setting is on disk as soon as SetString returns, so removing the directory
        // afterwards has a real file to delete.
        EXPECT_TRUE(fs::exists(fs::path(first) / "Preferences.json"));
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(Storage::DataDirectory(), Storage::DefaultDataDirectory());

    HeadlessRunner second;
    EXPECT_TRUE(IsEmptyDirectory(second.DataDirectory()));
    // The first runner's value must be gone from memory as well as from disk.
    EXPECT_EQ(Storage::Preferences::GetString("Name", "none"), "none");
}

TEST(HeadlessRunner, FixesTheStepTheClockAndTheRandomSeed) {
    HeadlessOptions options;
    // A quarter is exact in binary, so four steps add up to exactly 1.0 without rounding.
    options.fixedTimeStep = 0.25f;
    options.now =
        Clock::TimePoint{std::chrono::sys_days{std::chrono::year{2030} / std::chrono::March / 9}};
    // Midnight on 9 March less 300 minutes is 19:00 on 8 March, so Today has to apply the offset
    // to give the 8th.
    options.utcOffset = std::chrono::minutes{-300};
    options.randomSeed = 99;
    std::vector<int32_t> draws;
    {
        HeadlessRunner runner(options);
        EXPECT_TRUE(Clock::IsFixed());
        EXPECT_EQ(Clock::Now(), options.now);
        EXPECT_EQ(Clock::Today(), std::chrono::year{2030} / std::chrono::March / 8);
        runner.Step(4);
        EXPECT_EQ(runner.Frame(), 4);
        EXPECT_DOUBLE_EQ(Time::GameTimeExact(), 1.0);
        EXPECT_DOUBLE_EQ(Time::RealtimeExact(), 1.0);
        // Frames do not move the wall clock; a test moves it when it means to.
        EXPECT_EQ(Clock::Now(), options.now);
        for (int i = 0; i < 5; ++i) {
            draws.push_back(Random::Range(0, 1000000));
        }
    }
    // The fixed clock ends with the runner, so later code reads the real time again.
    EXPECT_FALSE(Clock::IsFixed());

    // The same options restart the random sequence from the same seed, so the five draws must
    // repeat in the same order.
    HeadlessRunner again(options);
    for (int32_t draw : draws) {
        EXPECT_EQ(Random::Range(0, 1000000), draw);
    }
}

TEST(HeadlessRunner, RunUntilStopsInTheFrameTheConditionHolds) {
    HeadlessRunner runner;
    Counter* counter = GameObject::Create("Counter")->AddComponent<Counter>();

    // The counter gains one update per frame, so the condition first holds after frame 5, and the
    // other 95 allowed frames are not run.
    EXPECT_TRUE(runner.RunUntil([&] { return counter->updates >= 5; }, 100));
    EXPECT_EQ(counter->updates, 5);
    EXPECT_EQ(runner.Frame(), 5);

    // Already true: no frame is run.
    EXPECT_TRUE(runner.RunUntil([] { return true; }, 100));
    EXPECT_EQ(runner.Frame(), 5);

    // Holding only after the last allowed frame still counts.
    EXPECT_TRUE(runner.RunUntil([&] { return counter->updates == 8; }, 3));
    EXPECT_EQ(runner.Frame(), 8);
}

TEST(HeadlessRunner, RunUntilReportsAConditionThatNeverHolds) {
    HeadlessRunner runner;
    runner.Step(2);
    Log::Capture capture;

    EXPECT_FALSE(runner.RunUntil([] { return false; }, 30, "the menu is shown"));
    // All 30 allowed frames were run on top of the first 2, which is also the frame number in the
    // message.
    EXPECT_EQ(runner.Frame(), 32);
    EXPECT_TRUE(capture.Contains("'the menu is shown' did not hold within 30 frames (at frame 32)"))
        << (capture.Lines().empty() ? std::string() : capture.Lines().back().message);

    // A limit of zero still tests the condition but runs no frame, and without a description the
    // message says "the condition".
    EXPECT_FALSE(runner.RunUntil([] { return false; }, 0));
    EXPECT_EQ(runner.Frame(), 32);
    EXPECT_TRUE(capture.Contains("the condition did not hold within 0 frames"));
}

TEST(HeadlessRunner, ASecondRunnerStartsClean) {
    bool lateActionRan = false;
    {
        HeadlessRunner runner;
        SceneManager::Register("Level", [] { GameObject::Create("FromScene"); });
        Templates::Register("Things/Box", [](GameObject&) {});
        GameObject* keeper = GameObject::Create("Keeper");
        keeper->AddComponent<Counter>();
        // Kept across scene loads, so merely loading or unloading a scene would not get rid of it.
        // The next runner must not find it all the same.
        DontDestroyOnLoad(keeper);
        GameObject::Create("Plain")->AddComponent<Counter>();
        float value = 0.0f;
        // Loops without end, so it can't have finished by itself when the next runner looks for
        // active tweens.
        Tweening::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f)
            .SetLoops(-1);
        // Still on a worker when the runner goes: its action must not reach the next run.
        Tasks::Task::Run([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Tasks::MainThreadQueue::Post([&] { lateActionRan = true; });
        });
        Time::SetTimeScale(3.0f);
        runner.Step(3);
        // Posted after the last step, so it is still pending when the runner goes; it fails the
        // test if a later frame runs it.
        Tasks::MainThreadQueue::Post([] { FAIL() << "an action of the first run ran"; });
        ASSERT_EQ(Tweening::Tweens::TotalActive(), 1);
    }

    HeadlessRunner runner;
    EXPECT_TRUE(FindObjectsOfType<Counter>().empty());
    EXPECT_EQ(Tweening::Tweens::TotalActive(), 0);
    EXPECT_EQ(Tasks::MainThreadQueue::PendingCount(), 0u);
    EXPECT_FALSE(SceneManager::IsRegistered("Level"));
    EXPECT_FALSE(Templates::Exists("Things/Box"));
    EXPECT_EQ(runner.Frame(), 0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    // These frames would run a left-over action if one had stayed in the queue.
    runner.Step(3);
    EXPECT_FALSE(lateActionRan);

    // And the frame loop is wired again.
    bool posted = false;
    float value = 0.0f;
    Tasks::MainThreadQueue::Post([&] { posted = true; });
    Tweening::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    // One frame has to do both: run the posted action and advance the tween.
    runner.Step();
    EXPECT_TRUE(posted);
    EXPECT_GT(value, 0.0f);
}

TEST(HeadlessRunner, OnlyOneRunsAtATime) {
    HeadlessRunner runner;
    // The refusal must come before the constructor changes shared state, or the checks below on
    // the first runner would fail.
    EXPECT_THROW(HeadlessRunner{}, std::logic_error);
    // A negative count is rejected without running a frame, so the single step below still ends at
    // frame 1.
    EXPECT_THROW(runner.Step(-1), std::invalid_argument);
    // The refused runner left the running one alone.
    EXPECT_TRUE(Runtime::IsInitialized());
    EXPECT_EQ(Storage::DataDirectory(), runner.DataDirectory());
    runner.Step();
    EXPECT_EQ(runner.Frame(), 1);
}

TEST(HeadlessRunner, KeepsALogFileInItsDataDirectoryWhenAsked) {
    HeadlessOptions options;
    options.logFileName = "headless.log";
    HeadlessRunner runner(options);
    Log::Write(Log::Severity::Log, "line for the file");
    // Read while the runner is alive, since its directory goes with it. The line must already have
    // reached the file, and file_size throws if there is none.
    EXPECT_GT(fs::file_size(fs::path(runner.DataDirectory()) / "headless.log"), 0u);
}
