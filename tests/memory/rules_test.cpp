// The memory game's rules without a scene: the level table, the deal and the miss rules.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "games/concentration_rules.h"

namespace {

using sg::ConcentrationBoard;
using sg::TurnKind;

TEST(ConcentrationLevels, TableOfGridsPoolsAndCardSizes) {
  // Cards has its own column because rows times cols does not always give it: level 1 has 9 cells
  // but 8 cards. ntimes is the most pairs one symbol may supply, so symbols times ntimes is the
  // size of the pool in pairs.
  struct Row {
    int level, rows, cols, cards, symbols, ntimes;
    double w, h, step_y, shadow;
  };
  const Row rows[] = {
      {1, 3, 3, 8, 3, 3, 50, 70, 70, 3},    {2, 3, 4, 12, 4, 2, 50, 70, 70, 3},   {3, 3, 4, 12, 6, 2, 50, 70, 70, 3},
      {4, 3, 4, 12, 12, 1, 50, 70, 70, 3},  {5, 4, 4, 16, 4, 3, 50, 70, 70, 3},   {6, 4, 4, 16, 6, 2, 50, 70, 70, 3},
      {7, 4, 4, 16, 12, 1, 50, 70, 70, 3},  {8, 4, 5, 20, 5, 2, 50, 70, 70, 3},   {9, 4, 5, 20, 8, 2, 50, 70, 70, 3},
      {10, 4, 5, 20, 12, 1, 50, 70, 70, 3}, {11, 5, 6, 30, 10, 2, 40, 56, 56, 2.4}, {12, 5, 6, 30, 12, 2, 40, 56, 56, 2.4},
      {13, 6, 6, 36, 12, 2, 35, 49, 47, 2.1}, {14, 6, 7, 42, 12, 2, 35, 49, 47, 2.1}, {15, 6, 8, 48, 12, 2, 35, 49, 47, 2.1},
  };
  for (const Row& r : rows) {
    const sg::ConcentrationLevel lv = sg::concentration_level(r.level);
    EXPECT_EQ(lv.level, r.level);
    EXPECT_EQ(lv.rows, r.rows) << r.level;
    EXPECT_EQ(lv.cols, r.cols) << r.level;
    EXPECT_EQ(lv.cards(), r.cards) << r.level;
    EXPECT_EQ(lv.symbols, r.symbols) << r.level;
    EXPECT_EQ(lv.ntimes, r.ntimes) << r.level;
    // A deal draws its pairs from the pool, so the pool must hold at least that many. Level 1
    // needs 4 of 9 pairs; levels 8 and 15 use theirs up exactly, 10 = 5 x 2 and 24 = 12 x 2.
    EXPECT_LE(lv.pairs, lv.symbols * lv.ntimes) << r.level;
    EXPECT_DOUBLE_EQ(lv.card_w, r.w) << r.level;
    EXPECT_DOUBLE_EQ(lv.card_h, r.h) << r.level;
    // Columns stand exactly one card width apart, so neighbours touch. Rows have their own step:
    // on levels 13 to 15 it is 47 for a card 49 high, so rows overlap by 2 points.
    EXPECT_DOUBLE_EQ(lv.step_x, r.w) << r.level;
    EXPECT_DOUBLE_EQ(lv.step_y, r.step_y) << r.level;
    EXPECT_DOUBLE_EQ(lv.shadow_offset, r.shadow) << r.level;
  }
}

// Both the level number and the grid are checked, so a clamped request must report the level
// really played and not the number asked for.
TEST(ConcentrationLevels, OutOfRangeLevelsPlayTheNearestOne) {
  EXPECT_EQ(sg::concentration_level(0).level, 1);
  EXPECT_EQ(sg::concentration_level(-4).cards(), 8);
  EXPECT_EQ(sg::concentration_level(16).level, 15);
  EXPECT_EQ(sg::concentration_level(1000).cards(), 48);
}

TEST(ConcentrationLayout, CardsFormABlockCentredOnTheTable) {
  struct Case {
    int level, col, row;
    double x, y;
  };
  // A centre is the table's centre plus the cell's distance from the middle of the grid, in steps.
  // Level 15, column 1 of 8: 240 - 3.5 x 35 = 117.5; row 1 of 6: 160 - 2.5 x 47 = 42.5.
  const Case cases[] = {
      {1, 1, 1, 190, 90},  {1, 3, 2, 290, 160}, {1, 2, 3, 240, 230},      // 3 x 3, 50 x 70
      {2, 1, 1, 165, 90},  {2, 4, 3, 315, 230},                           // 3 x 4
      {11, 1, 1, 140, 48}, {11, 6, 5, 340, 272},                          // 5 x 6, 40 x 56
      {15, 1, 1, 117.5, 42.5}, {15, 8, 6, 362.5, 277.5},                  // 6 x 8: rows 47 apart
  };
  for (const Case& c : cases) {
    const auto at = sg::card_centre(sg::concentration_level(c.level), c.col, c.row, 240, 160);
    EXPECT_DOUBLE_EQ(at.x, c.x) << c.level << " " << c.col << "," << c.row;
    EXPECT_DOUBLE_EQ(at.y, c.y) << c.level << " " << c.col << "," << c.row;
  }
  const auto cells = sg::concentration_cells(3, 3);
  ASSERT_EQ(cells.size(), 8u);
  // Nine cells cannot all be paired, so the last one is left out; the 8 that remain make 4 pairs.
  for (const auto& c : cells) EXPECT_FALSE(c.col == 3 && c.row == 3);
  EXPECT_EQ(sg::concentration_cells(3, 4).size(), 12u) << "only the 3 x 3 grid leaves a cell empty";
  EXPECT_EQ(sg::concentration_cells(6, 8).size(), 48u);
}

// Every level over many seeds: one card per cell, pairs of equal symbols numbered 2p - 1
// and 2p, no symbol with more pairs than its copies, and the whole pool where it fits.
TEST(ConcentrationDeal, EveryLevelDealsPairsOntoDistinctCells) {
  // Indexed by level - 1, so a new level needs an entry here as well as a row in the table test.
  const int want_cards[] = {8, 12, 12, 12, 16, 16, 16, 20, 20, 20, 30, 30, 36, 42, 48};
  for (int level = 1; level <= sg::CONCENTRATION_LEVELS; ++level) {
    const auto lv = sg::concentration_level(level);
    std::set<int> symbols_ever;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      // Fixed seeds make a failure repeatable. The level stays below 977, so no two combinations
      // of level and seed share a generator seed.
      sg::SeededRandom rng(seed * 977 + level);
      const auto cards = sg::deal_concentration(lv, rng);
      ASSERT_EQ(static_cast<int>(cards.size()), want_cards[level - 1]) << "level " << level;
      std::set<std::pair<int, int>> cells;
      std::map<int, int> per_symbol;
      for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].num, static_cast<int>(i) + 1);
        EXPECT_GE(cards[i].col, 1);
        EXPECT_LE(cards[i].col, lv.cols);
        EXPECT_GE(cards[i].row, 1);
        EXPECT_LE(cards[i].row, lv.rows);
        // insert reports false in second when the cell is already in the set, which is how a
        // doubled cell shows up.
        EXPECT_TRUE(cells.insert({cards[i].col, cards[i].row}).second) << "two cards on one cell";
        EXPECT_GE(cards[i].symbol, 1);
        EXPECT_LE(cards[i].symbol, lv.symbols);
        ++per_symbol[cards[i].symbol];
        symbols_ever.insert(cards[i].symbol);
        // Odd indices hold the second card of a pair: index 1 is card 2 and must match card 1 at
        // index 0. Symbols may repeat between pairs, so nothing is asked of even indices.
        if (i % 2 == 1) {
          EXPECT_EQ(cards[i].symbol, cards[i - 1].symbol) << "level " << level;
        }
      }
      if (level == 1) {
        EXPECT_FALSE(cells.count({3, 3})) << "cell (3,3) stays empty";
      }
      // The map counts cards while ntimes counts pairs, hence the factor 2: on level 1 a symbol
      // may have up to 2 x 3 = 6 cards.
      for (const auto& [s, n] : per_symbol) EXPECT_LE(n, 2 * lv.ntimes) << "level " << level;
      // Only on these two levels does the deal need the whole pool, so the count per symbol is
      // certain: ntimes is 2 on both, which gives 4 cards. Elsewhere the spread depends on the
      // seed.
      if (level == 8 || level == 15) {
        EXPECT_EQ(static_cast<int>(per_symbol.size()), lv.symbols) << "level " << level;
        for (const auto& [s, n] : per_symbol) EXPECT_EQ(n, 4) << "every symbol twice, level " << level;
      }
    }
    // The symbols on the table are a random choice from the pool.
    EXPECT_EQ(static_cast<int>(symbols_ever.size()), lv.symbols) << "level " << level;
  }
}

// Guards against a deal that spreads symbols too evenly. Level 1 draws 4 pairs from 3 symbols, so
// 3 + 1 + 0 has to be possible; the search stops at the first seed that shows it, 6 cards of one
// symbol.
TEST(ConcentrationDeal, LevelOneCanGiveOneSymbolThreePairs) {
  bool three = false;
  for (uint64_t seed = 1; seed <= 200 && !three; ++seed) {
    sg::SeededRandom rng(seed);
    std::map<int, int> n;
    for (const auto& c : sg::deal_concentration(sg::concentration_level(1), rng)) ++n[c.symbol];
    for (const auto& [s, k] : n) three = three || k == 6;
  }
  EXPECT_TRUE(three);
}

// ---- the miss rules ----

// A step of a scenario: a tap on the card at this index, or BACK: the delayed turn-back
// of the last failed try.
constexpr int BACK = -1;

// The position in symbols is the card index used by steps, and misses is the total after the last
// step, not a count per try.
struct Scenario {
  const char* name;
  std::vector<int> symbols;
  std::vector<int> steps;
  int misses;
};

// Cards A A B B C C (indices 0-5) unless a scenario deals its own.
const std::vector<int> AABBCC = {1, 1, 2, 2, 3, 3};

TEST(ConcentrationMisses, Scenarios) {
  // Trace of (a): 0 and 2 fail, but nothing had been seen, so no miss. After BACK, card 1 is an A
  // whose match 0 is known, and 4 is wrong: one miss. In "found pairs leave what was seen", 1 and
  // 0 are taken, so card 2 has no known match left and its failure with 6 is free.
  const Scenario scenarios[] = {
      {"the first failed try", AABBCC, {0, 2}, 0},
      {"(a) the first card's match had been seen", AABBCC, {0, 2, BACK, 1, 4}, 1},
      {"(b) the wrong second card had been turned before", AABBCC, {0, 2, BACK, 4, 2}, 1},
      {"(a) and (b) together count once", AABBCC, {0, 2, BACK, 1, 2}, 1},
      {"a seen first card, then an unseen wrong card", AABBCC, {0, 2, BACK, 0, 4}, 0},
      {"a seen first card, then its match", AABBCC, {0, 2, BACK, 2, 3}, 0},
      {"a third card cuts the failed pair short", AABBCC, {0, 2, 4, 5}, 0},
      {"the cut pair is remembered", AABBCC, {0, 2, 4, 1, 3, 5}, 1},
      {"any seen card of the symbol counts as its match", {1, 1, 1, 1, 2, 2}, {0, 4, BACK, 2, 5}, 1},
      {"found pairs leave what was seen", {1, 1, 1, 1, 2, 2, 3, 3}, {0, 4, BACK, 1, 0, 2, 6}, 0},
      {"two misses in two tries", AABBCC, {0, 2, BACK, 1, 4, BACK, 3, 5}, 2},
      {"a face-up card tapped again does nothing", AABBCC, {0, 0, 2}, 0},
  };
  for (const Scenario& sc : scenarios) {
    ConcentrationBoard b(sc.symbols);
    // Holds the id of the latest mismatch, so a BACK step is valid only after a failed try that no
    // later tap has cut short; the size check below fails otherwise.
    uint64_t last = 0;
    for (int step : sc.steps) {
      if (step == BACK) {
        EXPECT_EQ(b.turn_back(last).size(), 2u) << sc.name;
        continue;
      }
      const auto out = b.turn(step);
      if (out.kind == TurnKind::Mismatch) last = out.try_id;
    }
    EXPECT_EQ(b.misses(), sc.misses) << sc.name;
  }
}

