// Building a scene as a user enters it: the frame in which the scene is created (and the data
// modules it loads are read), timed alone, for the main menu, the two overlays and every game
// scene (the stand-ins, until a game's own scene lands).
#include <benchmark/benchmark.h>

#include "app/catalog.h"
#include "bench/bench_app.h"
#include "menus/instructions.h"
#include "menus/mainmenu.h"
#include "menus/mm_badges.h"

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;

void settle(eng::Engine& e) {
  for (int i = 0; i < 300 && (i < 5 || e.scenes().is_changing()); ++i) e.advance(FRAME_MS);
}

void BM_SceneBuild(benchmark::State& state, const std::string& scene) {
  benchapp::BenchApp launch(true);
  auto& e = *launch.engine;
  e.advance(1500);
  const bool overlay = scene == sg::INSTRUCTIONS_SCENE || scene == sg::BADGES_SCENE;
  // The menu is built again from another scene (it is never removed while it shows).
  const std::string elsewhere = sg::WO_MAP.at("sets");
  benchapp::Spread spread;
  for (auto _ : state) {
    state.PauseTiming();
    launch.app->scene_state.workout.clear();
    if (scene == sg::MAINMENU_SCENE) {
      e.scenes().go_to(elsewhere);
      settle(e);
      e.scenes().remove_scene(sg::MAINMENU_SCENE);
    }
    e.advance(FRAME_MS);
    state.ResumeTiming();
    spread.start();
    eng::SceneOptions o;
    if (overlay) {
      o.modal = true;
      o.params = {{"game", "all"}};
      e.scenes().show_overlay(scene, o);
    } else {
      e.scenes().go_to(scene, o);
    }
    e.advance(0);  // one frame: the scene change, with the create
    spread.stop();
    state.PauseTiming();
    if (!e.scenes().get(scene)) {
      state.SkipWithError("the scene was not built");
      break;
    }
    settle(e);
    if (overlay) {
      e.scenes().hide_overlay();
    } else if (scene != sg::MAINMENU_SCENE) {
      e.scenes().go_to(sg::MAINMENU_SCENE);
      settle(e);
      e.scenes().remove_scene(scene);
    }
    settle(e);
    state.ResumeTiming();
  }
  spread.report(state);
}

const bool registered = [] {
  std::vector<std::string> scenes = {sg::MAINMENU_SCENE, sg::INSTRUCTIONS_SCENE, sg::BADGES_SCENE};
  for (const auto& game : sg::ALL_GAMES) scenes.push_back(sg::WO_MAP.at(game));
  for (const auto& s : scenes)
    benchmark::RegisterBenchmark(("BM_SceneBuild/" + s).c_str(), BM_SceneBuild, s)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(60);
  return true;
}();

}  // namespace
