// Cost of one frame of the engine loop: an empty world (the reference), 10,000 idle
// components, 10,000 components with an empty Update, and 10,000 running tweens.
// Run: battle-bench --benchmark_filter=Frame --benchmark_repetitions=20
// Each repetition reports the mean frame time over its iterations; the aggregate rows
// give the median and the 99th percentile of those.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

using namespace eng;

namespace {
struct Idle : Behaviour {};
struct Ticking : Behaviour {
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

double P99(const std::vector<double>& v) {
    std::vector<double> s(v);
    std::sort(s.begin(), s.end());
    return s[std::min(s.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(s.size())))];
}

void RunFrames(benchmark::State& state, World& world) {
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60); // warm-up: starts flushed, lists settled
    for (auto _ : state) world.Frame(1.0 / 60);
}

void BM_FrameEmptyWorld(benchmark::State& state) {
    World world;
    RunFrames(state, world);
}

void BM_FrameIdleComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("idle").AddComponent<Idle>();
    RunFrames(state, world);
}

void BM_FrameUpdatingComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("ticking").AddComponent<Ticking>();
    RunFrames(state, world);
}

void BM_FrameRunningTweens(benchmark::State& state) {
    World world;
    std::vector<float> values(static_cast<size_t>(state.range(0)), 0.0f);
    for (float& v : values)
        TweenManager::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
    RunFrames(state, world);
    TweenManager::KillAll();
}
} // namespace

BENCHMARK(BM_FrameEmptyWorld)->ComputeStatistics("p99", P99);
BENCHMARK(BM_FrameIdleComponents)->Arg(10000)->ComputeStatistics("p99", P99);
BENCHMARK(BM_FrameUpdatingComponents)->Arg(10000)->ComputeStatistics("p99", P99);
BENCHMARK(BM_FrameRunningTweens)->Arg(10000)->ComputeStatistics("p99", P99);
