// The planning game scene on the headless backend, played through taps and drags.
#include <gtest/gtest.h>

#include "planning_fixture.h"

namespace planningtest {
namespace {

TEST(PlanningScene, TheBoardIsBuiltWhenTheSceneHasShown) {
  Planning s;
  s.enter(1, 3, false);
  auto* g = s.game();
  ASSERT_TRUE(g && g->started());
  const auto& b = g->board();
  EXPECT_EQ(static_cast<int>(g->blocks().size()), b.w * b.h - 1);
  EXPECT_EQ(g->min_moves(), 2);
  EXPECT_EQ(g->block_at(g->gap().x, g->gap().y), -1);
  EXPECT_FALSE(sg::data::trace_path(b).complete) << "the starting layout is never solved";
  EXPECT_EQ(g->moves_txt()->sequence(), "0a");
  EXPECT_TRUE(g->under_limit());
  // While the blocks drop in they cannot be moved.
  const auto c = s.movable_cell();
  s.tap_cell(c.x, c.y);
  EXPECT_TRUE(g->move_history().empty());
  s.driver->advance(1300);
  s.tap_cell(c.x, c.y);
  EXPECT_EQ(g->move_history().size(), 1u);
}

// A block tapped and then dragged back while its slide still plays rests on the cell the
// model gives it once everything has stopped, however long the drag is held and however far.
TEST(PlanningScene, ADragOfASlidingBlockEndsOnTheModelsCell) {
  struct Case {
    double after_tap_ms, hold_ms, back;  // the drag: when it begins, how long, how far back
  };
  const Case cases[] = {{60, 50, 20}, {180, 50, 20}, {100, 400, 20}, {100, 400, 40}, {150, 150, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.after_tap_ms << " ms after the tap, held " << c.hold_ms << " ms, "
                                    << c.back << " points back");
    Planning s;
    s.enter(1, 3);
    auto* g = s.game();
    const auto from = s.movable_cell();
    const auto to = g->gap();
    s.tap_cell(from.x, from.y);
    s.driver->advance(c.after_tap_ms);
    const int index = g->block_at(to.x, to.y);
    ASSERT_GE(index, 0);
    const auto& img = *g->blocks()[static_cast<size_t>(index)].img;
    const eng::Point at = g->board_group()->local_to_content({img.x, img.y});
    const double ux = from.x - to.x, uy = from.y - to.y;  // back towards where it came from
    s.driver->drag({at, {at.x + ux * c.back, at.y + uy * c.back}}, c.hold_ms, 6);
    s.driver->advance(1500);
    for (const auto& b : g->blocks()) {
      const eng::Point cell = sg::slide_cell_point(b._x, b._y);
      EXPECT_NEAR(b.img->x, cell.x, 1e-6) << "block at " << b._x << "," << b._y;
      EXPECT_NEAR(b.img->y, cell.y, 1e-6) << "block at " << b._x << "," << b._y;
      EXPECT_NEAR(b.sh->x, cell.x + b.sh_x, 1e-6);
      EXPECT_NEAR(b.sh->y, cell.y + b.sh_y, 1e-6);
    }
  }
}

TEST(PlanningScene, AMoveAndItsReturnCountNothing) {
  Planning s;
  s.enter(3, 5);
  auto* g = s.game();
  const auto a = s.movable_cell();
  const auto gap0 = g->gap();
  s.tap_cell(a.x, a.y);
  s.driver->advance(300);
  EXPECT_EQ(g->shown_count(), 1);
  // Straight back: the block now lies where the gap was.
  s.tap_cell(gap0.x, gap0.y);
  s.driver->advance(300);
  EXPECT_EQ(g->shown_count(), 0);
  EXPECT_TRUE(g->move_history().empty());
  // A, B, A counts three.
  const auto a1 = s.movable_cell();
  s.tap_cell(a1.x, a1.y);
  s.driver->advance(300);
  sg::data::Cell b1{0, 0};
  for (int k = 0; k < 4; ++k) {
    const auto c = s.move_cell(k);
    if (g->block_at(c.x, c.y) >= 0 && !(c == sg::data::Cell{a1.x, a1.y}) && !(c == gap0)) b1 = c;
  }
  if (b1.x == 0) {  // the block just moved is the only neighbour but one: take any other
    for (int k = 0; k < 4; ++k) {
      const auto c = s.move_cell(k);
      if (g->block_at(c.x, c.y) >= 0 && g->block_at(c.x, c.y) != g->move_history().back()) b1 = c;
    }
  }
  ASSERT_NE(b1.x, 0);
  const int first = g->move_history().back();
  s.tap_cell(b1.x, b1.y);
  s.driver->advance(300);
  // A again, wherever it lies now, if it is beside the gap.
  const auto& blocks = g->blocks();
  const auto ac = sg::data::Cell{blocks[static_cast<size_t>(first)]._x, blocks[static_cast<size_t>(first)]._y};
  if (std::abs(ac.x - g->gap().x) + std::abs(ac.y - g->gap().y) == 1) {
    s.tap_cell(ac.x, ac.y);
    s.driver->advance(300);
    EXPECT_EQ(g->shown_count(), 3);
  } else {
    EXPECT_EQ(g->shown_count(), 2);
  }
}

TEST(PlanningScene, WinningWithTheMinimumIsUnderTheLimit) {
  Planning s;
  s.enter(2, 4);
  auto* g = s.game();
  s.solve_by_taps();
  EXPECT_TRUE(g->locks().is_on("win"));
  EXPECT_TRUE(g->under_limit());
  EXPECT_EQ(g->shown_count(), g->min_moves());
  s.driver->advance(500 + 9000 + 1800);
  EXPECT_EQ(g->num_do_win(), 1);
  EXPECT_EQ(s.text_of("winbox_result").empty(), false);
}

// Walks n moves that never go straight back and never solve the board.
int wander(Planning& s, int n) {
  auto* g = s.game();
  int done = 0;
  for (int step = 0; step < 200 && done < n; ++step) {
    for (int k = 0; k < 4; ++k) {
      const auto c = s.move_cell(k);
      const int b = g->block_at(c.x, c.y);
      if (b < 0 || (!g->move_history().empty() && b == g->move_history().back())) continue;
      // Try it on a copy of the model first: skip moves that would solve the board.
      auto trial = g->board();
      if (!sg::data::apply_slide_move(trial, k)) continue;
      if (sg::data::trace_path(trial).complete) continue;
      const size_t before = g->move_history().size();
      s.tap_cell(c.x, c.y);
      s.driver->advance(260);
      if (g->move_history().size() > before) ++done;
      break;
    }
  }
  return done;
}

TEST(PlanningScene, OneMoveOverTheMinimumShowsStyleB) {
  Planning s;
  // A board where m + 1 moves can be made without solving it or going straight back.
  uint64_t seed = 6;
  for (; seed < 40; ++seed) {
    s.enter(1, seed);
    if (wander(s, s.game()->min_moves()) == s.game()->min_moves()) break;
  }
  auto* g = s.game();
  const int m = g->min_moves();
  ASSERT_EQ(g->shown_count(), m) << "no seed could wander";
  EXPECT_TRUE(g->under_limit());
  EXPECT_EQ(g->moves_txt()->sequence(), std::to_string(m) + "a");
  ASSERT_EQ(wander(s, 1), 1);
  EXPECT_EQ(g->shown_count(), m + 1);
  EXPECT_FALSE(g->under_limit());
  EXPECT_EQ(g->moves_txt()->sequence(), std::to_string(m + 1) + "b");
}

TEST(PlanningScene, ResetSlidesEveryMoveBackAtItsStepTime) {
  struct Case {
    int moves;
    double step;
  };
  for (const Case& c : {Case{10, 100}, Case{4, 240}}) {
    Planning s;
    s.enter(8, 11);
    auto* g = s.game();
    ASSERT_EQ(wander(s, c.moves), c.moves);
    const int n = static_cast<int>(g->move_history().size());
    ASSERT_EQ(n, c.moves);
    s.tap_obj(g->reset_button());
    EXPECT_TRUE(g->locks().is_on("animation"));
    EXPECT_TRUE(g->move_history().empty());
    EXPECT_EQ(g->queued_slides(), static_cast<size_t>(n)) << "the slides play one after another";
    // The count steps down one per step.
    s.driver->advance(c.step + 5);
    EXPECT_EQ(g->shown_count(), n - 1) << c.moves;
    s.driver->advance(c.step * (n - 1) + 50);
    EXPECT_EQ(g->shown_count(), 0) << c.moves;
    EXPECT_EQ(g->queued_slides(), 0u);
    EXPECT_FALSE(g->locks().is_on("animation"));
    EXPECT_EQ(g->gap(), g->board().start_gap) << "back to the starting layout";
  }
}

TEST(PlanningScene, UndoTakesBackOneAndAnEmptyUndoOnlyAnimates) {
  Planning s;
  s.enter(6, 2);
  auto* g = s.game();
  s.tap_obj(g->undo_button());
  EXPECT_TRUE(g->locks().is_on("tap_undo"));
  s.driver->advance(260);
  EXPECT_FALSE(g->locks().is_on("tap_undo"));
  ASSERT_EQ(wander(s, 2), 2);
  s.tap_obj(g->undo_button());
  EXPECT_EQ(g->move_history().size(), 1u);
  // Blocks and buttons ignore taps while the undo runs.
  const auto c = s.movable_cell();
  s.tap_cell(c.x, c.y);
  EXPECT_EQ(g->move_history().size(), 1u);
  s.driver->advance(400);
  EXPECT_EQ(g->shown_count(), 1);
}

TEST(PlanningScene, DragsPastHalfACellMoveAndShortOnesReturn) {
  Planning s;
  s.enter(4, 9);
  auto* g = s.game();
  const auto c = s.movable_cell();
  const auto gap = g->gap();
  const eng::Point from = s.cell_point(c.x, c.y);
  const double dx = (gap.x - c.x) * 20.0, dy = (gap.y - c.y) * 20.0;
  // Short: back to rest, nothing counted, no tap move after it.
  s.driver->touch("began", from.x, from.y);
  s.driver->advance(FRAME);
  s.driver->touch("moved", from.x + dx, from.y + dy);
  s.driver->touch("ended", from.x + dx, from.y + dy);
  s.driver->advance(400);
  EXPECT_TRUE(g->move_history().empty());
  EXPECT_EQ(g->gap(), gap);
  // Far: finishes the slide and counts one.
  const double fx = (gap.x - c.x) * 40.0, fy = (gap.y - c.y) * 40.0;
  s.driver->touch("began", from.x, from.y);
  s.driver->advance(FRAME);
  s.driver->touch("moved", from.x + fx, from.y + fy);
  s.driver->touch("ended", from.x + fx, from.y + fy);
  EXPECT_TRUE(g->locks().is_on("moving_tile"));
  s.driver->advance(400);
  EXPECT_EQ(g->move_history().size(), 1u);
  EXPECT_EQ(g->shown_count(), 1);
  EXPECT_FALSE(g->locks().is_on("moving_tile"));
}

TEST(PlanningScene, ThePassUndoesAndReplaysTheStoredSolutionOnce) {
  Planning s;
  s.enter(5, 12);
  auto* g = s.game();
  ASSERT_EQ(wander(s, 3), 3);
  const double t0 = s.engine->now_ms() + 20;
  s.tap(s.in_front("pass_button"));
  EXPECT_TRUE(g->locks().is_on("win"));
  EXPECT_TRUE(g->locks().is_on("show_solution"));
  const int m = g->min_moves();
  // The player's three moves go back (240 ms each), then after 660 ms the replay steps
  // 570 ms apart, the count showing 1 to M.
  const double replay = t0 + 3 * 240 + 660;
  s.driver->advance(replay + 50 - s.engine->now_ms());
  EXPECT_TRUE(g->is_showing_solution());
  EXPECT_EQ(g->shown_count(), 1);
  for (int k = 2; k <= m; ++k) {
    s.driver->advance(570);
    EXPECT_EQ(g->shown_count(), k);
    EXPECT_EQ(g->moves_txt()->sequence(), std::to_string(k) + "a");
  }
  EXPECT_TRUE(sg::data::trace_path(g->board()).complete);
  // A second pass does nothing; the result box comes once, passed.
  s.tap(s.in_front("pass_button"));
  s.driver->advance(500 + 6000 + 1800);
  EXPECT_EQ(g->num_do_win(), 1);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game");
}

TEST(PlanningScene, TheBallRollsOnlyAfterEveryQueuedSlide) {
  Planning s;
  s.enter(2, 4);
  auto* g = s.game();
  // The stored solution tapped as fast as possible: the slides queue behind each other.
  for (int k : g->board().mv) {
    const auto c = s.move_cell(k);
    s.tap_cell(c.x, c.y);
  }
  ASSERT_TRUE(g->locks().is_on("win"));
  const double before = g->ball()->x;
  while (g->queued_slides() > 0) {
    EXPECT_FALSE(g->ball_rolling());
    EXPECT_DOUBLE_EQ(g->ball()->x, before);
    s.driver->advance(FRAME);
  }
  s.driver->advance(600);
  EXPECT_TRUE(g->ball_rolling());
}

TEST(PlanningScene, LeavingMidAnimationLeavesNothingRunning) {
  Planning s;
  s.enter(15, 2, false);  // blocks still dropping in
  s.tap(s.in_front("pass_button"));
  s.driver->advance(500);
  s.engine->scenes().go_to("mainmenu");
  s.driver->advance(500);
  s.engine->scenes().remove_scene(sg::SLIDE_SCENE);
  s.driver->advance(8000);
  EXPECT_FALSE(s.engine->scenes().get(sg::SLIDE_SCENE));
}

TEST(PlanningScene, SolvedByHandAndByThePassAtLevelsOneAndFifteen) {
  for (int level : {1, 15}) {
    Planning s;
    s.enter(level, 31);
    s.solve_by_taps();
    s.driver->advance(500 + 8000 + 1900);
    EXPECT_EQ(s.game()->num_do_win(), 1) << level;
    EXPECT_EQ(s.text_of("winbox_result").find("passed"), std::string::npos) << level;
    s.enter(level, 32);
    s.tap(s.in_front("pass_button"));
    s.driver->advance(660 + 570 * 8 + 500 + 8000 + 1900);
    EXPECT_EQ(s.game()->num_do_win(), 1) << level;
    EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game") << level;
  }
}

class PlanningPictures : public ::testing::TestWithParam<int> {};

TEST_P(PlanningPictures, MidGameAndWhileTheBallRolls) {
  const int level = GetParam();
  Planning s(960, 640);
  s.enter(level, 41);
  auto* g = s.game();
  const auto c = s.move_cell(g->board().mv.front());
  s.tap_cell(c.x, c.y);
  s.driver->advance(300);
  EXPECT_TRUE(s.driver->screenshot(Planning::out("planning_level" + std::to_string(level) + "_midgame.png")));
  for (size_t k = 1; k < g->board().mv.size(); ++k) {
    const auto d = s.move_cell(g->board().mv[k]);
    s.tap_cell(d.x, d.y);
    s.driver->advance(300);
  }
  s.driver->advance(900);
  EXPECT_TRUE(s.driver->screenshot(Planning::out("planning_level" + std::to_string(level) + "_rolling.png")));
}

INSTANTIATE_TEST_SUITE_P(Levels, PlanningPictures, ::testing::Values(1, 15));

}  // namespace
}  // namespace planningtest
