// Frames drawn through the GPU renderer: the menu column scrolled by a finger and a shapes
// piece dragged, each frame recorded and carried out by SDL's renderer into a texture. Its
// counters are what the GPU is asked per frame (compositor commands, SDL calls, textures
// uploaded and their megabytes); the times say nothing of a real graphics card when the GL
// driver rasterizes on the CPU. Needs a video driver with GL (SDL_VIDEODRIVER=offscreen or a
// display); skipped otherwise.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_app.h"
#include "engine/engine_internal.h"
#include "engine/gpu_renderer.h"
#include "tests/gpu/gpu_support.h"
#include "games/gamescreen_tangram.h"

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;

// Times frames with `move` before each (a touch), reporting what each frame asked of the GPU.
template <class Move>
void gpu_frames(benchmark::State& state, benchapp::BenchApp& launch, Move move) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  gputest::Video video;
  gputest::GlCanvas gl(w, h);
  eng::GpuRenderer* gpu = gl.gpu();
  if (!gpu) {
    state.SkipWithError(("no GL renderer: " + gl.why_not()).c_str());
    return;
  }
  eng::detail::TextureCache* cache = eng::detail::new_texture_cache();
  auto frame = [&] {
    launch.engine->advance(FRAME_MS);
    bool ok = gpu->draw(eng::detail::record_stage(*cache, *launch.engine, w, h), w, h);
    SDL_RenderFlush(gpu->sdl());
    eng::detail::finish_stage(*cache, *launch.engine, w, h);
    return ok;
  };
  for (int i = 0; i < 3; ++i) frame();
  double commands = 0, calls = 0, uploads = 0, mb = 0, frames = 0;
  for (auto _ : state) {
    move();
    if (!frame()) {
      state.SkipWithError(gpu->error().c_str());
      break;
    }
    const eng::GpuFrameStats& s = gpu->last_frame();
    commands += static_cast<double>(s.commands);
    calls += static_cast<double>(s.draw_calls);
    uploads += static_cast<double>(s.uploads);
    mb += static_cast<double>(s.upload_bytes) / (1024.0 * 1024.0);
    ++frames;
  }
  if (frames > 0) {
    state.counters["commands"] = commands / frames;
    state.counters["sdl_calls"] = calls / frames;
    state.counters["uploads"] = uploads / frames;
    state.counters["upload_MB"] = mb / frames;
    state.counters["textures"] = static_cast<double>(gpu->last_frame().textures);
  }
  eng::detail::free_texture_cache(cache);
}

void BM_GpuMenuScrollFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  launch.engine->advance(1500);
  int i = 0;
  launch.engine->inject_touch("began", 240, 160);
  gpu_frames(state, launch, [&] { launch.engine->inject_touch("moved", 240, 160 + 120 * std::sin(++i * 0.05)); });
  launch.engine->inject_touch("ended", 240, 160);
}
BENCHMARK(BM_GpuMenuScrollFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

void BM_GpuShapesDragFrame(benchmark::State& state) {
  benchapp::BenchApp launch(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& engine = launch.engine;
  engine->advance(100);
  sg::update_game(launch.app->storage(), [](nlohmann::json& f) { f["pr_diff"]["shapes"] = 10; });
  launch.app->scene_state.workout.clear();
  engine->scenes().go_to(sg::TANGRAM_SCENE);
  engine->advance(1600);
  auto* game = dynamic_cast<sg::GamescreenTangram*>(engine->scenes().get(sg::TANGRAM_SCENE));
  if (!game || game->pieces().empty()) {
    state.SkipWithError("no shapes game");
    return;
  }
  // The first piece taken by its first segment, carried round a circle over the frame.
  const eng::Point grip = game->pieces().front().segments.front().group->local_to_content({0, 0});
  engine->inject_touch("began", grip.x, grip.y);
  int frame = 0;
  gpu_frames(state, launch, [&] {
    const double a = ++frame * 0.05;
    engine->inject_touch("moved", sg::CX + 60 * std::cos(a), sg::CY + 60 * std::sin(a));
  });
  engine->inject_touch("cancelled", sg::CX, sg::CY);
}
BENCHMARK(BM_GpuShapesDragFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace
