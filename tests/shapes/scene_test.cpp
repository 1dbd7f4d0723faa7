// The shapes game scene on the headless backend, played through touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "games/gamescreen_tangram.h"
#include "shapes_fixture.h"

namespace shapestest {
namespace {

using sg::TangramPiece;

// Waits that the flash draws for every piece.
std::unique_ptr<sg::Random> flash_waits(int ms) { return std::make_unique<sg::ScriptedRandom>(std::vector<int>(40, ms)); }

// Leaves the game for the main menu (which removes it) and enters it afresh.
void reenter(Shapes& s, int level, uint64_t seed) {
  // The scene must not be current when it is removed, so the menu comes first and three frames let
  // the change run through. Pointers taken from s.game() before this call belong to the removed
  // game, so callers fetch them again.
  s.engine->scenes().go_to("mainmenu");
  s.driver->advance(3 * FRAME);
  s.engine->scenes().remove_scene(sg::TANGRAM_SCENE);
  s.enter(level, seed);
}

TEST(ShapesScene, LevelOneBoardAndItsTwoPieces) {
  Shapes s;
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    reenter(s, 1, seed);
    auto* g = s.game();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->rows(), 3);
    EXPECT_EQ(g->cols(), 3);
    const auto& cells = g->cells();
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_DOUBLE_EQ(cells[0].x, 210);
    EXPECT_DOUBLE_EQ(cells[1].x, 240);
    EXPECT_DOUBLE_EQ(cells[2].x, 270);
    EXPECT_DOUBLE_EQ(cells[0].y, 130);
    EXPECT_DOUBLE_EQ(cells[3].y, 160);
    EXPECT_DOUBLE_EQ(cells[6].y, 190);
    ASSERT_EQ(g->pieces().size(), 2u) << seed;
    // The two pieces share the nine cells as four and five, but which of them is listed first
    // depends on their heights. A multiset compares the sizes without regard to order.
    std::multiset<size_t> sizes;
    for (auto& p : g->pieces()) {
      sizes.insert(p.segments.size());
      EXPECT_FALSE(p.fixed);
      for (const auto& seg : p.segments) {
        EXPECT_EQ(seg.border->path, "graphics/shade/" + seg.code + ".30.png");
        EXPECT_EQ(seg.code.size(), 9u);
        // The code reads a 3 x 3 neighbourhood row by row, so index 4 is the cell itself and is
        // always set. A lone cell gives 000010000.
        EXPECT_EQ(seg.code[4], '1');
        // r and c count from zero within the piece, in cells of 30 points. A segment at r 1, c 2
        // therefore lies at (60, 30) from the piece's own position.
        EXPECT_DOUBLE_EQ(seg.group->x, 30.0 * seg.c);
        EXPECT_DOUBLE_EQ(seg.group->y, 30.0 * seg.r);
        EXPECT_TRUE(seg.sbg1->isVisible);
        EXPECT_FALSE(seg.sbg1b->isVisible);
        EXPECT_EQ(seg.flash->alpha, 0);
      }
      EXPECT_DOUBLE_EQ(p.shadow->x, p.x() + 1.5);
      EXPECT_DOUBLE_EQ(p.shadow->y, p.y() + 1.5);
    }
    EXPECT_EQ(sizes, (std::multiset<size_t>{4, 5})) << seed;
    // Tallest first.
    EXPECT_GE(g->pieces()[0].maxr - g->pieces()[0].minr, g->pieces()[1].maxr - g->pieces()[1].minr);
  }
}

TEST(ShapesScene, FrameFadesInAfterCreate) {
  Shapes s;
  const double t0 = s.enter(1) + FRAME;  // the scene is created in the first frame
  auto* g = s.game();
  auto fill = g->view().find("tangram_frame_fill"), pencil = g->view().find("tangram_frame_pencil");
  ASSERT_TRUE(fill && pencil);
  // advance() takes a duration, so each moment on the timeline is reached by subtracting the
  // current time. The checks stand a frame before or after each moment: the pencil is still hidden
  // just before 500 ms and full by 1000, and the fill rises from 1000 to 0.1 at 1500.
  s.driver->advance(t0 + 500 - FRAME - s.engine->now_ms());
  EXPECT_EQ(pencil->alpha, 0);
  s.driver->advance(t0 + 1000 - FRAME - s.engine->now_ms());
  EXPECT_EQ(fill->alpha, 0);
  s.driver->advance(t0 + 1000 + FRAME - s.engine->now_ms());
  EXPECT_DOUBLE_EQ(pencil->alpha, 1);
  EXPECT_LT(fill->alpha, 0.01);
  s.driver->advance(t0 + 1500 + FRAME - s.engine->now_ms());
  EXPECT_DOUBLE_EQ(fill->alpha, 0.1);
}

