// The memory game played as a user plays it: from the menu tile to the result box and
// "play again"; and pictures of tables mid-game with cards face up.
#include <gtest/gtest.h>

#include "memory_fixture.h"
#include "menus/mainmenu.h"

namespace memorytest {
namespace {

bool settle_on(Memory& s, const std::string& scene) {
  const double end = s.engine->now_ms() + 5000;
  while (s.engine->now_ms() < end) {
    s.driver->advance(FRAME);
    if (!s.engine->scenes().is_changing() && s.engine->scenes().current_name() == scene) return true;
  }
  return false;
}

TEST(MemoryPlay, FromTheMenuTileToTheResultBoxAndPlayAgain) {
  Memory s;
  s.set_level(2);
  sg::MainMenu* menu = sg::find_mainmenu(*s.engine);
  ASSERT_TRUE(menu);
  s.driver->advance(1500);
  eng::Group* tile = menu->tile("memory");
  ASSERT_TRUE(tile);
  eng::Point p = tile->local_to_content({0, 0});
  s.driver->tap(p.x, p.y);
  ASSERT_TRUE(settle_on(s, sg::CONCENTRATION_SCENE));
  auto* first = s.game();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->cards().size(), 12u);

  s.clear_table();
  EXPECT_TRUE(first->is_locked());
  s.driver->advance(1700 + 300);
  EXPECT_EQ(s.text_of("winbox_result"), "you didn't make any mistakes!");
  EXPECT_EQ(s.text_of("winbox_next_label"), "play again");

  s.tap(s.in_front("winbox_next"));
  s.driver->advance(200);
  ASSERT_TRUE(settle_on(s, sg::CONCENTRATION_SCENE));
  auto* again = s.game();
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->is_locked());
  EXPECT_FALSE(s.in_front("winbox_front"));
  EXPECT_EQ(again->board().cards_on_table(), 12);
  EXPECT_EQ(again->board().misses(), 0);

  s.tap_pass();
  s.driver->advance(3000 + 300);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game");
  EXPECT_EQ(again->num_wins(), 1);
}

class MemoryPictures : public ::testing::TestWithParam<int> {};

// A table mid-game: some pairs found, a failed pair face up, a first card turning; and the
// whole table shown by the pass.
TEST_P(MemoryPictures, TablesMidGameAndShown) {
  const int level = GetParam();
  Memory s(960, 640);
  s.enter(level, 31);
  const std::string tag = "memory_level" + std::to_string(level);
  EXPECT_TRUE(s.driver->screenshot(Memory::out(tag + "_start.png")));
  auto* g = s.game();
  const int n = static_cast<int>(g->cards().size());
  // Find a few pairs.
  for (int k = 0; k + 1 < n && k < n / 3; k += 2) {
    s.tap_card(k);
    s.tap_card(k + 1);
  }
  // A failed pair, then a card of a new try.
  const int a = n - 1, b = s.other_than(n - 1, {n - 2});
  s.tap_card(a);
  s.tap_card(b);
  s.driver->advance(400);
  EXPECT_TRUE(s.driver->screenshot(Memory::out(tag + "_midgame.png")));
  s.driver->advance(400);  // the third pair flies off
  const int c = n - 2;
  s.tap_card(c);
  s.driver->advance(120);  // mid-turn
  EXPECT_TRUE(s.driver->screenshot(Memory::out(tag + "_flight.png")));
  s.tap_pass();
  s.driver->advance(800);
  EXPECT_TRUE(s.driver->screenshot(Memory::out(tag + "_shown.png")));
  s.driver->advance(2500);
  EXPECT_TRUE(s.driver->screenshot(Memory::out(tag + "_result.png")));
}

INSTANTIATE_TEST_SUITE_P(Levels, MemoryPictures, ::testing::Values(1, 8, 15));

// The smallest cards on a large screen (the @4x art), every symbol shown.
TEST(MemoryPicturesLarge, HardestTableShownAt1920) {
  Memory s(1920, 1080);
  s.enter(15, 31);
  s.tap_pass();
  s.driver->advance(800);
  EXPECT_TRUE(s.driver->screenshot(Memory::out("memory_level15_shown_1920.png")));
}

}  // namespace
}  // namespace memorytest
