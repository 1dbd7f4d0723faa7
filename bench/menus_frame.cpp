// One frame of the main menu with every game tile animating: the eleven icons replay their
// tap animations (marked inert, so none launches), updated and drawn offscreen.
#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include "menus/mainmenu.h"
#include "menus/mainmenu_tiles.h"

namespace {

void BM_MainMenuFrame(benchmark::State& state) {
  benchapp::BenchApp launch(false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
  benchapp::time_frames(state, *engine, [&] {
    if (++frame % 45 == 0) replay();  // every 750 ms of the virtual clock
  });
  state.counters["transitions"] = static_cast<double>(engine->animator().num_transitions());
}

}  // namespace

BENCHMARK(BM_MainMenuFrame)->Apply(benchapp::up_to_4k);
