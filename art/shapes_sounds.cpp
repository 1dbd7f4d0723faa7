// The shapes game's sounds: the plop of a piece settling into the frame, and the soft
// success chime of a covered frame (also the memory2 and planning games' success sound).
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "art/style.h"

namespace {

constexpr double PI = 3.14159265358979323846;
using Buf = std::vector<float>;

Buf silence(double seconds) { return Buf(static_cast<size_t>(seconds * art::SAMPLE_RATE), 0.0f); }

// Scales the buffer so that its loudest sample is `peak` (about -15 dBFS by default).
void normalise(Buf& b, double peak = 0.18) {
  float m = 0;
  for (float v : b) m = std::max(m, std::abs(v));
  if (m <= 0) return;
  for (float& v : b) v = static_cast<float>(v * peak / m);
}

// A sine whose pitch slides from f0 to f1 with an exponential envelope.
void slide(Buf& b, double t0, double f0, double f1, double amp, double decay, double attack, double sweep) {
  const size_t start = static_cast<size_t>(t0 * art::SAMPLE_RATE);
  double phase = 0;
  for (size_t i = start; i < b.size(); ++i) {
    const double t = static_cast<double>(i - start) / art::SAMPLE_RATE;
    const double env = amp * std::min(1.0, t / attack) * std::exp(-t / decay);
    if (env < 1e-5 && t > attack) break;
    const double f = f1 + (f0 - f1) * std::exp(-t / sweep);
    phase += 2 * PI * f / art::SAMPLE_RATE;
    b[i] += static_cast<float>(env * std::sin(phase));
  }
}

// A small bell: a few inharmonic partials, the higher ones fading sooner.
void bell(Buf& b, double t0, double freq, double amp, double decay) {
  const double ratios[] = {1.0, 2.0, 2.76, 4.07};
  const double levels[] = {1.0, 0.35, 0.18, 0.08};
  for (int k = 0; k < 4; ++k)
    slide(b, t0, freq * ratios[k], freq * ratios[k], amp * levels[k], decay / (1 + k * 0.9), 0.004, 1.0);
}

}  // namespace

ART_PRODUCT(shapes_sounds) {
  {  // a stone piece settling on paper: a short round plop with a soft tap under it
    Buf b = silence(0.25);
    slide(b, 0.0, 620, 210, 1.0, 0.035, 0.0015, 0.018);
    slide(b, 0.0, 1500, 900, 0.18, 0.008, 0.0005, 0.004);
    art::style::Rng rng(181907);
    for (size_t i = 0; i < 400 && i < b.size(); ++i)  // a breath of paper noise at the touch
      b[i] += static_cast<float>((rng.uniform() - 0.5) * 0.12 * std::exp(-static_cast<double>(i) / 90));
    normalise(b, 0.2);
    art::write_mp3(ctx, "sound/181907__plop2.mp3", b);
  }
  {  // success: a soft rising arpeggio of small bells, the last one held
    Buf b = silence(2.0);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) bell(b, 0.11 * i, notes[i], i == 3 ? 0.9 : 0.7, i == 3 ? 0.7 : 0.45);
    bell(b, 0.33, 1318.5, 0.25, 0.6);
    normalise(b, 0.17);
    art::write_mp3(ctx, "sound/success.mp3", b);
  }
}
