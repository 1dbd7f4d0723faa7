#pragma once
// The result box's difficulty slider: a bar of N - 1 segments and a puck that jumps from
// level to level. Letting go saves the level in settings_game.json (wo_diff or pr_diff)
// and reports it to analytics.
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

namespace sg {

// ---- geometry (x from the slider's centre) ----
constexpr double SLIDER_HALF_RANGE = 100;  // the puck's extrema: -100 ... 100
// Width of one bar segment: floor(220 / N) (22 for 10 levels, 14 for 15).
int slider_segment_width(int num_levels);
// Centre x of segment k (1 .. N - 1).
double slider_segment_x(int num_levels, int k);
// The puck's place at level v: the centre of the v-th of N equal divisions.
double slider_puck_x(int num_levels, int level);
// The level of a puck position: min(N, 1 + floor(0.1 + N (x + 100) / 200)), x clamped.
int slider_level_at(int num_levels, double x);
// Display rule: at level v, segments 1 .. v - 1 are filled.
inline bool slider_segment_filled(int level, int k) { return k <= level - 1; }

class Slider : public eng::Group {
 public:
  std::string gametype;  // "wo" or "pr"
  std::string gamename;
  int MAX_VAL = 10;
  std::vector<std::shared_ptr<eng::Image>> bar1;  // filled images of segments 1 .. N - 1
  std::vector<std::shared_ptr<eng::Image>> bar2;  // empty images of the same segments
  std::shared_ptr<eng::Group> puck;
  std::shared_ptr<eng::Text> number;

  int level() const { return level_; }
  // Shows level v: the bar by the display rule, the puck at its place, its number.
  void show_level(int v);

 private:
  int level_ = 1;
  double drag_start_x_ = 0;
  friend std::shared_ptr<Slider> make_slider(int value, const std::string& gametype, const std::string& gamename);
  bool on_puck_touch(eng::TouchEvent& ev);
};

// Builds the slider showing level `value` (clamped to 1 .. N); the caller places it.
std::shared_ptr<Slider> make_slider(int value, const std::string& gametype, const std::string& gamename);

}  // namespace sg
