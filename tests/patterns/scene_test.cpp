// The patterns game scene on the headless backend, played through touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/audio.h"
#include "data/module_files.h"
#include "patterns_fixture.h"

namespace patternstest {
namespace {

using sg::PatternsCell;

// The board's fixed and loose pebbles against the level table, the record and the tray.
TEST(PatternsScene, EveryLevelDealsItsFixedAndLoosePebbles) {
  struct Row {
    int level, n, fixed, loose;
  };
  const Row rows[] = {{1, 3, 4, 5},  {2, 3, 3, 6},  {3, 4, 7, 9},  {4, 4, 6, 10}, {5, 4, 5, 11},
                      {6, 4, 4, 12}, {7, 5, 8, 17}, {8, 5, 7, 18}, {9, 5, 6, 19}, {10, 5, 5, 20}};
  Patterns s;
  for (const Row& r : rows)
    for (uint64_t seed : {3u, 17u}) {
      s.reenter(r.level, seed * 13 + static_cast<uint64_t>(r.level));
      auto* g = s.game();
      ASSERT_TRUE(g);
      ASSERT_EQ(g->n(), r.n);
      ASSERT_EQ(g->pebbles().size(), static_cast<size_t>(r.n * r.n));
      const auto& rec = g->record();
      const auto fixed = s.fixed(), loose = s.loose();
      EXPECT_EQ(fixed.size(), static_cast<size_t>(r.fixed)) << r.level;
      EXPECT_EQ(loose.size(), static_cast<size_t>(r.loose)) << r.level;
      // Every given lies fixed on its cell; every fixed pebble lies on its solution cell
      // with its fixed face, in the grid layer under the ropes.
      for (int i = 0; i < r.n * r.n; ++i) {
        const int code = rec.givens[static_cast<size_t>(i)];
        if (code == 0) continue;
        auto* p = g->pebble_with(code);
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->fixed);
        EXPECT_EQ(sg::cell_index(r.n, p->gridy, p->gridx), i);
      }
      const auto& grid_children = g->grid_layer()->children();
      const auto first_rope = std::find_if(grid_children.begin(), grid_children.end(),
                                           [](const eng::ObjPtr& o) { return o->name == "patterns_rope"; });
      for (auto* p : fixed) {
        EXPECT_EQ(p->gridy, p->home_row);
        EXPECT_EQ(p->gridx, p->home_col);
        EXPECT_FALSE(s.cell(p->gridy, p->gridx).available);
        const eng::Point c = s.home(*p);
        EXPECT_DOUBLE_EQ(p->x(), c.x);
        EXPECT_DOUBLE_EQ(p->y(), c.y);
        EXPECT_EQ(p->bfree->alpha, 1);
        EXPECT_EQ(p->gfree->alpha, 0);
        EXPECT_EQ(p->group->parent(), g->grid_layer());
        EXPECT_LT(std::find(grid_children.begin(), grid_children.end(), p->group), first_rope);
      }
      // The loose ones on tray slots 1, 2, 3, ... in the order of the pebble list.
      const auto slots = sg::patterns_tray_slots(r.n);
      for (size_t k = 0; k < loose.size(); ++k) {
        EXPECT_DOUBLE_EQ(loose[k]->x(), slots[k].x) << r.level << " slot " << k + 1;
        EXPECT_DOUBLE_EQ(loose[k]->y(), slots[k].y) << r.level << " slot " << k + 1;
        EXPECT_FALSE(loose[k]->on_grid());
        EXPECT_EQ(loose[k]->group->parent(), g->pebble_layer());
        EXPECT_EQ(loose[k]->gfree->alpha, 1);
        EXPECT_EQ(loose[k]->bfree->alpha, 0);
      }
      int free_cells = 0;
      for (auto& c : g->cells()) free_cells += c.available;
      EXPECT_EQ(free_cells, r.loose);
    }
}

TEST(PatternsScene, PebbleLooksRopesAndSand) {
  Patterns s;
  for (int level : {1, 4, 10}) {
    s.reenter(level, 5);
    auto* g = s.game();
    const int n = g->n();
    std::set<int> outlines;
    std::set<std::string> sequences;
    for (auto& p : g->pebbles()) {
      outlines.insert(p.outline);
      ASSERT_GE(p.outline, 0);
      ASSERT_LT(p.outline, 6);
      const std::string k = std::to_string(p.outline);
      EXPECT_EQ(p.emboss->path, "graphics/pebble/pebble_emboss_" + k + ".45.png");
      EXPECT_EQ(p.shadow->path, "graphics/pebble/pebble_shadow_" + k + ".45.png");
      EXPECT_EQ(p.gfree->path, "graphics/pebble/pebble_gfree_" + k + ".45.png");
      EXPECT_EQ(p.bfree->path, "graphics/pebble/pebble_bfree_" + k + ".45.png");
      EXPECT_DOUBLE_EQ(p.emboss->alpha, 0.75);
      EXPECT_EQ(p.shadow->alpha, 0);
      EXPECT_EQ(p.emboss->w, 45);
      EXPECT_EQ(p.symbol->sheet.path, "graphics/shapes_rl.sprite.20.png");
      EXPECT_EQ(p.symbol->w, 20);
      EXPECT_EQ(p.symbol->sequence(), p.kind.colour_name + "_" + p.kind.shape_name);
      EXPECT_EQ(p.symbol->sheet_frame(), 5 * p.kind.colour + p.kind.shape + 1);
      sequences.insert(p.symbol->sequence());
    }
    EXPECT_EQ(sequences.size(), static_cast<size_t>(n * n));
    EXPECT_GT(outlines.size(), 1u);

    std::vector<eng::Image*> vertical, horizontal;
    int sand = 0;
    for (auto& o : g->grid_layer()->children()) {
      if (o->name == "patterns_sand") {
        ++sand;
        EXPECT_EQ(static_cast<eng::Image*>(o.get())->path, "graphics/sand_overlay.55.png");
      }
      if (o->name != "patterns_rope") continue;
      auto* im = static_cast<eng::Image*>(o.get());
      EXPECT_EQ(im->path, "graphics/rope_" + std::to_string(n) + ".10.png");
      EXPECT_EQ(im->w, 10);
      EXPECT_EQ(im->h, 40 * n + 25);
      EXPECT_DOUBLE_EQ(im->alpha, 0.95);
      (im->rotation == 90 ? horizontal : vertical).push_back(im);
    }
    EXPECT_EQ(sand, 4);
    ASSERT_EQ(vertical.size(), static_cast<size_t>(n + 1));
    ASSERT_EQ(horizontal.size(), static_cast<size_t>(n + 1));
    for (int k = 0; k <= n; ++k) {
      EXPECT_DOUBLE_EQ(vertical[static_cast<size_t>(k)]->x, 240 - 20 * n + 40 * k);
      EXPECT_DOUBLE_EQ(vertical[static_cast<size_t>(k)]->y, 160);
      EXPECT_DOUBLE_EQ(horizontal[static_cast<size_t>(k)]->y, 160 - 20 * n + 40 * k);
      EXPECT_DOUBLE_EQ(horizontal[static_cast<size_t>(k)]->x, 240);
    }
  }
}

// Where a drop lands, by where the pebble came from and where it is let go.
TEST(PatternsScene, DropRules) {
  enum class From { Tray, Cell };
  enum class Onto { OffGrid, Taken, Free, OwnCell };
  struct Case {
    const char* what;
    From from;
    Onto onto;
  };
  const Case cases[] = {
      {"from the tray, off the grid: stays where it fell", From::Tray, Onto::OffGrid},
      {"from a cell, off the grid: stays loose where it fell", From::Cell, Onto::OffGrid},
      {"from the tray onto a taken cell: back to its slot", From::Tray, Onto::Taken},
      {"from a cell onto a taken cell: back on its own cell", From::Cell, Onto::Taken},
      {"from the tray onto a free cell: snaps", From::Tray, Onto::Free},
      {"from a cell onto another free cell: snaps", From::Cell, Onto::Free},
      {"from a cell back onto its own cell: snaps", From::Cell, Onto::OwnCell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Patterns s;
    s.enter(2, 4);
    auto* g = s.game();
    auto loose = s.loose();
    PatternsPebble& p = *loose[0];
    // Two free cells other than the pebble's home, for the pebble and another loose one.
    std::vector<PatternsCell*> free;
    for (auto& cell : g->cells())
      if (cell.available && !(cell.row == p.home_row && cell.col == p.home_col)) free.push_back(&cell);
    ASSERT_GE(free.size(), 3u);
    if (c.from == From::Cell) {
      s.drag_to(p, free[0]->x + 7, free[0]->y - 9);
      ASSERT_TRUE(p.on_grid());
    }
    const double x0 = p.x(), y0 = p.y();
    const int gx0 = p.gridx, gy0 = p.gridy;
    const int clicks = s.plays_of(sg::PATTERNS_CLICK);
    double tx = 0, ty = 0;
    PatternsCell* target = nullptr;
    switch (c.onto) {
      case Onto::OffGrid: tx = 150, ty = 250; break;
      case Onto::Taken: {
        auto fixed = s.fixed();
        target = &s.cell(fixed[0]->gridy, fixed[0]->gridx);
        tx = target->x - 15, ty = target->y + 15;
        break;
      }
      case Onto::Free: target = free[1], tx = target->x + 19, ty = target->y + 19; break;
      case Onto::OwnCell: target = free[0], tx = target->x - 19, ty = target->y - 19; break;
    }
    s.drag_to(p, tx, ty);
    EXPECT_EQ(s.engine->focus(), nullptr);
    switch (c.onto) {
      case Onto::OffGrid:
        EXPECT_DOUBLE_EQ(p.x(), tx);
        EXPECT_DOUBLE_EQ(p.y(), ty);
        EXPECT_FALSE(p.on_grid());
        EXPECT_EQ(s.plays_of(sg::PATTERNS_CLICK), clicks);
        for (auto* f : free) EXPECT_TRUE(f->available);
        break;
      case Onto::Taken:
        EXPECT_DOUBLE_EQ(p.x(), x0);
        EXPECT_DOUBLE_EQ(p.y(), y0);
        EXPECT_EQ(p.gridx, gx0);
        EXPECT_EQ(p.gridy, gy0);
        EXPECT_FALSE(target->available);
        if (c.from == From::Cell) {
          EXPECT_FALSE(free[0]->available) << "its own cell stays taken, by it";
        }
        EXPECT_EQ(s.plays_of(sg::PATTERNS_CLICK), clicks + 1);
        break;
      case Onto::Free:
      case Onto::OwnCell:
        EXPECT_DOUBLE_EQ(p.x(), target->x);
        EXPECT_DOUBLE_EQ(p.y(), target->y);
        EXPECT_EQ(p.gridx, target->col);
        EXPECT_EQ(p.gridy, target->row);
        EXPECT_FALSE(target->available);
        if (c.onto == Onto::Free && c.from == From::Cell) {
          EXPECT_TRUE(free[0]->available);
        }
        EXPECT_EQ(s.plays_of(sg::PATTERNS_CLICK), clicks + 1);
        break;
    }
    EXPECT_FALSE(g->is_locked());
    // The loose pebbles and the cells agree: every taken cell holds exactly one pebble.
    int taken = 0;
    for (auto& cell : g->cells()) taken += !cell.available;
    int placed = 0;
    for (auto& q : g->pebbles()) placed += q.on_grid();
    EXPECT_EQ(taken, placed);
  }
}

TEST(PatternsScene, LiftShowsTheShadowAndTheDropSettlesIt) {
  Patterns s;
  s.enter(1, 2);
  auto* g = s.game();
  PatternsPebble& p = *s.loose()[2];
  s.driver->touch("began", p.x(), p.y());
  EXPECT_EQ(g->pebble_layer()->children().back(), p.group) << "raised above every loose pebble";
  EXPECT_EQ(s.engine->focus(), p.group.get());
  EXPECT_FALSE(p.emboss->isVisible);
  EXPECT_DOUBLE_EQ(p.shadow->alpha, 0.3);
  s.driver->advance(250);
  EXPECT_NEAR(p.shadow->x, 1.5, 0.2);
  s.driver->advance(300);
  EXPECT_DOUBLE_EQ(p.shadow->x, 3);
  EXPECT_DOUBLE_EQ(p.shadow->y, 3);
  s.driver->touch("moved", p.x() + 100, p.y() + 100);
  s.driver->touch("ended", p.x() + 100, p.y() + 100);
  s.driver->advance(2 * FRAME);
  EXPECT_EQ(p.shadow->x, 0);
  EXPECT_EQ(p.shadow->alpha, 0);
  EXPECT_TRUE(p.emboss->isVisible);
  EXPECT_DOUBLE_EQ(p.emboss->alpha, 0.75);
}

// The touch holds the focus: only the pebble that a touch lifted moves or drops.
TEST(PatternsScene, OnlyThePebbleATouchLiftedMovesAndDrops) {
  Patterns s;
  s.enter(2, 8);
  auto* g = s.game();
  auto loose = s.loose();
  PatternsPebble& a = *loose[0];
  PatternsPebble& b = *loose[1];
  const double bx = b.x(), by = b.y();
  // A touch that starts on the sand and slides over a pebble, then ends on a free cell.
  PatternsCell* free = nullptr;
  for (auto& c : g->cells())
    if (c.available) free = &c;
  ASSERT_TRUE(free);
  s.driver->touch("began", 20, 200);
  s.driver->touch("moved", bx, by);
  s.driver->touch("moved", bx + 5, by + 5);
  s.driver->touch("ended", free->x, free->y);
  EXPECT_DOUBLE_EQ(b.x(), bx);
  EXPECT_DOUBLE_EQ(b.y(), by);
  EXPECT_TRUE(free->available);
  EXPECT_EQ(s.plays_of(sg::PATTERNS_CLICK), 0);
  // A pebble that is dragged over another one carries on alone.
  const double ax = a.x(), ay = a.y();
  s.driver->touch("began", ax, ay);
  s.driver->touch("moved", bx, by);
  s.driver->touch("moved", free->x, free->y);
  s.driver->touch("ended", free->x, free->y);
  EXPECT_DOUBLE_EQ(b.x(), bx);
  EXPECT_DOUBLE_EQ(a.x(), free->x);
  EXPECT_EQ(a.gridx, free->col);
  // A touch on a fixed pebble moves nothing and lifts nothing beneath it.
  PatternsPebble& f = *s.fixed()[0];
  const double fx = f.x(), fy = f.y();
  s.drag_to(f, 40, 40);
  EXPECT_DOUBLE_EQ(f.x(), fx);
  EXPECT_DOUBLE_EQ(f.y(), fy);
  EXPECT_EQ(s.engine->focus(), nullptr);
  EXPECT_EQ(s.plays_of(sg::PATTERNS_CLICK), 1);
}

TEST(PatternsScene, DragIsHeldHalfACellInsideTheVisibleScreen) {
  for (auto [w, h] : {std::pair{480, 320}, std::pair{1386, 640}, std::pair{960, 768}}) {
    Patterns s(w, h);
    s.enter(7, 3);
    PatternsPebble& p = *s.loose()[0];
    const double left = s.engine->screen_origin_x(), top = s.engine->screen_origin_y();
    const double right = left + s.engine->actual_content_width(), bottom = top + s.engine->actual_content_height();
    s.driver->touch("began", p.x(), p.y());
    s.driver->touch("moved", -3000, -3000);
    EXPECT_DOUBLE_EQ(p.x(), left + 20) << w << "x" << h;
    EXPECT_DOUBLE_EQ(p.y(), top + 20) << w << "x" << h;
    s.driver->touch("moved", 5000, 5000);
    EXPECT_DOUBLE_EQ(p.x(), right - 20) << w << "x" << h;
    EXPECT_DOUBLE_EQ(p.y(), bottom - 20) << w << "x" << h;
    s.driver->touch("ended", 5000, 5000);
    EXPECT_DOUBLE_EQ(p.x(), right - 20);
    EXPECT_FALSE(p.on_grid());
  }
}

TEST(PatternsScene, WinWigglesChimesAndEndsOnceAfter1000) {
  Patterns s;
  s.enter(1, 11);
  auto* g = s.game();
  s.solve(/*all_but_last=*/true);
  EXPECT_FALSE(g->is_locked());
  PatternsPebble& last = *s.loose().back();
  const eng::Point h = s.home(last);
  s.drag_to(last, h.x, h.y);
  const double t = s.engine->now_ms();
  EXPECT_TRUE(g->is_locked());
  ASSERT_FALSE(s.audio().plays.empty());
  EXPECT_EQ(s.audio().plays.back().path, sg::PATTERNS_SUCCESS);
  EXPECT_GE(s.audio().plays.back().channel, sg::UNRESERVED_CHANNEL) << "an automatic channel";
  EXPECT_EQ(s.plays_of(sg::PATTERNS_CLICK), static_cast<int>(s.loose().size()));
  auto rotations = [&] {
    std::set<double> r;
    for (auto& p : g->pebbles()) r.insert(p.group->rotation);
    return r;
  };
  s.driver->advance(t + 200 + FRAME - s.engine->now_ms());
  EXPECT_NEAR(*rotations().rbegin(), 10, 0.5);
  EXPECT_EQ(rotations().size(), 1u) << "every pebble, fixed ones too";
  s.driver->advance(t + 400 + FRAME - s.engine->now_ms());
  EXPECT_NEAR(*rotations().begin(), -10, 0.5);
  s.driver->advance(t + 500 + 2 * FRAME - s.engine->now_ms());
  EXPECT_EQ(rotations(), std::set<double>{0});
  // Nothing can be lifted and the pass does nothing now.
  PatternsPebble& p = *s.loose()[0];
  const double x0 = p.x();
  s.drag_to(p, 40, 40);
  EXPECT_DOUBLE_EQ(p.x(), x0);
  EXPECT_TRUE(p.on_grid());
  s.tap(s.in_front("pass_button"));
  s.driver->advance(t + 1000 - 2 * FRAME - s.engine->now_ms());
  EXPECT_EQ(g->num_wins(), 0);
  EXPECT_FALSE(s.in_front("winbox_front"));
  s.driver->advance(3 * FRAME);
  EXPECT_EQ(g->num_wins(), 1);
  s.driver->advance(3000);
  EXPECT_EQ(g->num_wins(), 1);
  EXPECT_EQ(s.text_of("winbox_result"), "you won!");
  EXPECT_EQ(s.plays_of(sg::PATTERNS_SUCCESS), 1);
}

// Any full board that keeps the rules wins, whether or not it is the stored solution.
TEST(PatternsScene, AValidBoardThatIsNotTheStoredSolutionWins) {
  Patterns s;
  s.enter(6, 9);
  auto* g = s.game();
  const int n = g->n();
  // The stored solution with its first and last rows swapped keeps the rules. Lay it out,
  // all but one loose pebble, as a player who ignored the fixed pebbles' rows would (the
  // scene's own state, since fixed pebbles cannot be dragged), then drop the last by hand.
  auto alt_row = [n](int row) { return row == 1 ? n : (row == n ? 1 : row); };
  for (auto& c : g->cells()) c.available = true;
  PatternsPebble* last = nullptr;
  for (auto& p : g->pebbles()) {
    const int row = alt_row(p.home_row), col = p.home_col;
    if (!p.fixed && !last && row != p.home_row) {
      last = &p;
      continue;
    }
    const eng::Point at = sg::cell_centre(n, row, col);
    p.group->x = at.x;
    p.group->y = at.y;
    p.gridx = col;
    p.gridy = row;
    s.cell(row, col).available = false;
  }
  ASSERT_TRUE(last);
  EXPECT_FALSE(g->check_euler_square()) << "one pebble is still loose";
  const eng::Point target = sg::cell_centre(n, alt_row(last->home_row), last->home_col);
  s.drag_to(*last, target.x, target.y);
  EXPECT_TRUE(g->is_locked());
  s.driver->advance(1100);
  EXPECT_EQ(g->num_wins(), 1);
  EXPECT_EQ(s.text_of("winbox_result"), "you won!");
}

TEST(PatternsScene, AFullBoardThatBreaksTheRulesShowsNothing) {
  Patterns s;
  s.enter(2, 14);
  auto* g = s.game();
  auto loose = s.loose();
  // Every loose pebble on the home of the next one: a full board, but not a square.
  for (size_t k = 0; k < loose.size(); ++k) {
    const eng::Point h = s.home(*loose[(k + 1) % loose.size()]);
    s.drag_to(*loose[k], h.x, h.y);
  }
  for (auto& c : g->cells()) EXPECT_FALSE(c.available);
  EXPECT_FALSE(g->is_locked());
  EXPECT_EQ(s.plays_of(sg::PATTERNS_SUCCESS), 0);
  s.driver->advance(2000);
  EXPECT_EQ(g->num_wins(), 0);
  // Sorting them out wins at the last drop.
  for (size_t k = 0; k < loose.size(); ++k) s.drag_to(*loose[k], 25, 25 + 45.0 * static_cast<double>(k));
  s.solve();
  EXPECT_TRUE(g->is_locked());
}

TEST(PatternsScene, PassMovesEveryLoosePebbleHomeAndEndsOnceAt2600) {
  Patterns s;
  s.enter(10, 21);
  auto* g = s.game();
  auto loose = s.loose();
  // One pebble lies on a cell that is not its home; one is dragged off the grid.
  PatternsCell* elsewhere = nullptr;
  for (auto& c : g->cells())
    if (c.available && !(c.row == loose[0]->home_row && c.col == loose[0]->home_col)) elsewhere = &c;
  ASSERT_TRUE(elsewhere);
  s.drag_to(*loose[0], elsewhere->x, elsewhere->y);
  ASSERT_TRUE(loose[0]->on_grid());
  s.drag_to(*loose[1], 30, 300);
  auto pass = s.in_front("pass_button");
  ASSERT_TRUE(pass);
  s.tap(pass);
  const double t = s.engine->now_ms();
  EXPECT_TRUE(g->is_locked());
  EXPECT_EQ(s.plays_of(sg::PATTERNS_SUCCESS), 0);
  // Taps meanwhile: the pass button (locked, then unlocked), pebbles, the board.
  s.driver->advance(300);
  s.tap(pass);
  s.drag_to(*loose[2], 60, 60);
  s.driver->advance(t + 1000 + FRAME - s.engine->now_ms());
  for (auto* p : loose) {
    const eng::Point h = s.home(*p);
    EXPECT_DOUBLE_EQ(p->x(), h.x);
    EXPECT_DOUBLE_EQ(p->y(), h.y);
    EXPECT_EQ(p->gridy, p->home_row);
    EXPECT_EQ(p->gridx, p->home_col);
  }
  for (auto& c : g->cells()) EXPECT_FALSE(c.available);
  s.driver->advance(t + 1100 - FRAME - s.engine->now_ms());
  EXPECT_EQ(s.plays_of(sg::PATTERNS_SUCCESS), 0);
  s.driver->advance(2 * FRAME + 200);
  EXPECT_EQ(s.plays_of(sg::PATTERNS_SUCCESS), 1);
  EXPECT_GT(std::abs(loose[3]->group->rotation), 1) << "the wiggle";
  s.driver->advance(t + 1800 - s.engine->now_ms());
  s.tap(pass);
  s.drag_to(*loose[4], 60, 60);
  s.driver->advance(t + 2600 - 2 * FRAME - s.engine->now_ms());
  EXPECT_EQ(g->num_wins(), 0);
  EXPECT_FALSE(s.in_front("winbox_front"));
  s.driver->advance(3 * FRAME);
  EXPECT_EQ(g->num_wins(), 1);
  s.driver->advance(300);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game");
  s.driver->advance(3000);
  EXPECT_EQ(g->num_wins(), 1);
  EXPECT_EQ(s.plays_of(sg::PATTERNS_SUCCESS), 1);
  EXPECT_FALSE(g->check_euler_square()) << "an ended game cannot end again";
}

TEST(PatternsScene, PassWithConfirmationRunsAfterYes) {
  Patterns s(480, 320, /*confirm_pass=*/true);
  s.enter(3, 2);
  auto* g = s.game();
  s.tap(s.in_front("pass_button"));
  EXPECT_FALSE(g->is_locked());
  EXPECT_EQ(s.text_of("areyousure_line1"), "pass this round");
  s.driver->advance(100);
  s.tap(s.in_front("yes"));
  EXPECT_TRUE(g->is_locked());
  s.driver->advance(2700);
  EXPECT_EQ(g->num_wins(), 1);
}

// A cancelled touch (the window lost the focus) drops the pebble where it is, by the rules
// of a release: onto a free cell, back from a taken one; pebbles laid that way win.
TEST(PatternsScene, CancelledTouchDropsThePebbleWhereItIs) {
  Patterns s;
  s.enter(1, 3);
  auto* g = s.game();
  auto cancel_at = [&](const PatternsPebble& p, eng::Point to) {
    const double gx = p.x(), gy = p.y();
    s.driver->touch("began", gx, gy);
    s.driver->advance(FRAME);
    s.driver->touch("moved", to.x, to.y);
    s.driver->touch("cancelled", 0, 0);  // where the engine sends a lost focus
    s.driver->advance(100);
  };
  auto ps = s.loose();
  ASSERT_GE(ps.size(), 2u);
  PatternsPebble& a = *ps[0];
  PatternsPebble& b = *ps[1];
  const eng::Point ha = s.home(a), b_start{b.x(), b.y()};
  cancel_at(a, ha);
  EXPECT_TRUE(a.on_grid());
  EXPECT_EQ(a.gridy, a.home_row);
  EXPECT_EQ(a.gridx, a.home_col);
  EXPECT_FALSE(s.cell(a.home_row, a.home_col).available);
  EXPECT_NEAR(a.x(), ha.x, 1e-9);
  EXPECT_NEAR(a.y(), ha.y, 1e-9);
  cancel_at(b, ha);  // onto the cell that a holds
  EXPECT_FALSE(b.on_grid());
  EXPECT_NEAR(b.x(), b_start.x, 1e-9) << "back where it was lifted";
  EXPECT_NEAR(b.y(), b_start.y, 1e-9);
  for (PatternsPebble* p : ps) cancel_at(*p, s.home(*p));
  EXPECT_TRUE(g->is_locked()) << "the board is won";
  EXPECT_EQ(s.engine->focus(), nullptr);
}

// With confirm_pass on, the board solved while the dialog is open, or a button tapped in
// the second before the result box: no dialog is left over the won board.
TEST(PatternsScene, NoDialogOutlivesTheEndOfTheGame) {
  struct Case {
    const char* button;
    bool asked_before_solving;
  };
  for (const Case c : {Case{"pass_button", true}, Case{"home_button", true}, Case{"pass_button", false},
                       Case{"home_button", false}}) {
    SCOPED_TRACE(std::string(c.button) + (c.asked_before_solving ? " asked, then solved" : " after the solve"));
    Patterns s(480, 320, /*confirm_pass=*/true);
    s.enter(1, 3);
    auto* g = s.game();
    auto card = s.in_front("areyousure_front");
    ASSERT_TRUE(card);
    if (c.asked_before_solving) {
      s.tap(s.in_front(c.button));
      ASSERT_DOUBLE_EQ(card->alpha, 1);
    }
    s.solve();
    ASSERT_TRUE(g->is_locked()) << "solved";
    if (!c.asked_before_solving) {
      s.driver->advance(300);
      s.tap(s.in_front(c.button));
    }
    s.driver->advance(200);
    EXPECT_EQ(card->alpha, 0);
    s.driver->advance(1200);
    ASSERT_EQ(g->num_wins(), 1);
    EXPECT_EQ(card->alpha, 0);
    EXPECT_EQ(s.text_of("winbox_result"), "you won!");
  }
}

// Each game loads its list afresh: the second and the tenth game in a row draw from the
// whole list, and the games do not all deal the same record.
TEST(PatternsScene, EveryGameDrawsFromTheWholeList) {
  Patterns s;
  const size_t whole = sg::data::load_euler(3, sg::data::modules_dir()).size();
  ASSERT_GT(whole, 100u);
  std::set<std::vector<int>> dealt;
  for (int game = 1; game <= 10; ++game) {
    s.reenter(1 + game % 2, 100 + static_cast<uint64_t>(game));
    ASSERT_EQ(s.game()->num_puzzles(), whole) << "game " << game;
    dealt.insert(s.game()->record().solution);
    if (game % 3 == 0) {  // some games are played to their end, some passed, some left
      s.tap(s.in_front("pass_button"));
      s.driver->advance(2800);
    }
  }
  EXPECT_GE(dealt.size(), 8u);
}

TEST(PatternsScene, LevelFromTheWorkoutAndOutOfRangeLevels) {
  struct Case {
    json level;
    bool workout;
    int expect, n;
  };
  const Case cases[] = {{10, true, 10, 5}, {4, false, 4, 4}, {0, false, 1, 3}, {42, false, 10, 5},
                        {"x", false, 3, 4}, {nullptr, true, 3, 4}};
  for (const Case& c : cases) {
    Patterns s;
    // The other map holds a level that must not be read.
    s.set_level(c.workout ? 1 : 9, !c.workout);
    s.enter(c.level, 3, c.workout);
    ASSERT_TRUE(s.game()) << c.level;
    EXPECT_EQ(s.game()->level(), c.expect) << c.level;
    EXPECT_EQ(s.game()->n(), c.n) << c.level;
    EXPECT_EQ(s.game()->pebbles().size(), static_cast<size_t>(c.n * c.n));
  }
}

// Leaving while the wiggle, the glide or the result box's timer is under way: nothing
// acts on the removed scene.
TEST(PatternsScene, LeavingMidAnimation) {
  struct Case {
    const char* what;
    bool pass;
    double wait;
  };
  const Case cases[] = {{"mid wiggle", false, 250}, {"before the result box", false, 900},
                        {"mid glide", true, 400},   {"mid pass wiggle", true, 1300}};
  for (const Case& c : cases) {
    Patterns s;
    s.enter(1, 2);
    if (c.pass)
      s.tap(s.in_front("pass_button"));
    else
      s.solve();
    ASSERT_TRUE(s.game()->is_locked()) << c.what;
    s.driver->advance(c.wait);
    // Straight to the menu, as a home tap that was already under way would.
    s.engine->scenes().go_to("mainmenu");
    s.driver->advance(3000);
    EXPECT_EQ(s.engine->scenes().current_name(), "mainmenu") << c.what;
    EXPECT_FALSE(s.engine->scenes().get(sg::COLORSHAPES_SCENE)) << c.what;
  }
}

// The scene goes while a pebble is held: the rest of that touch reaches nothing of it.
TEST(PatternsScene, LeavingWhileAPebbleIsHeld) {
  Patterns s;
  s.enter(4, 5);
  PatternsPebble& p = *s.loose()[0];
  const double x = p.x(), y = p.y();
  s.driver->touch("began", x, y);
  s.driver->touch("moved", x + 30, y + 30);
  s.engine->scenes().go_to("mainmenu");
  s.driver->advance(3000);
  ASSERT_FALSE(s.engine->scenes().get(sg::COLORSHAPES_SCENE));
  s.driver->touch("moved", 240, 160);
  s.driver->touch("ended", 240, 160);
  s.driver->advance(500);
  EXPECT_EQ(s.engine->scenes().current_name(), "mainmenu");
}

}  // namespace
}  // namespace patternstest
