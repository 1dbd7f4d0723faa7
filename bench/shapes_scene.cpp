// One frame of the busiest shapes board (level 10: 6 x 6 cells, the most pieces, each
// segment with its jade, ivory, flash and border layers and its shadow) while a piece is
// dragged round the frame: the touch, the frame's update and an offscreen draw at 960 x 640.
// Run from the build folder (graphics/ is there).
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/catalog.h"
#include "app/config.h"
#include "app/main.h"
#include "app/state_files.h"
#include "engine/services_test.h"
#include "games/gamescreen_tangram.h"

namespace {

void BM_ShapesBusiestBoardFrame(benchmark::State& state) {
  auto services = eng::testing::make_test_services();
  auto storage = std::static_pointer_cast<eng::testing::MemoryStorage>(services.storage);
  nlohmann::json g = sg::default_general("5.3");
  g["num_plays"] = 10;
  g["rated"] = true;
  nlohmann::json per = nlohmann::json::object();
  for (const auto& game : sg::ALL_GAMES) per[game] = 1;
  g["num_plays_per_game"] = per;
  storage->files[sg::GENERAL_FILE] = g.dump();

  eng::EngineConfig cfg = sg::engine_config_for(sg::content_config());
  cfg.window_w = 960;
  cfg.window_h = 640;
  auto engine = eng::Engine::create_headless(cfg, services);
  sg::App& app = sg::start_app(*engine);
  engine->advance(100);
  sg::update_game(app.storage(), [](nlohmann::json& f) { f["pr_diff"]["shapes"] = 10; });
  app.scene_state.workout.clear();
  engine->scenes().go_to(sg::TANGRAM_SCENE);
  engine->advance(1600);  // created, shown, the frame faded in
  auto* game = dynamic_cast<sg::GamescreenTangram*>(engine->scenes().get(sg::TANGRAM_SCENE));
  if (!game || game->pieces().empty()) {
    state.SkipWithError("no shapes game");
    sg::reset_app();
    return;
  }
  // Take the piece by its first segment; it travels round a circle over the frame.
  const sg::TangramPiece& piece = game->pieces().front();
  const eng::Point grip = piece.segments.front().group->local_to_content({0, 0});
  engine->inject_touch("began", grip.x, grip.y);
  engine->render_png("");  // textures are made once
  int frame = 0;
  for (auto _ : state) {
    const double a = ++frame * 0.05;
    engine->inject_touch("moved", sg::CX + 60 * std::cos(a), sg::CY + 60 * std::sin(a));
    engine->advance(1000.0 / 60.0);
    engine->render_png("");
  }
  engine->inject_touch("cancelled", sg::CX, sg::CY);
  state.counters["pieces"] = static_cast<double>(game->pieces().size());
  sg::reset_app();
}
BENCHMARK(BM_ShapesBusiestBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
