// The numbers game's generator at its hardest shape and the solution count on eight tiles.
#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include "games/numbers_puzzle.h"

static void BM_make_numset(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int over_30 = static_cast<int>(state.range(1));
  sg::SeededRandom rng(1);
  for (auto _ : state) benchmark::DoNotOptimize(sg::make_numset(n, 0, over_30, rng));
}
BENCHMARK(BM_make_numset)->Args({3, 1})->Args({4, 1})->Unit(benchmark::kMicrosecond);

// Level 10, round 3: four numbers, four decoys, answer over 30.
static void BM_count_solutions_eight_tiles(benchmark::State& state) {
  sg::SeededRandom rng(3);
  const sg::Numset numset = *sg::make_numset(4, 0, 1, rng);
  std::vector<int> tiles;
  for (const auto& el : numset.elements) tiles.push_back(*el.number);
  for (int d : {2, 5, 7, 9}) tiles.push_back(d);
  for (auto _ : state) benchmark::DoNotOptimize(sg::count_solutions(tiles, numset));
}
BENCHMARK(BM_count_solutions_eight_tiles)->Unit(benchmark::kMicrosecond);

// A whole level-10 game: three numsets with their decoys (each round's median and 99th
// percentile in the counters).
static void BM_numbers_level_10(benchmark::State& state) {
  sg::SeededRandom rng(4);
  benchapp::Spread rounds;
  for (auto _ : state)
    for (const auto& round : sg::numbers_level_rounds(10, rng)) {
      rounds.start();
      auto numset = sg::make_numset(round.n, round.plus_minus_only, round.over_30, rng);
      benchmark::DoNotOptimize(sg::draw_decoys(*numset, round.decoys, rng));
      rounds.stop();
    }
  rounds.report(state);
}
BENCHMARK(BM_numbers_level_10)->Unit(benchmark::kMicrosecond);
