// The numbers game: one frame of its busiest round (level 10, round 3: four boxes, eight
// tiles, the inkwell rocking) while a tile is dragged over the row, at 960 x 640 and at
// 1920 x 1080; and the cost of building the scene and of one round.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/random.h"
#include "bench/bench_app.h"
#include "games/gamescreen_conmath.h"
#include "games/numbers_puzzle.h"

namespace {

sg::GamescreenConmath* enter_numbers(benchapp::BenchApp& launch, int level) {
  sg::update_game(launch.app->storage(), [level](nlohmann::json& f) { f["pr_diff"]["numbers"] = level; });
  launch.app->scene_state.workout.clear();
  launch.engine->scenes().go_to(sg::CONMATH_SCENE);
  launch.engine->advance(1000.0 / 60.0);
  return dynamic_cast<sg::GamescreenConmath*>(launch.engine->scenes().get(sg::CONMATH_SCENE));
}

void BM_NumbersBusiestRoundFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& engine = launch.engine;
  engine->advance(100);
  auto* game = enter_numbers(launch, 10);
  if (!game) {
    state.SkipWithError("no numbers game");
    return;
  }
  // Pass the first two rounds to reach the third, the one with eight tiles.
  for (int r = 1; r <= 2; ++r) {
    engine->advance(2000);
    game->pass_number_round();
    engine->advance(2800 + 2500 + 50);
  }
  engine->advance(2200);  // the tiles have turned
  if (game->round() != 3 || game->tiles().empty()) {
    state.SkipWithError("round 3 not reached");
    return;
  }
  const sg::ConmathTile& tile = game->tiles().back();
  engine->inject_touch("began", tile.x(), tile.y());
  if (game->inkwell()) {
    game->inkwell()->set_sequence("rock");
    game->inkwell()->play();
  }
  int frame = 0;
  benchapp::time_frames(state, *engine, [&] {
    const double a = ++frame * 0.05;
    engine->inject_touch("moved", sg::CX + 120 * std::cos(a), sg::CY + 40 * std::sin(a));
  });
  engine->inject_touch("cancelled", sg::CX, sg::CY);
  state.counters["tiles"] = static_cast<double>(game->tiles().size());
}
BENCHMARK(BM_NumbersBusiestRoundFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// Building the scene at level 10 (its first round included) and removing it again.
void BM_NumbersSceneBuild(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["numbers"] = 10; });
  engine->scenes().register_scene("numbers_bench", [] { return sg::make_gamescreen_conmath(); });
  for (auto _ : state) {
    engine->scenes().go_to("numbers_bench");
    engine->advance(1000.0 / 60.0);
    state.PauseTiming();
    engine->scenes().go_to("mainmenu");
    engine->advance(1000.0 / 60.0);
    engine->scenes().remove_scene("numbers_bench");
    engine->advance(1000.0 / 60.0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NumbersSceneBuild)->Unit(benchmark::kMicrosecond);

// One round's puzzle at level 10, round 3: the numset and its decoys with their counts.
void BM_NumbersRoundPuzzle(benchmark::State& state) {
  sg::SeededRandom rng(1);
  for (auto _ : state) {
    auto s = sg::make_numset(4, 0, 1, rng);
    benchmark::DoNotOptimize(sg::draw_decoys(*s, 4, rng));
  }
}
BENCHMARK(BM_NumbersRoundPuzzle)->Unit(benchmark::kMicrosecond);

}  // namespace
