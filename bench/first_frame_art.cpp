// Decoding the art the first menu frame shows at 960x640 (the @2x files), file by file: the
// part of the cold start spent reading pictures.
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/cli.h"

namespace {

const char* const FIRST_FRAME_ART[] = {
    "graphics/paper_bg.360@2x.jpg",           "graphics/mm_shade@2x.png",
    "graphics/mainmenu/button_bg1@2x.png",    "graphics/mainmenu/button_bg2@2x.png",
    "graphics/mainmenu_logo.sprite.90@2x.png", "graphics/mainmenu_logotext.45@2x.png",
    "graphics/mainmenu_daily_workout.18@2x.png", "graphics/mainmenu/sil_1.400@2x.png",
};

void BM_FirstFrameArtDecode(benchmark::State& state) {
  const std::string file = eng::program_dir() + "/" + FIRST_FRAME_ART[state.range(0)];
  state.SetLabel(FIRST_FRAME_ART[state.range(0)]);
  for (auto _ : state) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) {
      state.SkipWithError(("cannot load " + file).c_str());
      break;
    }
    SDL_FreeSurface(s);
  }
}
BENCHMARK(BM_FirstFrameArtDecode)->DenseRange(0, std::size(FIRST_FRAME_ART) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
