// One frame after the window was resized from 960 x 640 to 1920 x 1080 (or 1200 x 500): the
// main menu and the busiest shapes board, their layout scaled to fit and centred, drawn
// offscreen at the new size. Argument: 0 the menu, 1 the shapes board; then the size.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_app.h"
#include "games/gamescreen_tangram.h"

namespace {

void BM_ResizedWindowFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->advance(2500);
  if (state.range(0) == 1) {
    sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["shapes"] = 10; });
    launch.app->scene_state.workout.clear();
    engine->scenes().go_to(sg::TANGRAM_SCENE);
    engine->advance(1600);
  }
  engine->resize_window(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  engine->render_png("");  // textures are made once
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // Something moves every frame: the logo's turn on the menu, a piece on the board.
    if (state.range(0) == 1) {
      auto* game = dynamic_cast<sg::GamescreenTangram*>(engine->scenes().get(sg::TANGRAM_SCENE));
      if (game && !game->pieces().empty()) game->pieces().front().group->x = sg::CX + 60 * std::cos(frame * 0.05);
    }
    engine->advance(1000.0 / 60.0);
    engine->render_png("");
  }
}
BENCHMARK(BM_ResizedWindowFrame)
    ->Args({0, 1920, 1080})
    ->Args({1, 1920, 1080})
    ->Args({1, 1200, 500})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
