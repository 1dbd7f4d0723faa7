// The spatial game played as a user plays it: from the menu tile to the result box, "play
// again" and home; as the first game of a workout; and pictures of boards at levels 1 and 10.
#include <gtest/gtest.h>

#include "menus/mainmenu.h"
#include "spatial_fixture.h"

namespace spatialtest {
namespace {

// Runs frames until no scene change is under way and `scene` is current (at most 5 s).
bool settle_on(Spatial& s, const std::string& scene) {
  const double end = s.engine->now_ms() + 5000;
  while (s.engine->now_ms() < end) {
    s.driver->advance(FRAME);
    if (!s.engine->scenes().is_changing() && s.engine->scenes().current_name() == scene) return true;
  }
  return false;
}

TEST(SpatialPlay, FromTheMenuTileToTheResultBoxPlayAgainAndHome) {
  Spatial s;
  s.set_level(3);
  sg::MainMenu* menu = sg::find_mainmenu(*s.engine);
  ASSERT_TRUE(menu);
  s.driver->advance(1500);
  eng::Group* tile = menu->tile("spatial");
  ASSERT_TRUE(tile);
  eng::Point p = tile->local_to_content({0, 0});
  s.driver->tap(p.x, p.y);
  ASSERT_TRUE(settle_on(s, sg::CUBE_SCENE));
  auto* first = s.game();
  ASSERT_TRUE(first) << "the real game, not a stand-in";
  EXPECT_EQ(first->setup().level, 3);
  s.driver->advance(1700);  // the net has risen

  // A wrong picture, then the right one.
  s.tap_choice(*s.wrong_tiles().front());
  s.driver->advance(600);
  s.tap_choice(*s.right_tile());
  s.driver->advance(1300 + 300);
  EXPECT_EQ(s.text_of("winbox_result"), "you made one error");
  EXPECT_EQ(s.text_of("winbox_next_label"), "play again");

  s.tap(s.in_front("winbox_next"));
  s.driver->advance(200);
  ASSERT_TRUE(settle_on(s, sg::CUBE_SCENE));
  auto* again = s.game();
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->is_locked());
  EXPECT_EQ(again->num_errors(), 0);
  EXPECT_FALSE(s.in_front("winbox_front"));

  // The second game, passed, then home.
  s.driver->advance(500);
  s.tap(s.in_front("pass_button"));
  s.driver->advance(2000 + 300);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game");
  s.tap(s.in_front("winbox_mainmenu"));
  ASSERT_TRUE(settle_on(s, "mainmenu"));
}

TEST(SpatialPlay, AsTheFirstGameOfAWorkoutItLeadsToTheNextGame) {
  Spatial s;
  s.set_level(4, /*workout=*/true);
  s.engine->scenes().go_to(sg::CUBE_SCENE);
  ASSERT_TRUE(settle_on(s, sg::CUBE_SCENE));
  EXPECT_EQ(s.game()->setup().level, 4);
  s.tap_choice(*s.right_tile());
  s.driver->advance(1300 + 300);
  EXPECT_EQ(s.text_of("winbox_next_label"), "next game");
  s.tap(s.in_front("winbox_next"));
  ASSERT_TRUE(settle_on(s, sg::scene_of("shapes")));
  EXPECT_EQ(s.app->scene_state.wo_game_num, 2);
}

class SpatialPictures : public ::testing::TestWithParam<int> {};

// Boards at the start (the net risen), with a wrong and the right answer marked, and passed.
TEST_P(SpatialPictures, BoardsRisenMarkedAndPassed) {
  const int level = GetParam();
  const std::string tag = "spatial_level" + std::to_string(level);
  for (auto [w, h, suffix] : {std::tuple{960, 640, ""}, std::tuple{1386, 640, "_wide"}, std::tuple{480, 320, "_small"}}) {
    Spatial s(w, h);
    s.enter(level, 17);
    EXPECT_TRUE(s.driver->screenshot(Spatial::out(tag + suffix + "_start.png")));
    s.driver->advance(1700);
    EXPECT_TRUE(s.driver->screenshot(Spatial::out(tag + suffix + "_risen.png")));
    if (*suffix) continue;
    s.tap_choice(*s.wrong_tiles().front());
    s.driver->advance(600);
    s.tap_choice(*s.right_tile());
    s.driver->advance(400);
    EXPECT_TRUE(s.driver->screenshot(Spatial::out(tag + "_answered.png")));
    s.enter(level, 18);
    s.driver->advance(1700);
    s.tap(s.in_front("pass_button"));
    s.driver->advance(500);
    EXPECT_TRUE(s.driver->screenshot(Spatial::out(tag + "_passed.png")));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, SpatialPictures, ::testing::Values(1, 10));

}  // namespace
}  // namespace spatialtest
