#pragma once
// A random source for generator tests that always returns the same fraction, so every draw
// gives the same number.
#include "app/random.h"

namespace sg {

class ConstantRandom : public Random {
 public:
  explicit ConstantRandom(double v) : v_(v) {}
  double uniform() override { return v_; }

 private:
  double v_;
};

}  // namespace sg
