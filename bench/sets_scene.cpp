// The sets game: one frame of its busiest moment (level 15: 24 cards, the end wave running
// across the grid while the pass lists the unfound sets on the column) at 960 x 640 and
// 1920 x 1080; and the cost of building the scene with its deal.
#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include "games/gamescreen_sets.h"

namespace {

void BM_SetsBusiestFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["sets"] = 15; });
  launch.app->scene_state.workout.clear();
  int frame = 0;
  engine->scenes().register_scene("sets_bench", [] { return sg::make_gamescreen_sets(); });
  // A fresh game, passed, so that the wave and the listing run.
  auto fresh_game = [&] {
    engine->scenes().go_to("mainmenu");
    engine->advance(1000.0 / 60.0);
    engine->scenes().remove_scene("sets_bench");
    engine->advance(1000.0 / 60.0);
    engine->scenes().go_to("sets_bench");
    engine->advance(1000.0 / 60.0);
    engine->advance(1000.0 / 60.0);
    auto* g = dynamic_cast<sg::GamescreenSets*>(engine->scenes().get("sets_bench"));
    if (g) g->reveal_sets();
    engine->render_png("");
  };
  fresh_game();
  benchapp::time_frames(state, *engine, [] {}, [&] {
    // Every 60 frames another, so the wave and the listing keep running.
    if (++frame % 60 != 0) return;
    state.PauseTiming();
    fresh_game();
    state.ResumeTiming();
  });
}
BENCHMARK(BM_SetsBusiestFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_SetsSceneBuild(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["sets"] = 15; });
  engine->scenes().register_scene("sets_bench", [] { return sg::make_gamescreen_sets(); });
  for (auto _ : state) {
    engine->scenes().go_to("sets_bench");
    engine->advance(1000.0 / 60.0);
    state.PauseTiming();
    engine->scenes().go_to("mainmenu");
    engine->advance(1000.0 / 60.0);
    engine->scenes().remove_scene("sets_bench");
    engine->advance(1000.0 / 60.0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SetsSceneBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
