// The patterns game played as a user plays it: from the menu tile to the result box, "play
// again" and home; as a game of a daily workout; and pictures of boards mid-game.
#include <gtest/gtest.h>

#include "games/gamescreen_tangram.h"
#include "menus/mainmenu.h"
#include "patterns_fixture.h"

namespace patternstest {
namespace {

// Runs frames until no scene change is under way and `scene` is current (at most 5 s).
bool settle_on(Patterns& s, const std::string& scene) {
  const double end = s.engine->now_ms() + 5000;
  while (s.engine->now_ms() < end) {
    s.driver->advance(FRAME);
    if (!s.engine->scenes().is_changing() && s.engine->scenes().current_name() == scene) return true;
  }
  return false;
}

TEST(PatternsPlay, FromTheMenuTileToTheResultBoxPlayAgainAndHome) {
  Patterns s;
  s.set_level(5);
  sg::MainMenu* menu = sg::find_mainmenu(*s.engine);
  ASSERT_TRUE(menu);
  s.driver->advance(1500);  // the tiles are revealed
  eng::Group* tile = menu->tile("patterns");
  ASSERT_TRUE(tile);
  const eng::Point p = tile->local_to_content({0, 0});
  s.driver->tap(p.x, p.y);
  ASSERT_TRUE(settle_on(s, sg::COLORSHAPES_SCENE));
  auto* first = s.game();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->level(), 5);
  EXPECT_EQ(first->n(), 4);
  EXPECT_EQ(s.loose().size(), 11u);

  s.solve();
  EXPECT_TRUE(first->is_locked());
  s.driver->advance(1000 + 300);
  EXPECT_EQ(s.text_of("winbox_result"), "you won!");
  EXPECT_EQ(s.text_of("winbox_next_label"), "play again");
  EXPECT_EQ(s.file(sg::BADGES_FILE)["patterns_count"][1], 1) << "a silver-level win counted";

  s.tap(s.in_front("winbox_next"));
  s.driver->advance(200);
  ASSERT_TRUE(settle_on(s, sg::COLORSHAPES_SCENE));
  auto* again = s.game();
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->is_locked());
  EXPECT_FALSE(s.in_front("winbox_front"));
  EXPECT_EQ(s.loose().size(), 11u);
  for (auto* q : s.loose()) EXPECT_FALSE(q->on_grid()) << "a freshly dealt board";

  // The second game, passed, then home.
  s.tap(s.in_front("pass_button"));
  s.driver->advance(2600 + 300);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game");
  EXPECT_EQ(s.file(sg::BADGES_FILE)["patterns_count"][1], 0);
  s.tap(s.in_front("winbox_mainmenu"));
  ASSERT_TRUE(settle_on(s, "mainmenu"));
  s.driver->advance(100);
  EXPECT_FALSE(s.engine->scenes().get(sg::COLORSHAPES_SCENE));
}

TEST(PatternsPlay, AsAGameOfADailyWorkout) {
  Patterns s;
  sg::update_game(s.app->storage(), [](json& g) { g["wo_diff"]["patterns"] = 8; g["pr_diff"]["patterns"] = 2; });
  s.app->scene_state.workout = {"patterns", "shapes", "spatial", "memory"};
  s.app->scene_state.wo_game_num = 1;
  s.engine->scenes().go_to(sg::COLORSHAPES_SCENE);
  ASSERT_TRUE(settle_on(s, sg::COLORSHAPES_SCENE));
  EXPECT_EQ(s.game()->level(), 8);
  EXPECT_EQ(s.game()->n(), 5);
  s.solve();
  s.driver->advance(1300);
  EXPECT_EQ(s.text_of("winbox_result"), "you won!");
  EXPECT_EQ(s.text_of("winbox_next_label"), "next game");
  s.tap(s.in_front("winbox_next"));
  ASSERT_TRUE(settle_on(s, sg::TANGRAM_SCENE));
  EXPECT_EQ(s.app->scene_state.wo_game_num, 2);
  EXPECT_FALSE(s.engine->scenes().get(sg::COLORSHAPES_SCENE));
}

class PatternsPictures : public ::testing::TestWithParam<int> {};

// A 3 x 3, a 4 x 4 and a 5 x 5 board: dealt, mid-game with a pebble lifted, and solved.
TEST_P(PatternsPictures, BoardsMidGame) {
  const int level = GetParam();
  Patterns s(960, 640);
  s.enter(level, 31);
  s.driver->advance(500);
  const std::string tag = "patterns_level" + std::to_string(level);
  EXPECT_TRUE(s.driver->screenshot(Patterns::out(tag + "_start.png")));
  auto loose = s.loose();
  for (size_t k = 0; k < loose.size() / 2; ++k) {
    const eng::Point h = s.home(*loose[k]);
    s.drag_to(*loose[k], h.x, h.y);
  }
  // One more pebble held up over the board.
  PatternsPebble& held = *loose.back();
  s.driver->touch("began", held.x(), held.y());
  s.driver->touch("moved", held.x() - 30, held.y() + 10);
  s.driver->advance(600);
  EXPECT_TRUE(s.driver->screenshot(Patterns::out(tag + "_midgame.png")));
  s.driver->touch("ended", held.x(), held.y());
  s.solve();
  ASSERT_TRUE(s.game()->is_locked());
  s.driver->advance(150);
  EXPECT_TRUE(s.driver->screenshot(Patterns::out(tag + "_wiggle.png")));
  s.driver->advance(700);
  EXPECT_TRUE(s.driver->screenshot(Patterns::out(tag + "_solved.png")));
}

INSTANTIATE_TEST_SUITE_P(Levels, PatternsPictures, ::testing::Values(1, 4, 10));

}  // namespace
}  // namespace patternstest
