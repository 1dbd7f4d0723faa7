// The sets game's rules without a scene: card places and faces, texts, the pass order and
// the selection of raised cards.
#include <gtest/gtest.h>

#include "app/app.h"
#include "games/gamescreen_sets.h"

namespace {

using sg::Card;
using sg::SetsSelection;

TEST(SetsRules, LevelOneCardPlaces) {
  const std::vector<eng::Point> want = {{265, 115}, {265, 185}, {315, 115}, {315, 185}};
  for (int k = 1; k <= 4; ++k) {
    const eng::Point p = sg::sets_card_place(k, 2, 2);
    EXPECT_DOUBLE_EQ(p.x, want[static_cast<size_t>(k - 1)].x) << k;
    EXPECT_DOUBLE_EQ(p.y, want[static_cast<size_t>(k - 1)].y) << k;
  }
  // Four rows: the smaller cells, the grid still centred on (CX + 50, CY - 10).
  EXPECT_DOUBLE_EQ(sg::sets_cell(4).w, 45);
  EXPECT_DOUBLE_EQ(sg::sets_cell(3).h, 70);
  const eng::Point first = sg::sets_card_place(1, 4, 6), last = sg::sets_card_place(24, 4, 6);
  EXPECT_DOUBLE_EQ((first.x + last.x) / 2, sg::CX + 50);
  EXPECT_DOUBLE_EQ((first.y + last.y) / 2, sg::CY - 10);
}

TEST(SetsRules, FramesAndNamesFollowTheShapeNotTheDeckOrder) {
  // Deck order: square 0, circle 1, triangle 2; colours red, green, blue; fills empty,
  // half, full.
  EXPECT_EQ(sg::sets_symbol_frame(Card{0, 2, 0, 1}), 11);  // red half triangle
  EXPECT_EQ(sg::sets_symbol_name(Card{0, 2, 0, 1}), "trh");
  EXPECT_EQ(sg::sets_symbol_frame(Card{0, 0, 0, 0}), 1);   // red empty square
  // A circle card is drawn from the circle frames (19 to 27), never as a triangle.
  for (int col = 0; col < 3; ++col)
    for (int fil = 0; fil < 3; ++fil) {
      const int f = sg::sets_symbol_frame(Card{col, 1, 0, fil});
      EXPECT_GE(f, 19);
      EXPECT_LE(f, 27);
      EXPECT_EQ(sg::sets_symbol_name(Card{col, 1, 0, fil})[0], 'c');
    }
  EXPECT_EQ(sg::sets_symbol_name(Card{2, 1, 2, 2}), "cbf");
}

TEST(SetsRules, CopiesOnACard) {
  EXPECT_DOUBLE_EQ(sg::sets_copy_size(1, 3), 30);
  EXPECT_DOUBLE_EQ(sg::sets_copy_size(3, 3), 17);
  EXPECT_DOUBLE_EQ(sg::sets_copy_size(2, 4), 18);
  const auto two = sg::sets_copy_offsets(2, 63);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_DOUBLE_EQ(two[0].x, -8 * 0.9);
  EXPECT_DOUBLE_EQ(two[1].y, 12 * 0.9);
  EXPECT_EQ(sg::sets_copy_offsets(3, 70).size(), 3u);
  EXPECT_DOUBLE_EQ(sg::sets_small_copy_size(3), 7);
}

TEST(SetsRules, Texts) {
  EXPECT_EQ(sg::sets_opening_message(1), "Find the only set");
  EXPECT_EQ(sg::sets_opening_message(2), "Find both sets");
  EXPECT_EQ(sg::sets_opening_message(3), "Find all 3 sets");
  EXPECT_EQ(sg::sets_caption(1), "1 set");
  EXPECT_EQ(sg::sets_caption(3), "3 sets");
}

TEST(SetsRules, KeysAndThePassOrder) {
  EXPECT_EQ(sg::sets_key_positions("2_5_9"), (std::array<int, 3>{2, 5, 9}));
  for (const char* bad : {"", "1_2", "1_2_3_4", "a_b_c", "1__3", "1_2_"}) EXPECT_FALSE(sg::sets_key_positions(bad)) << bad;
  // Numbers differ: listed by number; numbers alike: in key order.
  std::vector<Card> deal = {Card{0, 0, 2, 0}, Card{1, 0, 0, 0}, Card{2, 0, 1, 0}, Card{0, 1, 0, 0}, Card{0, 2, 0, 1}};
  EXPECT_EQ(sg::sets_pass_order({1, 2, 3}, deal), (std::array<int, 3>{2, 3, 1}));
  EXPECT_EQ(sg::sets_pass_order({2, 4, 5}, deal), (std::array<int, 3>{2, 4, 5}));
  EXPECT_DOUBLE_EQ(sg::sets_pass_finish_ms(5), 1800);
  EXPECT_DOUBLE_EQ(sg::sets_pass_finish_ms(20), 2000);
}

// The invariant every case keeps: the selected cards are raised and in tap order, 0 to 3
// of them, and nothing else is raised but a found set's cards until their release.
void expect_consistent(const SetsSelection& s) {
  EXPECT_LE(s.selected().size(), 3u);
  for (int c : s.selected()) EXPECT_TRUE(s.is_raised(c));
}

TEST(SetsSelection, TappingARaisedCardTakesItOut) {
  SetsSelection s;
  s.tap(1);
  s.tap(2);
  auto step = s.tap(1);
  EXPECT_EQ(step.lower, (std::vector<int>{1}));
  EXPECT_EQ(s.selected(), (std::vector<int>{2}));
  step = s.tap(1);  // and back in, now second
  EXPECT_EQ(step.raise, (std::vector<int>{1}));
  EXPECT_EQ(s.selected(), (std::vector<int>{2, 1}));
  expect_consistent(s);
}

TEST(SetsSelection, ANonSetStaysUpUntilItsReleaseOrTheNextCard) {
  SetsSelection s;
  s.tap(1);
  s.tap(2);
  auto step = s.tap(3);
  ASSERT_TRUE(step.judged);
  EXPECT_EQ(*step.judged, (std::array<int, 3>{1, 2, 3}));
  const int gen = s.judged(false);
  EXPECT_TRUE(s.awaiting_release());
  // A fourth card within the 200 ms: the three drop at once, it starts a new selection.
  step = s.tap(4);
  EXPECT_EQ(step.lower, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(step.raise, (std::vector<int>{4}));
  EXPECT_FALSE(step.judged);
  EXPECT_EQ(s.selected(), (std::vector<int>{4}));
  // The stale release does nothing to the new selection.
  EXPECT_TRUE(s.release(gen).lower.empty());
  EXPECT_EQ(s.selected(), (std::vector<int>{4}));
  expect_consistent(s);
}

TEST(SetsSelection, ANonSetDropsAtItsRelease) {
  SetsSelection s;
  for (int c : {5, 6, 7}) s.tap(c);
  const int gen = s.judged(false);
  auto step = s.release(gen);
  EXPECT_EQ(step.lower, (std::vector<int>{5, 6, 7}));
  EXPECT_TRUE(s.selected().empty());
  EXPECT_FALSE(s.awaiting_release());
}

TEST(SetsSelection, TappingACardOfAJudgedTripleTakesOnlyItOut) {
  SetsSelection s;
  for (int c : {1, 2, 3}) s.tap(c);
  const int gen = s.judged(false);
  auto step = s.tap(2);
  EXPECT_EQ(step.lower, (std::vector<int>{2}));
  EXPECT_EQ(s.selected(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(s.release(gen).lower.empty()) << "the player changed the triple";
  // The next card completes a new triple of three real cards.
  step = s.tap(4);
  ASSERT_TRUE(step.judged);
  EXPECT_EQ(*step.judged, (std::array<int, 3>{1, 3, 4}));
  expect_consistent(s);
}

TEST(SetsSelection, AFoundSetDropsAndItsCardsCanStartTheNextTry) {
  SetsSelection s;
  for (int c : {1, 2, 3}) s.tap(c);
  const int gen = s.judged(true);
  EXPECT_TRUE(s.selected().empty());
  EXPECT_EQ(s.dropping(), (std::vector<int>{1, 2, 3}));
  // A new card, then one of the found set's cards still up: both selected, no raise
  // needed for the second.
  s.tap(7);
  auto step = s.tap(2);
  EXPECT_TRUE(step.raise.empty());
  EXPECT_EQ(s.selected(), (std::vector<int>{7, 2}));
  // The release lowers only the set's cards that are not selected again.
  step = s.release(gen);
  EXPECT_EQ(step.lower, (std::vector<int>{1, 3}));
  EXPECT_EQ(s.selected(), (std::vector<int>{7, 2}));
  EXPECT_TRUE(s.is_raised(2));
  expect_consistent(s);
}

TEST(SetsSelection, ClearLowersEverything) {
  SetsSelection s;
  for (int c : {1, 2, 3}) s.tap(c);
  s.judged(true);
  s.tap(4);
  auto step = s.clear();
  EXPECT_EQ(step.lower.size(), 4u);
  EXPECT_TRUE(s.selected().empty());
  EXPECT_TRUE(s.dropping().empty());
}

TEST(SetsDeal, ALevelThatCannotBeDealtGivesNothingAndAlertsOnce) {
  sg::SeededRandom rng(1);
  int alerts = 0;
  // Four cards can never hold two sets.
  auto deal = sg::sets_deal_for(sg::SetsLevel{2, 2, 2, 2}, rng, [&](const std::string&, const std::string&) { ++alerts; });
  EXPECT_FALSE(deal);
  EXPECT_EQ(alerts, 1);
  auto ok = sg::sets_deal_for(sg::sets_level(15), rng, {});
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->cards.size(), 24u);
  EXPECT_GE(ok->count, 27);
}

}  // namespace
