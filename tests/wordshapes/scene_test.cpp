// The wordshapes game scene on the headless backend, played through touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "games/gamescreen_tangram.h"
#include "wordshapes_fixture.h"

namespace wordshapestest {
namespace {

// Plays whole boards through the fixture: enter seeds the random source and builds a new game,
// drag_to and tap send touches, and the driver's virtual clock runs the delays. When the last
// piece comes home the board locks, and the result follows about two seconds later. Outcomes are
// read from the game object, the pieces, the sound count and the result box's text. A later enter
// removes the scene before it, so pointers and references to a game or its pieces hold only until
// then and have to be fetched again.
TEST(WordshapesScene, LevelOneAndLevelTenBoards) {
  Wordshapes s;
  s.enter(1, 2);
  auto* g = s.game();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->rows(), 4);
  EXPECT_EQ(g->cols(), 5);
  EXPECT_DOUBLE_EQ(g->cell_size(), 30);
  EXPECT_EQ(g->letter_size(), 18);
  ASSERT_EQ(g->words().size(), 4u);
  for (const auto& w : g->words()) EXPECT_EQ(w.size(), 5u);

  s.enter(10, 3);
  g = s.game();
  EXPECT_EQ(g->rows(), 9);
  EXPECT_EQ(g->cols(), 10);
  EXPECT_DOUBLE_EQ(g->cell_size(), 22);
  EXPECT_EQ(g->letter_size(), 14);
  // Ten columns of 22 are 220 wide, so the first cell's centre lies 110 - 11 = 99 left of the
  // board's middle; nine rows put it 99 - 11 = 88 above. That places the middle at 240, 160.
  EXPECT_DOUBLE_EQ(g->cells()[0].x, 141);
  EXPECT_DOUBLE_EQ(g->cells()[0].y, 72);
  // Every segment shows the letter of the cell it was cut from, at size 14.
  for (const auto& p : g->pieces())
    for (const auto& seg : p.segments) {
      // Rows and columns on the board count from 1, while the words and their letters are indexed
      // from 0.
      const char want = g->words()[static_cast<size_t>(seg.global_r - 1)][static_cast<size_t>(seg.global_c - 1)];
      EXPECT_EQ(seg.ltr, want);
      EXPECT_EQ(seg.letter->path, sg::wordshapes_letter_image(want, 14));
      EXPECT_DOUBLE_EQ(seg.letter->w, 14);
      // A segment's own r and c are offsets from the piece's least row and column, so they start
      // at 0.
      EXPECT_EQ(seg.global_r, p.minr + seg.r);
      EXPECT_EQ(seg.global_c, p.minc + seg.c);
    }
}

TEST(WordshapesScene, LevelThreeCutsBigPiecesInTheFirstThreeGames) {
  Wordshapes s;
  for (int game = 1; game <= 3; ++game) {
    // The second game is played at level 1 to show that the count covers games of other levels
    // too: the level 3 game after it is the third, not the second, and must still cut with 5.
    s.enter(game == 2 ? 1 : 3, 10 + static_cast<uint64_t>(game));
    if (game != 2) {
      EXPECT_EQ(s.game()->min_size(), 5) << game;
    }
  }
  EXPECT_EQ(s.app->G.sgWORDSHAPES_GAMES, 3);
  std::set<int> later;
  // These entries are games 4 to 15, past the fixed start, so both sizes should turn up among
  // them.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    s.enter(3, seed);
    later.insert(s.game()->min_size());
  }
  EXPECT_EQ(later, (std::set<int>{4, 5}));
}

TEST(WordshapesScene, PiecesStartOffTheBoardAndVerticallyOnScreen) {
  Wordshapes s;
  for (int level : {1, 5, 10}) {
    s.enter(level, 4);
    auto* g = s.game();
    const double top = s.engine->screen_origin_y();
    for (auto& p : g->pieces()) {
      EXPECT_FALSE(p.correct_position);
      // A piece's y is the centre of its top row of cells, so half a cell is taken off to get its
      // upper edge.
      EXPECT_GE(p.y() - g->cell_size() / 2, top - 1e-9) << level;
      EXPECT_LE(p.y() - g->cell_size() / 2 + p._height, sg::DH - top + 1e-9) << level;
    }
    for (const auto& c : g->cells()) EXPECT_TRUE(c.filled.empty());
  }
}

// The big boards' trays are crowded: pieces that the slots lay on each other move apart,
// each wholly inside the content area.
TEST(WordshapesScene, TrayPiecesOfTheBigBoardsLieOnNoOther) {
  Wordshapes s;
  for (int level = 7; level <= 10; ++level)
    for (uint64_t seed = 1; seed <= 25; ++seed) {
      s.enter(level, seed);
      auto& ps = s.game()->pieces();
      const double cs = s.game()->cell_size();
      for (size_t a = 0; a < ps.size(); ++a) {
        // A piece without cells covers nothing, so it takes no part in the comparison.
        if (ps[a].cells.empty()) continue;
        const sg::TangramBox ba = ps[a].box();
        EXPECT_GE(ba.left(cs), -1e-9) << "level " << level << " seed " << seed;
        EXPECT_GE(ba.top(cs), -1e-9) << "level " << level << " seed " << seed;
        EXPECT_LE(ba.right(cs), sg::DW + 1e-9) << "level " << level << " seed " << seed;
        EXPECT_LE(ba.bottom(cs), sg::DH + 1e-9) << "level " << level << " seed " << seed;
        for (size_t b = a + 1; b < ps.size(); ++b) {
          if (ps[b].cells.empty()) continue;
          const sg::TangramBox bb = ps[b].box();
          // Two boxes cross only when they overlap both across and down. The 1e-9 lets boxes share
          // an edge: with a right side at 100 and a left side at 100, 100 < 100 - 1e-9 is false.
          // Whole boxes are compared, not cells, so even pieces whose shapes would interlock have
          // to stand apart.
          const bool cross = ba.left(cs) < bb.right(cs) - 1e-9 && bb.left(cs) < ba.right(cs) - 1e-9 &&
                             ba.top(cs) < bb.bottom(cs) - 1e-9 && bb.top(cs) < ba.bottom(cs) - 1e-9;
          EXPECT_FALSE(cross) << "level " << level << " seed " << seed << ": pieces " << ps[a].num << " and "
                              << ps[b].num;
        }
      }
    }
}

// A cancelled touch (the window lost the focus) lets the piece go where it lies, as a
// release does: the last piece laid home that way wins the board.
TEST(WordshapesScene, CancelledTouchReleasesThePieceWhereItLies) {
  Wordshapes s;
  s.enter(1, 5);
  auto* g = s.game();
  sg::WordshapesPiece* last = nullptr;
  for (auto& p : g->pieces()) {
    if (p.cells.empty()) continue;
    // last trails one piece behind the loop: a piece is laid home only once another with cells
    // turns up after it. When the loop ends, exactly one piece is still out, and last points at
    // it.
    if (last) {
      const eng::Point h = s.home(*last);
      s.drag_to(*last, h.x, h.y);
    }
    last = &p;
  }
  ASSERT_TRUE(last);
  EXPECT_FALSE(g->is_locked());
  const eng::Point h = s.home(*last), grip = s.grip(*last);
  s.driver->touch("began", grip.x, grip.y);
  s.driver->advance(FRAME);
  // The finger moves by the distance from the piece to its home, not to the home itself, because
  // it holds the piece at the grip and not at its position.
  s.driver->touch("moved", grip.x + (h.x - last->x()), grip.y + (h.y - last->y()));
  s.driver->touch("cancelled", 0, 0);  // where the engine sends a lost focus
  // The cancel came with 0, 0, so the piece must keep the place of the last move and not follow
  // that point.
  EXPECT_NEAR(last->x(), h.x, 1e-9);
  EXPECT_TRUE(last->correct_position);
  EXPECT_TRUE(g->is_locked()) << "the board is won";
  s.driver->advance(2100);
  EXPECT_EQ(g->num_do_win(), 1);
}

TEST(WordshapesScene, AllPiecesHomeWinsAfter2000Ms) {
  Wordshapes s;
  s.enter(1, 5);
  auto* g = s.game();
  s.solve();
  EXPECT_TRUE(g->is_locked());
  EXPECT_EQ(s.plays_of(sg::TANGRAM_SUCCESS), 1);
  // 1950 ms falls short of the 2000 ms delay and the next 100 ms pass it, which pins the win
  // between the two.
  s.driver->advance(1950);
  EXPECT_EQ(g->num_do_win(), 0);
  s.driver->advance(100);
  EXPECT_EQ(g->num_do_win(), 1);
  EXPECT_EQ(s.text_of("winbox_result"), "you won!");
  // Nothing tapped afterwards ends it again.
  s.tap(s.in_front("pass_button"));
  // Long enough for a second ending to show up, had the tap started one.
  s.driver->advance(3000);
  EXPECT_EQ(g->num_do_win(), 1);
}

// Two pieces of one shape (the same cells up to a shift) swapped: the board is covered
// but the rows are not the drawn words' places, so it does not win.
TEST(WordshapesScene, SameShapedPiecesSwappedDoNotWin) {
  Wordshapes s;
  // Moves the cells so that the least row and column become 0, then sorts them, so neither place
  // nor listing order matters. Cells (3,4), (3,5) and cells (1,2), (1,1) both become (0,0), (0,1).
  auto shape = [](const sg::WordshapesPiece& p) {
    std::vector<std::pair<int, int>> v;
    for (const auto& c : p.cells) v.push_back({c[0] - p.minr, c[1] - p.minc});
    std::sort(v.begin(), v.end());
    return v;
  };
  // Not every cut holds two pieces alike, so seeds are tried until one does. The first such pair
  // is played and ends the test.
  for (uint64_t seed = 1; seed < 300; ++seed) {
    s.enter(2, seed);
    auto& ps = s.game()->pieces();
    for (size_t a = 0; a < ps.size(); ++a)
      for (size_t b = a + 1; b < ps.size(); ++b) {
        if (shape(ps[a]) != shape(ps[b])) continue;
        const eng::Point ha = s.home(ps[a]), hb = s.home(ps[b]);
        // Each of the two goes to the other's home, and the rest are then laid in their own places
        // so that the board is full.
        s.drag_to(ps[a], hb.x, hb.y);
        s.drag_to(ps[b], ha.x, ha.y);
        for (size_t k = 0; k < ps.size(); ++k) {
          if (k == a || k == b) continue;
          eng::Point h = s.home(ps[k]);
          s.drag_to(ps[k], h.x, h.y);
        }
        EXPECT_TRUE(sg::board_filled(s.game()->cells()));
        EXPECT_FALSE(ps[a].correct_position);
        EXPECT_FALSE(s.game()->is_locked()) << "a covered board with swapped pieces goes on";
        // Outlasts the 2000 ms win delay, so a win wrongly started by the full board would be
        // counted by now.
        s.driver->advance(2500);
        EXPECT_EQ(s.game()->num_do_win(), 0);
        // Put right, it wins.
        s.drag_to(ps[a], sg::CX - 200, sg::CY + 120);
        // Piece a was parked off the board first because it lay on the cells that b needs. Now b
        // goes home, and a then takes the cells b has left.
        s.drag_to(ps[b], hb.x, hb.y);
        s.drag_to(ps[a], ha.x, ha.y);
        EXPECT_TRUE(s.game()->is_locked());
        return;
      }
  }
  FAIL() << "no seed gave two pieces of one shape";
}

TEST(WordshapesScene, LiftingAHomePieceLosesItsPlace) {
  Wordshapes s;
  s.enter(1, 6);
  auto& p = s.game()->pieces()[0];
  eng::Point h = s.home(p);
  s.drag_to(p, h.x, h.y);
  EXPECT_TRUE(p.correct_position);
  // Dropped off the board, it stays where it was dropped and is not home.
  s.drag_to(p, sg::CX - 200, sg::CY + 120);
  EXPECT_FALSE(p.correct_position);
  // The exact equality shows that a drop outside the board is not pulled to a cell.
  EXPECT_DOUBLE_EQ(p.x(), sg::CX - 200);
  for (const auto& c : s.game()->cells()) EXPECT_TRUE(c.filled.empty());
}

