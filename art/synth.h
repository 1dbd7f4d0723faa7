#pragma once
// Sound synthesis shared by the art program's sound products: buffers of mono samples at
// the art program's sample rate, struck partials and bells, filtered noise, wood knocks and
// swishes, and a normaliser that also fades both ends so that no effect clicks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "art/art.h"
#include "art/style.h"

namespace art::synth {

using style::Rng;

constexpr double SR = art::SAMPLE_RATE;
constexpr double PEAK = 0.1995;  // -14 dBFS

using Buf = std::vector<float>;

inline Buf silence(double seconds) { return Buf(static_cast<size_t>(seconds * SR), 0.0f); }

inline void normalise(Buf& b, double peak = PEAK) {
  float m = 0;
  for (float v : b) m = std::max(m, std::abs(v));
  if (m <= 0) return;
  for (float& v : b) v = static_cast<float>(v * peak / m);
  // a few milliseconds of fade at both ends, so no effect starts or stops with a click
  const size_t fade = std::min(b.size() / 2, static_cast<size_t>(0.003 * SR));
  for (size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / fade;
    b[i] *= g;
    b[b.size() - 1 - i] *= g;
  }
}

// A struck, decaying sine partial added at time t0.
inline void partial(Buf& b, double t0, double freq, double amp, double decay, double attack = 0.002) {
  const size_t start = static_cast<size_t>(t0 * SR);
  for (size_t i = start; i < b.size(); ++i) {
    const double t = (i - start) / SR;
    const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
    if (env < 1e-5 && t > attack) break;
    b[i] += static_cast<float>(amp * env * std::sin(2 * std::numbers::pi * freq * t));
  }
}

// A soft bell: a fundamental with a few inharmonic partials that die away faster.
inline void bell(Buf& b, double t0, double freq, double amp, double decay) {
  partial(b, t0, freq, amp, decay, 0.004);
  partial(b, t0, freq * 2.0, amp * 0.30, decay * 0.55, 0.003);
  partial(b, t0, freq * 2.76, amp * 0.16, decay * 0.35, 0.002);
  partial(b, t0, freq * 5.40, amp * 0.05, decay * 0.18, 0.001);
}

// Band-pass filter (constant peak gain) whose centre may change with every sample.
class BandPass {
 public:
  float run(float x, double centre, double q) {
    const double w = 2 * std::numbers::pi * std::clamp(centre, 20.0, SR * 0.45) / SR;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    const double y = b0 * x + b2 * x2_ - a1 * y1_ - a2 * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Filtered noise from t0 for `len` seconds: the envelope and the filter centre are functions
// of the position u in [0, 1].
template <typename Env, typename Centre>
void noise(Buf& b, double t0, double len, double q, double amp, uint64_t seed, Env env, Centre centre) {
  Rng rng(seed);
  BandPass f;
  const size_t start = static_cast<size_t>(t0 * SR), n = static_cast<size_t>(len * SR);
  for (size_t i = 0; i < n && start + i < b.size(); ++i) {
    const double u = double(i) / n;
    const float x = static_cast<float>(rng.range(-1, 1));
    b[start + i] += static_cast<float>(amp * env(u)) * f.run(x, centre(u), q);
  }
}

// A knock on wood: a click and a few short body resonances.
inline void knock(Buf& b, double t0, double pitch, double amp, uint64_t seed) {
  partial(b, t0, 190 * pitch, amp, 0.045, 0.0008);
  partial(b, t0, 455 * pitch, amp * 0.7, 0.028, 0.0006);
  partial(b, t0, 910 * pitch, amp * 0.35, 0.014, 0.0005);
  noise(b, t0, 0.012, 1.2, amp * 1.6, seed, [](double u) { return 1 - u; }, [pitch](double) { return 2400 * pitch; });
}

// A swish of paper or air: band-passed noise, rising then falling.
inline void swish(Buf& b, double t0, double len, double lo, double hi, double amp, uint64_t seed) {
  noise(b, t0, len, 1.4, amp, seed, [](double u) { return std::pow(std::sin(std::numbers::pi * u), 1.6) * (1 - 0.3 * u); },
        [lo, hi](double u) { return lo + (hi - lo) * std::sin(std::numbers::pi * std::min(1.0, u * 1.2)); });
}

}  // namespace art::synth
