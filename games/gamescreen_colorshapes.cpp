/*
 * Runs one round of a puzzle in which pebbles are dragged onto a square grid of ropes. create()
 * reads the level, builds the groups and deals the round; after that drag_obj() drives the state,
 * taking a pebble from lift() through settle() to drop(). Occupancy is held twice, as a cell's
 * available flag and as a pebble's gridx and gridy, and the two have to change together. A solved
 * board and the pass both set lock_, which refuses new lifts, and both end in finish(), which
 * schedules do_win once.
 */
#include "games/gamescreen_colorshapes.h"

#include <algorithm>

#include "app/app.h"
#include "app/game.h"
#include "app/util.h"
#include "app/winbox.h"
#include "data/module_files.h"
#include "engine/log.h"

namespace sg {

std::string pebble_image(const std::string& layer, int outline) {
  return "graphics/pebble/pebble_" + layer + "_" + std::to_string(outline) + ".45.png";
}

std::string rope_image(int n) { return "graphics/rope_" + std::to_string(n) + ".10.png"; }
// The extra 25 leaves 12.5 points beyond the grid at either end, because build_ropes() centres a
// rope on the grid's span.
double rope_length(int n) { return PATTERNS_CELL * n + 25; }

GamescreenColorshapes::GamescreenColorshapes() = default;
GamescreenColorshapes::~GamescreenColorshapes() { release_puzzles(); }

void GamescreenColorshapes::create(const nlohmann::json&) {
  refresh_settings();
  const App& a = app();
  bg_ = eng::new_group(&view());
  bg_->name = "patterns_background";
  grid_ = eng::new_group(&view());
  grid_->name = "patterns_grid";
  loose_ = eng::new_group(&view());
  loose_->name = "patterns_pebbles";
  front_ = eng::new_group(&view());
  front_->name = "front";
  auto garden = eng::new_image(bg_.get(), PATTERNS_BACKGROUND, a.G.bgX, a.G.bgY);
  garden->x = CX;
  garden->y = CY;

  level_ = current_level(PATTERNS_GAME);
  const PatternsLevel lv = patterns_level(level_);
  n_ = lv.n;
  num_filled_ = lv.num_filled;
  // Needs n_ and the groups in place: the round sizes the board by n_ and hangs its images on
  // loose_ and grid_.
  make_pebble_round(num_filled_);

  add_game_buttons(*front_, PATTERNS_GAME, [this] { return solve_pebbles(); });
}

void GamescreenColorshapes::show(eng::Phase phase, const nlohmann::json&) {
  if (phase == eng::Phase::Did) enter_scene(PATTERNS_GAME, *front_);
}

void GamescreenColorshapes::hide(eng::Phase phase) {
  if (phase == eng::Phase::Will) exit_scene(timers_, transitions_);
}

void GamescreenColorshapes::destroy() { release_puzzles(); }

// clear() alone keeps the vector's capacity, so shrink_to_fit() asks for the memory back as well.
// record_ is a separate member and keeps the round's data. Running this from destroy() and again
// from the destructor does no harm, as the second call finds an empty list.
void GamescreenColorshapes::release_puzzles() {
  puzzles_.clear();
  puzzles_.shrink_to_fit();
}

// The pointer leads into pebbles_ and holds until that vector is resized; a code that no pebble
// carries gives nullptr.
PatternsPebble* GamescreenColorshapes::pebble_with(int code) {
  for (PatternsPebble& p : pebbles_)
    if (p.kind.code == code) return &p;
  return nullptr;
}

// The order of the steps matters. record_ comes first because build_pebble() looks up home cells
// in its solution; cells and pebbles must exist before the givens are placed; and tray slots are
// handed out last, when it is settled which pebbles stay loose.
void GamescreenColorshapes::make_pebble_round(int num_filled) {
  Random& rng = app().random();
  // A fresh list from the module's file at every game: nothing an earlier game did to
  // its own list reaches this one.
  puzzles_ = data::load_euler(n_, data::modules_dir());
  record_ = data::pick_euler_record(puzzles_, n_, [&rng](int m) { return rng.pick(m); });
  const int cells = n_ * n_;

  cells_.clear();
  // Filled row by row, the order in which givens and solution are read too: with n = 3, row 2,
  // column 1 is index 3.
  for (int r = 1; r <= n_; ++r)
    for (int c = 1; c <= n_; ++c) {
      const eng::Point p = cell_centre(n_, r, c);
      cells_.push_back({r, c, p.x, p.y, true});
    }

  std::vector<int> codes = pebble_codes(n_);
  // Tray slots are later dealt in vector order, so this shuffle decides which loose pebble lies
  // where.
  shuffle(codes, rng);
  pebbles_.clear();
  // Sized in full before the first pebble is built: build_pebble() derives an index from the
  // element's address and the touch handler keeps it. Resizing or reordering the vector later
  // would make handlers move the wrong pebble.
  pebbles_.resize(codes.size());
  for (size_t k = 0; k < codes.size(); ++k) build_pebble(pebbles_[k], codes[k]);

  for (int i = 0; i < cells; ++i) {
    const int code = record_.givens[static_cast<size_t>(i)];
    // A zero marks a cell without a given. A code with no pebble, one already fixed or one whose
    // cell is taken is logged and skipped, and the round goes on.
    if (code == 0) continue;
    if (PatternsPebble* p = pebble_with(code); p && !p->fixed && cells_[static_cast<size_t>(i)].available)
      fix_pebble(*p, i);
    else
      eng::log_line("patterns: given " + std::to_string(code) + " at cell " + std::to_string(i + 1) + " cannot be placed");
  }

  // Extra fixed pebbles on random free cells, with the solution's pebble for the cell.
  int fixed_more = 0, draws = 0;
  // Counts a cell only when its solution pebble was really fixed, so a pebble that already lies
  // elsewhere does not use up one of the num_filled places.
  auto fix_solution_at = [&](int i) {
    PatternsPebble* p = pebble_with(record_.solution[static_cast<size_t>(i)]);
    if (!p || p->fixed) return false;
    fix_pebble(*p, i);
    ++fixed_more;
    return true;
  };
  // Draws that hit a taken cell count towards the 1000 as well, so the loop ends even if
  // num_filled is larger than the number of free cells.
  while (fixed_more < num_filled && draws < 1000) {
    ++draws;
    const int i = rng.integer(1, cells) - 1;
    if (cells_[static_cast<size_t>(i)].available) fix_solution_at(i);
  }
  // Only a random source that keeps drawing taken cells gets here: take free cells in order.
  for (int i = 0; i < cells && fixed_more < num_filled; ++i)
    if (cells_[static_cast<size_t>(i)].available) fix_solution_at(i);

  const std::vector<eng::Point> slots = patterns_tray_slots(n_);
  size_t slot = 0;
  for (PatternsPebble& p : pebbles_) {
    if (p.fixed) continue;
    if (slots.empty()) break;
    // When the slots run out, the remaining pebbles share the last one: with 6 slots, the seventh
    // loose pebble has slot = 6 and gets index 5. The empty check above also keeps size() - 1 from
    // wrapping round.
    const eng::Point at = slots[std::min(slot++, slots.size() - 1)];
    p.group->x = at.x;
    p.group->y = at.y;
  }

  build_ropes();
}

// p must be an element of pebbles_, and record_ must already be chosen. The home cell comes from
// the code's place in the solution: index 5 with n = 3 gives row 5 / 3 + 1 = 2 and column 5 % 3 +
// 1 = 3. A code absent from the solution leaves home_row at 0, and the pass then skips the pebble.
void GamescreenColorshapes::build_pebble(PatternsPebble& p, int code) {
  if (auto kind = decode_pebble(code, n_)) p.kind = *kind;
  for (size_t i = 0; i < record_.solution.size(); ++i)
    if (record_.solution[i] == code) {
      p.home_row = static_cast<int>(i) / n_ + 1;
      p.home_col = static_cast<int>(i) % n_ + 1;
    }
  // One number serves all four images, so their edges agree when one is shown in place of another.
  p.outline = app().random().integer(0, PEBBLE_OUTLINES - 1);
  p.group = eng::new_group(loose_.get());
  p.group->name = "pebble_" + p.kind.sequence();
  p.emboss = eng::new_image(p.group.get(), pebble_image("emboss", p.outline), PEBBLE_SIZE, PEBBLE_SIZE);
  p.emboss->alpha = PEBBLE_EMBOSS_ALPHA;
  p.shadow = eng::new_image(p.group.get(), pebble_image("shadow", p.outline), PEBBLE_SIZE, PEBBLE_SIZE);
  p.shadow->alpha = 0;
  // gfree and bfree lie on the same spot with one of them at alpha 0; fix_pebble() swaps the two
  // to mark a pebble that cannot be moved.
  p.gfree = eng::new_image(p.group.get(), pebble_image("gfree", p.outline), PEBBLE_SIZE, PEBBLE_SIZE);
  p.bfree = eng::new_image(p.group.get(), pebble_image("bfree", p.outline), PEBBLE_SIZE, PEBBLE_SIZE);
  p.bfree->alpha = 0;
  const eng::SpriteSheet sheet{PATTERNS_SYMBOLS, 20, 20, 25, 300, 40};
  p.symbol = eng::new_sprite(p.group.get(), sheet, {{p.kind.sequence(), {p.kind.frame()}, 0, 1}}, PEBBLE_SYMBOL_SIZE,
                             PEBBLE_SYMBOL_SIZE);
  p.symbol->name = "pebble_symbol";
  p.symbol->set_sequence(p.kind.sequence());
  const int index = static_cast<int>(&p - pebbles_.data());
  // The handler holds a plain this, so it tests the weak copy of life_ first and returns without
  // using the scene once that has expired.
  std::weak_ptr<int> life = life_;
  p.group->on_touch = [this, life, index](eng::TouchEvent& ev) {
    if (life.expired()) return true;
    return drag_obj(index, ev);
  };
}

// Takes the cell without testing it, so callers check available first. Nor does it free a cell
// held before: lift() has already done that for a dragged pebble.
void GamescreenColorshapes::place_on(PatternsPebble& p, PatternsCell& cell) {
  p.group->x = cell.x;
  p.group->y = cell.y;
  p.gridx = cell.col;
  p.gridy = cell.row;
  cell.available = false;
}

void GamescreenColorshapes::fix_pebble(PatternsPebble& p, int index) {
  place_on(p, cells_[static_cast<size_t>(index)]);
  p.gfree->alpha = 0;
  p.bfree->alpha = 1;
  p.fixed = true;
  // Replaces the dragging handler, so a touch on a fixed pebble no longer reaches drag_obj().
  p.group->on_touch = [](eng::TouchEvent& e) { return do_nothing(e); };
  grid_->insert(p.group);
}

void GamescreenColorshapes::build_ropes() {
  const double left = grid_left(n_), top = grid_top(n_), len = rope_length(n_), span = PATTERNS_CELL * n_;
  // n cells need n + 1 lines each way, hence k <= n: a 3 x 3 grid gets four upright and four level
  // ropes. Both use the same upright image, the level one turned by 90 degrees about its centre.
  for (int k = 0; k <= n_; ++k) {
    auto v = eng::new_image(grid_.get(), rope_image(n_), 10, len);
    v->name = "patterns_rope";
    v->x = left + PATTERNS_CELL * k;
    v->y = top + span / 2;
    v->alpha = PATTERNS_ROPE_ALPHA;
    auto h = eng::new_image(grid_.get(), rope_image(n_), 10, len);
    h->name = "patterns_rope";
    h->x = left + span / 2;
    h->y = top + PATTERNS_CELL * k;
    h->rotation = 90;
    h->alpha = PATTERNS_ROPE_ALPHA;
  }
  for (double x : {left, left + span})
    for (double y : {top, top + span}) {
      auto sand = eng::new_image(grid_.get(), PATTERNS_SAND, PATTERNS_SAND_SIZE, PATTERNS_SAND_SIZE);
      sand->name = "patterns_sand";
      sand->x = x;
      sand->y = y;
    }
}

bool GamescreenColorshapes::drag_obj(int index, eng::TouchEvent& ev) {
  if (index < 0 || index >= static_cast<int>(pebbles_.size())) return true;
  PatternsPebble& p = pebbles_[static_cast<size_t>(index)];
  if (ev.phase == "began") {
    if (lock_ || p.fixed) return true;
    // A pebble still marked as held by a touch that never ended is let go where it is.
    for (PatternsPebble& other : pebbles_)
      if (other.lifted) {
        other.lifted = false;
        settle(other);
      }
    lift(p, ev);
    return true;
  }
  // Every later phase belongs to the pebble that this touch lifted, and to no other.
  if (!p.lifted) return true;
  eng::Engine& e = engine();
  if (ev.phase == "moved") {
    const double left = e.screen_origin_x(), top = e.screen_origin_y();
    // Measured from the lift point and the start of the touch, not summed from event to event, so
    // time spent against the screen edge adds no offset. Lifted at x = 100 by a touch that began
    // at 110 and is now at 150, the pebble goes to 140.
    const double x = p.liftx + (ev.x - ev.xStart), y = p.lifty + (ev.y - ev.yStart);
    // std::clamp needs a low bound no greater than the high one, so the visible area must be at
    // least 2 * PEBBLE_EDGE = 40 points in both directions.
    p.group->x = std::clamp(x, left + PEBBLE_EDGE, left + e.actual_content_width() - PEBBLE_EDGE);
    p.group->y = std::clamp(y, top + PEBBLE_EDGE, top + e.actual_content_height() - PEBBLE_EDGE);
  } else if (ev.phase == "ended" || ev.phase == "cancelled") {
    // A cancelled touch (the window lost the focus) lets the pebble go where it is, by the
    // same rules as a release: the board always holds what the player sees.
    p.lifted = false;
    if (e.focus() == p.group.get()) e.set_focus(nullptr);
    settle(p);
    drop(p);
  }
  return true;
}

void GamescreenColorshapes::lift(PatternsPebble& p, eng::TouchEvent&) {
  p.group->to_front();
  p.emboss->isVisible = false;
  p.shadow->isVisible = true;
  p.shadow->alpha = PEBBLE_LIFT_ALPHA;
  // A settle tween may still be running from the last release; its completion would bring the
  // emboss back and hide the shadow while the pebble is in the air.
  engine().animator().cancel_all_of(p.shadow.get());
  eng::Tween slide;
  slide.x = PEBBLE_LIFT_OFFSET;
  slide.y = PEBBLE_LIFT_OFFSET;
  slide.time = PEBBLE_LIFT_MS;
  to(p.shadow, slide);
  p.liftx = p.group->x;
  p.lifty = p.group->y;
  p.lift_gridx = p.gridx;
  p.lift_gridy = p.gridy;
  // The old cell is freed at once, after its place went into lift_gridx and lift_gridy. A release
  // over the same cell therefore finds it available, and the pebble counts as off the grid while
  // it is held.
  if (p.on_grid()) cells_[static_cast<size_t>(cell_index(n_, p.gridy, p.gridx))].available = true;
  p.gridx = p.gridy = 0;
  p.lifted = true;
  engine().set_focus(p.group.get());
}

// Changes only the look: the shadow slides back and the emboss returns. Position and cells are
// left to drop().
void GamescreenColorshapes::settle(PatternsPebble& p) {
  engine().animator().cancel_all_of(p.shadow.get());
  eng::Tween back;
  back.x = 0;
  back.y = 0;
  back.time = PEBBLE_SETTLE_MS;
  std::weak_ptr<eng::Image> emboss = p.emboss, shadow = p.shadow;
  back.on_complete = [emboss, shadow] {
    if (auto em = emboss.lock()) {
      em->isVisible = true;
      em->alpha = PEBBLE_EMBOSS_ALPHA;
    }
    if (auto sh = shadow.lock()) sh->alpha = 0;
  };
  to(p.shadow, back);
}

// Relies on lift() having cleared gridx and gridy and saved the starting point. The click sounds
// for a taken cell too, but not for a drop off the grid.
void GamescreenColorshapes::drop(PatternsPebble& p) {
  const auto at = cell_at(n_, p.group->x, p.group->y);
  if (!at) return;  // off the grid: it stays loose where it fell
  app().audio().play(PATTERNS_CLICK);
  PatternsCell& cell = cells_[static_cast<size_t>(cell_index(n_, at->row, at->col))];
  if (cell.available) {
    place_on(p, cell);
    check_euler_square();
    return;
  }
  // Taken: straight back to where it was lifted, onto its own cell when it came from one.
  p.group->x = p.liftx;
  p.group->y = p.lifty;
  if (p.lift_gridx > 0 && p.lift_gridy > 0) {
    PatternsCell& own = cells_[static_cast<size_t>(cell_index(n_, p.lift_gridy, p.lift_gridx))];
    p.gridx = p.lift_gridx;
    p.gridy = p.lift_gridy;
    own.available = false;
  }
}

bool GamescreenColorshapes::check_euler_square() {
  if (lock_) return false;
  std::vector<int> board(static_cast<size_t>(n_ * n_), 0);
  for (const PatternsPebble& p : pebbles_) {
    // One loose pebble ends the test, so the rules are checked only once the whole set is on the
    // board.
    if (!p.on_grid()) return false;
    board[static_cast<size_t>(cell_index(n_, p.gridy, p.gridx))] = p.kind.code;
  }
  if (!euler_square_solved(n_, board)) return false;
  // Locked before the delay starts, so no pebble can be lifted between the solving drop and the
  // result.
  lock_ = true;
  wiggle();
  app().audio().play(PATTERNS_SUCCESS);
  finish(false, PATTERNS_WIN_DELAY_MS);
  return true;
}

void GamescreenColorshapes::wiggle() {
  for (PatternsPebble& p : pebbles_) {
    std::weak_ptr<eng::Group> wg = p.group;
    eng::Tween right, left, rest;
    right.rotation = 10;
    right.time = 200;
    left.rotation = -10;
    left.time = 200;
    rest.rotation = 0;
    rest.time = 100;
    // Easing is set before the lambdas below, because they capture rest and left by value; a later
    // change would not reach the copies. For the same reason left gets its on_complete before
    // right captures it.
    for (eng::Tween* t : {&right, &left, &rest}) t->easing = eng::easing::out_quad;
    left.on_complete = [this, wg, rest] {
      if (auto g = wg.lock()) to(g, rest);
    };
    right.on_complete = [this, wg, left] {
      if (auto g = wg.lock()) to(g, left);
    };
    to(p.group, right);
  }
}

// The first call wins and later ones return at once. The game is marked over immediately while
// do_win waits for delay_ms, and "pass" is present in the result only after a pass.
void GamescreenColorshapes::finish(bool passed, double delay_ms) {
  if (finished_) return;
  finished_ = true;
  mark_game_over(*front_);
  nlohmann::json result{{"gamename", PATTERNS_GAME}};
  if (passed) result["pass"] = true;
  after(delay_ms, [this, result] {
    ++num_do_win_;
    do_win(*front_, result);
  });
}

// Works in two loops: first every loose pebble gives up its cell, then each takes its home. In a
// single loop, a pebble sent to a cell where a later one still lies would have that cell marked
// free again when the later one's turn came.
bool GamescreenColorshapes::solve_pebbles() {
  if (lock_) return true;
  lock_ = true;
  for (PatternsPebble& p : pebbles_) {
    if (p.lifted) {  // never while a touch holds a pebble, but let it go cleanly
      p.lifted = false;
      if (engine().focus() == p.group.get()) engine().set_focus(nullptr);
      settle(p);
    }
    if (p.fixed || !p.on_grid()) continue;
    cells_[static_cast<size_t>(cell_index(n_, p.gridy, p.gridx))].available = true;
    p.gridx = p.gridy = 0;
  }
  for (PatternsPebble& p : pebbles_) {
    if (p.fixed || p.home_row < 1) continue;
    PatternsCell& home = cells_[static_cast<size_t>(cell_index(n_, p.home_row, p.home_col))];
    // The board state jumps to the solution now, while the picture needs another second to glide
    // there.
    p.gridx = home.col;
    p.gridy = home.row;
    home.available = false;
    p.group->to_front();
    eng::Tween glide;
    glide.x = home.x;
    glide.y = home.y;
    glide.time = PATTERNS_PASS_GLIDE_MS;
    to(p.group, glide);
  }
  // The glide ends at 1000 ms, the chime and wiggle start at 1100 and the wiggle's 500 ms are over
  // by 1600, well before do_win at 2600.
  after(PATTERNS_PASS_CHIME_MS, [this] {
    app().audio().play(PATTERNS_SUCCESS);
    wiggle();
  });
  finish(true, PATTERNS_PASS_WIN_MS);
  return true;
}

std::unique_ptr<eng::Scene> make_gamescreen_colorshapes() { return std::make_unique<GamescreenColorshapes>(); }

}  // namespace sg
