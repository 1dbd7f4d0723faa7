// The shapes game played as a user plays it: from the menu tile to the result box and
// "play again"; and pictures of boards mid-game and solved.
#include <gtest/gtest.h>

#include "games/gamescreen_tangram.h"
#include "menus/mainmenu.h"
#include "shapes_fixture.h"

namespace shapestest {
namespace {

// Runs frames until no scene change is under way and `scene` is current (at most 5 s).
bool settle_on(Shapes& s, const std::string& scene) {
  const double end = s.engine->now_ms() + 5000;
  while (s.engine->now_ms() < end) {
    s.driver->advance(FRAME);
    if (!s.engine->scenes().is_changing() && s.engine->scenes().current_name() == scene) return true;
  }
  return false;
}

TEST(ShapesPlay, FromTheMenuTileToTheResultBoxAndPlayAgain) {
  Shapes s;
  s.set_level(2);
  sg::MainMenu* menu = sg::find_mainmenu(*s.engine);
  ASSERT_TRUE(menu);
  s.driver->advance(1500);  // the tiles are revealed
  eng::Group* tile = menu->tile("shapes");
  ASSERT_TRUE(tile);
  eng::Point p = tile->local_to_content({0, 0});
  s.driver->tap(p.x, p.y);
  ASSERT_TRUE(settle_on(s, sg::TANGRAM_SCENE));
  auto* first = s.game();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->level(), 2);
  EXPECT_EQ(first->rows(), 4);
  const int games = s.app->G.sgTANGRAM_GAMES;

  s.solve();
  EXPECT_TRUE(first->is_locked());
  s.driver->advance(1500 + 300);
  EXPECT_EQ(s.text_of("winbox_result"), "you won!");
  EXPECT_EQ(s.text_of("winbox_next_label"), "play again");

  s.tap(s.in_front("winbox_next"));
  s.driver->advance(200);
  ASSERT_TRUE(settle_on(s, sg::TANGRAM_SCENE));
  auto* again = s.game();
  ASSERT_TRUE(again);
  EXPECT_EQ(s.app->G.sgTANGRAM_GAMES, games + 1) << "a freshly created game";
  EXPECT_FALSE(again->is_locked());
  EXPECT_FALSE(s.in_front("winbox_front"));
  EXPECT_TRUE(sg::board_filled(again->cells()) == false);

  // And the second game, passed.
  s.tap(s.in_front("pass_button"));
  s.driver->advance(2450 + 300);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game");
  EXPECT_EQ(again->num_wins(), 1);
}

class ShapesPictures : public ::testing::TestWithParam<int> {};

// Level 1 and level 10 boards: at the start, with a few pieces placed, and solved.
TEST_P(ShapesPictures, BoardsMidGameAndSolved) {
  const int level = GetParam();
  Shapes s(960, 640);
  s.enter(level, 21);
  s.driver->advance(1600);  // the frame has faded in
  const std::string tag = "shapes_level" + std::to_string(level);
  EXPECT_TRUE(s.driver->screenshot(Shapes::out(tag + "_start.png")));
  auto& ps = s.game()->pieces();
  const size_t half = std::max<size_t>(1, ps.size() / 2);
  for (size_t k = 0; k < half; ++k) {
    if (ps[k].fixed) continue;
    eng::Point h = s.home(ps[k]);
    s.drag_to(ps[k], h.x, h.y);
  }
  s.driver->advance(200);
  EXPECT_TRUE(s.driver->screenshot(Shapes::out(tag + "_midgame.png")));
  s.solve();
  ASSERT_TRUE(s.game()->is_locked());
  s.driver->advance(180);
  EXPECT_TRUE(s.driver->screenshot(Shapes::out(tag + "_flash.png")));
  s.driver->advance(600);
  EXPECT_TRUE(s.driver->screenshot(Shapes::out(tag + "_solved.png")));
}

INSTANTIATE_TEST_SUITE_P(Levels, ShapesPictures, ::testing::Values(1, 4, 10));

}  // namespace
}  // namespace shapestest