// No piece starts with any part of it beyond the screen, at any level, on the content
// area alone and on a wider and a taller window.
TEST(ShapesScene, EveryPieceStartsWhollyOnScreen) {
  // The first size has the content area's own 3:2 shape, the second is wider and the third taller.
  // The bounds below stay those of the content area in all three, even where the window shows
  // more.
  for (auto [w, h] : {std::pair{480, 320}, std::pair{1386, 640}, std::pair{960, 768}}) {
    Shapes s(w, h);
    for (int level = 1; level <= sg::SHAPES_LEVELS; ++level)
      for (uint64_t seed = 1; seed <= 6; ++seed) {
        // Mixing the level into the seed gives the levels different boards for the same loop
        // value: seed 3 at level 2 enters with 95.
        reenter(s, level, seed * 31 + level);
        for (auto& p : s.game()->pieces())
          for (auto& seg : p.segments) {
            // Bounds are taken for each segment's background and not for the piece as a whole, so
            // a failure points at a square that can really be seen off screen.
            auto b = seg.sbg1->content_bounds();
            EXPECT_GE(b.xMin, 0) << "level " << level << " seed " << seed;
            EXPECT_GE(b.yMin, 0) << "level " << level << " seed " << seed;
            EXPECT_LE(b.xMax, sg::DW) << "level " << level << " seed " << seed;
            EXPECT_LE(b.yMax, sg::DH) << "level " << level << " seed " << seed;
          }
      }
  }
}

TEST(ShapesScene, IvoryPieceLiesHomeOnItsLevelsAndIgnoresTouches) {
  Shapes s;
  for (int level = 1; level <= sg::SHAPES_LEVELS; ++level) {
    reenter(s, level, 11);
    auto* g = s.game();
    int fixed = 0;
    for (auto& p : g->pieces()) {
      if (!p.fixed) continue;
      ++fixed;
      eng::Point h = s.home(p);
      EXPECT_DOUBLE_EQ(p.x(), h.x);
      EXPECT_DOUBLE_EQ(p.y(), h.y);
      for (auto& seg : p.segments) {
        EXPECT_FALSE(seg.sbg1->isVisible);
        EXPECT_TRUE(seg.sbg1b->isVisible);
      }
      for (auto& c : p.cells) {
        // Piece cells count rows and columns from one, while the board is a flat list stored row
        // by row. On four columns, cell (2, 3) is index (2 - 1) * 4 + 3 - 1 = 6.
        const auto& cell = g->cells()[static_cast<size_t>((c[0] - 1) * g->cols() + c[1] - 1)];
        EXPECT_EQ(cell.filled, std::vector<int>{p.num});
      }
      s.drag_to(p, 40, 40);
      EXPECT_DOUBLE_EQ(p.x(), h.x) << "a fixed piece does not move";
      // No focus after the drag means that the fixed piece never took the touch, which is stronger
      // than its merely having stayed in place.
      EXPECT_EQ(s.engine->focus(), nullptr);
    }
    const bool has_ivory = level == 4 || level == 6 || level == 8;
    EXPECT_EQ(fixed, has_ivory ? 1 : 0) << level;
  }
}

TEST(ShapesScene, DropExactlyHalfwaySnapsToTheUpperOrLeftCell) {
  struct Case {
    double x, y;
  };
  // Level 1: cells at x 210, 240, 270 and y 130, 160, 190.
  for (Case c : {Case{225, 130}, Case{210, 145}, Case{225, 145}}) {
    // A new game for each case keeps an earlier drop from leaving numbers in the cells or plays in
    // the sound count.
    Shapes s;
    s.enter(1, 3);
    auto& p = s.game()->pieces()[0];
    const size_t plays = s.plays_of(sg::TANGRAM_PLOP);
    s.drag_to(p, c.x, c.y);
    EXPECT_DOUBLE_EQ(p.x(), 210) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(p.y(), 130) << c.x << "," << c.y;
    EXPECT_EQ(s.plays_of(sg::TANGRAM_PLOP), static_cast<int>(plays) + 1);
    EXPECT_DOUBLE_EQ(p.shadow->x, 211.5);
    for (auto& seg : p.segments) {
      // The piece's top-left corner is on cell (1, 1), so its zero-based r and c index the board
      // directly: r 1, c 2 is cell 5.
      const auto& cell = s.game()->cells()[static_cast<size_t>(seg.r * 3 + seg.c)];
      EXPECT_EQ(cell.filled, std::vector<int>{p.num});
    }
  }
}

