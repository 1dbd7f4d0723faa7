#pragma once
// The random source every generator and scene draws from, injected so that tests can
// seed it or script it.
#include <cstdint>
#include <deque>
#include <random>
#include <stdexcept>
#include <vector>

namespace sg {

class Random {
 public:
  virtual ~Random() = default;
  // Uniform in [0, 1).
  virtual double uniform() = 0;
  // Uniform whole number in [lo, hi] (hi < lo: lo).
  virtual int integer(int lo, int hi) {
    if (hi <= lo) return lo;
    int v = lo + static_cast<int>(uniform() * (hi - lo + 1));
    return v > hi ? hi : v;
  }
  // 1..m, as the scenes count.
  int pick(int m) { return integer(1, m); }
};

class SeededRandom : public Random {
 public:
  explicit SeededRandom(uint64_t seed) : gen_(seed) {}
  double uniform() override { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }
  int integer(int lo, int hi) override {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(gen_);
  }
  void reseed(uint64_t seed) { gen_.seed(seed); }

 private:
  std::mt19937_64 gen_;
};

// Returns scripted whole numbers from integer() (clamped into the asked range) and
// scripted fractions from uniform(); once a script runs out it falls back to a seeded source.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::vector<int> ints, std::vector<double> fractions = {}, uint64_t seed = 1)
      : ints_(ints.begin(), ints.end()), fracs_(fractions.begin(), fractions.end()), fallback_(seed) {}
  double uniform() override {
    if (fracs_.empty()) return fallback_.uniform();
    double v = fracs_.front();
    fracs_.pop_front();
    return v;
  }
  int integer(int lo, int hi) override {
    if (ints_.empty()) return fallback_.integer(lo, hi);
    int v = ints_.front();
    ints_.pop_front();
    return v < lo ? lo : (v > hi && hi >= lo ? hi : v);
  }
  size_t ints_left() const { return ints_.size(); }

 private:
  std::deque<int> ints_;
  std::deque<double> fracs_;
  SeededRandom fallback_;
};

// In-place shuffle: for i from the length down to 2 (1-based), swap element i with
// element j, j drawn uniformly from 1 to i.
template <class T>
void shuffle(std::vector<T>& list, Random& rng) {
  for (int i = static_cast<int>(list.size()); i >= 2; --i) {
    int j = rng.integer(1, i);
    std::swap(list[static_cast<size_t>(i - 1)], list[static_cast<size_t>(j - 1)]);
  }
}

}  // namespace sg
