// Cost of one TweenManager::Update with 10,000 running float tweens, without the rest of
// the frame. Every iteration is one frame; each repetition times a batch of frames, so the
// aggregate rows give the median and the 99th percentile of the per-frame mean over batches.
// Run: battle-bench --benchmark_filter=TweenUpdate
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/tween/TweenManager.h"

using namespace eng;

namespace {

double Percentile99(const std::vector<double>& samples) {
    std::vector<double> sorted(samples);
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1,
                           static_cast<size_t>(0.99 * static_cast<double>(sorted.size())))];
}

void BM_TweenUpdate(benchmark::State& state) {
    TweenManager::KillAll();
    std::vector<float> values(static_cast<size_t>(state.range(0)), 0.0f);
    for (float& v : values) {
        // Endless Yoyo: nothing completes during the run, so every frame does the same work.
        TweenManager::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 2.0f)
            .SetEase(EasingType::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    constexpr float kFrame = 1.0f / 60.0f;
    TweenManager::Update(kFrame, kFrame); // warm-up: every tween starts and captures its start value
    for (auto _ : state) {
        TweenManager::Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    TweenManager::KillAll();
}

} // namespace

BENCHMARK(BM_TweenUpdate)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(50)
    ->ComputeStatistics("p99", Percentile99)
    ->ReportAggregatesOnly(true);
