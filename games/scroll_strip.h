#pragma once
// A strip of paper that carries a growing history and that the player drags along one
// axis: the logic game's board of guesses runs along x, the sets game's column of found
// sets along y. Both are one mechanism with two forms (StripForm below):
//
//  - the strip group carries its items in `segments`, item k at (k - 1) pitches from the
//    first along the axis;
//  - `sh`, a sibling drawn just below the strip, follows the strip's position along the
//    axis and takes touches as the strip does;
//  - four paper tiles follow the strip and jump by whole tile lengths, so paper fills the
//    view wherever the strip has been dragged;
//  - a table shadow under it all, in the scene's background group;
//  - a drag bounded by the number of items, and an input lock that keeps a new drag from
//    beginning while the strip moves by itself.
//
// The arithmetic (bounds, tile placement, step scrolls) is plain functions, tested without
// an engine; ScrollStrip builds the display objects and turns touches into moves.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/engine.h"

namespace sg {

enum class StripAxis { X, Y };

struct StripForm {
  StripAxis axis = StripAxis::X;
  double origin_x = 0, origin_y = 0;  // the strip's content position at build
  double pitch = 50;
  // +1: item k + 1 lies one pitch further along the axis than item k; -1: one pitch back.
  int direction = 1;
  double first_x = 0, first_y = 0;  // strip-local place of item 1
  const char* tile_image = "";
  double tile_w = 256, tile_h = 256;  // drawn size of a paper tile
  double tile_across = 0;             // the tiles' local coordinate across the axis
  double tile_len = 256;              // T: the tile's length along the axis
  int last_index = 52;                // placement index i runs from 1 to this
  bool tiles_in_shadow = true;        // tiles in `sh` (below the items' shadows) or in the strip
  const char* table_shadow = "graphics/tablesh.500.png";
  double table_w = 0, table_h = 0;    // the table shadow's drawn size
  double table_dx = 0, table_dy = 0;  // its offset from the screen centre
};

// The logic board: along x from (CX, CY - 15), 50 points a guess, paper "scroll.256.jpg".
const StripForm& logic_board_form();
// The sets column: along y from (CX - 150, CY), 30 points a row stacking upwards, paper
// "paper_texture2.jpg" 100 points across.
const StripForm& sets_column_form();

inline constexpr const char* STRIP_LOGIC_PAPER = "graphics/scroll.256.jpg";
inline constexpr const char* STRIP_SETS_PAPER = "graphics/paper_texture2.jpg";
inline constexpr double STRIP_FADE_MS = 500;
inline constexpr double STRIP_SHIFT_MS = 500;
inline constexpr double STRIP_STEP_STRIDE = 100;
inline constexpr double STRIP_STEP_MS_PER_POINT = 2.4;

// ---- arithmetic (no engine objects) ----

// The visible screen in content units: left edge, top edge, width, height.
struct ScreenEdges {
  double left = 0, top = 0, width = 480, height = 320;
};
ScreenEdges screen_edges(const eng::Engine& e);

// Where the strip may be dragged with n items: the first item's centre and the newest
// item's centre both stay half a pitch inside the visible screen's edges. The logic board
// with one guess runs from L + 25 to L + W - 25; the empty sets column from U + 15 to
// U + H - 45.
struct StripRange {
  double lo = 0, hi = 0;
};
StripRange strip_range(const StripForm& f, int n, const ScreenEdges& s);
// A dragged position held in the range: the lower bound first, then the upper one.
double clamp_strip(const StripForm& f, double pos, int n, const ScreenEdges& s);

// Strip-local place of item k (from 1).
eng::Point item_place(const StripForm& f, int k);

// The local coordinate along the axis of the first of the four paper tiles for the strip
// at `pos` (the others follow a tile length apart), or nothing when the tiles stay where
// they are: a position exactly between two placements, or beyond the range of placements.
std::optional<double> paper_tile_start(const StripForm& f, double pos);
// The four tiles' local coordinates along the axis at build.
std::array<double, 4> initial_tile_places(const StripForm& f);

// The sets column: the strip position at which row k's centre lies at content y 15.
double column_target(int k);
// The stops of a step scroll from `start` towards `target`: min(start + stride * step,
// target) for step = 1 .. 1 + floor((target - start) / stride). Empty when the strip is
// not above the target.
std::vector<double> step_stops(double start, double target, double stride = STRIP_STEP_STRIDE);
// The time of one step: 2.4 ms per point still to go; nothing when the strip is already at
// or past the stop (the step is skipped rather than run backwards or at no time).
std::optional<double> step_time(double from, double to);

// ---- the strip ----

class ScrollStrip {
 public:
  // Starts a transition and records it in the owner's transition list; a timer likewise.
  using ToFn = std::function<eng::TransitionHandle(const eng::ObjPtr&, eng::Tween)>;

