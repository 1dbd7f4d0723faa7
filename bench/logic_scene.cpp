// The logic game at its hardest level (8 holes, 10 colours, small balls): one frame of its
// busiest moment, thirty segments on the board with a ball dragged over them while the
// board's paper, coins and shadows all draw, at 960 x 640 and 1920 x 1080; and the cost of
// building the scene with its first round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/bench_app.h"
#include "games/gamescreen_logic.h"

namespace {

using Clock = std::chrono::steady_clock;

// Median and 99th percentile of the iteration times (ms) as counters.
void report(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(ms.size())))];
}

sg::GamescreenLogic* enter_hardest(benchapp::BenchApp& launch) {
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["logic"] = 15; });
  launch.app->scene_state.workout.clear();
  engine->scenes().go_to(sg::LOGIC_SCENE);
  engine->advance(900);
  return dynamic_cast<sg::GamescreenLogic*>(engine->scenes().get(sg::LOGIC_SCENE));
}

// Plays wrong guesses (every ball one of the first nine colours; the code is all green)
// until the board holds `rounds` full segments.
void fill_board(benchapp::BenchApp& launch, sg::GamescreenLogic& game, int rounds) {
  auto& engine = launch.engine;
  const std::vector<std::string>& colours = sg::logic_colours();
  for (int r = 0; r < rounds; ++r) {
    const std::string& c = colours[static_cast<size_t>(r % 9)];
    for (int s = 0; s < game.level_info().n; ++s) {
      sg::LogicBall* b = game.free_ball(c);
      if (!b) return;
      const eng::Point from = b->group->local_to_content({0, 0});
      const eng::Point to = game.slot_point(s);
      engine->inject_touch("began", from.x, from.y);
      engine->inject_touch("moved", to.x, to.y);
      engine->inject_touch("ended", to.x, to.y);
    }
    engine->advance(700);
    if (game.won()) return;
  }
}

void BM_LogicBusiestFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->set_window_size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  sg::GamescreenLogic* game = enter_hardest(launch);
  if (!game) {
    state.SkipWithError("no logic game");
    return;
  }
  game->set_code(std::vector<std::string>(8, "green"));
  fill_board(launch, *game, 30);
  // Drag the board so that the older segments come into view, then lift a ball.
  engine->inject_touch("began", 300, 60);
  engine->inject_touch("moved", 500, 60);
  engine->inject_touch("ended", 500, 60);
  sg::LogicBall* b = game->free_ball("pink");
  if (!b) {
    state.SkipWithError("no free ball");
    return;
  }
  const eng::Point grip = b->group->local_to_content({0, 0});
  engine->inject_touch("began", grip.x, grip.y);
  engine->render_png("");  // textures are made once
  int frame = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const double a = ++frame * 0.05;
    engine->inject_touch("moved", sg::CX + 120 * std::cos(a), sg::CY - 20 + 80 * std::sin(a));
    engine->advance(1000.0 / 60.0);
    engine->render_png("");
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  report(state, times);
  engine->inject_touch("cancelled", sg::CX, sg::CY);
  state.counters["rounds"] = game->round();
}
BENCHMARK(BM_LogicBusiestFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// Building the scene (palette, board, paper) and its first round, as "play again" does.
void BM_LogicBuildSceneAndRound(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["logic"] = 15; });
  launch.app->scene_state.workout.clear();
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine->scenes().go_to(sg::LOGIC_SCENE);
    engine->advance(1);  // create and show: the board, the palette and round 1
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    benchmark::DoNotOptimize(engine->scenes().get(sg::LOGIC_SCENE));
    state.PauseTiming();
    engine->scenes().go_to("mainmenu");
    engine->advance(1);
    engine->scenes().remove_scene(sg::LOGIC_SCENE);
    state.ResumeTiming();
  }
  report(state, times);
}
BENCHMARK(BM_LogicBuildSceneAndRound)->Unit(benchmark::kMicrosecond);

}  // namespace
