// The logic game's plop: a glass ball dropping into a hole of a wooden board, a short
// hollow "tok" with the ball's small ring over it. (The whoosh of an arriving segment is
// the menu's breath of air.)
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "art/style.h"

namespace {

constexpr double PI = 3.14159265358979323846;
using Buf = std::vector<float>;

// A damped mode: frequency f, amplitude a, decay time d (s), starting at t0.
void mode(Buf& b, double t0, double f, double a, double d) {
  const size_t start = static_cast<size_t>(t0 * art::SAMPLE_RATE);
  for (size_t i = start; i < b.size(); ++i) {
    const double t = static_cast<double>(i - start) / art::SAMPLE_RATE;
    const double env = a * std::min(1.0, t / 0.0008) * std::exp(-t / d);
    if (env < 1e-5 && t > 0.01) break;
    b[i] += static_cast<float>(env * std::sin(2 * PI * f * t));
  }
}

}  // namespace

ART_PRODUCT(logic_sounds) {
  Buf b(static_cast<size_t>(0.3 * art::SAMPLE_RATE), 0.0f);
  // the wooden hollow under the hole
  mode(b, 0, 410, 1.0, 0.028);
  mode(b, 0, 780, 0.45, 0.016);
  mode(b, 0, 1330, 0.2, 0.008);
  // a soft second touch as the ball settles, and the glass's faint ring
  mode(b, 0.034, 460, 0.35, 0.02);
  mode(b, 0.002, 3150, 0.05, 0.05);
  art::style::Rng rng(181908);
  for (size_t i = 0; i < 300 && i < b.size(); ++i)  // the click of the touch itself
    b[i] += static_cast<float>((rng.uniform() - 0.5) * 0.25 * std::exp(-static_cast<double>(i) / 60));
  float peak = 0;
  for (float v : b) peak = std::max(peak, std::abs(v));
  if (peak > 0)
    for (float& v : b) v = static_cast<float>(v * 0.2 / peak);
  art::write_mp3(ctx, "sound/181907__plop.mp3", b);
}
