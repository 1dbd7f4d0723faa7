#pragma once
// The whole app on a headless engine (960 x 640 unless told), launched as a later launch with
// every game played once (no prompt or help page opens), for the benchmarks that time its
// frames. The art is taken from beside the benchmark program, wherever it is started from.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/catalog.h"
#include "app/config.h"
#include "app/main.h"
#include "program/scenes.h"
#include "app/state_files.h"
#include "engine/canvas.h"
#include "engine/canvas_spans.h"
#include "engine/cli.h"
#include "engine/services_test.h"

namespace benchapp {

class BenchApp {
 public:
  explicit BenchApp(bool rated, int window_w = 960, int window_h = 640) {
    services = eng::testing::make_test_services();
    auto storage = std::static_pointer_cast<eng::testing::MemoryStorage>(services.storage);
    nlohmann::json g = sg::default_general("5.3");
    g["num_plays"] = 10;
    g["rated"] = rated;
    nlohmann::json per = nlohmann::json::object();
    for (const auto& game : sg::ALL_GAMES) per[game] = 1;
    g["num_plays_per_game"] = per;
    storage->files[sg::GENERAL_FILE] = g.dump();

    eng::EngineConfig cfg = sg::engine_config_for(sg::content_config());
    cfg.window_w = window_w;
    cfg.window_h = window_h;
    cfg.asset_dir = eng::program_dir();
    // SERENIGMA_BENCH_THREADS and SERENIGMA_BENCH_WIDTH (0 plain, 1 SSE2) set the
    // compositor's threads and inner loops, to compare them on one machine.
    if (const char* t = std::getenv("SERENIGMA_BENCH_THREADS")) eng::canvas::set_threads(std::atoi(t));
    if (const char* w = std::getenv("SERENIGMA_BENCH_WIDTH")) eng::canvas::spans::use_width(std::atoi(w));
    engine = eng::Engine::create_headless(cfg, services);
    app = &sg::start_app(*engine, sg::register_scenes);
  }
  ~BenchApp() {
    sg::reset_app();
    engine.reset();
  }
  BenchApp(const BenchApp&) = delete;
  BenchApp& operator=(const BenchApp&) = delete;

  eng::Services services;
  std::unique_ptr<eng::Engine> engine;
  sg::App* app = nullptr;
};

// The process's resident memory now and at its peak, in MB (0 when unknown).
struct Resident {
  double now_mb = 0, peak_mb = 0;
};
inline Resident resident() {
  Resident r;
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) r.now_mb = std::stod(line.substr(6)) / 1024.0;
    if (line.rfind("VmHWM:", 0) == 0) r.peak_mb = std::stod(line.substr(6)) / 1024.0;
  }
  return r;
}

// The two window sizes every frame benchmark runs at: @2x and @4x art.
inline void at_both_sizes(benchmark::internal::Benchmark* b) {
  b->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
}
// The same and a 3840 x 2160 window.
inline void up_to_4k(benchmark::internal::Benchmark* b) {
  at_both_sizes(b);
  b->Args({3840, 2160});
}

// Wall-clock times of single iterations, for their median and 99th percentile beside the
// mean that the benchmark library reports, and the processor time of the whole process
// (every thread's) over them.
class Spread {
 public:
  void start() {
    t0_ = std::chrono::steady_clock::now();
    cpu0_ = process_cpu_ms();
  }
  void stop() {
    ms_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_).count());
    cpu_ms_ += process_cpu_ms() - cpu0_;
  }
  // Counters "p50_ms", "p99_ms" and "cpu_ms" (the mean processor time an iteration).
  void report(benchmark::State& state) {
    if (ms_.empty()) return;
    state.counters["cpu_ms"] = cpu_ms_ / static_cast<double>(ms_.size());
    std::sort(ms_.begin(), ms_.end());
    auto at = [&](double q) { return ms_[std::min(ms_.size() - 1, static_cast<size_t>(q * static_cast<double>(ms_.size())))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
  }

 private:
  static double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
  }
  std::chrono::steady_clock::time_point t0_;
  double cpu0_ = 0, cpu_ms_ = 0;
  std::vector<double> ms_;
};

// Times frames: `before` runs ahead of each one (a touch, a replay), then the clock moves one
// frame and the frame is drawn offscreen. The pictures are decoded by three untimed frames
// first; the counters give the frames' median and 99th percentile, the image texture memory held and
// how many images were loaded while timed.
// `untimed`, when given, runs first in each iteration and may pause the benchmark's timing
// for work that no frame does (it is left out of the median and percentile too).
inline void nothing() {}
template <class Before, class Untimed = void (*)()>
void time_frames(benchmark::State& state, eng::Engine& engine, Before before, Untimed untimed = nothing) {
  for (int i = 0; i < 3; ++i) {
    engine.advance(1000.0 / 60.0);
    engine.render_png("");
  }
  const uint64_t loads = engine.texture_stats().loads;
  Spread spread;
  for (auto _ : state) {
    untimed();
    spread.start();
    before();
    engine.advance(1000.0 / 60.0);
    engine.render_png("");
    spread.stop();
  }
  spread.report(state);
  const eng::TextureStats t = engine.texture_stats();
  state.counters["texture_MB"] = static_cast<double>(t.bytes) / (1024.0 * 1024.0);
  state.counters["loads"] = static_cast<double>(t.loads - loads);
  state.counters["rss_MB"] = resident().now_mb;
}

}  // namespace benchapp
