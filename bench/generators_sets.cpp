// The sets game's deal at its hardest level (24 cards, 27 to 30 sets).
#include <benchmark/benchmark.h>

#include "games/sets_deal.h"

static void BM_create_symbols(benchmark::State& state) {
  const sg::SetsLevel level = sg::sets_level(static_cast<int>(state.range(0)));
  sg::SeededRandom rng(1);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        sg::create_symbols(level.rows * level.columns, level.minimum, level.maximum, rng, nullptr));
}
BENCHMARK(BM_create_symbols)->Arg(10)->Arg(15)->Unit(benchmark::kMicrosecond);
