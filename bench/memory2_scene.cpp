// The memory2 game at its hardest level (8 x 8 discs, a last round of 20): one frame while
// the 20 discs of a won round spin with their shadows (update and an offscreen draw, at
// 960 x 640 and 1920 x 1080), and the cost of building the scene with its first round.
// Each benchmark also reports the median and the 99th percentile of its iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_app.h"
#include "games/gamescreen_memory2.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FRAME = 1000.0 / 60.0;

void report(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99))];
}

sg::GamescreenMemory2* enter_hardest(benchapp::BenchApp& launch) {
  auto& engine = launch.engine;
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["memory2"] = 15; });
  launch.app->scene_state.workout.clear();
  engine->scenes().go_to(sg::MEMORY2_SCENE);
  sg::GamescreenMemory2* game = nullptr;
  for (int k = 0; k < 120; ++k) {
    engine->advance(FRAME);
    game = dynamic_cast<sg::GamescreenMemory2*>(engine->scenes().get(sg::MEMORY2_SCENE));
    if (game && game->round_num() == 1) break;
  }
  return game && game->round_num() == 1 ? game : nullptr;
}

// Plays rounds 1 and 2 by passing them, shows round 3's pattern and chooses it all: the
// judgement sets the 20 discs spinning.
bool play_to_the_last_spin(benchapp::BenchApp& launch, sg::GamescreenMemory2& game) {
  auto& engine = launch.engine;
  for (int r = 1; r <= 2; ++r) {
    engine->advance(500);
    game.pass_round();
    engine->advance(4100);
  }
  if (game.round_num() != 3) return false;
  engine->advance(500);
  game.tap_show_pattern();
  engine->advance(500 + 3650 + 50);
  for (int n : game.round_patterns()[2]) game.tap_tile(n);
  engine->advance(500 + FRAME);
  return game.num_wins() == 1;
}

void frame_while_spinning(benchmark::State& state, int w, int h) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->set_window_size(w, h);
  engine->advance(100);
  sg::GamescreenMemory2* game = enter_hardest(launch);
  if (!game || !play_to_the_last_spin(launch, *game)) {
    state.SkipWithError("no memory2 game at its last spin");
    return;
  }
  std::vector<sg::Memory2Tile*> spinning;
  for (int n : game->round_patterns()[2]) spinning.push_back(game->tile(n));
  engine->render_png("");  // textures are made once
  std::vector<double> ms;
  for (auto _ : state) {
    // Keep the 20 discs spinning: each spin lasts 2 s.
    if (!spinning.front()->disc->is_playing())
      for (sg::Memory2Tile* t : spinning)
        for (eng::Sprite* sp : {t->disc.get(), t->shadow.get()}) {
          sp->set_sequence(sp->sequence() == "spinrev" ? "spinfwd" : "spinrev");
          sp->play();
        }
    const auto t0 = Clock::now();
    engine->advance(FRAME);
    engine->render_png("");
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  state.counters["discs"] = static_cast<double>(game->tiles().size());
  report(state, std::move(ms));
}

void BM_Memory2SpinFrame960(benchmark::State& state) { frame_while_spinning(state, 960, 640); }
void BM_Memory2SpinFrame1920(benchmark::State& state) { frame_while_spinning(state, 1920, 1080); }
BENCHMARK(BM_Memory2SpinFrame960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory2SpinFrame1920)->Unit(benchmark::kMillisecond);

// Building the scene (create and show: background, 64 tiles of four layers, the note, the
// corner buttons) and its first round (three patterns drawn, the round started).
void BM_Memory2BuildSceneAndRound(benchmark::State& state) {
  benchapp::BenchApp launch(true);
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["memory2"] = 15; });
  launch.app->scene_state.workout.clear();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine->scenes().go_to(sg::MEMORY2_SCENE);
    engine->advance(FRAME);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    state.PauseTiming();
    auto* game = dynamic_cast<sg::GamescreenMemory2*>(engine->scenes().get(sg::MEMORY2_SCENE));
    if (!game || game->round_num() != 1) {
      state.SkipWithError("the scene did not start its first round in one frame");
      break;
    }
    engine->scenes().go_to("mainmenu");
    engine->advance(FRAME);
    engine->scenes().remove_scene(sg::MEMORY2_SCENE);
    engine->advance(FRAME);
    std::static_pointer_cast<eng::testing::FakeAudio>(launch.services.audio)->plays.clear();
    state.ResumeTiming();
  }
  report(state, std::move(ms));
}
BENCHMARK(BM_Memory2BuildSceneAndRound)->Unit(benchmark::kMillisecond);

}  // namespace
