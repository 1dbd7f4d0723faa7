// The patterns game at its busiest: level 10 (5 x 5, twenty loose pebbles, each stone of
// five layers), every pebble on the board wiggling while one more is dragged round it; one
// frame is the touch, the frame's update and an offscreen draw, at 960 x 640 and at
// 1920 x 1080. And the cost of building the scene with a round: loading the 5 x 5 list,
// drawing a record, dealing the pebbles, the tray and the ropes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/bench_app.h"
#include "games/gamescreen_colorshapes.h"

namespace {

using Clock = std::chrono::steady_clock;

// Median and 99th percentile of the timed iterations, in milliseconds, as counters.
void report_spread(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&ms](double q) { return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
}

double since_ms(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

sg::GamescreenColorshapes* enter_hardest(benchapp::BenchApp& launch) {
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["patterns"] = 10; });
  launch.app->scene_state.workout.clear();
  engine->scenes().go_to(sg::COLORSHAPES_SCENE);
  engine->advance(600);
  return dynamic_cast<sg::GamescreenColorshapes*>(engine->scenes().get(sg::COLORSHAPES_SCENE));
}

void BM_PatternsBusiestBoardFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->set_window_size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto* game = enter_hardest(launch);
  if (!game || game->pebbles().empty()) {
    state.SkipWithError("no patterns game");
    return;
  }
  // All loose pebbles but one laid on the board; that one is taken and carried round it.
  sg::PatternsPebble* carried = nullptr;
  for (auto& p : game->pebbles()) {
    if (p.fixed) continue;
    if (!carried) {
      carried = &p;
      continue;
    }
    const eng::Point h = sg::cell_centre(game->n(), p.home_row, p.home_col);
    engine->inject_touch("began", p.x(), p.y());
    engine->inject_touch("moved", h.x, h.y);
    engine->inject_touch("ended", h.x, h.y);
  }
  engine->inject_touch("began", carried->x(), carried->y());
  engine->render_png("");  // textures are made once
  int frame = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (frame % 30 == 0) game->wiggle();  // a wiggle lasts 500 ms
    const double a = ++frame * 0.05;
    engine->inject_touch("moved", sg::CX + 90 * std::cos(a), sg::CY + 90 * std::sin(a));
    engine->advance(1000.0 / 60.0);
    engine->render_png("");
    times.push_back(since_ms(t0));
  }
  engine->inject_touch("cancelled", sg::CX, sg::CY);
  report_spread(state, times);
  state.counters["pebbles"] = static_cast<double>(game->pebbles().size());
}
BENCHMARK(BM_PatternsBusiestBoardFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// Creating the scene (its board and round) and removing it again; the removal's share is
// small, and the create is what a player waits for.
void BM_PatternsBuildSceneAndRound(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["patterns"] = 10; });
  launch.app->scene_state.workout.clear();
  engine->advance(100);
  auto& scenes = engine->scenes();
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    scenes.go_to(sg::COLORSHAPES_SCENE);
    engine->advance(1);  // the change runs between frames: create, then show
    times.push_back(since_ms(t0));
    state.PauseTiming();
    scenes.go_to("mainmenu");
    engine->advance(1);
    scenes.remove_scene(sg::COLORSHAPES_SCENE);
    engine->advance(1);
    state.ResumeTiming();
  }
  report_spread(state, times);
}
BENCHMARK(BM_PatternsBuildSceneAndRound)->Unit(benchmark::kMillisecond);

}  // namespace
