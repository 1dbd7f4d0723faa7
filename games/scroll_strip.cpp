/*
 * Places, drags and scrolls a strip of items over four recycled paper tiles. The free functions
 * compute bounds, tile places and scroll stops from a StripForm; ScrollStrip applies them to its
 * display objects. Drags, shifts and step scrolls all move the strip first and then call
 * place_paper_tiles, which reads the new position. Callbacks hold a weak reference to life_, so
 * those that fire after the strip's destruction do nothing.
 */
#include "games/scroll_strip.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"

namespace sg {

const StripForm& logic_board_form() {
  static const StripForm f = [] {
    StripForm s;
    s.axis = StripAxis::X;
    s.origin_x = CX;
    s.origin_y = CY - 15;
    s.pitch = 50;
    s.direction = 1;
    s.tile_image = STRIP_LOGIC_PAPER;
    s.tile_w = 256;
    s.tile_h = 256;
    s.tile_across = -13;
    // Placements reach up to (52 - 50) * 256 + 384 = 896. Later items lie to the right, so showing
    // them moves the strip towards negative x, which the indices below 50 cover.
    s.last_index = 52;
    s.tiles_in_shadow = true;
    s.table_w = 570;
    s.table_h = 256 * 1.18;
    s.table_dx = 0;
    s.table_dy = -10;
    return s;
  }();
  return f;
}

const StripForm& sets_column_form() {
  static const StripForm f = [] {
    StripForm s;
    s.axis = StripAxis::Y;
    s.origin_x = CX - 150;
    s.origin_y = CY;
    s.pitch = 30;
    s.direction = -1;
    s.first_x = -5;
    s.tile_image = STRIP_SETS_PAPER;
    s.tile_w = 100;
    s.tile_h = 256;
    s.tile_across = 0;
    // Rows stack upwards, so this strip moves towards larger y and needs more placements on that
    // side: up to (104 - 50) * 256 + 384 = 14208.
    s.last_index = 104;
    s.tiles_in_shadow = false;
    s.table_w = 100;
    s.table_h = 670;
    s.table_dx = -163;
    s.table_dy = -10;
    return s;
  }();
  return f;
}

ScreenEdges screen_edges(const eng::Engine& e) {
  return {e.screen_origin_x(), e.screen_origin_y(), e.actual_content_width(), e.actual_content_height()};
}

StripRange strip_range(const StripForm& f, int n, const ScreenEdges& s) {
  const double lo_edge = f.axis == StripAxis::X ? s.left : s.top;
  const double hi_edge = lo_edge + (f.axis == StripAxis::X ? s.width : s.height);
  const double m = f.pitch / 2;
  // The items beyond the first reach (n - 1) pitches past it; an empty strip counts as one.
  const double reach = f.pitch * (n - 1);
  // Logic board, 4 items, screen from 0 to 480: lo is 0 + 25 - 150 = -125, which puts item 4 at
  // 25, and hi is 455.
  if (f.direction > 0) return {lo_edge + m - reach, hi_edge - m};
  // With n = 0 the reach is minus one pitch, which lowers hi: on a screen from 0 to 320 the empty
  // sets column gets 320 - 15 - 30 = 275.
  return {lo_edge + m, hi_edge - m + reach};
}

double clamp_strip(const StripForm& f, double pos, int n, const ScreenEdges& s) {
  const StripRange r = strip_range(f, n, s);
  // Unlike std::clamp, this pair does not need lo <= hi; if the bounds cross, hi wins.
  pos = std::max(pos, r.lo);
  pos = std::min(pos, r.hi);
  return pos;
}

eng::Point item_place(const StripForm& f, int k) {
  const double along = f.direction * f.pitch * (k - 1);
  if (f.axis == StripAxis::X) return {f.first_x + along, f.first_y};
  return {f.first_x, f.first_y + along};
}

std::optional<double> paper_tile_start(const StripForm& f, double pos) {
  const double T = f.tile_len;
  for (int i = 1; i <= f.last_index; ++i) {
    const double p = (i - 50) * T;
    // For pos 100 and T 256, i = 49 fits (p = -256, from -128 to 128) and the result is -128. The
    // first tile then sits at 100 - 128 = -28 in the layer; a match always puts it between -T and
    // 0.
    if (p + T / 2 < pos && pos < p + 3 * T / 2) return -p - 3 * T / 2;
  }
  return std::nullopt;
}

// The same places that paper_tile_start gives for i = 50, that is for positions between T / 2 and
// 3T / 2.
std::array<double, 4> initial_tile_places(const StripForm& f) {
  const double T = f.tile_len;
  return {-3 * T / 2, -T / 2, T / 2, 3 * T / 2};
}

// Row k lies at -30 * (k - 1) in the strip, so row 10 needs the strip at 285. The 30 must stay
// equal to the pitch in sets_column_form.
double column_target(int k) { return 30.0 * (k - 1) + 15; }

std::vector<double> step_stops(double start, double target, double stride) {
  std::vector<double> stops;
  if (!(start < target) || stride <= 0) return stops;
  // From 0 to 250 by 100 gives 100, 200, 250. From 0 to 200 gives 100, 200, 200; step_time yields
  // nothing for the repeated stop, so it is skipped.
  const int steps = 1 + static_cast<int>(std::floor((target - start) / stride));
  for (int step = 1; step <= steps; ++step) stops.push_back(std::min(start + stride * step, target));
  return stops;
}

std::optional<double> step_time(double from, double to) {
  if (!(to > from)) return std::nullopt;
  return STRIP_STEP_MS_PER_POINT * (to - from);
}

// ---- the strip ----

ScrollStrip::ScrollStrip(eng::Engine& engine, const StripForm& form, eng::Group& layer, eng::Group& background,
                         ToFn to)
    : engine_(engine), form_(form), to_(std::move(to)) {
  scrollsh_ = eng::new_image(&background, form_.table_shadow, form_.table_w, form_.table_h);
  scrollsh_->name = "scrollsh";
  scrollsh_->x = CX + form_.table_dx;
  scrollsh_->y = CY + form_.table_dy;
  scrollsh_->alpha = 0;

  sh_ = eng::new_group(&layer);
  sh_->name = "strip_sh";
  strip_ = eng::new_group(&layer);
  strip_->name = "strip";
  for (eng::Group* g : {sh_.get(), strip_.get()}) {
    g->x = form_.origin_x;
    g->y = form_.origin_y;
  }
  eng::Group* tiles_parent = form_.tiles_in_shadow ? sh_.get() : strip_.get();
  const std::array<double, 4> places = initial_tile_places(form_);
  for (size_t k = 0; k < 4; ++k) {
    auto tile = eng::new_image(tiles_parent, form_.tile_image, form_.tile_w, form_.tile_h);
    tile->name = "strip_paper";
    if (form_.axis == StripAxis::X) {
      tile->x = places[k];
      tile->y = form_.tile_across;
    } else {
      tile->x = form_.tile_across;
      tile->y = places[k];
    }
    tile->alpha = 0;
    scrolls_[k] = tile;
  }
  strip_->on_touch = touch_handler();
  sh_->on_touch = touch_handler();
}

ScrollStrip::~ScrollStrip() = default;

void ScrollStrip::set_axis(eng::DisplayObject& o, double v) const {
  if (form_.axis == StripAxis::X)
    o.x = v;
  else
    o.y = v;
}

double ScrollStrip::get_axis(const eng::DisplayObject& o) const { return form_.axis == StripAxis::X ? o.x : o.y; }

double ScrollStrip::position() const { return get_axis(*strip_); }

// Sets both groups to the same value, which also brings `sh` back in line after a step scroll that
// moved the strip alone.
void ScrollStrip::set_position(double pos) {
  set_axis(*strip_, pos);
  set_axis(*sh_, pos);
}

eng::TouchHandler ScrollStrip::touch_handler() {
  std::weak_ptr<int> life = life_;
  return [this, life](eng::TouchEvent& ev) {
    if (life.expired()) return true;
    return drag_strip(ev);
  };
}

bool ScrollStrip::drag_strip(eng::TouchEvent& ev) {
  if (ev.phase == "began") {
    // The lock is tested only here, so a drag already under way goes on if the lock comes on.
    if (locked()) return true;
    dragging_ = true;
    drag_from_ = position();
    engine_.set_focus(ev.target);
  } else if (dragging_ && ev.phase == "moved") {
    // Measured from the start of the touch and added to drag_from_, so movement cut off at a bound
    // does not build up as an offset.
    const double moved = form_.axis == StripAxis::X ? ev.x - ev.xStart : ev.y - ev.yStart;
    set_position(clamp_strip(form_, drag_from_ + moved, count(), screen_edges(engine_)));
    place_paper_tiles();
  } else if (dragging_ && (ev.phase == "ended" || ev.phase == "cancelled")) {
    dragging_ = false;
    engine_.set_focus(nullptr);
  }
  return true;
}

void ScrollStrip::place_paper_tiles() {
  const std::optional<double> start = paper_tile_start(form_, position());
  if (!start) return;
  for (size_t k = 0; k < 4; ++k) set_axis(*scrolls_[k], *start + static_cast<double>(k) * form_.tile_len);
}

void ScrollStrip::fade_in(double ms) {
  eng::Tween in;
  in.alpha = 1;
  in.time = ms;
  to_(scrollsh_, in);
  for (const auto& t : scrolls_) to_(t, in);
}

void ScrollStrip::shift(double delta, double ms) {
  double from = position();
  // A shift of -50 from 240, interrupted at 215 by another -50, heads for 140 and not 165. The
  // running check is needed because a shift cancelled elsewhere would leave its goal set.
  if (shift_goal_ && engine_.animator().is_running(shift_x_)) {
    from = *shift_goal_;
    engine_.cancel(shift_x_);
    engine_.cancel(shift_sh_);
  }
  const double goal = from + delta;
  shift_goal_ = goal;
  eng::Tween t;
  if (form_.axis == StripAxis::X)
    t.x = goal;
  else
    t.y = goal;
  t.time = ms;
  // Copied before on_complete is attached, so the completion work runs once, for the strip only.
  eng::Tween for_sh = t;
  std::weak_ptr<int> life = life_;
  t.on_complete = [this, life] {
    if (life.expired()) return;
    shift_goal_.reset();
    place_paper_tiles();
  };
  shift_x_ = to_(strip_, t);
  shift_sh_ = to_(sh_, for_sh);
}

void ScrollStrip::bring_row_into_view(int k) {
  const std::vector<double> stops = step_stops(position(), column_target(k));
  if (stops.empty()) return;
  // Counted, since scrolls for two rows may overlap; each gives back its own hold when its stops
  // run out. The early return above takes none.
  ++running_;
  step_scroll(1, stops);
}

void ScrollStrip::step_scroll(int step, std::vector<double> stops) {
  if (step > static_cast<int>(stops.size())) {
    let_go();
    return;
  }
  const double d = stops[static_cast<size_t>(step - 1)];
  // Timed from the actual position, not the previous stop, so the pace holds even if something
  // else moved the strip: 100 points take 240 ms.
  const std::optional<double> ms = step_time(position(), d);
  std::weak_ptr<int> life = life_;
  if (!ms) {
    // Another scroll (or a drag begun before this one) has already brought the strip to
    // this stop or past it: nothing to move here.
    place_paper_tiles();
    step_scroll(step + 1, std::move(stops));
    return;
  }
  eng::Tween t;
  t.y = d;
  t.time = *ms;
  t.on_complete = [this, life, step, stops] {
    if (life.expired()) return;
    place_paper_tiles();
    step_scroll(step + 1, stops);
  };
  if (!to_(strip_, t)) let_go();  // never started: the lock must not stay on
}

}  // namespace sg
