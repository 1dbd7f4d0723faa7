// The words game at its busiest: the hardest level (three words of nine letters), a tile
// dragged back and forth along the rack so that the gap moves at every frame and the other
// tiles slide; each frame is the touch, the frame's update and an offscreen draw, at
// 960 x 640 and at 1920 x 1080. And the cost of building the scene with its first round
// (word lists read, word drawn and remembered, nine tiles with their four sprites each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/game.h"
#include "bench/bench_app.h"
#include "games/gamescreen_conundra.h"
#include "menus/mainmenu.h"

namespace {

// The median and the 99th percentile of the timed runs, in ms, as counters.
void report_spread(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

sg::GamescreenConundra* enter_words(benchapp::BenchApp& launch, int level) {
  auto& engine = launch.engine;
  sg::update_game(launch.app->storage(), [level](nlohmann::json& f) { f["pr_diff"]["words"] = level; });
  launch.app->scene_state.workout.clear();
  engine->scenes().go_to(sg::CONUNDRA_SCENE);
  engine->advance(1000.0 / 60.0);
  return dynamic_cast<sg::GamescreenConundra*>(engine->scenes().get(sg::CONUNDRA_SCENE));
}

void BM_WordsDragFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->set_window_size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  engine->advance(100);
  auto* game = enter_words(launch, 15);
  if (!game || !game->current_round()) {
    state.SkipWithError("no words game");
    return;
  }
  engine->advance(2000);  // the tiles have risen
  auto audio = std::static_pointer_cast<eng::testing::FakeAudio>(launch.services.audio);
  const int n = static_cast<int>(game->current_round()->array.size());
  const double y = sg::rack_line_y();
  engine->inject_touch("began", sg::slot_x(n, 1), y);
  engine->render_png("");  // textures are made once
  int frame = 0;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // One slot further at every frame, to the end of the rack and back.
    const int k = frame++ % (2 * (n - 1));
    const int slot = 1 + (k < n - 1 ? k + 1 : 2 * (n - 1) - k - 1);
    engine->inject_touch("moved", sg::slot_x(n, slot), y - 12);
    engine->advance(1000.0 / 60.0);
    engine->render_png("");
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (audio->plays.size() > 1000) audio->plays.clear();
  }
  engine->inject_touch("cancelled", sg::slot_x(n, 1), y);
  state.counters["tiles"] = n;
  state.counters["transitions"] = static_cast<double>(engine->animator().num_transitions());
  report_spread(state, ms);
}
BENCHMARK(BM_WordsDragFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// Building the scene and its first round: create (with the word lists) and show, timed
// per build; the p99 of the builds is reported as a counter.
void BM_WordsBuildScene(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["words"] = 15; });
  launch.app->scene_state.workout.clear();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine->scenes().go_to(sg::CONUNDRA_SCENE);
    engine->advance(1000.0 / 60.0);
    const auto t1 = std::chrono::steady_clock::now();
    const double d = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(d);
    ms.push_back(d * 1000);
    auto* game = dynamic_cast<sg::GamescreenConundra*>(engine->scenes().get(sg::CONUNDRA_SCENE));
    if (!game || !game->current_round() || game->current_round()->tiles.size() != 9) {
      state.SkipWithError("the scene was not built");
      break;
    }
    engine->scenes().go_to(sg::MAINMENU_SCENE);
    engine->advance(1000.0 / 60.0);
    engine->scenes().remove_scene(sg::CONUNDRA_SCENE);
  }
  report_spread(state, ms);
}
BENCHMARK(BM_WordsBuildScene)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
