// The xylophone success chime: a rising run of four wooden bars, the last one left to ring
// (the spatial game's right answer; other games end on it too).
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// One struck wooden bar: a short mallet click and the bar's partials (a tuned bar's
// overtones lie near 4 and 10 times the fundamental), the higher ones dying sooner.
void bar(std::vector<float>& b, double t0, double freq, double amp, double decay) {
  const double ratios[] = {1.0, 3.93, 9.2};
  const double levels[] = {1.0, 0.28, 0.08};
  const size_t start = static_cast<size_t>(t0 * art::SAMPLE_RATE);
  for (int k = 0; k < 3; ++k) {
    const double f = freq * ratios[k], d = decay / (1 + 2.5 * k);
    for (size_t i = start; i < b.size(); ++i) {
      const double t = static_cast<double>(i - start) / art::SAMPLE_RATE;
      const double env = amp * levels[k] * std::min(1.0, t / 0.002) * std::exp(-t / d);
      if (env < 1e-5 && t > 0.01) break;
      b[i] += static_cast<float>(env * std::sin(2 * PI * f * t));
    }
  }
  for (size_t i = start; i < std::min(b.size(), start + 220); ++i) {  // the mallet's soft knock
    const double t = static_cast<double>(i - start) / art::SAMPLE_RATE;
    b[i] += static_cast<float>(amp * 0.12 * std::sin(2 * PI * 2 * freq * t) * std::exp(-t / 0.0015));
  }
}

}  // namespace

ART_PRODUCT(spatial_sounds) {
  std::vector<float> b(static_cast<size_t>(1.8 * art::SAMPLE_RATE), 0.0f);
  const double notes[] = {783.99, 987.77, 1174.66, 1567.98};  // G, B, D, G
  for (int i = 0; i < 4; ++i) bar(b, 0.09 * i, notes[i], i == 3 ? 1.0 : 0.75, i == 3 ? 0.55 : 0.3);
  float peak = 0;
  for (float v : b) peak = std::max(peak, std::abs(v));
  if (peak > 0)
    for (float& v : b) v = static_cast<float>(v * 0.17 / peak);
  art::write_mp3(ctx, "sound/success_xylo.mp3", b);
}
