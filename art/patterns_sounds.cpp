// The patterns game's sounds: the click of a pebble laid on the grid, and a short wooden
// xylophone run for a finished square.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "art/style.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double SR = art::SAMPLE_RATE;

// One vibrating mode of a struck body: frequency ratio to the note, level and decay time.
struct Mode {
  double ratio, level, decay;
};

// Strikes a body with these modes at time t0: each mode rings as a decaying sine after a
// very short attack.
void strike(std::vector<float>& out, double t0, double freq, double amp, const std::vector<Mode>& modes,
            double attack) {
  const size_t start = static_cast<size_t>(t0 * SR);
  for (const Mode& m : modes) {
    const double w = 2 * PI * freq * m.ratio / SR;
    for (size_t i = start; i < out.size(); ++i) {
      const double t = static_cast<double>(i - start) / SR;
      const double env = std::min(1.0, t / attack) * std::exp(-t / m.decay);
      if (t > attack && env < 1e-5) break;
      out[i] += static_cast<float>(amp * m.level * env * std::sin(w * static_cast<double>(i - start)));
    }
  }
}

// Peak at `peak`, with a few milliseconds of fade at both ends.
void finish(std::vector<float>& b, double peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::abs(v));
  if (m > 0)
    for (float& v : b) v = static_cast<float>(v * peak / m);
  const size_t fade = std::min(b.size() / 2, static_cast<size_t>(0.003 * SR));
  for (size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

}  // namespace

ART_PRODUCT(patterns_sounds) {
  {  // a pebble laid on its cell: a bright stone tick over a short, round knock
    std::vector<float> b(static_cast<size_t>(0.16 * SR), 0.0f);
    strike(b, 0, 2300, 0.8, {{1.0, 1.0, 0.007}, {1.52, 0.6, 0.005}, {2.31, 0.35, 0.003}}, 0.0004);
    strike(b, 0, 540, 0.7, {{1.0, 1.0, 0.022}, {2.7, 0.2, 0.01}}, 0.001);
    art::style::Rng rng(3303);
    for (size_t i = 0; i < 260 && i < b.size(); ++i)
      b[i] += static_cast<float>((rng.uniform() - 0.5) * 0.3 * std::exp(-static_cast<double>(i) / 60));
    finish(b, 0.2);
    art::write_mp3(ctx, "sound/click3.mp3", b);
  }
  {  // success: four notes rising on wooden bars, the last one left to ring
    std::vector<float> b(static_cast<size_t>(1.5 * SR), 0.0f);
    // A tuned bar: its first overtone three times the note, a faint higher one.
    const std::vector<Mode> bar = {{1.0, 1.0, 0.32}, {3.0, 0.28, 0.09}, {6.3, 0.07, 0.03}};
    const double notes[] = {783.99, 1046.5, 1318.5, 1568.0};
    for (int i = 0; i < 4; ++i) strike(b, 0.1 * i, notes[i], i == 3 ? 1.0 : 0.75, bar, 0.0015);
    strike(b, 0.3, 2093.0, 0.2, bar, 0.0015);
    finish(b, 0.18);
    art::write_mp3(ctx, "sound/success_xylo.mp3", b);
  }
}
