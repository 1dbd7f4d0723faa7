// One frame of the main menu with every game tile animating: the eleven icons replay their
// tap animations (marked inert, so none launches), updated and drawn offscreen at 960 x 640.
#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include "menus/mainmenu.h"
#include "menus/mainmenu_tiles.h"

namespace {

void BM_MainMenuFrame(benchmark::State& state) {
  benchapp::BenchApp launch(false);
  auto& engine = launch.engine;
  engine->advance(1500);  // tiles built and revealed
  sg::MainMenu* menu = sg::find_mainmenu(*engine);
  if (!menu) {
    state.SkipWithError("no main menu");
    return;
  }
  auto audio = std::static_pointer_cast<eng::testing::FakeAudio>(launch.services.audio);
  std::vector<eng::Group*> icons;
  for (const auto& game : sg::ALL_GAMES) {
    eng::Group* t = menu->tile(game);
    if (!t || t->num_children() == 0) continue;
    auto* icon = static_cast<eng::Group*>(t->child(0).get());
    icon->props["inert"] = true;
    icons.push_back(icon);
  }
  int frame = 0;
  auto replay = [&] {
    for (size_t i = 0; i < icons.size(); ++i) sg::tap_tile(menu->shared(), sg::ALL_GAMES[i], *icons[i]);
    audio->plays.clear();
  };
  replay();
  engine->render_png("");  // textures are made once
  for (auto _ : state) {
    if (++frame % 45 == 0) replay();  // every 750 ms of the virtual clock
    engine->advance(1000.0 / 60.0);
    engine->render_png("");
  }
  state.counters["transitions"] = static_cast<double>(engine->animator().num_transitions());
}

}  // namespace

BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);
