// The wordshapes game: one frame of its busiest board (level 10: 9 x 10 cells, about twenty
// wooden pieces, each segment with its wood, flash, border and letter, thirty leaves) while a
// piece is dragged round the board, at 960 x 640 and 1920 x 1080; and the cost of building
// the scene (the piece generator included).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_app.h"
#include "games/gamescreen_wordshapes.h"

namespace {

void BM_WordshapesBusiestBoardFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["wordshapes"] = 10; });
  launch.app->scene_state.workout.clear();
  engine->scenes().go_to(sg::WORDSHAPES_SCENE);
  engine->advance(600);
  auto* game = dynamic_cast<sg::GamescreenWordshapes*>(engine->scenes().get(sg::WORDSHAPES_SCENE));
  if (!game || game->pieces().empty()) {
    state.SkipWithError("no wordshapes game");
    return;
  }
  const sg::WordshapesPiece& piece = game->pieces().back();
  const eng::Point grip = piece.segments.front().group->local_to_content({0, 0});
  engine->inject_touch("began", grip.x, grip.y);
  int frame = 0;
  benchapp::time_frames(state, *engine, [&] {
    const double a = ++frame * 0.05;
    engine->inject_touch("moved", sg::CX + 80 * std::cos(a), sg::CY + 60 * std::sin(a));
  });
  engine->inject_touch("cancelled", sg::CX, sg::CY);
  state.counters["pieces"] = static_cast<double>(game->pieces().size());
}
BENCHMARK(BM_WordshapesBusiestBoardFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// Building the scene at level 10 (words, board, piece set, pieces and leaves).
void BM_WordshapesSceneBuild(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["wordshapes"] = 10; });
  engine->scenes().register_scene("wordshapes_bench", [] { return sg::make_gamescreen_wordshapes(); });
  for (auto _ : state) {
    engine->scenes().go_to("wordshapes_bench");
    engine->advance(1000.0 / 60.0);
    state.PauseTiming();
    engine->scenes().go_to("mainmenu");
    engine->advance(1000.0 / 60.0);
    engine->scenes().remove_scene("wordshapes_bench");
    engine->advance(1000.0 / 60.0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WordshapesSceneBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
