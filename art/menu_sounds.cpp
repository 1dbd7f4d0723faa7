// The main menu's sound effects, synthesised: soft chimes, paper swishes, stone clicks and
// wood knocks. Every effect is short and quiet, normalised to a peak of -14 dBFS.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/menu_draw.h"
#include "art/synth.h"

using namespace art::menu;
using namespace art::synth;


ART_PRODUCT(menu_sounds) {
  {  // the workout tile: a long, soft sparkle of small bells climbing a pentatonic scale
    Buf b = silence(2.2);
    const double notes[] = {1046.5, 1174.7, 1318.5, 1568.0, 1760.0, 2093.0, 2349.3, 2637.0};
    Rng rng(3);
    for (int i = 0; i < 14; ++i) {
      const double t = 0.06 * i + rng.range(0, 0.03);
      const double f = notes[std::min(7, i / 2 + static_cast<int>(rng.range(0, 2)))];
      bell(b, t, f, 0.5 * (1 - i / 20.0), 0.45);
    }
    swish(b, 0, 1.0, 3000, 7000, 0.05, 4);
    normalise(b, 0.16);
    write_mp3(ctx, "sound/sparkle_long.mp3", b);
  }
  {  // shapes: a soft chime of two bells a fifth apart
    Buf b = silence(1.6);
    bell(b, 0, 784.0, 1.0, 0.55);
    bell(b, 0.09, 1174.7, 0.6, 0.5);
    normalise(b);
    write_mp3(ctx, "sound/chime3.mp3", b);
  }
  {  // patterns: a pebble set down on stone, with a small second click
    Buf b = silence(0.3);
    for (auto [t, a] : {std::pair{0.0, 1.0}, std::pair{0.055, 0.35}}) {
      partial(b, t, 2850, a, 0.010, 0.0003);
      partial(b, t, 4120, a * 0.6, 0.006, 0.0003);
      noise(b, t, 0.018, 2.0, a * 1.2, 6, [](double u) { return (1 - u) * (1 - u); }, [](double) { return 5200.0; });
    }
    normalise(b);
    write_mp3(ctx, "sound/stone.mp3", b);
  }
  {  // spatial: a soft, round pop
    Buf b = silence(0.18);
    const size_t n = b.size();
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
      const double t = i / SR;
      const double f = 260 + 420 * std::exp(-t / 0.018);
      phase += 2 * PI * f / SR;
      b[i] = static_cast<float>(std::min(1.0, t / 0.002) * std::exp(-t / 0.035) * std::sin(phase));
    }
    normalise(b);
    write_mp3(ctx, "sound/pop1.mp3", b);
  }
  {  // memory: a card flicked over, a short papery snap
    Buf b = silence(0.16);
    noise(b, 0, 0.11, 0.9, 1.0, 8, [](double u) { return std::pow(std::sin(PI * std::sqrt(u)), 2) * (1 - u); },
          [](double u) { return 1800 + 2600 * u; });
    partial(b, 0.045, 1500, 0.12, 0.008, 0.0005);
    normalise(b, 0.16);
    write_mp3(ctx, "sound/flip_card2.mp3", b);
  }
  {  // words, memory2, sets: a breath of air
    Buf b = silence(0.5);
    swish(b, 0, 0.46, 500, 1900, 1.0, 10);
    normalise(b, 0.15);
    write_mp3(ctx, "sound/air_whoosh.mp3", b);
  }
  {  // numbers: a brush scribbling quickly on paper, four short strokes
    Buf b = silence(0.75);
    const double starts[] = {0.0, 0.15, 0.3, 0.47};
    for (int i = 0; i < 4; ++i)
      noise(b, starts[i], 0.14 + 0.02 * (i % 2), 1.1, 1.0 - 0.12 * i, 20 + i,
            [](double u) { return std::sin(PI * u) * (0.75 + 0.25 * std::sin(2 * PI * 9 * u)); },
            [i](double u) { return 2600 + 900 * std::sin(PI * u) + 300 * i; });
    normalise(b, 0.14);
    write_mp3(ctx, "sound/scribble.mp3", b);
  }
  {  // logic: the wood knock, twice, the second softer
    Buf b = silence(0.35);
    knock(b, 0, 1.0, 1.0, 30);
    knock(b, 0.11, 1.06, 0.55, 31);
    normalise(b);
    write_mp3(ctx, "sound/wood_knock.mp3", b);
  }
  {  // wordshapes: a wooden piece set down with a soft thud
    Buf b = silence(0.3);
    partial(b, 0, 118, 1.0, 0.06, 0.002);
    partial(b, 0, 236, 0.4, 0.035, 0.002);
    partial(b, 0, 610, 0.18, 0.015, 0.001);
    noise(b, 0, 0.04, 0.8, 0.5, 40, [](double u) { return 1 - u; }, [](double) { return 900.0; });
    normalise(b, 0.18);
    write_mp3(ctx, "sound/117652__thud3.mp3", b);
  }
  {  // planning: a block sliding along its track, a longer, lower whoosh
    Buf b = silence(0.85);
    swish(b, 0, 0.8, 260, 950, 1.0, 50);
    noise(b, 0, 0.8, 3.0, 0.25, 51, [](double u) { return std::sin(PI * u); }, [](double u) { return 180 + 120 * u; });
    normalise(b, 0.15);
    write_mp3(ctx, "sound/184325_whoosh.mp3", b);
  }
  {  // settings switches: a wooden letter tile put down on a board
    Buf b = silence(0.22);
    knock(b, 0, 1.45, 1.0, 60);
    partial(b, 0.004, 1320, 0.15, 0.01, 0.0005);
    normalise(b, 0.16);
    write_mp3(ctx, "sound/tile3.mp3", b);
  }
}
