// One frame of a busy screen: 2,000 display objects, 500 of them moving, updated and drawn
// offscreen at 960 x 640.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/engine.h"

namespace {

void BM_EngineFrame(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.window_w = 960;
  cfg.window_h = 640;
  auto e = eng::Engine::create_headless(cfg, {});
  eng::Group& root = e->top();
  std::vector<eng::ObjPtr> objs;
  for (int i = 0; i < 2000; ++i) {
    // Scatters the objects over 480 x 320 points: object 13 lands at (1, 49). The pattern repeats
    // after 960 objects, so object 960 lies exactly on object 0.
    const double x = (i * 37) % 480, y = (i * 53) % 320;
    eng::ObjPtr o;
    switch (i % 4) {
      case 0: {
        auto r = eng::new_rect(&root, x, y, 12, 8);
        r->fill = eng::Color{0.8, 0.4, 0.2, 1};
        o = r;
        break;
      }
      case 1: {
        auto c = eng::new_circle(&root, x, y, 5);
        c->fill = eng::Color{0.2, 0.6, 0.3, 1};
        o = c;
        break;
      }
      case 2: {
        auto r = eng::new_rect(&root, x, y, 14, 14);
        r->corner_radius = 3;
        r->stroke = eng::Color{0, 0, 0, 1};
        r->stroke_width = 1;
        o = r;
        break;
      }
      default: {
        // Only odd i get here, so the texts are the five digits 1, 3, 5, 7 and 9.
        auto t = eng::new_text(&root, std::to_string(i % 10), "Lato Regular", 10);
        t->x = x;
        t->y = y;
        o = t;
        break;
      }
    }
    // Kept in order of creation, because the transitions below pick objects by index.
    objs.push_back(o);
  }
  // 500 transitions that keep running for the whole benchmark.
  auto restart = [&] {
    for (int i = 0; i < 500; ++i) {
      eng::Tween tw;
      tw.x = (i * 71) % 480;
      tw.rotation = 360;
      tw.time = 1e9;
      // Every fourth object is a plain rectangle from case 0, so only those move: for i = 1,
      // object 4 slides from x = 148 to 71 while turning.
      e->to(objs[static_cast<size_t>(i * 4)], tw);
    }
  };
  restart();
  e->render_png("");  // textures are made once
  for (auto _ : state) {
    // A fixed step instead of the wall clock, so a slow machine animates the same frames as a fast
    // one.
    e->advance(1000.0 / 60.0);
    e->render_png("");
  }
  // Read after the last frame, to show whether the moving load lasted.
  state.counters["transitions"] = static_cast<double>(e->animator().num_transitions());
}

}  // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);
