// The memory2 game played as a user plays it: from the menu tile to the result box, "play
// again", and as a game of a daily workout; and pictures of the boards.
#include <gtest/gtest.h>

#include "menus/mainmenu.h"
#include "memory2_fixture.h"

namespace memory2test {
namespace {

bool settle_on(Memory2& s, const std::string& scene) {
  const double end = s.engine->now_ms() + 5000;
  while (s.engine->now_ms() < end) {
    s.driver->advance(FRAME);
    if (!s.engine->scenes().is_changing() && s.engine->scenes().current_name() == scene) return true;
  }
  return false;
}

TEST(Memory2Play, FromTheMenuTileToTheResultBoxAndPlayAgain) {
  Memory2 s;
  s.set_level(3);
  sg::MainMenu* menu = sg::find_mainmenu(*s.engine);
  ASSERT_TRUE(menu);
  s.driver->advance(1500);
  eng::Group* tile = menu->tile("memory2");
  ASSERT_TRUE(tile);
  // The tile lies low in the column: scroll it into view as a finger would.
  eng::Point p = tile->local_to_content({0, 0});
  for (int k = 0; k < 4 && p.y > 260; ++k) {
    s.driver->drag({{p.x, 280}, {p.x, 120}}, 400);
    s.driver->advance(1500);
    p = tile->local_to_content({0, 0});
  }
  ASSERT_LT(p.y, 270);
  s.driver->tap(p.x, p.y);
  ASSERT_TRUE(settle_on(s, sg::MEMORY2_SCENE));
  auto* first = s.game();
  ASSERT_TRUE(first);
  s.wait_round(1);
  ASSERT_EQ(first->round_num(), 1);
  for (int r = 1; r <= 3; ++r) {
    s.wait_round(r);
    s.play_round(0);
  }
  s.driver->advance(500 + 2500 + 300);
  EXPECT_EQ(s.text_of("winbox_result"), "you won all 3 rounds!");
  EXPECT_EQ(s.text_of("winbox_next_label"), "play again");
  s.tap(s.in_front("winbox_next"));
  s.driver->advance(200);
  ASSERT_TRUE(settle_on(s, sg::MEMORY2_SCENE));
  auto* again = s.game();
  ASSERT_TRUE(again);
  s.wait_round(1);
  EXPECT_EQ(again->round_num(), 1);
  EXPECT_EQ(again->num_wins(), 0) << "a freshly created game";
  EXPECT_FALSE(s.in_front("winbox_front"));
  // Passed round by round this time.
  for (int r = 1; r <= 3; ++r) {
    s.wait_round(r);
    s.driver->advance(300);
    s.tap(s.in_front("pass_button"));
  }
  s.driver->advance(3500 + 400);
  EXPECT_EQ(again->num_passes(), 3);
  EXPECT_EQ(s.text_of("winbox_result"), "you missed on 3 rounds");
  s.tap(s.in_front("winbox_mainmenu"));
  ASSERT_TRUE(settle_on(s, "mainmenu"));
}

TEST(Memory2Play, AsAGameOfADailyWorkout) {
  Memory2 s;
  s.set_level(1, /*workout=*/true);
  s.engine->scenes().go_to(sg::MEMORY2_SCENE);
  ASSERT_TRUE(settle_on(s, sg::MEMORY2_SCENE));
  s.wait_round(1);
  for (int r = 1; r <= 3; ++r) {
    s.wait_round(r);
    s.play_round(r == 2 ? 1 : 0);
  }
  s.driver->advance(500 + 2500 + 300);
  EXPECT_EQ(s.text_of("winbox_result"), "you missed on 1 rounds");
  EXPECT_EQ(s.text_of("winbox_next_label"), "next game");
  s.tap(s.in_front("winbox_next"));
  s.driver->advance(300);
  ASSERT_TRUE(settle_on(s, "gamescreen_colorshapes"));
  EXPECT_EQ(s.app->scene_state.wo_game_num, 2);
}

struct Picture {
  int level;
  uint64_t seed;
};
class Memory2Pictures : public ::testing::TestWithParam<Picture> {};

// Level 1 and level 15 boards: waiting for the note, while the pattern shows, a choice
// under way and after a lost round (crosses on the wrong tiles, the missed ones revealed).
TEST_P(Memory2Pictures, BoardsWhileThePatternShowsAndAfterALostRound) {
  const Picture pic = GetParam();
  Memory2 s(960, 640);
  s.enter(pic.level, pic.seed);
  const std::string tag = "memory2_level" + std::to_string(pic.level);
  s.driver->advance(500);
  EXPECT_TRUE(s.driver->screenshot(Memory2::out(tag + "_start.png")));
  s.tap_button();
  s.driver->advance(500 + 650 + 400);
  EXPECT_TRUE(s.driver->screenshot(Memory2::out(tag + "_pattern.png")));
  s.driver->advance(3000);
  const std::vector<int> choice = s.choice_with_errors(pic.level == 1 ? 1 : 3);
  std::vector<int> part(choice.begin(), choice.end() - 1);
  s.choose(part);
  s.driver->advance(300);
  EXPECT_TRUE(s.driver->screenshot(Memory2::out(tag + "_choosing.png")));
  const double last = s.choose({choice.back()});
  s.at(last, 500 + 1000 + 400);
  EXPECT_TRUE(s.driver->screenshot(Memory2::out(tag + "_lost.png")));
  EXPECT_EQ(s.game()->num_loses(), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, Memory2Pictures, ::testing::Values(Picture{1, 5}, Picture{15, 9}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace memory2test