TEST(WordshapesScene, PassFlashesAt1050AndEndsAt2650Once) {
  Wordshapes s;
  s.enter(4, 8);
  auto* g = s.game();
  // The waits below are measured from this moment and not added up, so clock time spent inside a
  // tap does not shift them.
  const double t0 = s.engine->now_ms();
  s.tap(s.in_front("pass_button"));
  EXPECT_TRUE(g->is_locked());
  s.driver->advance(t0 + 700 - s.engine->now_ms());
  for (auto& p : g->pieces()) {
    const eng::Point h = s.home(p);
    EXPECT_DOUBLE_EQ(p.x(), h.x);
    EXPECT_DOUBLE_EQ(p.y(), h.y);
  }
  EXPECT_EQ(s.plays_of(sg::TANGRAM_SUCCESS), 0);
  s.driver->advance(t0 + 1100 - s.engine->now_ms());
  EXPECT_EQ(s.plays_of(sg::TANGRAM_SUCCESS), 1);
  // A second tap during the glide and drags afterwards change nothing.
  s.driver->advance(1100);
  // This tap falls about 2200 ms after the first, before the end at 2650. If it started a second
  // pass, the end would come late or twice, and the checks at 2600, 2700 and 5700 ms would show
  // it.
  s.tap(s.in_front("pass_button"));
  s.driver->advance(t0 + 2600 - s.engine->now_ms());
  EXPECT_EQ(g->num_do_win(), 0);
  s.driver->advance(t0 + 2700 - s.engine->now_ms());
  EXPECT_EQ(g->num_do_win(), 1);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game");
  s.driver->advance(3000);
  EXPECT_EQ(g->num_do_win(), 1);
}

TEST(WordshapesScene, AHeldPieceLetsGoWhenThePassGlidesItHome) {
  Wordshapes s;
  s.enter(1, 9);
  auto* g = s.game();
  auto& p = g->pieces()[0];
  const eng::Point grip = s.grip(p);
  s.driver->touch("began", grip.x, grip.y);
  s.driver->touch("moved", grip.x + 20, grip.y);
  s.tap(s.in_front("pass_button"));
  // The finger goes on moving and lifts after the pass has begun. A piece still tied to the touch
  // would be pulled off its way home and miss the exact position checked below.
  s.driver->touch("moved", grip.x + 80, grip.y + 40);
  s.driver->touch("ended", grip.x + 80, grip.y + 40);
  s.driver->advance(800);
  const eng::Point h = s.home(p);
  EXPECT_DOUBLE_EQ(p.x(), h.x);
  EXPECT_DOUBLE_EQ(p.y(), h.y);
  // Together with the 800 ms above this is 2800 ms, past the pass's end at 2650.
  s.driver->advance(2000);
  EXPECT_EQ(g->num_do_win(), 1);
}

