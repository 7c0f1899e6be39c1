// Cost of one frame of the engine loop: an empty world (the reference), 10,000 idle
// components, 10,000 components with an empty Update, and 10,000 running tweens.
// Run: battle-bench --benchmark_filter=Frame --benchmark_repetitions=20
// Each run reports the mean frame time and, as counters, the median and 99th percentile of
// single frames; the aggregate rows give the median and p99 over repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// Runs frames and also reports the median and the 99th percentile of single frames (µs).
void RunFrames(benchmark::State& state, World& world) {
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60); // warm-up: starts flushed, lists settled
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world.Frame(1.0 / 60);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frame_p50_us"] = frames[frames.size() / 2];
    state.counters["frame_p99_us"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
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
        TweenManager::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 2.0f)
            .SetLoops(-1, LoopType::Yoyo);
    RunFrames(state, world);
    TweenManager::KillAll();
}
} // namespace

BENCHMARK(BM_FrameEmptyWorld)->ComputeStatistics("p99", P99);
BENCHMARK(BM_FrameIdleComponents)->Arg(10000)->ComputeStatistics("p99", P99);
BENCHMARK(BM_FrameUpdatingComponents)->Arg(10000)->ComputeStatistics("p99", P99);
BENCHMARK(BM_FrameRunningTweens)->Arg(10000)->ComputeStatistics("p99", P99);