TEST(ConcentrationBoardTurns, TriesAndWhatTheyTurn) {
  ConcentrationBoard b(AABBCC);
  auto first = b.turn(0);
  EXPECT_EQ(first.kind, TurnKind::First);
  EXPECT_EQ(b.up_count(), 1);
  EXPECT_EQ(b.turn(0).kind, TurnKind::Ignored) << "the lone first card";
  auto miss = b.turn(2);
  EXPECT_EQ(miss.kind, TurnKind::Mismatch);
  EXPECT_EQ(miss.first, 0);
  EXPECT_EQ(miss.second, 2);
  // The keys are card numbers, one more than the index, and the values are symbols: index 0 gives
  // {1, 1} and index 2 gives {3, 2}.
  EXPECT_EQ(b.symbols_seen(), (std::map<int, int>{{1, 1}, {3, 2}}));
  auto third = b.turn(4);
  EXPECT_EQ(third.kind, TurnKind::First);
  EXPECT_EQ(third.turned_down, (std::vector<int>{0, 2}));
  EXPECT_FALSE(b.cards()[0].tapped);
  EXPECT_FALSE(b.cards()[2].tapped);
  EXPECT_TRUE(b.turn_back(miss.try_id).empty()) << "the cut pair's own turn-back does nothing";
  EXPECT_EQ(b.up_count(), 1);
  auto match = b.turn(5);
  EXPECT_EQ(match.kind, TurnKind::Match);
  EXPECT_FALSE(b.cards()[4].ontable);
  EXPECT_TRUE(b.cards()[4].tapped) << "taken for good";
  // The found cards 5 and 6 leave no entries, while the cut pair stays remembered although it is
  // face down again.
  EXPECT_EQ(b.symbols_seen(), (std::map<int, int>{{1, 1}, {3, 2}}));
  EXPECT_EQ(b.turn(4).kind, TurnKind::Ignored);
  EXPECT_EQ(b.turn(0).kind, TurnKind::First);
  EXPECT_EQ(b.turn(1).kind, TurnKind::Match);
  EXPECT_FALSE(b.over());
  b.turn(2);
  auto last = b.turn(3);
  // The win is reported by the very turn that takes the last pair, so a caller need not ask the
  // board again.
  EXPECT_TRUE(last.won);
  EXPECT_TRUE(b.over());
  EXPECT_TRUE(b.symbols_seen().empty());
  EXPECT_EQ(b.cards_on_table(), 0);
}

