// The memory2 game's sounds: a wooden disc set down on its board (the second of the app's
// tile sounds) and the brush stroke of a wrong choice's cross. The success chime is the
// shapes game's.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "art/style.h"
#include "art/synth.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double SR = art::SAMPLE_RATE;
using art::synth::Buf;

// A two-pole resonator: rings at `freq` with a decay of `decay` seconds when struck.
struct Resonator {
  double a1, a2, gain, y1 = 0, y2 = 0;
  Resonator(double freq, double decay) {
    const double r = std::exp(-1.0 / (decay * SR));
    a1 = 2 * r * std::cos(2 * PI * freq / SR);
    a2 = -r * r;
    gain = 1 - r;
  }
  double run(double x) {
    const double y = gain * x + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// A wooden disc laid on the board: a short burst of contact noise striking the body modes
// of a small piece of hardwood and, softer, of the board beneath it.
Buf tile_sound() {
  Buf b(static_cast<size_t>(0.2 * SR), 0.0f);
  art::style::Rng rng(2101);
  struct Mode {
    double freq, decay, level;
  };
  const Mode modes[] = {{1180, 0.018, 1.0}, {1930, 0.012, 0.55}, {3150, 0.006, 0.3}, {410, 0.03, 0.45}};
  std::vector<Resonator> rs;
  for (const Mode& m : modes) rs.emplace_back(m.freq, m.decay);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / SR;
    // The contact: a millisecond and a half of noise, and a faint second touch as it settles.
    double strike = (rng.uniform() - 0.5) * (std::exp(-t / 0.0015) + 0.25 * std::exp(-std::max(0.0, t - 0.011) / 0.001) *
                                                                       (t >= 0.011 ? 1.0 : 0.0));
    double v = 0;
    for (size_t k = 0; k < rs.size(); ++k) v += modes[k].level * rs[k].run(strike);
    b[i] = static_cast<float>(v);
  }
  art::synth::normalise(b, 0.17);
  return b;
}

// A brush drawn quickly across paper: noise, softened by a low-pass that opens and closes
// with the stroke, under a swelling envelope; a second, shorter stroke follows.
Buf paint_stroke() {
  Buf b(static_cast<size_t>(0.55 * SR), 0.0f);
  art::style::Rng rng(2102);
  struct Stroke {
    double start, len, level;
  };
  for (const Stroke& s : {Stroke{0.0, 0.2, 1.0}, Stroke{0.24, 0.16, 0.8}}) {
    double lp = 0, lp2 = 0;
    const size_t from = static_cast<size_t>(s.start * SR), n = static_cast<size_t>(s.len * SR);
    for (size_t i = 0; i < n && from + i < b.size(); ++i) {
      const double u = static_cast<double>(i) / static_cast<double>(n);
      const double env = std::pow(std::sin(PI * std::pow(u, 0.7)), 1.5) * (0.85 + 0.15 * std::sin(2 * PI * 23 * u));
      const double cutoff = 1800 + 3200 * std::sin(PI * u);
      const double k = 1 - std::exp(-2 * PI * cutoff / SR);
      const double x = rng.uniform() - 0.5;
      lp += k * (x - lp);
      lp2 += k * (lp - lp2);
      // Keep the bristles' hiss: the band between the two smoothings.
      b[from + i] += static_cast<float>(s.level * env * (lp - 0.6 * lp2));
    }
  }
  art::synth::normalise(b, 0.14);
  return b;
}

}  // namespace

ART_PRODUCT(memory2_sounds) {
  art::write_mp3(ctx, "sound/tile2.mp3", tile_sound());
  art::write_mp3(ctx, "sound/paint_stroke.mp3", paint_stroke());
}