TEST(ShapesScene, DropBeyondTheWidenedFrameStaysWhereItFell) {
  Shapes s;
  s.enter(1, 3);
  auto& p = s.game()->pieces()[1];
  // Its top-left cell lies near cell (1, 1), but its box starts 16 points left of the frame.
  s.drag_to(p, 194, 130);
  // A box may reach half a cell, 15 points, beyond the frame and still snap. The frame begins at
  // 195, so the limit is 180, and this box begins at 194 - 15 = 179.
  EXPECT_DOUBLE_EQ(p.x(), 194);
  EXPECT_DOUBLE_EQ(p.y(), 130);
  EXPECT_EQ(s.plays_of(sg::TANGRAM_PLOP), 0);
  for (auto& c : s.game()->cells()) EXPECT_TRUE(c.filled.empty());
}

TEST(ShapesScene, DraggedPieceIsHeldOnTheVisibleScreenAndComesToTheFront) {
  Shapes s(1386, 640);  // a wide window: the screen reaches beyond the content area
  s.enter(2, 5);
  auto* g = s.game();
  const double left = s.engine->screen_origin_x();
  ASSERT_LT(left, 0);
  auto& p = g->pieces()[1];
  eng::Point grip = s.grip(p);
  s.driver->touch("began", grip.x, grip.y);
  EXPECT_EQ(g->pieces_layer()->children().back(), p.group) << "in front of every piece and the crane";
  s.driver->touch("moved", grip.x - 1000, grip.y - 1000);
  // A piece's x and y are the centre of its top-left cell, so its box begins 15 points before
  // them. Held on the left edge, the piece therefore stops at left + 15.
  EXPECT_DOUBLE_EQ(p.x(), left + 15);
  EXPECT_DOUBLE_EQ(p.y(), s.engine->screen_origin_y() + 15);
  s.driver->touch("moved", grip.x + 2000, grip.y + 2000);
  // The same half cell counts on the far side. On a screen from 0 to 480, a piece 60 wide would
  // stop at x 435, its box covering 420 to 480.
  EXPECT_DOUBLE_EQ(p.x(), left + s.engine->actual_content_width() - p._width + 15);
  EXPECT_DOUBLE_EQ(p.y(), s.engine->screen_origin_y() + s.engine->actual_content_height() - p._height + 15);
  EXPECT_DOUBLE_EQ(p.shadow->x, p.x() + 1.5);
  s.driver->touch("ended", grip.x + 2000, grip.y + 2000);
  EXPECT_FALSE(g->is_locked());
}

TEST(ShapesScene, PiecesOnTheSameCellsHoldTwoNumbersAndDoNotWin) {
  Shapes s;
  s.enter(1, 9);
  auto* g = s.game();
  s.solve(/*all_but_last=*/true);
  auto& placed = g->pieces()[0];
  auto& last = g->pieces()[1];
  // Drop the last piece on the first one's home, when it fits there; else on any cell
  // where it overlaps the first piece.
  std::optional<eng::Point> spot;
  for (const auto& cell : g->cells()) {
    // Skips cells from which the piece would stick out of the 3 x 3 board. A piece two columns
    // wide has maxc - minc = 1, so it fits from columns 1 and 2 but not from 3.
    if (cell.j + (last.maxc - last.minc) > 3 || cell.i + (last.maxr - last.minr) > 3) continue;
    int overlap = 0;
    for (auto& seg : last.segments)
      for (auto& c : placed.cells) overlap += (c[0] == cell.i + seg.r && c[1] == cell.j + seg.c);
    if (overlap > 0) {
      spot = eng::Point{cell.x, cell.y};
      break;
    }
  }
  ASSERT_TRUE(spot);
  s.drag_to(last, spot->x, spot->y);
  int doubles = 0;
  for (auto& c : g->cells()) doubles += c.filled.size() == 2;
  EXPECT_GT(doubles, 0);
  // Cells with two numbers fail the rule of exactly one piece on each cell, so the game goes on.
  EXPECT_FALSE(g->is_locked());
  // Moving it home wins.
  eng::Point h = s.home(last);
  s.drag_to(last, h.x, h.y);
  EXPECT_TRUE(g->is_locked());
}

