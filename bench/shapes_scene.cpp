// One frame of the busiest shapes board (level 10: 6 x 6 cells, the most pieces, each
// segment with its jade, ivory, flash and border layers and its shadow) while a piece is
// dragged round the frame: the touch, the frame's update and an offscreen draw.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_app.h"
#include "games/gamescreen_tangram.h"

namespace {

void BM_ShapesBusiestBoardFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& engine = launch.engine;
  sg::App& app = *launch.app;
  engine->advance(100);
  sg::update_game(app.storage(), [](nlohmann::json& f) { f["pr_diff"]["shapes"] = 10; });
  app.scene_state.workout.clear();
  engine->scenes().go_to(sg::TANGRAM_SCENE);
  engine->advance(1600);  // created, shown, the frame faded in
  auto* game = dynamic_cast<sg::GamescreenTangram*>(engine->scenes().get(sg::TANGRAM_SCENE));
  if (!game || game->pieces().empty()) {
    state.SkipWithError("no shapes game");
    return;
  }
  // Take the piece by its first segment; it travels round a circle over the frame.
  const sg::TangramPiece& piece = game->pieces().front();
  const eng::Point grip = piece.segments.front().group->local_to_content({0, 0});
  engine->inject_touch("began", grip.x, grip.y);
  int frame = 0;
  benchapp::time_frames(state, *engine, [&] {
    const double a = ++frame * 0.05;
    engine->inject_touch("moved", sg::CX + 60 * std::cos(a), sg::CY + 60 * std::sin(a));
  });
  engine->inject_touch("cancelled", sg::CX, sg::CY);
  state.counters["pieces"] = static_cast<double>(game->pieces().size());
}
BENCHMARK(BM_ShapesBusiestBoardFrame)->Apply(benchapp::up_to_4k);

}  // namespace
