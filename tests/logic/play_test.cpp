// The logic game played as a user plays it: from the menu tile to the result box, won and
// passed, "play again"; 35 rounds with the segments coming back; pictures to look at.
#include <gtest/gtest.h>

#include "logic_fixture.h"
#include "games/gamescreen_tangram.h"
#include "menus/mainmenu.h"

namespace logictest {
namespace {

bool settle_on(Logic& s, const std::string& scene) {
  const double end = s.engine->now_ms() + 5000;
  while (s.engine->now_ms() < end) {
    s.driver->advance(FRAME);
    if (!s.engine->scenes().is_changing() && s.engine->scenes().current_name() == scene) return true;
  }
  return false;
}

// Plays the current guess as the code says.
void play_code(Logic& s) { s.guess(s.game()->code(), 300); }

TEST(LogicPlay, FromTheMenuTileToTheResultBoxPlayAgainAndPass) {
  Logic s;
  s.set_level(3);
  sg::MainMenu* menu = sg::find_mainmenu(*s.engine);
  ASSERT_TRUE(menu);
  s.driver->advance(1500);
  eng::Group* tile = menu->tile("logic");
  ASSERT_TRUE(tile && tile->num_children() > 0);
  s.engine->dispatch_tap(*tile->child(0));  // the tile's icon (the tile may lie below the fold)
  ASSERT_TRUE(settle_on(s, sg::LOGIC_SCENE));
  s.driver->advance(700);
  auto* first = s.game();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->level(), 3);
  s.guess({"yellow", "yellow", "yellow"}, 700);
  play_code(s);
  EXPECT_TRUE(first->won());
  s.driver->advance(2500);
  EXPECT_EQ(s.text_of("winbox_next_label"), "play again");
  EXPECT_NE(s.text_of("winbox_result").find("you won after"), std::string::npos);

  s.tap(s.in_front("winbox_next"));
  s.driver->advance(200);
  ASSERT_TRUE(settle_on(s, sg::LOGIC_SCENE));
  s.driver->advance(700);
  auto* again = s.game();
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->won());
  EXPECT_EQ(again->round(), 1);
  EXPECT_FALSE(s.in_front("winbox_front"));
  s.tap(s.in_front("pass_button"));
  s.driver->advance(2300);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed after 1 round");
  s.tap(s.in_front("winbox_mainmenu"));
  ASSERT_TRUE(settle_on(s, "mainmenu"));
}

TEST(LogicPlay, AsAGameOfADailyWorkout) {
  Logic s;
  s.set_level(2);
  sg::update_game(s.app->storage(), [](json& g) { g["wo_diff"]["logic"] = 5; });
  s.app->scene_state.workout = {"logic", "shapes", "patterns", "spatial"};
  s.app->scene_state.wo_game_num = 1;
  s.engine->scenes().go_to(sg::LOGIC_SCENE);
  ASSERT_TRUE(settle_on(s, sg::LOGIC_SCENE));
  s.driver->advance(700);
  EXPECT_EQ(s.game()->level(), 5);
  play_code(s);
  s.driver->advance(2600);
  EXPECT_EQ(s.text_of("winbox_next_label"), "next game");
  s.tap(s.in_front("winbox_next"));
  ASSERT_TRUE(settle_on(s, sg::TANGRAM_SCENE));
  EXPECT_EQ(s.app->scene_state.wo_game_num, 2);
}

class LogicPictures : public ::testing::TestWithParam<int> {};

// Levels 1 and 15 (and a middle one): the board at the start, after a few guesses, a ball
// lifted, and won.
TEST_P(LogicPictures, BoardsAtTheStartMidGameAndWon) {
  const int level = GetParam();
  Logic s(960, 640);
  const sg::LogicLevel lv = sg::logic_level(level);
  std::vector<std::string> code;
  for (int i = 0; i < lv.n; ++i) code.push_back(sg::logic_colours()[static_cast<size_t>((i * 3 + 1) % lv.k)]);
  s.enter(level, code, 5);
  s.driver->advance(400);
  const std::string tag = "logic_level" + std::to_string(level);
  EXPECT_TRUE(s.driver->screenshot(Logic::out(tag + "_start.png")));
  for (int r = 0; r < 4; ++r) {
    std::vector<std::string> g;
    for (int i = 0; i < lv.n; ++i) g.push_back(sg::logic_colours()[static_cast<size_t>((i + r * 2) % lv.k)]);
    s.guess(g, 1300);
  }
  EXPECT_TRUE(s.driver->screenshot(Logic::out(tag + "_midgame.png")));
  // A ball held over the board.
  sg::LogicBall* b = s.game()->free_ball(sg::logic_colours()[0]);
  ASSERT_TRUE(b);
  eng::Point from = s.centre_of(*b);
  s.driver->touch("began", from.x, from.y);
  s.driver->advance(FRAME);
  s.driver->touch("moved", from.x - 60, from.y - 90);
  s.driver->advance(300);
  EXPECT_TRUE(s.driver->screenshot(Logic::out(tag + "_lifted.png")));
  s.driver->touch("ended", from.x - 60, from.y - 90);
  s.driver->advance(1000);
  s.guess(code, 1300);
  EXPECT_TRUE(s.game()->won());
  EXPECT_TRUE(s.driver->screenshot(Logic::out(tag + "_won.png")));
  s.driver->advance(1500);
  EXPECT_TRUE(s.driver->screenshot(Logic::out(tag + "_result.png")));
}

INSTANTIATE_TEST_SUITE_P(Levels, LogicPictures, ::testing::Values(1, 8, 15));

// The plain content size (the smallest the coins' numbers are drawn): level 8 mid-game.
TEST(LogicPictures, PlainSize) {
  Logic s(480, 320);
  s.enter(8, {}, 4);
  for (int r = 0; r < 3; ++r) {
    std::vector<std::string> g;
    for (int i = 0; i < 5; ++i) g.push_back(sg::logic_colours()[static_cast<size_t>((i * 3 + r) % 8)]);
    s.guess(g, 1300);
  }
  EXPECT_TRUE(s.driver->screenshot(Logic::out("logic_level8_480x320.png")));
}

// The widest screen: the paper reaches both edges; the board dragged to its first guesses.
TEST(LogicPictures, WideScreen) {
  Logic s(1386, 640);
  s.enter(15, {}, 9);
  for (int r = 0; r < 9; ++r) {
    std::vector<std::string> g;
    for (int i = 0; i < 8; ++i) g.push_back(sg::logic_colours()[static_cast<size_t>((i + r) % 10)]);
    s.guess(g, 1300);
  }
  EXPECT_TRUE(s.driver->screenshot(Logic::out("logic_wide_level15.png")));
  s.drag({400, 60}, {560, 60});
  s.driver->advance(100);
  EXPECT_TRUE(s.driver->screenshot(Logic::out("logic_wide_level15_dragged.png")));
}

}  // namespace
}  // namespace logictest
