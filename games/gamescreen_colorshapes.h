#pragma once
// The patterns game "gamescreen_colorshapes": an n x n grid marked out with ropes on a zen
// garden, and n * n pebbles, one for every pair of the first n colours and the first n
// shapes. A few pebbles lie fixed on the grid; the others wait on a tray left and right of
// it. The board is won when every pebble lies on the grid and no row or column holds a
// colour twice or a shape twice. A pass moves every loose pebble to its solution cell.
//
// The rules (levels, codes, geometry, the win test) are plain functions in
// games/colorshapes_rules.h; the scene builds its display objects from them.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/euler.h"
#include "app/game_scene.h"
#include "engine/engine.h"
#include "games/colorshapes_rules.h"

namespace sg {

inline constexpr const char* COLORSHAPES_SCENE = "gamescreen_colorshapes";
inline constexpr const char* PATTERNS_GAME = "patterns";

constexpr double PEBBLE_SIZE = 45;
constexpr double PEBBLE_SYMBOL_SIZE = 20;
constexpr int PEBBLE_OUTLINES = 6;
constexpr double PEBBLE_EMBOSS_ALPHA = 0.75;
constexpr double PEBBLE_LIFT_ALPHA = 0.3;
constexpr double PEBBLE_LIFT_OFFSET = 3;
constexpr double PEBBLE_LIFT_MS = 500;
constexpr double PEBBLE_SETTLE_MS = 10;
constexpr double PEBBLE_EDGE = 20;  // a dragged pebble's centre stays this far inside the screen
constexpr double PATTERNS_WIN_DELAY_MS = 1000;
constexpr double PATTERNS_PASS_GLIDE_MS = 1000;
constexpr double PATTERNS_PASS_CHIME_MS = 1100;
constexpr double PATTERNS_PASS_WIN_MS = 2600;
constexpr double PATTERNS_ROPE_ALPHA = 0.95;
constexpr double PATTERNS_SAND_SIZE = 55;

inline constexpr const char* PATTERNS_BACKGROUND = "graphics/zen_garden.360.jpg";
inline constexpr const char* PATTERNS_SYMBOLS = "graphics/shapes_rl.sprite.20.png";
inline constexpr const char* PATTERNS_SAND = "graphics/sand_overlay.55.png";
inline constexpr const char* PATTERNS_CLICK = "sound/click3.mp3";
inline constexpr const char* PATTERNS_SUCCESS = "sound/success_xylo.mp3";

// "graphics/pebble/pebble_emboss_<k>.45.png" and its three siblings (shadow, gfree, bfree).
std::string pebble_image(const std::string& layer, int outline);
// "graphics/rope_<n>.10.png": 10 points wide and 40 n + 25 long.
std::string rope_image(int n);
double rope_length(int n);

struct PatternsCell {
  int row = 1, col = 1;
  double x = 0, y = 0;
  bool available = true;
};

struct PatternsPebble {
  PebbleKind kind;
  int gridx = 0, gridy = 0;  // column and row while on a cell; 0 while loose
  bool fixed = false;
  bool lifted = false;  // lifted by the touch under way (which it holds the focus of)
  double liftx = 0, lifty = 0;
  int lift_gridx = 0, lift_gridy = 0;
  int home_row = 0, home_col = 0;
  int outline = 0;
  eng::GroupPtr group;  // its centre
  std::shared_ptr<eng::Image> emboss, shadow, gfree, bfree;
  std::shared_ptr<eng::Sprite> symbol;
  bool on_grid() const { return gridx > 0 && gridy > 0; }
  double x() const { return group ? group->x : 0; }
  double y() const { return group ? group->y : 0; }
};

class GamescreenColorshapes : public GameScene {
 public:
  GamescreenColorshapes();
  ~GamescreenColorshapes() override;
  void create(const nlohmann::json& params) override;
  void show(eng::Phase phase, const nlohmann::json& params) override;
  void hide(eng::Phase phase) override;
  void destroy() override;

  // The pass action given to the pass button.
  bool solve_pebbles();
  // The win test run after a drop onto a free cell; true (and the game ends) when the
  // board is full and keeps the rules.
  bool check_euler_square();
  // Every pebble turns to 10 degrees, to -10 and back to 0 (200, 200 and 100 ms).
  void wiggle();

  // For the tests and the benchmark.
  int level() const { return level_; }
  int n() const { return n_; }
  int num_filled() const { return num_filled_; }
  bool is_locked() const { return lock_; }
  int num_wins() const { return num_do_win_; }
  size_t num_puzzles() const { return puzzles_.size(); }
  const data::EulerRecord& record() const { return record_; }
  std::vector<PatternsCell>& cells() { return cells_; }
  std::vector<PatternsPebble>& pebbles() { return pebbles_; }
  PatternsPebble* pebble_with(int code);
  eng::Group* front() const { return front_.get(); }
  eng::Group* grid_layer() const { return grid_.get(); }
  eng::Group* pebble_layer() const { return loose_.get(); }

 private:
  void make_pebble_round(int num_filled);
  void build_pebble(PatternsPebble& p, int code);
  void fix_pebble(PatternsPebble& p, int index);
  void place_on(PatternsPebble& p, PatternsCell& cell);
  void build_ropes();
  bool drag_obj(int index, eng::TouchEvent& ev);
  void lift(PatternsPebble& p, eng::TouchEvent& ev);
  void settle(PatternsPebble& p);
  void drop(PatternsPebble& p);
  void finish(bool passed, double delay_ms);
  void release_puzzles();

  int level_ = 1, n_ = 3, num_filled_ = 0;
  bool lock_ = false;
  bool finished_ = false;  // do_win is scheduled or done
  int num_do_win_ = 0;
  std::vector<data::EulerRecord> puzzles_;
  data::EulerRecord record_;
  std::vector<PatternsCell> cells_;
  std::vector<PatternsPebble> pebbles_;
  eng::GroupPtr bg_, grid_, loose_, front_;
};

std::unique_ptr<eng::Scene> make_gamescreen_colorshapes();

}  // namespace sg
