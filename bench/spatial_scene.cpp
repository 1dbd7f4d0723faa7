// The spatial game at its hardest level (five pictures of twelve stacked facelets, the
// multi-coloured net): one frame at its busiest moment (the net rising with its shadow
// sprite playing, every letter tile turning into its mark) updated and drawn offscreen at
// 960 x 640 and 1920 x 1080; and the cost of building the scene with its round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_app.h"
#include "games/gamescreen_cube.h"

namespace {

sg::GamescreenCube* enter_level_10(benchapp::BenchApp& launch) {
  auto& engine = launch.engine;
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["spatial"] = 10; });
  launch.app->scene_state.workout.clear();
  engine->scenes().go_to(sg::CUBE_SCENE);
  engine->advance(1000.0 / 60.0);
  return dynamic_cast<sg::GamescreenCube*>(engine->scenes().get(sg::CUBE_SCENE));
}

void BM_SpatialBusiestFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->set_window_size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  engine->advance(100);
  auto* game = enter_level_10(launch);
  if (!game || game->tiles().empty()) {
    state.SkipWithError("no spatial game");
    return;
  }
  auto audio = std::static_pointer_cast<eng::testing::FakeAudio>(launch.services.audio);
  // Every 300 ms of the virtual clock the net drops back and rises again with its shadow,
  // and every letter tile replays its mark.
  auto replay = [&] {
    game->squares()->y = sg::CUBE_NET_Y + sg::CUBE_NET_RISE;
    eng::Tween up;
    up.y = sg::CUBE_NET_Y;
    up.time = 300;
    engine->to(game->squares()->ptr(), up);
    game->net_shadow()->set_sequence("run");
    game->net_shadow()->play();
    for (auto& t : game->tiles()) {
      t.tile_sprite->set_sequence(std::string(1, t.ltr) + (t.right ? "_right" : "_wrong"));
      t.tile_sprite->play();
      t.shad->set_sequence("shadow");
      t.shad->play();
    }
    audio->plays.clear();
  };
  replay();
  engine->render_png("");  // textures are made once
  int frame = 0;
  std::vector<double> took;  // milliseconds, per frame
  for (auto _ : state) {
    if (++frame % 18 == 0) replay();
    const auto t0 = std::chrono::steady_clock::now();
    engine->advance(1000.0 / 60.0);
    engine->render_png("");
    took.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["pictures"] = static_cast<double>(game->tiles().size());
  if (!took.empty()) {
    std::sort(took.begin(), took.end());
    state.counters["median_ms"] = took[took.size() / 2];
    state.counters["p99_ms"] = took[std::min(took.size() - 1, took.size() * 99 / 100)];
  }
}
BENCHMARK(BM_SpatialBusiestFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Building the scene (background, net, five pictures, buttons) with its round, as entering
// the game does; the way out is not timed.
void BM_SpatialBuild(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["spatial"] = 10; });
  launch.app->scene_state.workout.clear();
  std::vector<double> took;  // microseconds, per build
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine->scenes().go_to(sg::CUBE_SCENE);
    engine->advance(1000.0 / 60.0);
    took.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    if (!engine->scenes().get(sg::CUBE_SCENE)) {
      state.SkipWithError("no spatial game");
      break;
    }
    engine->scenes().go_to("mainmenu");
    engine->advance(3 * 1000.0 / 60.0);
    engine->scenes().remove_scene(sg::CUBE_SCENE);
    state.ResumeTiming();
  }
  if (!took.empty()) {
    std::sort(took.begin(), took.end());
    state.counters["median_us"] = took[took.size() / 2];
    state.counters["p99_us"] = took[std::min(took.size() - 1, took.size() * 99 / 100)];
  }
}
BENCHMARK(BM_SpatialBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