TEST(ShapesScene, LiftingAPlacedPieceClearsItsCellsAtOnce) {
  Shapes s;
  s.enter(3, 4);
  auto* g = s.game();
  s.solve(true);
  auto& p = g->pieces()[0];
  eng::Point grip = s.grip(p);
  s.driver->touch("began", grip.x, grip.y);
  // The numbers must go on the touch's first phase, before any movement. Only this piece's number
  // is counted, since the other placed pieces keep theirs.
  for (auto& c : g->cells()) EXPECT_EQ(std::count(c.filled.begin(), c.filled.end(), p.num), 0);
  s.driver->touch("moved", grip.x, grip.y + 150);
  s.driver->touch("ended", grip.x, grip.y + 150);
  EXPECT_FALSE(g->is_locked());
}

// A cancelled touch (the window lost the focus) lets the piece go where it lies, as a
// release does: a piece that looks placed counts, and the full board is won.
TEST(ShapesScene, CancelledTouchReleasesThePieceWhereItLies) {
  Shapes s;
  s.enter(2, 6);
  auto* g = s.game();
  s.solve(true);
  auto& last = g->pieces().back();
  const eng::Point h = s.home(last), grip = s.grip(last);
  s.driver->touch("began", grip.x, grip.y);
  s.driver->advance(FRAME);
  // The piece follows the touch at a fixed distance from the grip, so moving the touch by the
  // piece's remaining way home puts the piece exactly there.
  s.driver->touch("moved", grip.x + (h.x - last.x()), grip.y + (h.y - last.y()));
  // The engine sends a window's lost focus as a cancel at the window's corner.
  s.driver->touch("cancelled", 0, 0);
  EXPECT_NEAR(last.x(), h.x, 1e-9);
  EXPECT_NEAR(last.y(), h.y, 1e-9);
  EXPECT_EQ(s.engine->focus(), nullptr);
  EXPECT_TRUE(g->is_locked()) << "the piece counts where it lies: the board is won";
  s.driver->advance(1600);
  EXPECT_EQ(g->num_wins(), 1);
}

TEST(ShapesScene, SolvingDragWinsWithTheFlashAndDoWinAt1500) {
  Shapes s;
  s.enter(1, 2);
  auto* g = s.game();
  s.solve(true);
  EXPECT_FALSE(g->is_locked());
  // The waits are swapped in after the board has been generated and before the winning drop, which
  // draws them. With 100 ms for every piece the flash has known times: still dark at 90, brightest
  // at 200, gone by 320.
  s.app->rng = flash_waits(100);
  auto& last = g->pieces().back();
  eng::Point h = s.home(last);
  s.drag_to(last, h.x, h.y);
  const double t = s.engine->now_ms();
  EXPECT_TRUE(g->is_locked());
  ASSERT_FALSE(s.audio().plays.empty());
  EXPECT_EQ(s.audio().plays.back().path, sg::TANGRAM_SUCCESS);
  EXPECT_EQ(s.audio().plays.back().channel, sg::QUIET5_CHANNEL);
  // The flash: each piece's white squares rise over 100 ms after its wait, and fall again.
  s.driver->advance(90);
  EXPECT_EQ(s.max_flash_alpha(), 0);
  s.driver->advance(t + 200 - s.engine->now_ms());
  EXPECT_GT(s.max_flash_alpha(), 0.8);
  s.driver->advance(t + 320 - s.engine->now_ms());
  EXPECT_EQ(s.max_flash_alpha(), 0);
  // No drag begins now.
  auto& p = g->pieces()[0];
  const double x0 = p.x();
  s.drag_to(p, 40, 40);
  EXPECT_DOUBLE_EQ(p.x(), x0);
  s.driver->advance(t + 1500 - 2 * FRAME - s.engine->now_ms());
  EXPECT_EQ(g->num_wins(), 0);
  EXPECT_FALSE(s.in_front("winbox_front"));
  s.driver->advance(2 * FRAME + FRAME);
  EXPECT_EQ(g->num_wins(), 1);
  ASSERT_TRUE(s.in_front("winbox_front"));
  s.driver->advance(300);
  EXPECT_EQ(s.text_of("winbox_result"), "you won!");
}

