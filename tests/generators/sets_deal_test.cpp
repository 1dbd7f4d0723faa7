/*
 * Checks the dealing of cards against a brute-force search. all_sets finds the sets of a deal by
 * trying each triple, and its result is compared with what count_sets and create_symbols report.
 * That search itself rests on is_set, which is therefore tested separately with written-out
 * triples and with a property that holds over the whole deck. Random deals come from generators
 * with fixed seeds. expect_sound_deal gathers the conditions that a successful deal must meet.
 */
#include "games/sets_deal.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/log.h"

namespace sg {
namespace {

Card card(int col, int shp, int num, int fil) { return Card{col, shp, num, fil}; }

// Every set of a deal, by brute force over all triples.
std::vector<std::string> all_sets(const std::vector<Card>& deal) {
  // Positions count from 1 and i < j < k, so the keys come out in numeric order: a key starting
  // with 2 precedes one starting with 10, which sorting them as text would reverse.
  std::vector<std::string> keys;
  const int n = static_cast<int>(deal.size());
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      for (int k = j + 1; k <= n; ++k)
        if (is_set(deal[static_cast<size_t>(i - 1)], deal[static_cast<size_t>(j - 1)], deal[static_cast<size_t>(k - 1)]))
          keys.push_back(std::to_string(i) + "_" + std::to_string(j) + "_" + std::to_string(k));
  return keys;
}

// Gives std::set an ordering over the four attributes, so two cards merge into one entry only when
// all four are equal.
auto as_tuple(const Card& c) { return std::make_tuple(c.col, c.shp, c.num, c.fil); }

TEST(CardChoices, EightyOneDifferentCardsInOrder) {
  const auto& deck = card_choices();
  ASSERT_EQ(deck.size(), 81u);
  std::set<std::tuple<int, int, int, int>> distinct;
  for (const auto& c : deck) distinct.insert(as_tuple(c));
  EXPECT_EQ(distinct.size(), 81u);
  // Index 1 changes only fil and index 3 only num, so fil runs through its three values before num
  // moves on.
  EXPECT_EQ(deck[0], card(0, 0, 0, 0));
  EXPECT_EQ(deck[1], card(0, 0, 0, 1));
  EXPECT_EQ(deck[3], card(0, 0, 1, 0));
  // The number's name is one above its value: num 0 reads "1" and num 2 reads "3".
  EXPECT_EQ(deck[0].col_name() + deck[0].shp_name() + deck[0].num_name() + deck[0].fil_name(), "redsquare1empty");
  EXPECT_EQ(deck[80].col_name() + deck[80].shp_name() + deck[80].num_name() + deck[80].fil_name(), "bluetriangle3full");
}

TEST(IsSet, KnownTriplesInAnyOrder) {
  // colour: red 0 green 1 blue 2; shape: square 0 circle 1 triangle 2; fill: empty 0 half 1 full 2
  struct Case {
    Card a, b, c;
    bool set;
  };
  // The fourth row shows that is_set does not require distinct cards. In the last row only the
  // fill spoils the set: its values are 0, 0, 1, while colours and numbers all differ and the
  // shape is shared.
  const Case cases[] = {
      {card(0, 0, 0, 0), card(1, 1, 1, 1), card(2, 2, 2, 2), true},   // all different
      {card(0, 0, 0, 0), card(0, 0, 1, 0), card(0, 0, 2, 0), true},   // only the number differs
      {card(0, 0, 0, 0), card(0, 0, 0, 1), card(1, 0, 0, 2), false},  // two reds and a green
      {card(0, 0, 0, 0), card(0, 0, 0, 0), card(0, 0, 0, 0), true},
      {card(0, 1, 2, 0), card(1, 1, 0, 0), card(2, 1, 1, 1), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_set(c.a, c.b, c.c), c.set);
    EXPECT_EQ(is_set(c.c, c.a, c.b), c.set);
    EXPECT_EQ(is_set(c.b, c.c, c.a), c.set);
    EXPECT_EQ(is_set(c.b, c.a, c.c), c.set);
  }
}

// In each attribute two equal values force the same third value, and two different ones force the
// remaining value. For (0,0,0,0) and (0,1,2,0) the third card is (0,2,1,0).
TEST(IsSet, EveryPairIsCompletedByExactlyOneOtherCard) {
  const auto& deck = card_choices();
  for (size_t i = 0; i < deck.size(); ++i)
    for (size_t j = i + 1; j < deck.size(); ++j) {
      int thirds = 0;
      // Searches the whole deck rather than from j + 1, because the completing card may lie before
      // either of the pair.
      for (size_t k = 0; k < deck.size(); ++k)
        if (k != i && k != j && is_set(deck[i], deck[j], deck[k])) ++thirds;
      ASSERT_EQ(thirds, 1) << i << " " << j;
    }
}

TEST(SetKey, AscendingNumericPositions) {
  EXPECT_EQ(set_key(9, 2, 5), "2_5_9");
  EXPECT_EQ(set_key(10, 2, 3), "2_3_10");
  EXPECT_EQ(set_key(1, 2, 3), "1_2_3");
}

TEST(CountSets, ExactUpToTheMaximumThenStopsOneAbove) {
  // One generator serves all trials, so each shuffle depends on the draws of the trials before it.
  SeededRandom rng(21);
  for (int trial = 0; trial < 100; ++trial) {
    std::vector<Card> deck = card_choices();
    shuffle(deck, rng);
    // Deal sizes cycle from 12 (trial 0) to 24 (trial 12) cards.
    std::vector<Card> deal(deck.begin(), deck.begin() + 12 + trial % 13);
    auto keys = all_sets(deal);
    int total = static_cast<int>(keys.size());
    // A maximum of 1000 is out of reach: 24 cards form 276 pairs and each set uses three of them,
    // so there are at most 92 sets.
    SetCount full = count_sets(deal, 1000);
    EXPECT_EQ(full.count, total);
    EXPECT_EQ(full.keys, keys);
    // A card is marked when it belongs to at least one set, however many share it.
    std::vector<bool> marks(deal.size(), false);
    for (size_t i = 0; i < deal.size(); ++i)
      for (size_t j = i + 1; j < deal.size(); ++j)
        for (size_t k = j + 1; k < deal.size(); ++k)
          if (is_set(deal[i], deal[j], deal[k])) marks[i] = marks[j] = marks[k] = true;
    EXPECT_EQ(full.marked, marks);
    if (total >= 2) {
      // Half the total keeps maximum + 1 within the sets that exist: with 7 sets the maximum is 3
      // and counting ends at 4, with the first four keys.
      int maximum = total / 2;
      SetCount early = count_sets(deal, maximum);
      EXPECT_EQ(early.count, maximum + 1);
      EXPECT_EQ(early.keys, std::vector<std::string>(keys.begin(), keys.begin() + maximum + 1));
    }
  }
}

// The ASSERT leaves only this helper, not the test that called it. Both bounds are inclusive.
void expect_sound_deal(const SetsDeal& deal, int n, int minimum, int maximum) {
  ASSERT_EQ(deal.cards.size(), static_cast<size_t>(n));
  std::set<std::tuple<int, int, int, int>> distinct;
  for (const auto& c : deal.cards) distinct.insert(as_tuple(c));
  EXPECT_EQ(distinct.size(), deal.cards.size());
  auto keys = all_sets(deal.cards);
  EXPECT_EQ(deal.count, static_cast<int>(keys.size()));
  EXPECT_GE(deal.count, minimum);
  EXPECT_LE(deal.count, maximum);
  EXPECT_EQ(deal.ans_sets, keys);  // every set, in numeric lexicographic order
}

TEST(CreateSymbols, EveryLevelDealsItsCountOfSets) {
  int alerts = 0;
  AlertFn on_alert = [&](const std::string&, const std::string&) { ++alerts; };
  for (int level = 1; level <= 15; ++level) {
    SetsLevel l = sets_level(level);
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      // Levels stay below 31, so each pair of level and seed gets its own generator seed: level 15
      // with seed 1 gives 46, level 1 with seed 2 gives 63.
      SeededRandom rng(seed * 31 + static_cast<uint64_t>(level));
      auto deal = create_symbols(l.rows * l.columns, l.minimum, l.maximum, rng, on_alert);
      ASSERT_TRUE(deal.has_value()) << "level " << level << " seed " << seed;
      expect_sound_deal(*deal, l.rows * l.columns, l.minimum, l.maximum);
    }
  }
  EXPECT_EQ(alerts, 0);
}

TEST(CreateSymbols, FourCardsWithOneSet) {
  SeededRandom rng(4);
  for (int trial = 0; trial < 50; ++trial) {
    auto deal = create_symbols(4, 1, 1, rng, nullptr);
    ASSERT_TRUE(deal.has_value());
    expect_sound_deal(*deal, 4, 1, 1);
    EXPECT_EQ(deal->ans_sets.size(), 1u);
  }
}

TEST(CreateSymbols, ImpossibleDealGivesNothingAndOneAlert) {
  // Two sets among four cards would share two cards, and two cards have one third.
  std::vector<std::pair<std::string, std::string>> alerts;
  SeededRandom rng(8);
  auto deal = create_symbols(4, 2, 2, rng, [&](const std::string& t, const std::string& m) { alerts.emplace_back(t, m); });
  EXPECT_FALSE(deal.has_value());
  // Must stop the test here when no alert came, since the next lines read alerts[0].
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].first, "BUG");
  EXPECT_EQ(alerts[0].second, "BUG in create_symbols");
  EXPECT_NE(eng::take_log_capture().find("BUG in create_symbols"), std::string::npos);
}

