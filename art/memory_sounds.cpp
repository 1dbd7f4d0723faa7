// The memory game's success chime: a soft wooden xylophone running up a major chord, the
// top bar left to ring. (The card's flick is drawn with the menu's sounds, which share it.)
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "art/style.h"

namespace {

constexpr double PI = 3.14159265358979323846;
using Buf = std::vector<float>;

// One struck wooden bar: a bright knock at the strike, then the bar's partials (the tuned
// fundamental, its fourth and its near-tenth harmonic) fading, the higher ones sooner.
void bar(Buf& b, double t0, double freq, double amp, double decay, art::style::Rng& rng) {
  const double ratios[] = {1.0, 3.93, 9.54};
  const double levels[] = {1.0, 0.28, 0.06};
  const size_t start = static_cast<size_t>(t0 * art::SAMPLE_RATE);
  for (int k = 0; k < 3; ++k) {
    const double f = freq * ratios[k], d = decay / (1 + 2.2 * k);
    for (size_t i = start; i < b.size(); ++i) {
      const double t = static_cast<double>(i - start) / art::SAMPLE_RATE;
      const double env = amp * levels[k] * std::min(1.0, t / 0.0015) * std::exp(-t / d);
      if (env < 1e-5 && t > 0.01) break;
      b[i] += static_cast<float>(env * std::sin(2 * PI * f * t));
    }
  }
  // The mallet's knock: a few milliseconds of soft noise.
  for (size_t i = start; i < b.size() && i < start + 300; ++i)
    b[i] += static_cast<float>((rng.uniform() - 0.5) * 0.1 * amp * std::exp(-static_cast<double>(i - start) / 60));
}

void normalise(Buf& b, double peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::abs(v));
  if (m <= 0) return;
  for (float& v : b) v = static_cast<float>(v * peak / m);
}

}  // namespace

ART_PRODUCT(memory_sounds) {
  Buf b(static_cast<size_t>(1.9 * art::SAMPLE_RATE), 0.0f);
  art::style::Rng rng(105);
  // G major rising: G5 B5 D6 G6, then the top G struck again softly.
  const double notes[] = {783.99, 987.77, 1174.66, 1567.98};
  for (int i = 0; i < 4; ++i) bar(b, 0.09 * i, notes[i], i == 3 ? 0.95 : 0.75, i == 3 ? 0.55 : 0.3, rng);
  bar(b, 0.52, 1567.98, 0.3, 0.5, rng);
  normalise(b, 0.17);
  art::write_mp3(ctx, "sound/success_xylo.mp3", b);
}
