// The patterns game's sound: the click of a pebble laid on the grid. Its success chime is
// the xylophone run the numbers game draws ("sound/success_xylo.mp3").
#include <cmath>
#include <tuple>
#include <vector>

#include "art/art.h"
#include "art/synth.h"

using namespace art::synth;

ART_PRODUCT(patterns_sounds) {
  // A pebble laid on its cell: a bright stone tick over a short, round knock.
  Buf b = silence(0.16);
  for (const auto& [ratio, level, decay] : {std::tuple{1.0, 1.0, 0.007}, std::tuple{1.52, 0.6, 0.005},
                                            std::tuple{2.31, 0.35, 0.003}})
    partial(b, 0, 2300 * ratio, 0.8 * level, decay, 0.0004);
  partial(b, 0, 540, 0.7, 0.022, 0.001);
  partial(b, 0, 540 * 2.7, 0.14, 0.01, 0.001);
  Rng rng(3303);
  for (size_t i = 0; i < 260 && i < b.size(); ++i)
    b[i] += static_cast<float>((rng.uniform() - 0.5) * 0.3 * std::exp(-static_cast<double>(i) / 60));
  normalise(b, 0.2);
  art::write_mp3(ctx, "sound/click3.mp3", b);
}
