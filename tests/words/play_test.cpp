// The words game played as a user plays it: from the menu tile to the result box and
// "play again", and as a game of a daily workout; and pictures of racks mid-drag.
#include <gtest/gtest.h>

#include "menus/mainmenu.h"
#include "words_fixture.h"

namespace wordstest {
namespace {

// Runs the engine frame by frame until scene is current and no change is in progress. It steps
// before it looks, so at least one frame passes, and it returns false after 5000 ms on the
// engine's clock.
bool settle_on(Words& s, const std::string& scene) {
  const double end = s.engine->now_ms() + 5000;
  while (s.engine->now_ms() < end) {
    s.driver->advance(FRAME);
    if (!s.engine->scenes().is_changing() && s.engine->scenes().current_name() == scene) return true;
  }
  return false;
}

TEST(WordsPlay, FromTheMenuTileToTheResultBoxAndPlayAgain) {
  Words s;
  s.set_level(2);
  sg::MainMenu* menu = sg::find_mainmenu(*s.engine);
  ASSERT_TRUE(menu);
  s.driver->advance(1500);
  eng::Group* tile = menu->tile("words");
  ASSERT_TRUE(tile);
  // The tile's own origin, turned into the content coordinates that the driver taps in.
  eng::Point p = tile->local_to_content({0, 0});
  s.driver->tap(p.x, p.y);
  ASSERT_TRUE(settle_on(s, sg::CONUNDRA_SCENE));
  auto* first = s.game();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->level(), 2);
  s.driver->advance(RISE);
  for (int k = 1; k <= 3; ++k) {
    s.solve_by_hand();
    ASSERT_TRUE(first->is_locked()) << "round " << k;
    // After the first two rounds the wait covers the pause and the next rack's rise, so the next
    // word can be entered; after the third it lasts until the result box is up.
    s.driver->advance(k < 3 ? 1500 + RISE + 4 * FRAME : 2300);
  }
  EXPECT_EQ(s.text_of("winbox_result"), "you got all the words!");
  EXPECT_EQ(s.text_of("winbox_next_label"), "play again");

  s.tap(s.in_front("winbox_next"));
  // The scene being left and the one being entered have the same name, so the change must be under
  // way before settle_on looks, or it could report the old game as the new one.
  s.driver->advance(200);
  ASSERT_TRUE(settle_on(s, sg::CONUNDRA_SCENE));
  // Looked up again, because first points to the game that was left.
  auto* again = s.game();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->round(), 1);
  EXPECT_EQ(again->num_passes(), 0);
  EXPECT_FALSE(s.in_front("winbox_front"));
  s.driver->advance(RISE);
  s.tap(s.in_front("pass_button"));
  // A passed word is waited out for longer than a solved one, 2200 ms against 1500.
  s.driver->advance(2200 + RISE + 4 * FRAME);
  for (int k = 2; k <= 3; ++k) {
    s.solve_by_hand();
    s.driver->advance(k < 3 ? 1500 + RISE + 4 * FRAME : 2300);
  }
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on one word");
  s.tap(s.in_front("winbox_mainmenu"));
  EXPECT_TRUE(settle_on(s, "mainmenu"));
}

TEST(WordsPlay, AsTheFirstGameOfADailyWorkout) {
  Words s;
  // Written before the scene is entered, so the new game finds it; 7 gives words of 6, 6 and 7
  // letters here.
  sg::update_game(s.app->storage(), [](json& g) { g["wo_diff"]["words"] = 7; });
  s.app->scene_state.workout = {"words", "shapes", "spatial", "memory"};
  // Counts from 1: game 1 is "words", so "next game" leads to "shapes", whose scene is
  // gamescreen_tangram.
  s.app->scene_state.wo_game_num = 1;
  s.engine->scenes().go_to(sg::CONUNDRA_SCENE);
  ASSERT_TRUE(settle_on(s, sg::CONUNDRA_SCENE));
  EXPECT_EQ(s.game()->lengths(), (std::vector<int>{6, 6, 7}));
  s.driver->advance(RISE + 4 * FRAME);
  for (int k = 1; k <= 3; ++k) {
    s.tap(s.in_front("pass_button"));
    s.driver->advance(2200 + RISE + 4 * FRAME);
  }
  EXPECT_EQ(s.text_of("winbox_next_label"), "next game");
  s.tap(s.in_front("winbox_next"));
  EXPECT_TRUE(settle_on(s, "gamescreen_tangram"));
  // Moving on has to drop the words scene, not just hide it.
  EXPECT_FALSE(s.engine->scenes().get(sg::CONUNDRA_SCENE));
}

// A 4-letter and a 9-letter rack mid-drag (a tile lifted, the gap moved, the other tiles
// sliding), at levels 1, 8 and 15, each also rising and mid-flash.
TEST(WordsPlay, RacksMidDrag) {
  struct Case {
    int level;
    const char* tag;
    int w, h;
  };
  // The last at the content size itself, where the plain images are drawn.
  for (Case c : {Case{1, "words_level1", 960, 640}, Case{8, "words_level8", 960, 640},
                 Case{15, "words_level15", 960, 640}, Case{15, "words_level15_480x320", 480, 320}}) {
    // The checks only see that each picture was written; its looks are for a person to judge. The
    // tags name the files, so they must differ between cases.
    Words s(c.w, c.h);
    s.enter(c.level, 23);
    s.driver->advance(900);
    EXPECT_TRUE(s.driver->screenshot(Words::out(std::string(c.tag) + "_rising.png")));
    s.driver->advance(RISE);
    // The rack's length changes with the level, and the slot positions depend on it.
    const int n = static_cast<int>(s.round().array.size());
    const double y = sg::rack_line_y();
    s.driver->touch("began", sg::slot_x(n, 1), y);
    s.driver->touch("moved", sg::slot_x(n, 2) + 10, y - 18);
    s.driver->advance(80);
    s.driver->touch("moved", sg::slot_x(n, 3) + 12, y - 22);
    s.driver->advance(90);
    EXPECT_TRUE(s.driver->screenshot(Words::out(std::string(c.tag) + "_middrag.png")));
    // The tile is let go and given time to settle before the pass button is tapped, so the drag is
    // over when the flash is pictured.
    s.driver->touch("ended", sg::slot_x(n, 3), y);
    s.driver->advance(400);
    s.tap(s.in_front("pass_button"));
    s.driver->advance(900 + 250 + 150);
    EXPECT_TRUE(s.driver->screenshot(Words::out(std::string(c.tag) + "_flash.png")));
  }
}

}  // namespace
}  // namespace wordstest