// A delayed turn-back acts only on the try it was started for.
TEST(ConcentrationBoardTurns, StaleTurnBackTouchesNeitherFoundPairsNorANewTry) {
  {  // both cards of the failed pair are found before its timer fires
    ConcentrationBoard b(AABBCC);
    b.turn(0);
    const uint64_t id = b.turn(2).try_id;
    b.turn(1);  // cuts the failed pair short, then matches 0
    EXPECT_EQ(b.turn(0).kind, TurnKind::Match);
    b.turn(3);
    EXPECT_EQ(b.turn(2).kind, TurnKind::Match);
    EXPECT_EQ(b.turn(4).kind, TurnKind::First);
    EXPECT_TRUE(b.turn_back(id).empty());
    // Found cards keep tapped set. A late turn-back that cleared it would make them look like
    // face-down cards still in play.
    for (int k : {0, 1, 2, 3}) EXPECT_TRUE(b.cards()[static_cast<size_t>(k)].tapped) << k;
    EXPECT_EQ(b.up_count(), 1) << "card 4 is still the first card";
    EXPECT_EQ(b.turn(2).kind, TurnKind::Ignored);
    EXPECT_TRUE(b.turn(5).won);
  }
  {  // the same two cards face up again in a later failed try
    ConcentrationBoard b(AABBCC);
    b.turn(0);
    const uint64_t old_id = b.turn(2).try_id;
    b.turn(4);
    b.turn(0);
    b.turn(2);
    const auto again = b.turn(0);
    ASSERT_EQ(again.kind, TurnKind::Mismatch);
    // Taps so far: 0 2 fail, 4 0 fail, 2 0 fail. The old id stands for cards 0 and 2, compared
    // without regard to order, and the result lists them in the order of the latest try.
    EXPECT_EQ(b.turn_back(old_id), (std::vector<int>{2, 0})) << "its two cards are the face-up pair again";
    EXPECT_FALSE(b.cards()[0].tapped);
    EXPECT_FALSE(b.cards()[2].tapped);
    EXPECT_TRUE(b.turn_back(again.try_id).empty()) << "the pair is down already";
    EXPECT_TRUE(b.turn_back(old_id).empty()) << "once";
    EXPECT_EQ(b.up_count(), 0);
  }
}

