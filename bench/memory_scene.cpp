// The memory game at its hardest level (6 x 8 cards): one frame at its busiest, every card
// on the table turning with its shadow while every petal drifts (update and an offscreen
// draw, at 960 x 640 and 1920 x 1080); and building the scene with a fresh deal.
// Each benchmark also reports the median and the 99th percentile of its iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_app.h"
#include "games/gamescreen_concentration.h"

namespace {

using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

sg::GamescreenConcentration* enter_hardest(benchapp::BenchApp& launch) {
  auto& engine = launch.engine;
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["memory"] = 15; });
  launch.app->scene_state.workout.clear();
  engine->scenes().go_to(sg::CONCENTRATION_SCENE);
  engine->advance(1000);
  return dynamic_cast<sg::GamescreenConcentration*>(engine->scenes().get(sg::CONCENTRATION_SCENE));
}

void BM_MemoryBusiestFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->advance(100);
  if (state.range(0) > 960) engine->set_window_size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto* game = enter_hardest(launch);
  if (!game || game->cards().empty()) {
    state.SkipWithError("no memory game");
    return;
  }
  auto audio = std::static_pointer_cast<eng::testing::FakeAudio>(launch.services.audio);
  const int n = static_cast<int>(game->cards().size());
  bool up = false;
  auto stir = [&] {
    up = !up;
    for (int k = 0; k < n; ++k) up ? game->flip_up(k) : game->flip_down(k);
  };
  auto drift = [&] {
    for (size_t p = 0; p < game->petals().size(); ++p) game->drift_petal(p, -30, sg::CONCENTRATION_DRIFT_MS);
  };
  stir();
  drift();
  engine->render_png("");  // textures are made once
  std::vector<double> ms;
  int frame = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ++frame;
    if (frame % 15 == 0) stir();  // a turn takes 250 ms: the cards never rest
    if (frame % 420 == 0) drift();
    engine->advance(1000.0 / 60.0);
    engine->render_png("");
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    audio->plays.clear();
  }
  state.counters["cards"] = n;
  report(state, ms);
}
BENCHMARK(BM_MemoryBusiestFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Building the scene: the floor, the table, 20 petals with their timers and a deal of 48
// cards, up to the scene's show.
void BM_MemoryBuildScene(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["memory"] = 15; });
  launch.app->scene_state.workout.clear();
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    engine->scenes().go_to("mainmenu");
    engine->advance(1000.0 / 60.0);
    engine->scenes().remove_scene(sg::CONCENTRATION_SCENE);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    engine->scenes().go_to(sg::CONCENTRATION_SCENE);
    engine->advance(1000.0 / 60.0);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  report(state, ms);
}
BENCHMARK(BM_MemoryBuildScene)->Unit(benchmark::kMicrosecond);

}  // namespace