TEST(WordshapesScene, ShapesAndWordshapesShareTheRecentPuzzles) {
  Wordshapes s;
  // The ring of recent puzzles belongs to the app and not to a scene, so it outlives the scenes
  // removed below.
  auto& st = s.app->scene_state;
  s.enter(1, 12);
  const sg::PieceSet ws = s.game()->piece_set();
  EXPECT_TRUE(std::find(st.REMEMBER_pieces.begin(), st.REMEMBER_pieces.end(), ws) != st.REMEMBER_pieces.end());
  // A shapes game next: its set joins the same ring and the wordshapes set stays in it.
  s.engine->scenes().go_to("mainmenu");
  s.driver->advance(3 * FRAME);
  s.engine->scenes().remove_scene(sg::WORDSHAPES_SCENE);
  sg::update_game(s.app->storage(), [](json& f) { f["pr_diff"]["shapes"] = 1; });
  s.engine->scenes().go_to(sg::TANGRAM_SCENE);
  s.driver->advance(FRAME);
  auto* shapes = dynamic_cast<sg::GamescreenTangram*>(s.engine->scenes().get(sg::TANGRAM_SCENE));
  // The cast gives null for a missing scene or one of another type, and the next line would then
  // read through it.
  ASSERT_TRUE(shapes);
  const sg::PieceSet sh = shapes->piece_set();
  EXPECT_TRUE(std::find(st.REMEMBER_pieces.begin(), st.REMEMBER_pieces.end(), sh) != st.REMEMBER_pieces.end());
  EXPECT_TRUE(std::find(st.REMEMBER_pieces.begin(), st.REMEMBER_pieces.end(), ws) != st.REMEMBER_pieces.end());
  // Level-1 wordshapes games in a row never repeat one of the last four layouts.
  s.engine->scenes().go_to("mainmenu");
  s.driver->advance(3 * FRAME);
  s.engine->scenes().remove_scene(sg::TANGRAM_SCENE);
  std::vector<sg::PieceSet> seen;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    s.enter(1, 100 + seed);
    const sg::PieceSet now = s.game()->piece_set();
    // Compares with the three layouts before this one, or fewer at the start. With five seen, from
    // is 2 and entries 2, 3 and 4 are checked.
    const size_t from = seen.size() > 3 ? seen.size() - 3 : 0;
    for (size_t k = from; k < seen.size(); ++k) EXPECT_NE(now, seen[k]) << seed;
    seen.push_back(now);
  }
}

TEST(WordshapesScene, LeavesDriftWithTheirTimers) {
  Wordshapes s;
  s.enter(1, 13);
  auto* g = s.game();
  auto petals = std::dynamic_pointer_cast<eng::Group>(g->leaves()->find("rose_petals"));
  ASSERT_TRUE(petals);
  ASSERT_EQ(petals->num_children(), 30);
  std::vector<double> ys;
  for (const auto& l : petals->children()) ys.push_back(l->y);
  s.driver->advance(10000 + 1750 + 7100);
  int moved = 0;
  // Adds 1 for each leaf that has moved up by more than one unit, since y grows downwards.
  for (int i = 0; i < 30; ++i) moved += petals->child(i)->y < ys[static_cast<size_t>(i)] - 1;
  EXPECT_GT(moved, 0);
  EXPECT_LT(moved, 20) << "about one leaf in five drifts at each firing";
}

TEST(WordshapesScene, LeavingMidAnimationLeavesNothingRunning) {
  Wordshapes s;
  s.enter(10, 2);
  s.tap(s.in_front("pass_button"));
  s.driver->advance(300);  // pieces gliding
  s.engine->scenes().go_to("mainmenu");
  s.driver->advance(500);
  s.engine->scenes().remove_scene(sg::WORDSHAPES_SCENE);
  // The scene is gone by now. A timer or transition left behind by it would fire during these 70
  // seconds and act on removed objects.
  s.driver->advance(70000);
  EXPECT_FALSE(s.engine->scenes().get(sg::WORDSHAPES_SCENE));
}

// The parameter is the level, so each picture is a test of its own.
class WordshapesPictures : public ::testing::TestWithParam<int> {};

TEST_P(WordshapesPictures, BoardsMidGame) {
  const int level = GetParam();
  Wordshapes s(960, 640);
  s.enter(level, 21);
  auto& ps = s.game()->pieces();
  // Lays the first half home, rounded down, so the picture shows both placed pieces and pieces in
  // the tray.
  for (size_t k = 0; k < ps.size() / 2; ++k) {
    eng::Point h = s.home(ps[k]);
    s.drag_to(ps[k], h.x, h.y);
  }
  s.driver->advance(200);
  EXPECT_TRUE(s.driver->screenshot(Wordshapes::out("wordshapes_level" + std::to_string(level) + ".png")));
}

// The smallest and the largest board, which also differ in cell and letter size.
INSTANTIATE_TEST_SUITE_P(Levels, WordshapesPictures, ::testing::Values(1, 10));

}  // namespace
}  // namespace wordshapestest
