// The piece generator on the largest board (9 x 10, minimum 4) and on every shapes level,
// each with the ring of recent sets full. Counters: iterations per set, rounds started again
// because a round's iterations ran out, and sets that came from the fallback.
#include <benchmark/benchmark.h>

#include "games/pieces.h"

namespace {

void run(benchmark::State& state, int rows, int cols, int min_size) {
  sg::SeededRandom rng(static_cast<uint64_t>(rows * 1000 + cols * 10 + min_size));
  sg::PieceRing ring;
  for (int k = 0; k < sg::PIECE_RING_SLOTS; ++k) sg::generate_pieces(rows, cols, min_size, rng, ring);
  double iterations = 0, restarts = 0, fallbacks = 0, sets = 0;
  for (auto _ : state) {
    sg::PieceStats stats;
    benchmark::DoNotOptimize(sg::generate_pieces(rows, cols, min_size, rng, ring, &stats));
    iterations += stats.iterations;
    restarts += stats.rounds - 1;
    fallbacks += stats.fallback ? 1 : 0;
    sets += 1;
  }
  state.counters["iterations"] = benchmark::Counter(iterations / sets);
  state.counters["restarts"] = benchmark::Counter(restarts);
  state.counters["fallbacks"] = benchmark::Counter(fallbacks);
  state.counters["fallback_rate"] = benchmark::Counter(fallbacks / sets);
}

void BM_generate_pieces_9x10(benchmark::State& state) { run(state, 9, 10, 4); }
BENCHMARK(BM_generate_pieces_9x10)->Unit(benchmark::kMicrosecond);

// Level 1..10 with both minimum sizes where the level draws one of them.
void BM_generate_pieces_shapes_level(benchmark::State& state) {
  const sg::ShapesLevel level = sg::shapes_level(static_cast<int>(state.range(0)));
  run(state, level.rows, level.cols, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_generate_pieces_shapes_level)
    ->ArgNames({"level", "min"})
    ->Args({1, 4})->Args({2, 4})->Args({3, 4})->Args({3, 5})->Args({4, 4})->Args({4, 5})
    ->Args({5, 4})->Args({5, 5})->Args({6, 4})->Args({7, 4})->Args({7, 5})->Args({8, 4})
    ->Args({9, 4})->Args({10, 4})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
