// The numbers game scene on the headless backend, played through touches.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "games/gamescreen_conmath.h"
#include "numbers_fixture.h"

namespace numberstest {
namespace {

int count_real(sg::GamescreenConmath& g) {
  int n = 0;
  for (const auto& t : g.tiles()) n += !t.fake;
  return n;
}

// Plays a round to its end by laying the solution.
void win_round(Numbers& s) {
  s.solve_round();
  s.driver->advance(sg::CONMATH_WIN_D2 + sg::CONMATH_CLEAR_NEXT_MS + 100);
}

TEST(NumbersScene, TileCountsOfTheLevels) {
  Numbers s;
  for (uint64_t seed : {1, 2, 3}) {
    s.enter(1, seed);
    auto* g = s.game();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->round(), 1);
    EXPECT_EQ(g->numset().elements.size(), 2u);
    EXPECT_EQ(g->tiles().size(), 3u) << "two numbers and one decoy";
    EXPECT_EQ(g->boxes().size(), 3u);
    for (const auto& e : g->numset().elements) {
      if (e.op == "start") continue;
      EXPECT_TRUE(e.op == "+" || e.op == "-") << "level 1 round 1 is plus and minus only";
    }
  }
  s.enter(10, 4);
  ASSERT_TRUE(s.game());
  win_round(s);
  win_round(s);
  auto* g = s.game();
  ASSERT_EQ(g->round(), 3);
  EXPECT_EQ(g->numset().elements.size(), 4u);
  EXPECT_EQ(g->tiles().size(), 8u) << "four numbers and four decoys";
  EXPECT_EQ(g->boxes().size(), 7u);
  EXPECT_GT(g->numset().answer, 30);
}

TEST(NumbersScene, RoundWithoutDecoysShowsOnlyItsNumbers) {
  // Level 2 round 2: three numbers, no decoys.
  Numbers s;
  s.enter(2, 11);
  win_round(s);
  auto* g = s.game();
  ASSERT_EQ(g->round(), 2);
  EXPECT_EQ(g->tiles().size(), 3u);
  EXPECT_EQ(count_real(*g), 3);
}

TEST(NumbersScene, RowAndTilesOfARound) {
  Numbers s;
  s.enter(7, 5);  // round 1: four numbers
  auto* g = s.game();
  const int n = static_cast<int>(g->numset().elements.size());
  ASSERT_EQ(n, 4);
  for (const auto& b : g->boxes()) {
    EXPECT_DOUBLE_EQ(b.x, sg::conmath_box_x(b.n, n));
    EXPECT_DOUBLE_EQ(b.y, sg::CY);
    EXPECT_EQ(b.available, b.n % 2 == 1);
    EXPECT_EQ(b.pencil->isVisible, b.n % 2 == 1);
    EXPECT_DOUBLE_EQ(b.pencil->alpha, 0.2);
  }
  EXPECT_DOUBLE_EQ(g->answer_group()->x, 395);
  std::set<std::pair<double, double>> starts;
  for (size_t i = 0; i < g->tiles().size(); ++i) {
    const auto& t = g->tiles()[i];
    starts.insert({t.x(), t.y()});
    EXPECT_EQ(t.rct->sheet_frame(), sg::CONMATH_TILE_BACK) << "the blank back before the flip";
    if (!t.fake) {
      EXPECT_EQ(t.num, *g->numset().elements[i].number);
      EXPECT_EQ(t.home_box, 2 * static_cast<int>(i));
    }
  }
  EXPECT_EQ(starts.size(), g->tiles().size()) << "every tile on its own start point";
  // The flip: the digit shows after 1300 + 500 ms, the shadow fades in after that.
  s.driver->advance(1300 + 500 + 50);
  for (const auto& t : g->tiles()) EXPECT_EQ(t.rct->sheet_frame(), 10 * t.num + 1);
  s.driver->advance(300 + 400 + 50);
  for (const auto& t : g->tiles()) EXPECT_NEAR(t.shadow->alpha, 0.75, 1e-9);
  EXPECT_FALSE(g->is_locked());
}

TEST(NumbersScene, InputOpensAfterTheTilesHaveTurned) {
  Numbers s;
  const double t0 = s.enter(3, 2) + FRAME;
  auto* g = s.game();
  s.driver->advance(t0 + 1600 - s.engine->now_ms());
  EXPECT_TRUE(g->is_locked());
  // A pass while the tiles still turn does nothing and counts nothing.
  s.tap(s.in_front("pass_button"));
  EXPECT_EQ(g->num_passes(), 0);
  s.driver->advance(t0 + 1750 - s.engine->now_ms());
  EXPECT_FALSE(g->is_locked());
}

TEST(NumbersScene, DropsSnapOnlyCloserThan20PointsOnBothAxes) {
  struct Case {
    double dx, dy;
    bool snaps;
  };
  for (const Case& c : {Case{19, 0, true}, Case{0, 19, true}, Case{19, -19, true}, Case{20, 0, false},
                        Case{0, -20, false}, Case{-20, 5, false}}) {
    Numbers s;
    s.enter(1, 3);
    s.wait_unlocked();
    auto* g = s.game();
    const auto& box = g->boxes()[0];
    s.drag_tile(1, box.x + c.dx, box.y + c.dy);
    const auto& t = g->tiles()[1];
    if (c.snaps) {
      EXPECT_DOUBLE_EQ(t.x(), box.x) << c.dx << "," << c.dy;
      EXPECT_DOUBLE_EQ(t.y(), box.y);
      EXPECT_EQ(t.emptybox, 0);
      EXPECT_FALSE(g->boxes()[0].available);
      EXPECT_EQ(g->board_numset().elements[0].number, t.num);
      EXPECT_EQ(s.plays_of(sg::CONMATH_TAP), 1);
    } else {
      EXPECT_DOUBLE_EQ(t.x(), box.x + c.dx) << "stays where it was dropped";
      EXPECT_EQ(t.emptybox, -1);
      EXPECT_TRUE(g->boxes()[0].available);
      EXPECT_EQ(s.plays_of(sg::CONMATH_TAP), 0);
    }
  }
}

TEST(NumbersScene, OperatorPositionsAndFullBoxesTakeNoTile) {
  Numbers s;
  s.enter(1, 3);
  s.wait_unlocked();
  auto* g = s.game();
  s.drop_in_box(0, 1);  // the operator's place
  EXPECT_EQ(g->tiles()[0].emptybox, -1);
  s.drop_in_box(0, 0);
  ASSERT_EQ(g->tiles()[0].emptybox, 0);
  s.drop_in_box(2, 0);  // already taken
  EXPECT_EQ(g->tiles()[2].emptybox, -1);
  EXPECT_EQ(g->boxes()[0].tile, 0);
  s.drag_tile(2, sg::CX + 60, sg::CY + 80);  // it lay on top of the boxed tile
  // Taking the tile out empties its box.
  s.drag_tile(0, sg::CX, sg::CY - 60);
  EXPECT_TRUE(g->boxes()[0].available);
  EXPECT_EQ(g->boxes()[0].tile, -1);
  EXPECT_FALSE(g->board_numset().elements[0].number);
}

// A box that holds a tile takes no other: the dropped tile goes back to where it was lifted
// (into its own box when it came from one), so the screen shows what the board counts. A
// cancelled touch (the window lost the focus) drops the tile by the same rules.
TEST(NumbersScene, ADropOnATakenBoxIsRefusedAndACancelIsADrop) {
  struct Case {
    const char* name;
    bool from_box;  // the dropped tile lay in box 2 before
    bool cancelled;
    bool onto_taken;
  };
  const Case cases[] = {{"from the tray onto a taken box", false, false, true},
                        {"from its box onto a taken box", true, false, true},
                        {"cancelled over a taken box", false, true, true},
                        {"cancelled over a free box", false, true, false},
                        {"cancelled over a free box, from its box", true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Numbers s;
    s.enter(1, 3);
    s.wait_unlocked();
    auto* g = s.game();
    // Tile 1 (real) in box 0 and the decoy beside it do not reach this seed's answer.
    s.drop_in_box(1, 0);
    ASSERT_EQ(g->tiles()[1].emptybox, 0);
    if (c.from_box) {
      s.drop_in_box(2, 2);
      ASSERT_EQ(g->tiles()[2].emptybox, 2);
    }
    ASSERT_FALSE(g->is_locked()) << "pick a seed whose wrong row stays open";
    const sg::ConmathTile& t = g->tiles()[2];
    const eng::Point start{t.x(), t.y()};
    const int taps = s.plays_of(sg::CONMATH_TAP);
    const auto& target = g->boxes()[c.onto_taken ? 0 : 2];
    s.driver->touch("began", start.x, start.y);
    s.driver->advance(FRAME);
    s.driver->touch("moved", target.x + 5, target.y - 5);
    if (c.cancelled)
      s.driver->touch("cancelled", 0, 0);  // where the engine sends a lost focus
    else
      s.driver->touch("ended", target.x + 5, target.y - 5);
    EXPECT_EQ(g->boxes()[0].tile, 1) << "the boxed tile keeps its box";
    EXPECT_EQ(g->board_numset().elements[0].number, g->tiles()[1].num);
    if (c.onto_taken) {
      EXPECT_DOUBLE_EQ(t.x(), start.x) << "back where it was lifted";
      EXPECT_DOUBLE_EQ(t.y(), start.y);
      EXPECT_EQ(s.plays_of(sg::CONMATH_TAP), taps);
    } else {
      EXPECT_DOUBLE_EQ(t.x(), target.x) << "settled in the free box";
      EXPECT_DOUBLE_EQ(t.y(), target.y);
    }
    const bool in_box_2 = c.from_box || !c.onto_taken;
    EXPECT_EQ(t.emptybox, in_box_2 ? 2 : -1);
    EXPECT_EQ(g->boxes()[2].tile, in_box_2 ? 2 : -1);
    EXPECT_EQ(g->boxes()[2].available, !in_box_2);
    EXPECT_EQ(g->board_numset().elements[1].number.has_value(), in_box_2);
    EXPECT_EQ(s.engine->focus(), nullptr);
  }
}

// The first seed whose level-1 first round can be filled with a wrong full row.
TEST(NumbersScene, AFullRowWithAWrongValueLeavesTheInputOpen) {
  Numbers s;
  for (uint64_t seed = 1; seed < 40; ++seed) {
    s.enter(1, seed);
    s.wait_unlocked();
    auto* g = s.game();
    const auto& tiles = g->tiles();
    // Real tile 1 and the decoy, when that does not happen to reach the answer.
    sg::Numset trial = g->numset();
    trial.elements[0].number = tiles[0].num;
    trial.elements[1].number = tiles[2].num;
    auto v = sg::calc_numset(trial, trial.parens, false);
    if (v && std::abs(*v - trial.answer) < 0.01) continue;
    s.drop_in_box(0, 0);
    s.drop_in_box(2, 2);
    ASSERT_EQ(tiles[2].emptybox, 2);
    EXPECT_FALSE(g->is_locked()) << "the player can go on";
    s.driver->advance(3000);
    EXPECT_EQ(g->round(), 1);
    EXPECT_EQ(s.plays_of(sg::CONMATH_SUCCESS), 0);
    return;
  }
  FAIL() << "no seed gave a wrong row";
}

TEST(NumbersScene, AnyArrangementThatReachesTheAnswerWins) {
  Numbers s;
  for (uint64_t seed = 1; seed < 200; ++seed) {
    s.enter(1, seed);
    s.wait_unlocked();
    auto* g = s.game();
    const auto& tiles = g->tiles();
    // An order of two tiles other than the generated one that reaches the answer.
    std::optional<std::pair<int, int>> other;
    for (int a = 0; a < 3 && !other; ++a)
      for (int b = 0; b < 3 && !other; ++b) {
        if (a == b || (a == 0 && b == 1)) continue;
        if (tiles[static_cast<size_t>(a)].num == tiles[0].num && tiles[static_cast<size_t>(b)].num == tiles[1].num)
          continue;
        sg::Numset trial = g->numset();
        trial.elements[0].number = tiles[static_cast<size_t>(a)].num;
        trial.elements[1].number = tiles[static_cast<size_t>(b)].num;
        auto v = sg::calc_numset(trial, trial.parens, false);
        if (v && std::abs(*v - trial.answer) < 0.01) other = {a, b};
      }
    if (!other) continue;
    s.drop_in_box(other->first, 0);
    s.drop_in_box(other->second, 2);
    EXPECT_TRUE(g->is_locked());
    s.driver->advance(sg::CONMATH_WIN_D1 + 50);
    EXPECT_EQ(s.plays_of(sg::CONMATH_SUCCESS), 1);
    s.driver->advance(sg::CONMATH_WIN_D2 - sg::CONMATH_WIN_D1);
    EXPECT_EQ(g->round(), 2);
    return;
  }
  FAIL() << "no seed had a second solution";
}

TEST(NumbersScene, ThreeWonRoundsEndTheGameOnce) {
  Numbers s;
  s.enter(2, 9);
  auto* g = s.game();
  win_round(s);
  win_round(s);
  ASSERT_EQ(g->round(), 3);
  s.solve_round();
  s.driver->advance(sg::CONMATH_WIN_D2 + 100);
  EXPECT_EQ(g->num_do_win(), 1);
  EXPECT_EQ(s.text_of("winbox_result"), "you got all the number puzzles!");
  // Nothing tapped afterwards ends it again or changes the board.
  s.tap(s.in_front("pass_button"));
  s.drag_tile(0, sg::CX, sg::CY - 100);
  s.driver->advance(4000);
  EXPECT_EQ(g->num_do_win(), 1);
  EXPECT_EQ(g->num_passes(), 0);
}

TEST(NumbersScene, ThreePassesGiveThePassedLine) {
  Numbers s;
  s.enter(5, 8);
  auto* g = s.game();
  for (int r = 1; r <= 3; ++r) {
    s.wait_unlocked();
    ASSERT_EQ(g->round(), r);
    const double t = s.engine->now_ms();
    s.tap(s.in_front("pass_button"));
    EXPECT_EQ(g->num_passes(), r);
    // The solution lies in the boxes 500 ms later, the decoys gone.
    s.driver->advance(t + 600 - s.engine->now_ms());
    for (const auto& tile : g->tiles()) {
      if (tile.fake) {
        EXPECT_DOUBLE_EQ(tile.group->alpha, 0);
      } else {
        EXPECT_DOUBLE_EQ(tile.x(), tile.homex);
        EXPECT_DOUBLE_EQ(tile.y(), tile.homey);
      }
    }
    // A second tap in the same round counts nothing.
    s.driver->advance(1100);
    s.tap(s.in_front("pass_button"));
    EXPECT_EQ(g->num_passes(), r);
    if (r < 3) s.driver->advance(t + 2800 + 2500 + 100 - s.engine->now_ms());
  }
  s.driver->advance(3000);
  EXPECT_EQ(g->num_do_win(), 1);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on three puzzles");
}

TEST(NumbersScene, ATileHeldDuringThePassCannotReopenTheBoard) {
  Numbers s;
  s.enter(1, 6);
  s.wait_unlocked();
  auto* g = s.game();
  // The decoy is held by the finger while the pass is tapped.
  const auto& decoy = g->tiles()[2];
  ASSERT_TRUE(decoy.fake);
  const double x = decoy.x(), y = decoy.y();
  s.driver->touch("began", x, y);
  s.driver->touch("moved", x + 10, y + 10);
  s.tap(s.in_front("pass_button"));
  ASSERT_EQ(g->num_passes(), 1);
  // The finger goes on and ends over the first box: nothing moves, nothing opens.
  const auto& box = g->boxes()[0];
  s.driver->touch("moved", box.x, box.y);
  s.driver->touch("ended", box.x, box.y);
  EXPECT_TRUE(g->is_locked());
  EXPECT_EQ(g->boxes()[0].tile, 0) << "the box keeps the solution's tile";
  s.driver->advance(3000);
  EXPECT_EQ(g->round(), 2);
  EXPECT_EQ(g->num_do_win(), 0);
}

TEST(NumbersScene, InkwellComesAndRocks) {
  Numbers s;
  s.enter(1, 1);
  auto* g = s.game();
  EXPECT_FALSE(g->inkwell());
  s.driver->advance(1300);
  ASSERT_TRUE(g->inkwell());
  s.driver->advance(400);
  auto b = g->inkwell()->content_bounds();
  s.driver->tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_TRUE(g->inkwell()->is_playing());
  EXPECT_EQ(s.plays_of(sg::CONMATH_CLINK), 1);
}

TEST(NumbersScene, LeavingMidAnimationLeavesNothingRunning) {
  Numbers s;
  s.enter(10, 2);
  s.driver->advance(900);  // the tiles are fading in, the inkwell not yet there
  s.engine->scenes().go_to("mainmenu");
  s.driver->advance(500);
  s.engine->scenes().remove_scene(sg::CONMATH_SCENE);
  s.driver->advance(5000);
  EXPECT_FALSE(s.engine->scenes().get(sg::CONMATH_SCENE));
}

TEST(NumbersScene, PlayedInAWorkoutAtTheWorkoutLevel) {
  Numbers s;
  s.set_level(9, true);
  sg::update_game(s.app->storage(), [](json& f) { f["pr_diff"]["numbers"] = 1; });
  s.app->rng = std::make_unique<sg::SeededRandom>(3);
  s.engine->scenes().go_to(sg::CONMATH_SCENE);
  s.driver->advance(FRAME);
  ASSERT_TRUE(s.game());
  EXPECT_EQ(s.game()->level(), 9);
  EXPECT_EQ(s.game()->numset().elements.size(), 4u);
}

class NumbersPictures : public ::testing::TestWithParam<int> {};

// A two-, a three- and a four-number round, mid-game with a tile in a box.
TEST_P(NumbersPictures, RoundsMidGame) {
  const int level = GetParam();
  Numbers s(960, 640);
  // Seeds whose rounds show brackets where they can.
  for (uint64_t seed = 1; seed < 60; ++seed) {
    s.enter(level, seed);
    if (s.game()->numset().elements.size() == 2 || !s.game()->bracket_images().empty()) break;
  }
  s.wait_unlocked();
  s.driver->advance(800);
  s.drop_in_box(0, 0);
  s.driver->advance(400);
  EXPECT_TRUE(s.driver->screenshot(Numbers::out("numbers_level" + std::to_string(level) + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Levels, NumbersPictures, ::testing::Values(1, 3, 7));

}  // namespace
}  // namespace numberstest
