// Times ComputeScaleScores for every whole-number pair of raw sums (8 to 40 each):
// once over all 1089 pairs together, and once per pair to find the slowest.
#include "scale_scores.h"

#include <benchmark/benchmark.h>

namespace {

void AllPairs(benchmark::State &state) {
    for (auto _ : state)
        for (int r = 8; r <= 40; ++r)
            for (int p = 8; p <= 40; ++p)
                benchmark::DoNotOptimize(zalk::ComputeScaleScores(r, p, {}));
    state.SetItemsProcessed(state.iterations() * 33 * 33);
}
BENCHMARK(AllPairs)->Unit(benchmark::kMillisecond);

void OnePair(benchmark::State &state) {
    const auto r = static_cast<double>(state.range(0));
    const auto p = static_cast<double>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(zalk::ComputeScaleScores(r, p, {}));
}
BENCHMARK(OnePair)
    ->ArgsProduct({benchmark::CreateDenseRange(8, 40, 1), benchmark::CreateDenseRange(8, 40, 1)})
    ->MinTime(0.005)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
