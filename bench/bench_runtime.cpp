// SPDX-License-Identifier: MIT
// Cost of one frame of the runtime with a busy scene (2,000 updating components, 300 running
// tweens, 50 routines) against an empty frame, heap allocations in steady frames, and the cost
// of starting the runtime without a window up to its first frame.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "allocation/CountingAllocator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Time.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/testing/Headless.hpp"
#include "platform/tween/Tween.hpp"

namespace {

using namespace Platform;
using Platform::Tweening::Ease;
using Platform::Tweening::LoopType;
using Platform::Tweening::Tweens;
using Platform::Tweening::UpdateType;

// Has to stay a multiple of 10: BuildBusyScene makes Components / 10 groups of ten children, so
// 2,000 gives 200 parents, while 2,005 would still give 200 and drop the last five.
constexpr int Components = 2000;
constexpr int TweenCount = 300;
constexpr int Routines = 50;
constexpr float Step = 1.0f / 60.0f;
// At 1/60 s a frame this is 2 s of game time, enough for the longest tween leg (0.99 s) to run
// through twice before anything is measured.
constexpr int WarmUpFrames = 120;

class Busy : public Component {
public:
    float total = 0.0f;

protected:
    void Update() override { total += Time::DeltaTime(); }
};

// Two wakes are counted per pass of the loop, one after the next-frame wait and one after the
// timed wait, so both kinds of resumption show up in the measured frames.
class Waiter : public Component {
public:
    int wakes = 0;

protected:
    void Start() override { StartRoutine(Loop()); }

private:
    // Has no exit, so the number of live routines does not fall while frames are measured. The
    // 0.05 s wait spans three steps of 1/60 s.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++wakes;
            co_await WaitForSeconds{0.05f};
            ++wakes;
        }
    }
};

// Hands out a mutable reference: main assigns the path once, before the first call to Options, and
// every later run reads the same one.
std::string& DataDirectory() {
    static std::string path;
    return path;
}

RuntimeOptions Options() {
    RuntimeOptions options;
    options.dataDirectory = DataDirectory();
    options.fixedTimeStep = Step;
    options.randomSeed = 1;
    return options;
}

// The values the tweens animate; they outlive every run.
std::vector<float>& TweenValues() {
    // Sized once and never resized, because the tween lambdas hold raw pointers to its elements
    // and a reallocation would leave them dangling.
    static std::vector<float> values(TweenCount);
    return values;
}

// Needs an initialized runtime; each caller runs Runtime::Initialize first. Values are reset to 0
// here, so every run starts its tweens from the same state.
void BuildBusyScene() {
    for (int group = 0; group < Components / 10; ++group) {
        GameObject* parent = GameObject::Create("Group");
        for (int i = 0; i < 10; ++i) {
            GameObject::Create("Busy", parent)->AddComponent<Busy>();
        }
    }
    for (int i = 0; i < Routines; ++i) {
        GameObject::Create("Waiter")->AddComponent<Waiter>();
    }
    std::vector<float>& values = TweenValues();
    for (int i = 0; i < TweenCount; ++i) {
        float* value = &values[static_cast<size_t>(i)];
        *value = 0.0f;
        // The lengths run from 0.50 s (i % 50 == 0) to 0.99 s (i % 50 == 49), which spreads the
        // loop ends over many frames instead of piling them onto one. For example, i = 3 gets 0.53
        // s, Linear and Restart.
        auto tween = Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f,
                                0.5f + 0.01f * static_cast<float>(i % 50))
                         .SetEase(i % 3 == 0 ? Ease::Linear : Ease::InOutSine)
                         .SetLoops(-1, i % 2 == 0 ? LoopType::Yoyo : LoopType::Restart);
        // Picks 50 of the 300 tweens. A multiple of 6 is also one of 2 and of 3, so these are all
        // Linear and Yoyo.
        if (i % 6 == 0) {
            tween.SetUpdate(UpdateType::Late);
        }
    }
}

// Start, scene building, warm-up and shutdown stay outside the timed loop. The library may call
// this several times with different iteration counts, and each call builds its own runtime and
// tears it down.
void Frames(benchmark::State& state, bool busy) {
    Runtime::Initialize(Options());
    if (busy) {
        BuildBusyScene();
    }
    for (int i = 0; i < WarmUpFrames; ++i) {
        Runtime::StepFrame();
    }
    for (auto _ : state) {
        Runtime::StepFrame();
    }
    // Read before Shutdown, while the tweens are still there to be counted.
    state.counters["tweens"] = Tweens::TotalPlaying();
    Runtime::Shutdown();
}

void StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Runtime::Initialize(Options());
        Runtime::StepFrame();
        // Shutdown must happen before the next iteration can initialize again, but its cost is not
        // part of a start.
        state.PauseTiming();
        Runtime::Shutdown();
        state.ResumeTiming();
    }
}

void HeadlessStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        // On the heap so that the delete can fall inside the paused section; a local object would
        // be destroyed at the end of the loop body, after timing had resumed.
        auto* runner = new Testing::HeadlessRunner();
        runner->Step();
        state.PauseTiming();
        delete runner;
        state.ResumeTiming();
    }
}

// Heap allocations over `frames` steady frames (after the warm-up).
long SteadyAllocations(bool busy, int frames) {
    Runtime::Initialize(Options());
    if (busy) {
        BuildBusyScene();
    }
    for (int i = 0; i < WarmUpFrames; ++i) {
        Runtime::StepFrame();
    }
    TestSupport::Allocations::Start();
    for (int i = 0; i < frames; ++i) {
        Runtime::StepFrame();
    }
    // Stopped before the object search and the printf below, so that their own allocations stay
    // out of the count.
    const long counted = TestSupport::Allocations::Stop();
    if (busy) {
        // The scene did its work while it was counted.
        long wakes = 0;
        for (const Waiter* waiter : FindObjectsOfType<Waiter>()) {
            wakes += waiter->wakes;
        }
        // Wakes add up from the scene's first frame, so the divisor includes the warm-up: 18,000
        // wakes over 120 + 600 frames print as 25.0.
        std::printf("routine resumptions per frame: %.1f, playing tweens: %d\n",
                    static_cast<double>(wakes) / (WarmUpFrames + frames), Tweens::TotalPlaying());
    }
    Runtime::Shutdown();
    return counted;
}

// Prints the usual console table and also keeps each time by benchmark name, so that main can
// compute the ratio after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // The time is per iteration in the benchmark's own unit, microseconds for all four
            // here. A later run with the same name overwrites the earlier one.
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

std::string MakeDataDirectory() {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / "ts-bench-runtime-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp rewrites the X characters in place, so it needs a writable buffer ending in a null
    // byte.
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return buffer.data();
}

}  // namespace

int main(int argc, char** argv) {
    DataDirectory() = MakeDataDirectory();

    // The counter itself works: building the scene allocates.
    TestSupport::Allocations::Start();
    // Initialize lies within the counted span, so the figure covers starting the runtime as well
    // as the scene.
    Runtime::Initialize(Options());
    BuildBusyScene();
    const long buildAllocations = TestSupport::Allocations::Stop();
    Runtime::Shutdown();

    constexpr int CountedFrames = 600;
    const long busyAllocations = SteadyAllocations(true, CountedFrames);
    const long emptyAllocations = SteadyAllocations(false, CountedFrames);

    benchmark::RegisterBenchmark("frame/busy", [](auto& state) {
        Frames(state, true);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("frame/empty", [](auto& state) {
        Frames(state, false);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("start/runtime", StartToFirstFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("start/headless", HeadlessStartToFirstFrame)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("scene: %d components with Update, %d tweens, %d routines; step %.4f s\n",
                Components, TweenCount, Routines, static_cast<double>(Step));
    std::printf("allocations building the scene: %ld (the counter works)\n", buildAllocations);
    std::printf("allocations per steady frame: busy %.3f (%ld in %d frames), empty %.3f (%ld)\n",
                static_cast<double>(busyAllocations) / CountedFrames, busyAllocations,
                CountedFrames, static_cast<double>(emptyAllocations) / CountedFrames,
                emptyAllocations);
    // Indexing a missing name inserts 0, so a benchmark left out by a command-line filter reads as
    // 0 and the ratio below is skipped.
    const double busy = reporter.times["frame/busy"];
    const double empty = reporter.times["frame/empty"];
    if (reporter.times.count("start/runtime") != 0) {
        std::printf("start to first frame: runtime %.1f us, headless runner %.1f us\n",
                    reporter.times["start/runtime"], reporter.times["start/headless"]);
    }
    std::printf("frame cost: busy %.2f us, empty %.3f us\n", busy, empty);
    if (busy > 0 && empty > 0) {
        std::printf("ratio frame/empty: %.1f\n", busy / empty);
    }
    benchmark::Shutdown();
    std::error_code ignored;
    // The error_code overload reports failure without throwing, so a folder that cannot be removed
    // does not change the exit code.
    std::filesystem::remove_all(DataDirectory(), ignored);
    return 0;
}