  // Builds the strip into `layer` (its shadow group first, then the strip) and the table
  // shadow into `background`, at alpha 0 with the tiles; the strip starts locked.
  ScrollStrip(eng::Engine& engine, const StripForm& form, eng::Group& layer, eng::Group& background, ToFn to);
  ~ScrollStrip();
  ScrollStrip(const ScrollStrip&) = delete;
  ScrollStrip& operator=(const ScrollStrip&) = delete;

  const StripForm& form() const { return form_; }
  eng::Group& group() const { return *strip_; }
  const eng::GroupPtr& group_ptr() const { return strip_; }
  eng::Group& shadow() const { return *sh_; }
  const eng::GroupPtr& shadow_ptr() const { return sh_; }
  const std::array<std::shared_ptr<eng::Image>, 4>& scrolls() const { return scrolls_; }
  const std::shared_ptr<eng::Image>& scrollsh() const { return scrollsh_; }

  // The items in the order they were added (an item may stand in the list more than once).
  std::vector<eng::GroupPtr> segments;
  int count() const { return static_cast<int>(segments.size()); }

  // The strip's position along its axis; setting it moves `sh` alike.
  double position() const;
  void set_position(double pos);

  // The input lock: on at build until cleared; while any own move runs it stays on.
  bool locked() const { return build_lock_ || running_ > 0; }
  void clear_build_lock() { build_lock_ = false; }
  void set_build_lock() { build_lock_ = true; }
  // Holds the lock for a move of the owner's (the logic board's newest segment sliding
  // in); each hold is let go once.
  void hold() { ++running_; }
  void let_go() {
    if (running_ > 0) --running_;
  }
  int running() const { return running_; }

  // The touch handler of the strip, of `sh` and of anything else that drags the strip.
  bool drag_strip(eng::TouchEvent& ev);
  eng::TouchHandler touch_handler();
  bool is_dragging() const { return dragging_; }

  void place_paper_tiles();
  // The table shadow and the tiles from alpha 0 to 1.
  void fade_in(double ms = STRIP_FADE_MS);

  // The logic board: strip and `sh` slide by `delta` along the axis over `ms` (linear) and
  // the tiles are re-placed when they arrive. A shift still under way is taken over: the
  // new one starts from where the old one was going.
  void shift(double delta, double ms = STRIP_SHIFT_MS);
  // The sets column, after row k was added: when row k lies above content y 15, the strip
  // (not `sh`) scrolls down in steps of 100 points, re-placing the tiles after each; the
  // lock holds until the last running scroll ends.
  void bring_row_into_view(int k);

 private:
  void set_axis(eng::DisplayObject& o, double v) const;
  double get_axis(const eng::DisplayObject& o) const;
  void step_scroll(int step, std::vector<double> stops);

  eng::Engine& engine_;
  StripForm form_;
  ToFn to_;
  eng::GroupPtr strip_, sh_;
  std::array<std::shared_ptr<eng::Image>, 4> scrolls_;
  std::shared_ptr<eng::Image> scrollsh_;
  bool build_lock_ = true;
  int running_ = 0;
  bool dragging_ = false;
  double drag_from_ = 0;
  std::optional<double> shift_goal_;
  eng::TransitionHandle shift_x_, shift_sh_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace sg
