// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "RuntimeFixture.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/storage/DataDirectory.hpp"
#include "platform/storage/Preferences.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tween/Tween.hpp"

using namespace Platform;
using RuntimeTests::RuntimeTest;

namespace {

// Drives the runtime through start, frames and shutdown and checks what is applied, refused or
// left behind at each point. The fixture supplies a temporary directory, FixedStep builds options
// that point at it, and TearDown calls Shutdown again, so a test may end with the runtime running
// or already stopped. Log checks read the file back as one text. A file that cannot be opened
// reads as an empty string, so a missing log fails the search for its line instead of throwing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(RuntimeTest, OptionsApplyWhileRunningAndAreUndoneByShutdown) {
    // Taken before Initialize, because the value after Shutdown is compared with it.
    const std::string defaultContent = Resources::ContentRoot();
    RuntimeOptions options = FixedStep(0.05f);
    options.contentRoot = Root() + "/content";
    options.logFileName = "run.log";
    options.targetFrameRate = 30;
    Runtime::Initialize(options);

    EXPECT_EQ(Storage::DataDirectory(), Root());
    EXPECT_EQ(Resources::ContentRoot(), Root() + "/content");
    EXPECT_EQ(Time::TargetFrameRate(), 30);
    Runtime::StepFrame();
    // The frame reports the configured step of 0.05, however little real time passed since
    // Initialize.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    ASSERT_TRUE(Storage::Preferences::SetInt("Volume", 7));
    // SetInt alone is expected to bring the file into being, with no separate save and before
    // Shutdown.
    EXPECT_TRUE(std::filesystem::exists(Root() + "/Preferences.json"));
    Log::Write(Log::Severity::Log, "written while running");

    Runtime::Shutdown();
    Log::Write(Log::Severity::Log, "written after shutdown");
    EXPECT_FALSE(Runtime::IsInitialized());
    EXPECT_EQ(Storage::DataDirectory(), Storage::DefaultDataDirectory());
    EXPECT_EQ(Resources::ContentRoot(), defaultContent);
    // Shutdown must go back to 60, not keep the 30 set above.
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    const std::string log = ReadFile(Root() + "/run.log");
    EXPECT_NE(log.find("written while running"), std::string::npos);
    EXPECT_EQ(log.find("written after shutdown"), std::string::npos);
}

TEST_F(RuntimeTest, ALogFileInAMissingDataDirectoryCreatesTheDirectory) {
    RuntimeOptions options = FixedStep(0.05f);
    // Two levels are missing here, "nested" and "data", so creating just the last one would not be
    // enough.
    options.dataDirectory = Root() + "/nested/data";
    options.logFileName = "run.log";
    Runtime::Initialize(options);
    Log::Write(Log::Severity::Log, "hello");
    // Read while the runtime is still up, so the line has to reach the file without Shutdown
    // closing it.
    EXPECT_NE(ReadFile(Root() + "/nested/data/run.log").find("hello"), std::string::npos);
}

TEST_F(RuntimeTest, ALogFileThatCannotBeOpenedIsReportedAndTheRunGoesOn) {
    // A plain file where the data directory should be.
    std::ofstream(Root() + "/blocked") << "x";
    RuntimeOptions options = FixedStep(0.05f);
    options.dataDirectory = Root() + "/blocked";
    options.logFileName = "run.log";
    // Must exist before Initialize, which is where the message is logged.
    Log::Capture capture;
    Runtime::Initialize(options);
    EXPECT_TRUE(capture.Contains("cannot open the log file"));
    Runtime::StepFrame();
    EXPECT_EQ(Time::FrameCount(), 1);
}

TEST_F(RuntimeTest, MisuseIsRefusedWithoutChangingTheRun) {
    EXPECT_THROW(Runtime::RunUntilQuit(), std::logic_error);
    EXPECT_THROW(Runtime::StepFrame(), std::logic_error);
    EXPECT_EQ(Time::FrameCount(), 0);

    // NaN needs its own case: a test such as dt <= 0 is false for it, so it would slip past a
    // plain range check.
    for (float bad : {0.0f, -0.1f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(Runtime::Initialize(FixedStep(bad)), std::invalid_argument) << bad;
        EXPECT_FALSE(Runtime::IsInitialized());
    }

    Runtime::Initialize(FixedStep(0.1f));
    float value = 0.0f;
    // The tween is a marker. Initialize clears tweens when it succeeds, so a count of 1 after the
    // refused call shows that it threw before resetting anything.
    Tweening::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    EXPECT_THROW(Runtime::Initialize(FixedStep(0.1f)), std::logic_error);
    // The refused call left the running state alone.
    EXPECT_EQ(Tweening::Tweens::TotalActive(), 1);
    EXPECT_EQ(Storage::DataDirectory(), Root());

    bool threw = false;
    // Shutdown is called here from inside a frame. The exception is caught within the hook, so
    // StepFrame finishes normally and the flag carries the result out.
    Engine::SetHook(FramePhase::RenderUI, [&] {
        try {
            Runtime::Shutdown();
        } catch (const std::logic_error&) {
            threw = true;
        }
    });
    Runtime::StepFrame();
    EXPECT_TRUE(threw);
    EXPECT_TRUE(Runtime::IsInitialized());
    // One step of 0.1 into a one second tween: the frame did its work in spite of the refused
    // Shutdown.
    EXPECT_GT(value, 0.0f);
}

TEST_F(RuntimeTest, InitializeStartsCleanEvenAfterTheEngineWasUsedWithoutIt) {
    // Someone drove the pieces directly before the runtime took over.
    std::vector<std::string> journal;
    GameObject::Create("Stray")->AddComponent<RuntimeTests::PhaseRecorder>(journal);
    // This action has to be dropped, not run: neither the bare engine steps below nor the
    // runtime's first frame may execute it.
    Tasks::MainThreadQueue::Post([] { FAIL() << "a stray action ran"; });
    float value = 0.0f;
    Tweening::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    // Stepping the engine directly runs components but must leave the tween alone, since value is
    // still expected to be 0 at the end.
    Engine::StepFrames(3, 0.1f);

    // The baseline for the last check: if the stray recorder survived Initialize, the next frame
    // would add to the journal.
    const size_t updates = journal.size();
    Runtime::Initialize(FixedStep(0.1f));
    EXPECT_TRUE(FindObjectsOfType<Component>().empty());
    EXPECT_EQ(Tweening::Tweens::TotalActive(), 0);
    EXPECT_EQ(Tasks::MainThreadQueue::PendingCount(), 0u);
    EXPECT_EQ(Time::FrameCount(), 0);
    Runtime::StepFrame();
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_EQ(journal.size(), updates);
    EXPECT_FLOAT_EQ(value, 0.0f);
}
