// The sets game scene on the headless backend, played through taps.
#include <gtest/gtest.h>

#include "sets_fixture.h"

namespace setstest {
namespace {

// Plays a whole game at the level with a single set. Finding that set both adds the row and ends
// the game, so one run checks the opening texts, the find and the timed win box.
TEST(SetsScene, LevelOneFindsItsOnlySet) {
  Sets s;
  s.enter(1, 3);
  auto* g = s.game();
  ASSERT_TRUE(g && g->has_deal());
  ASSERT_EQ(g->cards().size(), 4u);
  EXPECT_EQ(g->target(), 1);
  EXPECT_EQ(g->caption()->text(), "1 set");
  EXPECT_EQ(g->message_text()->text(), "Find the only set");
  // All waits run on the engine's virtual clock, so the time checks below are exact and cost no
  // real time.
  const double t0 = s.engine->now_ms();
  // The message starts 400 ms after the call and fades in over another 400, so it is full at 800;
  // the extra 50 ms covers the frame steps.
  s.driver->advance(800 + 50);
  EXPECT_NEAR(g->message_box()->alpha, 1, 1e-9) << "shown 400 ms after the call, over 400 ms";
  ASSERT_EQ(g->ans_sets().size(), 1u);
  s.tap_key(g->ans_sets()[0]);
  EXPECT_EQ(s.plays_of(sg::SETS_PLOP), 1);
  EXPECT_EQ(g->found_count(), 1);
  EXPECT_EQ(s.num_rows(), 1);
  EXPECT_TRUE(g->is_ended());
  const double won = s.engine->now_ms();
  s.driver->advance(550);
  EXPECT_EQ(s.plays_of(sg::SETS_SUCCESS), 1);
  // Tapping and the 550 ms above have already used part of the wait, so the rest is counted from
  // the win itself. It stops at 1750 ms, still before the win box, and 100 ms more brings it.
  s.driver->advance(won + 1750 - s.engine->now_ms());
  EXPECT_EQ(g->num_do_win(), 0);
  s.driver->advance(100);
  EXPECT_EQ(g->num_do_win(), 1);
  EXPECT_EQ(s.text_of("winbox_result"), "you won!");
  (void)t0;
}

TEST(SetsScene, OpeningMessagesOfTheLevels) {
  Sets s;
  s.enter(3, 2);
  EXPECT_EQ(s.game()->message_text()->text(), "Find both sets");
  EXPECT_EQ(s.game()->caption()->text(), "2 sets");
  // Entering again removes the old scene and builds a new one, so the game must be fetched anew
  // through game(); a pointer kept from level 3 would dangle.
  s.enter(5, 2);
  EXPECT_EQ(s.game()->message_text()->text(), "Find all 3 sets");
  EXPECT_EQ(s.game()->caption()->text(), "3 sets");
}

TEST(SetsScene, ANonSetAndASetFoundTwice) {
  Sets s;
  s.enter(5, 4);  // three sets in nine cards
  auto* g = s.game();
  const auto& deal = g->cards();
  // Three cards that are no set.
  std::array<int, 3> miss{};
  bool got = false;
  // Takes the first triple in card order that is no set. Nine cards make 84 triples and only three
  // are sets, so the search finds one. Card numbers start at 1, the deal's indexes at 0.
  for (int a = 1; a <= 9 && !got; ++a)
    for (int b = a + 1; b <= 9 && !got; ++b)
      for (int c = b + 1; c <= 9 && !got; ++c)
        if (!sg::is_set(deal[a - 1].symbol, deal[b - 1].symbol, deal[c - 1].symbol)) {
          miss = {a, b, c};
          got = true;
        }
  ASSERT_TRUE(got);
  for (int n : miss) s.tap_card(n);
  EXPECT_EQ(g->small_message_text()->text(), "Sorry, that is not a set");
  EXPECT_EQ(g->selection().selected().size(), 3u);
  s.driver->advance(250);
  EXPECT_TRUE(g->selection().selected().empty()) << "they drop 200 ms later";
  for (int n : miss) EXPECT_FALSE(g->cards()[static_cast<size_t>(n - 1)].tapped);

  // A set, then the same set in another order.
  auto p = *sg::sets_key_positions(g->ans_sets()[0]);
  // The key's own order is used first. The repeat below taps third, first, second, so it is
  // recognised only if the order of taps does not matter.
  for (int n : p) s.tap_card(n);
  EXPECT_EQ(s.num_rows(), 1);
  s.driver->advance(300);
  s.tap_card(p[2]);
  s.tap_card(p[0]);
  s.tap_card(p[1]);
  // The count runs over the whole test: three triples have been completed by now.
  EXPECT_EQ(s.plays_of(sg::SETS_PLOP), 2);
  EXPECT_EQ(g->small_message_text()->text(), "Set already found");
  EXPECT_EQ(s.num_rows(), 1);
  EXPECT_EQ(g->found_count(), 1);
}

TEST(SetsScene, TheRaisedCardsAlwaysMatchTheSelection) {
  Sets s;
  s.enter(8, 5);
  auto* g = s.game();
  // The taps have a generator of their own with a fixed seed, so the same sequence comes back on
  // each run and does not disturb the app's generator.
  sg::SeededRandom taps(11);
  for (int k = 0; k < 300 && !g->is_ended(); ++k) {
    s.tap_card(taps.integer(1, static_cast<int>(g->cards().size())));
    // The pauses lie on both sides of the 200 ms release, so some taps hit cards still waiting to
    // drop and others come after the drop.
    s.driver->advance(taps.integer(0, 260));
    const auto& sel = g->selection();
    ASSERT_LE(sel.selected().size(), 3u);
    for (size_t i = 0; i < g->cards().size(); ++i)
      EXPECT_EQ(g->cards()[i].tapped, sel.is_raised(static_cast<int>(i))) << "card " << i + 1 << " tap " << k;
  }
}

TEST(SetsScene, PassListsTheUnfoundSetsAndEndsOnce) {
  struct Case {
    int level;
    int found_first;
  };
  for (const Case& c : {Case{8, 0}, Case{12, 1}}) {
    Sets s;
    s.enter(c.level, 6);
    auto* g = s.game();
    for (int f = 0; f < c.found_first; ++f) {
      s.tap_key(g->ans_sets()[static_cast<size_t>(f)]);
      s.driver->advance(300);
    }
    // Sets found before the pass already have their rows, so the pass adds only the others.
    const int unfound = static_cast<int>(g->ans_sets().size()) - c.found_first;
    s.tap(s.in_front("pass_button"));
    const double t = s.engine->now_ms();  // the pass runs as the tap ends
    ASSERT_TRUE(g->is_ended());
    // The rows come 50 ms apart, so 60 ms for each set is enough to list them all.
    s.driver->advance(60.0 * unfound);
    EXPECT_EQ(s.num_rows(), c.found_first + unfound) << c.level;
    const double end = sg::sets_pass_finish_ms(unfound);
    // Goes to 30 ms before the finish, measured from the pass; the 60 ms step after it ends 30 ms
    // past it. The two checks thus hold the end within that window.
    s.driver->advance(t + end - 30 - s.engine->now_ms());
    EXPECT_EQ(g->num_do_win(), 0) << c.level;
    s.driver->advance(60);
    EXPECT_EQ(g->num_do_win(), 1) << c.level;
    EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game");
    // A second pass, or cards tapped now, change nothing.
    s.tap(s.in_front("pass_button"));
    s.tap_card(1);
    s.driver->advance(3000);
    EXPECT_EQ(g->num_do_win(), 1);
    EXPECT_EQ(s.num_rows(), c.found_first + unfound);
  }
}

TEST(SetsScene, PassWithFiveAndWithTwentySetsUnfound) {
  // The ends at 1800 and at 2000 ms.
  Sets s;
  s.enter(8, 9);
  EXPECT_EQ(s.game()->ans_sets().size(), 5u);
  s.enter(12, 9);
  const int n = static_cast<int>(s.game()->ans_sets().size());
  EXPECT_GE(n, 16);
  EXPECT_LE(n, 20);
  // The floor of 1800 ms holds up to 16 sets, where 1000 + 50 * 16 reaches it. Five sets would
  // give 1250 and so still take 1800, while 20 take 2000.
  EXPECT_DOUBLE_EQ(sg::sets_pass_finish_ms(n), std::max(1800.0, 1000.0 + 50 * n));
}

TEST(SetsScene, TheColumnScrollsFromTheSixthRowAndNumbersGetTwoDigits) {
  Sets s;
  s.enter(13, 3);  // 20 to 23 sets
  auto* g = s.game();
  const double start = g->column()->position();
  s.tap(s.in_front("pass_button"));
  s.driver->advance(50.0 * 5 + 10);
  EXPECT_GT(g->column()->group().y, start) << "the sixth row brings the column down";
  // Even 23 rows are out after about 1150 ms, so every row exists when the column is searched.
  s.driver->advance(1500);
  auto row10 = g->column()->group().find("sets_found_row_10");
  ASSERT_TRUE(row10);
  EXPECT_TRUE(std::dynamic_pointer_cast<eng::Group>(row10)->find("num_txt2"));
  auto row9 = std::dynamic_pointer_cast<eng::Group>(g->column()->group().find("sets_found_row_9"));
  ASSERT_TRUE(row9);
  EXPECT_FALSE(row9->find("num_txt2"));
}

TEST(SetsScene, LeavingMidAnimationLeavesNothingRunning) {
  Sets s;
  s.enter(15, 2);
  s.tap(s.in_front("pass_button"));
  // Level 15 has more sets than can be listed in 400 ms, so rows and the win box are still pending
  // when the scene goes. The 5000 ms below outlast them, and a callback that used the removed
  // scene would show itself there.
  s.driver->advance(400);
  s.engine->scenes().go_to("mainmenu");
  s.driver->advance(500);
  s.engine->scenes().remove_scene(sg::SETS_SCENE);
  s.driver->advance(5000);
  EXPECT_FALSE(s.engine->scenes().get(sg::SETS_SCENE));
}

class SetsPictures : public ::testing::TestWithParam<int> {};

TEST_P(SetsPictures, GridsMidGame) {
  const int level = GetParam();
  Sets s(960, 640);
  s.enter(level, 21);
  auto* g = s.game();
  s.driver->advance(3000);
  // One set found, and one card raised.
  s.tap_key(g->ans_sets()[0]);
  s.driver->advance(400);
  s.tap_card(2);
  s.driver->advance(400);
  // Only the saving of the picture is checked; the pixels are compared with nothing.
  EXPECT_TRUE(s.driver->screenshot(Sets::out("sets_level" + std::to_string(level) + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Levels, SetsPictures, ::testing::Values(1, 9, 15));

}  // namespace
}  // namespace setstest