// The turn-back of try 1 (cards 0 and 2) after further taps: it acts exactly when those two
// cards are the face-up pair now, whichever try turned them up.
TEST(ConcentrationBoardTurns, ATurnBackActsWhenItsTwoCardsAreTheFaceUpPair) {
  struct Case {
    const char* name;
    std::vector<int> taps;  // after the first try, 0 then 2
    std::vector<int> turned;
  };
  // The taps 4, 3 make a second failed pair, so the next tap turns that one down and starts a
  // third try. With 0, 2 after them the original pair is up again; with 0, 5 only one of its cards
  // is.
  const Case cases[] = {
      {"its own pair, still face up", {}, {0, 2}},
      {"cut short by a third card", {4}, {}},
      {"cut short, a new card pair face up", {4, 3}, {}},
      {"the same two cards face up again", {4, 3, 0, 2}, {0, 2}},
      {"the same two cards again, the other way round", {4, 3, 2, 0}, {2, 0}},
      {"one of its cards face up with another", {4, 3, 0, 5}, {}},
      {"its cards face up again, the second still to come", {4, 3, 0}, {}},
  };
  for (const Case& c : cases) {
    ConcentrationBoard b(AABBCC);
    b.turn(0);
    const uint64_t id = b.turn(2).try_id;
    for (int k : c.taps) b.turn(k);
    // The vectors are compared in order, so {2, 0} also checks that the cards come back as last
    // tapped.
    EXPECT_EQ(b.turn_back(id), c.turned) << c.name;
    if (!c.turned.empty()) {
      EXPECT_EQ(b.up_count(), 0) << c.name;
      EXPECT_EQ(b.turn(c.turned[0]).kind, TurnKind::First) << c.name << ": the next card starts a new try";
    }
  }
}

TEST(ConcentrationBoardTurns, PassEndsTheGameAndNothingTurnsBackAfterIt) {
  ConcentrationBoard b(AABBCC);
  b.turn(4);
  b.turn(5);  // a pair found, still on its way off
  b.turn(0);
  const uint64_t id = b.turn(2).try_id;
  // Cards 4 and 5 still count as tapped but have left the table, so pass must not list them.
  EXPECT_EQ(b.pass(), (std::vector<int>{0, 2})) << "the face-up cards still on the table";
  EXPECT_TRUE(b.over());
  EXPECT_FALSE(b.won());
  // This pair was face up when the game was passed, so its id would have worked a moment earlier;
  // the end of the game alone stops it.
  EXPECT_TRUE(b.turn_back(id).empty());
  EXPECT_EQ(b.turn(1).kind, TurnKind::Ignored);
  EXPECT_TRUE(b.pass().empty()) << "a second pass does nothing";
  EXPECT_EQ(b.misses(), 0);
}

TEST(ConcentrationBoardTurns, BadIndicesAndAnEmptyBoardAreIgnored) {
  ConcentrationBoard b(AABBCC);
  EXPECT_EQ(b.turn(-1).kind, TurnKind::Ignored);
  // Six cards make 5 the last valid index, so 6 tests the first one past the end.
  EXPECT_EQ(b.turn(6).kind, TurnKind::Ignored);
  EXPECT_EQ(b.up_count(), 0);
  ConcentrationBoard empty;
  EXPECT_EQ(empty.turn(0).kind, TurnKind::Ignored);
  // No try was ever made on this board, so an id it never gave out must yield an empty list.
  EXPECT_TRUE(empty.turn_back(1).empty());
}

}  // namespace
