// Frames of the help pager while a page slides, of the settings panel with the time picker
// open and a wheel turning, and of the result box over a shapes board: updated and drawn
// offscreen.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/winbox.h"
#include "bench/bench_app.h"
#include "engine/headless.h"
#include "engine/widgets/picker_wheel.h"
#include "games/gamescreen_tangram.h"
#include "menus/instructions.h"
#include "menus/mainmenu_settings.h"

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;

int arg(const benchmark::State& state, int i) { return static_cast<int>(state.range(i)); }

void BM_HelpPagerSlideFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true, arg(state, 0), arg(state, 1));
  auto& engine = launch.engine;
  engine->advance(1500);
  eng::SceneOptions o;
  o.effect = eng::Effect::ZoomInOut;
  o.time = 200;
  o.modal = true;
  o.params = {{"game", "all"}};
  engine->scenes().show_overlay(sg::INSTRUCTIONS_SCENE, o);
  engine->advance(500);
  eng::testing::Driver driver(*engine);
  // Only frames while a page slides are timed: a turn is tapped, its slide is timed, then the
  // clock moves past the turn's lock untimed. Forward to the last page, then back.
  int page = 1, step = 1, frame = 0;
  auto turn = [&] {
    if (page + step < 1 || page + step > sg::NUM_HELP_PAGES) step = -step;
    auto button = driver.find(step > 0 ? "next_btn" : "prev_btn");
    if (!button) return;
    auto b = button->content_bounds();
    driver.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, 10);
    page += step;
  };
  turn();
  const int slide_frames = static_cast<int>(sg::PAGE_SLIDE_MS / FRAME_MS);
  benchapp::time_frames(
      state, *engine, [] {},
      [&] {
        if (++frame < slide_frames) return;
        state.PauseTiming();
        frame = 0;
        engine->advance(400);
        turn();
        state.ResumeTiming();
      });
}
BENCHMARK(BM_HelpPagerSlideFrame)->Apply(benchapp::at_both_sizes);

void BM_SettingsPickerFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true, arg(state, 0), arg(state, 1));
  auto& engine = launch.engine;
  engine->advance(1500);
  sg::show_settings();
  engine->advance(300);
  sg::open_time_picker();
  engine->advance(300);
  auto picker = sg::settings_panel().picker.lock();
  if (!picker) {
    state.SkipWithError("no time picker");
    return;
  }
  // The hour wheel is dragged up and down.
  const auto b = picker->content_bounds();
  const double x = b.xMin + (b.xMax - b.xMin) / 6, y = (b.yMin + b.yMax) / 2;
  engine->inject_touch("began", x, y);
  int frame = 0;
  benchapp::time_frames(state, *engine, [&] {
    engine->inject_touch("moved", x, y + 40 * std::sin(++frame * 0.1));
  });
  engine->inject_touch("ended", x, y);
}
BENCHMARK(BM_SettingsPickerFrame)->Apply(benchapp::at_both_sizes);

void BM_ResultBoxFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true, arg(state, 0), arg(state, 1));
  auto& engine = launch.engine;
  engine->advance(100);
  launch.app->scene_state.workout.clear();
  engine->scenes().go_to(sg::TANGRAM_SCENE);
  engine->advance(1600);
  auto* game = dynamic_cast<sg::GamescreenTangram*>(engine->scenes().get(sg::TANGRAM_SCENE));
  if (!game || !game->front()) {
    state.SkipWithError("no shapes game");
    return;
  }
  sg::do_win(*game->front(), {{"gamename", sg::TANGRAM_GAME}});
  engine->advance(400);  // faded in
  benchapp::time_frames(state, *engine, [] {});
}
BENCHMARK(BM_ResultBoxFrame)->Apply(benchapp::at_both_sizes);

}  // namespace