TEST(ShapesScene, PassGlidesHomeFlashesAt1050AndCallsDoWinOnceAt2450) {
  Shapes s;
  s.enter(7, 8);
  auto* g = s.game();
  // A wait of 1 ms makes the flash start practically at 1050, so the check 60 ms later falls
  // inside the 100 ms rise.
  s.app->rng = flash_waits(1);
  auto pass = s.in_front("pass_button");
  ASSERT_TRUE(pass);
  s.tap(pass);
  const double t = s.engine->now_ms();
  EXPECT_TRUE(g->is_locked());
  // Taps meanwhile: the locked button, the unlocked button, a piece, the crane.
  s.driver->advance(300);
  s.tap(pass);
  s.driver->advance(t + 650 + 2 * FRAME - s.engine->now_ms());
  for (auto& p : g->pieces()) {
    eng::Point h = s.home(p);
    EXPECT_DOUBLE_EQ(p.x(), h.x);
    EXPECT_DOUBLE_EQ(p.y(), h.y);
    EXPECT_DOUBLE_EQ(p.shadow->x, h.x + 1.5);
    EXPECT_DOUBLE_EQ(p.shadow->y, h.y + 1.5);
  }
  s.driver->advance(t + 1050 - 2 * FRAME - s.engine->now_ms());
  EXPECT_EQ(s.max_flash_alpha(), 0);
  EXPECT_EQ(s.plays_of(sg::TANGRAM_SUCCESS), 0);
  s.driver->advance(t + 1050 + 1 + 60 - s.engine->now_ms());
  EXPECT_GT(s.max_flash_alpha(), 0.3);
  EXPECT_EQ(s.plays_of(sg::TANGRAM_SUCCESS), 1);
  s.driver->advance(t + 1200 - s.engine->now_ms());
  s.tap(pass);
  auto& p = g->pieces()[0];
  const double x0 = p.x();
  s.drag_to(p, 60, 60);
  EXPECT_DOUBLE_EQ(p.x(), x0);
  s.tap(s.game()->view().find("tangram_crane_sprite"));
  s.driver->advance(t + 2450 - 2 * FRAME - s.engine->now_ms());
  EXPECT_EQ(g->num_wins(), 0);
  EXPECT_FALSE(s.in_front("winbox_front"));
  s.driver->advance(3 * FRAME);
  EXPECT_EQ(g->num_wins(), 1);
  s.driver->advance(300);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game");
  EXPECT_EQ(s.plays_of(sg::TANGRAM_SUCCESS), 1);
  // The extra taps on the button, a piece and the crane could have queued a second ending. Three
  // more seconds would let it show as a second win.
  s.driver->advance(3000);
  EXPECT_EQ(g->num_wins(), 1);
}

TEST(ShapesScene, PassAfterTheWinChangesNothing) {
  Shapes s;
  s.enter(2, 12);
  auto* g = s.game();
  s.solve();
  ASSERT_TRUE(g->is_locked());
  std::vector<eng::Point> at;
  // The positions after the win are kept because a pass would glide pieces home; they must not
  // shift afterwards.
  for (auto& p : g->pieces()) at.push_back({p.x(), p.y()});
  s.tap(s.in_front("pass_button"));
  s.driver->advance(1400);
  s.tap(s.in_front("pass_button"));
  s.driver->advance(3000);
  EXPECT_EQ(g->num_wins(), 1);
  EXPECT_EQ(s.plays_of(sg::TANGRAM_SUCCESS), 1);
  for (size_t k = 0; k < at.size(); ++k) EXPECT_DOUBLE_EQ(g->pieces()[k].x(), at[k].x);
}

TEST(ShapesScene, PassWithConfirmationRunsAfterYes) {
  Shapes s(480, 320, played_storage(/*confirm_pass=*/true));
  s.enter(1, 2);
  auto* g = s.game();
  s.tap(s.in_front("pass_button"));
  EXPECT_FALSE(g->is_locked());
  ASSERT_TRUE(s.in_front("areyousure_front"));
  EXPECT_EQ(s.text_of("areyousure_line1"), "pass this round");
  s.driver->advance(100);
  s.tap(s.in_front("yes"));
  EXPECT_TRUE(g->is_locked());
  s.driver->advance(2500);
  EXPECT_EQ(g->num_wins(), 1);
}

