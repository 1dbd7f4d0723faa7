// The words game's success chime, "sound/success_xylo.mp3": a quick rising run on a soft
// wooden xylophone, the top note left to ring. The numbers game plays the same file and its
// sounds draw it too; where they are part of the program, they alone draw it and this
// product stands aside, so that one file never has two writers. (The whoosh of shifting
// tiles is the menu's "sound/air_whoosh.mp3".)
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/style.h"

namespace {

constexpr double PI = 3.14159265358979323846;
using Buf = std::vector<float>;

// One struck wooden bar at time t0: its tuned partials (the fundamental, the fourth
// harmonic and a faint tenth), each dying away faster than the one below, and a short
// felt-mallet knock at the strike.
void wooden_bar(Buf& b, double t0, double freq, double amp, double ring, art::style::Rng& rng) {
  struct Partial {
    double ratio, level, decay;
  };
  const Partial partials[] = {{1.0, 1.0, ring}, {3.98, 0.28, ring * 0.32}, {9.9, 0.06, ring * 0.12}};
  const size_t start = static_cast<size_t>(t0 * art::SAMPLE_RATE);
  const size_t end = std::min(b.size(), start + static_cast<size_t>(ring * 6 * art::SAMPLE_RATE));
  for (size_t i = start; i < end; ++i) {
    const double t = static_cast<double>(i - start) / art::SAMPLE_RATE;
    const double attack = std::min(1.0, t / 0.0012);
    double v = 0;
    for (const Partial& p : partials) v += p.level * std::exp(-t / p.decay) * std::sin(2 * PI * freq * p.ratio * t);
    // The knock: a little band of noise, gone within a few milliseconds.
    v += 0.12 * (rng.uniform() - 0.5) * std::exp(-t / 0.003);
    b[i] += static_cast<float>(amp * attack * v);
  }
}

}  // namespace

ART_PRODUCT(words_sounds) {
  for (const art::Product& p : art::products())
    if (std::string(p.name) == "numbers_sounds") return;
  Buf b(static_cast<size_t>(1.8 * art::SAMPLE_RATE), 0.0f);
  art::style::Rng rng(4101);
  // G5, C6, E6, G6, then C7 held a little longer.
  const double notes[] = {783.99, 1046.5, 1318.5, 1568.0, 2093.0};
  for (int i = 0; i < 5; ++i) wooden_bar(b, 0.075 * i, notes[i], i == 4 ? 0.95 : 0.75, i == 4 ? 0.32 : 0.2, rng);
  // A soft fade at the very end.
  const size_t tail = static_cast<size_t>(0.2 * art::SAMPLE_RATE);
  for (size_t i = 0; i < tail; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / tail;
  float peak = 0;
  for (float v : b) peak = std::max(peak, std::abs(v));
  if (peak > 0)
    for (float& v : b) v = static_cast<float>(v * 0.18 / peak);
  art::write_mp3(ctx, "sound/success_xylo.mp3", b);
}
