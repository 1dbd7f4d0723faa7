// Loading the data modules as a scene does, and the checks run on a drawn record.
#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include "data/euler.h"
#include "data/module_files.h"
#include "data/slide.h"
#include "data/words.h"

namespace {

std::string data_dir() { return sg::data::modules_dir(); }

// Takes the size n from the benchmark argument. Spread times each load separately, so the report
// has a median and 99th percentile beside the library's mean.
void BM_load_euler(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  benchapp::Spread spread;
  for (auto _ : state) {
    spread.start();
    // The loaded result is a temporary that dies at the end of this statement, so releasing it is
    // timed as well.
    benchmark::DoNotOptimize(sg::data::load_euler(n, data_dir()));
    spread.stop();
  }
  spread.report(state);
}
BENCHMARK(BM_load_euler)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_euler_uniqueness(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  // Loaded once, outside the loop, so that only the check is timed.
  auto recs = sg::data::load_euler(n, data_dir());
  size_t i = 0;
  // The index walks the records in order and wraps round, averaging cheap and costly ones; the
  // list must not be empty, as its size is the divisor.
  for (auto _ : state) benchmark::DoNotOptimize(sg::data::euler_record_fault_full(recs[i++ % recs.size()], n));
}
BENCHMARK(BM_euler_uniqueness)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_load_slide_puzzles(benchmark::State& state) {
  benchapp::Spread spread;
  for (auto _ : state) {
    spread.start();
    benchmark::DoNotOptimize(sg::data::load_slide_puzzles(data_dir()));
    spread.stop();
  }
  spread.report(state);
}
BENCHMARK(BM_load_slide_puzzles)->Unit(benchmark::kMillisecond);

void BM_pick_puzzle_hardest(benchmark::State& state) {
  auto puzzles = sg::data::load_slide_puzzles(data_dir());
  // Drives a repeatable sequence in place of random picks: for m = 10 the first three calls give
  // 1, 10 and 9. It runs on across iterations, so successive picks differ.
  int k = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(sg::data::pick_puzzle(puzzles, 4, 4, 8, 2, 2, [&](int m) { return 1 + (k++ * 7919) % m; }));
}
BENCHMARK(BM_pick_puzzle_hardest)->Unit(benchmark::kMicrosecond);

void BM_load_condicts(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sg::data::load_condicts(data_dir()));
}
BENCHMARK(BM_load_condicts)->Unit(benchmark::kMillisecond);

void BM_load_wordlists(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sg::data::load_wordlists(data_dir()));
}
BENCHMARK(BM_load_wordlists)->Unit(benchmark::kMillisecond);

}  // namespace