TEST(ShapesScene, LeavingMidFlashCancelsTheResultBox) {
  Shapes s;
  s.enter(1, 2);
  s.solve();
  s.driver->advance(200);
  s.tap(s.in_front("home_button"));
  // The result is due 1500 ms after the win, so 3000 ms is long enough for a timer that outlived
  // the scene to fire.
  s.driver->advance(3000);
  EXPECT_EQ(s.engine->scenes().current_name(), "mainmenu");
  EXPECT_FALSE(s.engine->scenes().get(sg::TANGRAM_SCENE)) << "the menu removes the finished game";
}

// Where a starting piece reaches into the crane's frame (129 x 107 around (CX + 180,
// CY - 120)), the piece is drawn over the crane, never under it.
TEST(ShapesScene, NoStartingPieceLiesUnderTheCrane) {
  int beside_the_crane = 0;
  for (int level : {5, 7, 9, 10}) {
    for (uint64_t seed : {1, 2, 3}) {
      Shapes s;
      s.enter(level, seed);
      auto* g = s.game();
      const auto& kids = g->pieces_layer()->children();
      const auto crane_at = std::find(kids.begin(), kids.end(), g->view().find("tangram_crane"));
      ASSERT_NE(crane_at, kids.end());
      for (const auto& p : g->pieces()) {
        const double l = p.x() - 15, t = p.y() - 15, r = l + p._width, b = t + p._height;
        // Skips pieces whose box is clear of the crane's frame on at least one side. With CX 240
        // and CY 160 the frame spans x 355.5 to 484.5 and y -13.5 to 93.5.
        if (r <= sg::CX + 180 - 64.5 || l >= sg::CX + 180 + 64.5 || b <= sg::CY - 120 - 53.5 || t >= sg::CY - 120 + 53.5)
          continue;
        ++beside_the_crane;
        // Later children are drawn in front, so a greater position in the list than the crane's
        // means that the piece covers it.
        EXPECT_GT(std::find(kids.begin(), kids.end(), p.group), crane_at) << "level " << level << ", piece " << p.num;
      }
    }
  }
  // Without at least one piece near the crane, the loop would pass having checked nothing.
  EXPECT_GT(beside_the_crane, 0);
}

TEST(ShapesScene, CraneRocksWhenTapped) {
  Shapes s;
  s.enter(1);
  auto* g = s.game();
  EXPECT_FALSE(g->crane()->is_playing());
  s.tap(g->view().find("tangram_crane_sprite"));
  EXPECT_TRUE(g->crane()->is_playing());
  EXPECT_TRUE(g->crane_shadow()->is_playing());
  EXPECT_EQ(g->crane()->sequence(), "rock");
  s.driver->advance(1100);
  EXPECT_FALSE(g->crane()->is_playing());
}

TEST(ShapesScene, GamesAreCountedAndLevelThreeStartsWithFives) {
  Shapes s;
  s.app->G.sgTANGRAM_GAMES = 0;
  for (int game = 1; game <= 3; ++game) {
    reenter(s, 3, static_cast<uint64_t>(game));
    EXPECT_EQ(s.app->G.sgTANGRAM_GAMES, game);
    EXPECT_EQ(s.game()->min_size(), 5);
    for (auto& p : s.game()->pieces()) EXPECT_GE(p.segments.size(), 5u);
  }
  std::set<int> sizes;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    reenter(s, 3, seed);
    sizes.insert(s.game()->min_size());
  }
  // After the first three games, which all use 5, both sizes must turn up over twelve seeds. The
  // counter runs on through each reentry, which gives 3 + 12 = 15 below.
  EXPECT_EQ(sizes, (std::set<int>{4, 5}));
  EXPECT_EQ(s.app->G.sgTANGRAM_GAMES, 15);
}

TEST(ShapesScene, WorkoutPlaysAtItsWorkoutLevel) {
  Shapes s;
  // The two stored levels differ on purpose: level 10 with its 6 x 6 board can only come from the
  // workout entry, as the other one holds 1.
  sg::update_game(s.app->storage(), [](json& g) { g["wo_diff"]["shapes"] = 10; g["pr_diff"]["shapes"] = 1; });
  s.app->scene_state.workout = {"shapes", "patterns", "spatial", "memory"};
  s.app->scene_state.wo_game_num = 1;
  s.engine->scenes().go_to(sg::TANGRAM_SCENE);
  s.driver->advance(FRAME);
  ASSERT_TRUE(s.game());
  EXPECT_EQ(s.game()->level(), 10);
  EXPECT_EQ(s.game()->rows(), 6);
  EXPECT_EQ(s.game()->cols(), 6);
}

}  // namespace
}  // namespace shapestest
