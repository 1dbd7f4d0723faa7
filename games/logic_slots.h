#pragma once
// Where the holes of a logic board segment lie, shared by the game and by the art that
// draws the segments.
#include <algorithm>
#include <vector>

namespace sg {

// Slot y offsets within a segment, top to bottom, for code length n (2..8; others held).
inline std::vector<double> slot_offsets(int n) {
  switch (std::clamp(n, 2, 8)) {
    case 2: return {-40, 40};
    case 3: return {-48, 0, 48};
    case 4: return {-60, -20, 20, 60};
    case 5: return {-72, -36, 0, 36, 72};
    case 6: return {-80, -48, -16, 16, 48, 80};
    case 7: {
      std::vector<double> v;
      for (int i = 0; i < 7; ++i) v.push_back(-80 + 26.6667 * i);
      return v;
    }
    default: return {-84, -60, -36, -12, 12, 36, 60, 84};
  }
}

}  // namespace sg
