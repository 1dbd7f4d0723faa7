// The spatial game's round builder at its hardest levels.
#include <benchmark/benchmark.h>

#include "games/cube_puzzle.h"

static void BM_make_cube_round(benchmark::State& state) {
  const sg::CubeLevel level = sg::cube_level(static_cast<int>(state.range(0)));
  // Seeded once, outside the loop: the iterations share one random stream, so the mean covers
  // varied rounds, and every run starts from the same seed.
  sg::SeededRandom rng(1);
  for (auto _ : state) {
    // Drawn inside the loop, so the net's cost counts in the time.
    int net = sg::draw_cube_net(level, rng);
    benchmark::DoNotOptimize(sg::make_cube_round(level.style, net, level.num_false, rng));
  }
}
BENCHMARK(BM_make_cube_round)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

static void BM_count_matching_views(benchmark::State& state) {
  sg::SeededRandom rng(2);
  // Colouring and view are fixed before the loop; only the count is timed.
  const sg::CubeColoring c = sg::random_coloring(sg::CubeStyle::multi, rng);
  const sg::CubeView v = sg::corner_view(1, 3, 2);
  for (auto _ : state) benchmark::DoNotOptimize(sg::count_matching_views(1, c, c, v));
}
BENCHMARK(BM_count_matching_views);
