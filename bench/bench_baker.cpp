// SPDX-License-Identifier: MIT
// Bakes the 144-tile turtle and a 200-tile two-layer layout with the production baker and with
// the plain reference baker, on the same seeds, and ends with one line per layout:
//   speedup <layout>: <reference time / production time>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "board/CardsDatabase.hpp"
#include "board/CustomRandom.hpp"
#include "board/LayoutFile.hpp"
#include "board/LevelTileBaker.hpp"
#include "support/ReferenceBaker.hpp"

namespace {

constexpr int64_t Bakes = 1000;  // the same seeds 1 .. Bakes for both bakers

std::shared_ptr<Data::Level::LevelLayout> Load(const std::string& name) {
    const std::string path = std::string(TS_TEST_FIXTURES_DIR) + "/layouts/" + name + ".json";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto result = Data::Level::ReadLevelLayout(text.str(), path, Core::CardsDatabase::Count());
    if (!result.layout) {
        std::fprintf(stderr, "%s\n", Data::Level::JoinProblems(result.problems).c_str());
        std::exit(1);
    }
    return result.layout;
}

template <class Bake>
void Run(benchmark::State& state, const Data::Level::LevelLayout& original, Bake bake) {
    // Like the game, which deals the loaded layout anew at every start, each baker bakes one
    // copy of the layout again and again (a bake reads only its cells and allowed faces); the
    // seeded streams are prepared before the timed loop.
    Data::Level::LevelLayout level = original;
    std::vector<Core::MersenneTwister> streams;
    for (int64_t i = 0; i < Bakes; ++i) {
        streams.emplace_back(static_cast<uint32_t>(i + 1));
    }
    // One untimed bake first, so that neither baker pays for warming caches in the timing.
    Core::CustomRandom::SetStream(Core::MersenneTwister(0));
    bake(level);
    size_t next = 0;
    int64_t attempts = 0;
    for (auto _ : state) {
        Core::CustomRandom::SetStream(streams[next]);
        attempts += bake(level);
        benchmark::DoNotOptimize(level);
        ++next;
    }
    state.counters["attempts/bake"] =
        static_cast<double>(attempts) / static_cast<double>(state.iterations());
}

// Keeps each benchmark's mean time per bake so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> layouts = {"turtle", "wide200"};
    std::map<std::string, std::shared_ptr<Data::Level::LevelLayout>> loaded;
    for (const std::string& name : layouts) {
        loaded[name] = Load(name);
        const Data::Level::LevelLayout& level = *loaded[name];
        benchmark::RegisterBenchmark(("production/" + name).c_str(),
                                     [&level](auto& state) {
                                         Run(state, level, [](Data::Level::LevelLayout& l) {
                                             return Core::LevelTileBaker::BakeLayout(l).attempts;
                                         });
                                     })
            ->Iterations(Bakes)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("reference/" + name).c_str(),
                                     [&level](auto& state) {
                                         Run(state, level, [](Data::Level::LevelLayout& l) {
                                             return TestSupport::ReferenceBaker::Bake(l).attempts;
                                         });
                                     })
            ->Iterations(Bakes)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string& name : layouts) {
        const double production =
            reporter.times["production/" + name + "/iterations:" + std::to_string(Bakes)];
        const double reference =
            reporter.times["reference/" + name + "/iterations:" + std::to_string(Bakes)];
        if (production > 0 && reference > 0) {
            std::printf("speedup %s: %.1f\n", name.c_str(), reference / production);
        }
    }
    benchmark::Shutdown();
    return 0;
}
