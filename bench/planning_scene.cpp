// The planning game: one frame of its busiest moment (level 15, a 4 x 4 or 4 x 3 board:
// blocks sliding back and forth while one is dragged, then the ball rolling) at 960 x 640,
// 1920 x 1080 and 3840 x 2160; and the cost of building the board with its data.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_app.h"
#include "games/gamescreen_slide.h"

namespace {

void BM_PlanningBusiestFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["planning"] = 15; });
  launch.app->scene_state.workout.clear();
  engine->scenes().go_to(sg::SLIDE_SCENE);
  engine->advance(1500);
  auto* game = dynamic_cast<sg::GamescreenSlide*>(engine->scenes().get(sg::SLIDE_SCENE));
  if (!game || game->blocks().empty()) {
    state.SkipWithError("no planning game");
    return;
  }
  int frame = 0;
  benchapp::time_frames(state, *engine, [&] {
    // Every 15 frames a block next to the gap slides in (as forced moves do), so a slide
    // is always under way.
    if (++frame % 15 == 0) {
      const auto g = game->gap();
      for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
        const int b = game->block_at(g.x + dx, g.y + dy);
        if (b >= 0) {
          game->move_block(b, true);
          break;
        }
      }
    }
  });
}
BENCHMARK(BM_PlanningBusiestFrame)->Args({960, 640})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// Creating the scene and building its board when it has shown (the data module read,
// a record picked and decoded, blocks made).
void BM_PlanningSceneBuild(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["planning"] = 15; });
  engine->scenes().register_scene("planning_bench", [] { return sg::make_gamescreen_slide(); });
  for (auto _ : state) {
    engine->scenes().go_to("planning_bench");
    engine->advance(1000.0 / 60.0);
    engine->advance(1000.0 / 60.0);
    state.PauseTiming();
    engine->scenes().go_to("mainmenu");
    engine->advance(1000.0 / 60.0);
    engine->scenes().remove_scene("planning_bench");
    engine->advance(1000.0 / 60.0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlanningSceneBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