TEST(CreateSymbols, AttemptsPastTheLimitAlertAtOnce) {
  int alerts = 0;
  SeededRandom rng(8);
  // The same request succeeds in FourCardsWithOneSet, so only the last argument, 1001, makes this
  // one fail.
  auto deal = create_symbols(4, 1, 1, rng, [&](const std::string&, const std::string&) { ++alerts; }, 1001);
  EXPECT_FALSE(deal.has_value());
  EXPECT_EQ(alerts, 1);
  eng::take_log_capture();
}

TEST(CreateSymbols, OutOfRangeCardCountsAreClamped) {
  SeededRandom rng(2);
  auto whole_deck = create_symbols(200, 0, 100000, rng, nullptr);
  ASSERT_TRUE(whole_deck.has_value());
  EXPECT_EQ(whole_deck->cards.size(), 81u);
  EXPECT_EQ(whole_deck->count, 1080);  // every pair completed once: 81 * 80 / 6
  auto none = create_symbols(-3, 0, 0, rng, nullptr);
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->cards.empty());
  eng::take_log_capture();
}

TEST(SetsLevel, Table) {
  struct Case {
    int level, rows, columns, minimum, maximum;
  };
  const Case cases[] = {{1, 2, 2, 1, 1}, {3, 2, 3, 2, 2}, {9, 3, 5, 7, 7}, {11, 4, 5, 10, 15}, {15, 4, 6, 27, 30}};
  for (const auto& c : cases) {
    SetsLevel l = sets_level(c.level);
    EXPECT_EQ(std::tie(l.rows, l.columns, l.minimum, l.maximum), std::tie(c.rows, c.columns, c.minimum, c.maximum));
  }
  // A level above 15 still gets a maximum, the same 30 as level 15.
  EXPECT_EQ(sets_level(16).maximum, 30);
  eng::take_log_capture();
}

}  // namespace
}  // namespace sg
