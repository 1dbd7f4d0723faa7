// Frames as the window draws them: only the regions that changed since the frame before,
// onto the pixels kept from it. A finger scrolls the main menu's column up and down, or drags
// a shapes piece in circles; each iteration is one frame recorded, compared and drawn.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_app.h"
#include "engine/canvas.h"
#include "engine/engine_internal.h"
#include "engine/frame_damage.h"
#include "games/gamescreen_tangram.h"

namespace {

// The frames of a window: its kept pixels, its own picture cache and what it shows.
class Window {
 public:
  Window(eng::Engine& e, int w, int h) : e_(e), w_(w), h_(h), px_(static_cast<size_t>(w) * static_cast<size_t>(h)) {}
  ~Window() { eng::detail::free_texture_cache(cache_); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void draw() {
    eng::canvas::Frame& f = eng::detail::record_stage(*cache_, e_, w_, h_);
    const std::vector<eng::canvas::IRect> regions = damage_.next(f, w_, h_);
    f.run({px_.data(), w_, h_, w_}, regions);
    eng::detail::finish_stage(*cache_, e_, w_, h_);
    for (const auto& r : regions) drawn_ += static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0);
    ++frames_;
  }
  // Share of the window's pixels drawn a frame.
  double drawn_share() const { return frames_ ? drawn_ / (static_cast<double>(frames_) * w_ * h_) : 0; }

 private:
  eng::Engine& e_;
  int w_, h_;
  std::vector<uint32_t> px_;
  eng::detail::TextureCache* cache_ = eng::detail::new_texture_cache();
  eng::canvas::Damage damage_;
  double drawn_ = 0;
  long frames_ = 0;
};

// A finger down at `from`, then moved along `at(i)` a frame at a time.
template <class Path>
void time_finger(benchmark::State& state, benchapp::BenchApp& launch, eng::Point from, Path at) {
  auto& engine = *launch.engine;
  Window window(engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  engine.inject_touch("began", from.x, from.y);
  long i = 0;
  for (int k = 0; k < 3; ++k) {
    engine.advance(1000.0 / 60.0);
    window.draw();
  }
  benchapp::Spread spread;
  for (auto _ : state) {
    spread.start();
    const eng::Point p = at(++i);
    engine.inject_touch("moved", p.x, p.y);
    engine.advance(1000.0 / 60.0);
    window.draw();
    spread.stop();
  }
  engine.inject_touch("ended", from.x, from.y);
  spread.report(state);
  state.counters["drawn_share"] = window.drawn_share();
}

void BM_MenuScrollByRegions(benchmark::State& state) {
  benchapp::BenchApp launch(false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  launch.engine->advance(1500);  // tiles built and revealed
  // Down and up the column, 6 points a frame.
  time_finger(state, launch, {380, 250}, [](long i) {
    const long ph = i % 60;
    return eng::Point{380, ph < 30 ? 250.0 - 6.0 * ph : 70.0 + 6.0 * (ph - 30)};
  });
}

void BM_ShapesDragByRegions(benchmark::State& state) {
  benchapp::BenchApp launch(false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& engine = *launch.engine;
  engine.scenes().go_to(sg::TANGRAM_SCENE);
  engine.advance(1500);
  auto* game = dynamic_cast<sg::GamescreenTangram*>(engine.scenes().get(sg::TANGRAM_SCENE));
  if (!game || game->pieces().empty() || game->pieces()[0].segments.empty()) {
    state.SkipWithError("no shapes piece");
    return;
  }
  const eng::Point c = game->pieces()[0].segments[0].group->local_to_content({0, 0});
  // Circles of 30 points, a turn in about 1.7 s.
  time_finger(state, launch, c, [c](long i) {
    return eng::Point{c.x + 30 * std::sin(i * 0.06), c.y + 30 - 30 * std::cos(i * 0.06)};
  });
}

void three_sizes(benchmark::internal::Benchmark* b) {
  b->Args({960, 640})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_MenuScrollByRegions)->Apply(three_sizes);
BENCHMARK(BM_ShapesDragByRegions)->Apply(three_sizes);
