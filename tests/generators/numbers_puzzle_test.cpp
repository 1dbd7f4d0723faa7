/*
 * Tests the arithmetic and the generator of the numbers puzzle, from evaluating one bracketed
 * expression to the settings of each level. Later tests use the earlier functions as judges:
 * calc_numset in strict mode confirms each generated puzzle, and count_solutions is compared with
 * two slower counts built on calc_numset. Operators are stored beside the number they precede,
 * with "start" on the first element. Several tests read or empty the log capture, and taking it
 * also clears it.
 */
#include "games/numbers_puzzle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/log.h"
#include "tests/generators/constant_random.h"

namespace sg {
namespace {

// There must be at least one number, and one operator fewer than numbers. For example, 2, 4, 9, 3
// with +, *, - becomes start 2, + 4, * 9, - 3. Bracket pairs count elements from 1 and include
// both ends.
Numset make(std::vector<int> numbers, std::vector<std::string> ops, NumParens parens, int answer = 0) {
  Numset s;
  s.elements.push_back({"start", numbers[0]});
  for (size_t i = 1; i < numbers.size(); ++i) s.elements.push_back({ops[i - 1], numbers[i]});
  s.parens = std::move(parens);
  s.answer = answer;
  return s;
}

TEST(CalcNumset, FixedBracketing) {
  struct Case {
    Numset set;
    bool strict;
    std::optional<double> value;
  };
  // Strict evaluation refuses a quotient that is not whole, even if a later step would repair it:
  // (9 / 2) * 2 gives 9 when not strict and nothing when strict. Four numbers ignore the bracket
  // list, so (2 + 4) * (9 - 3) = 36 comes out with or without it.
  const Case cases[] = {
      // Four numbers: always (a o2 b) o3 (c o4 d), never by precedence (35).
      {make({2, 4, 9, 3}, {"+", "*", "-"}, {{1, 2}, {3, 4}}), true, 36},
      {make({2, 4, 9, 3}, {"+", "*", "-"}, {}), false, 36},
      {make({9, 2, 2}, {"/", "*"}, {{1, 2}}), false, 9},
      {make({9, 2, 2}, {"/", "*"}, {{1, 2}}), true, std::nullopt},
      {make({8, 2, 2}, {"/", "*"}, {{1, 2}}), true, 8},
      {make({8, 6, 2}, {"-", "/"}, {{2, 3}}), true, 5},      // 8 - (6 / 2)
      {make({8, 6, 2}, {"-", "/"}, {{1, 2}}), true, 1},      // (8 - 6) / 2
      {make({7, 2}, {"/"}, {}), false, 3.5},
      {make({7, 2}, {"/"}, {}), true, std::nullopt},
      // A division by zero gives nothing in either evaluation.
      {make({8, 2, 3, 3}, {"/", "/", "-"}, {{1, 2}, {3, 4}}), false, std::nullopt},
      {make({8, 2, 3, 3}, {"/", "/", "-"}, {{1, 2}, {3, 4}}), true, std::nullopt},
      {make({4, 2, 2}, {"*", "/"}, {{2, 3}}), true, 4},
      {make({4, 3, 3}, {"/", "-"}, {{2, 3}}), false, std::nullopt},
  };
  for (const auto& c : cases) {
    auto v = calc_numset(c.set, c.set.parens, c.strict);
    // Whether a value exists has to agree before the two values are compared, since either
    // optional may be empty.
    ASSERT_EQ(v.has_value(), c.value.has_value());
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.value);
    }
  }
}

// A bracket round all three numbers is not an accepted form, and neither is an unknown operator,
// an empty number box or a set without elements. Each gives an empty result instead of a wrong
// number.
TEST(CalcNumset, BadInputGivesNothingWithALogLine) {
  eng::take_log_capture();
  Numset three = make({1, 2, 3}, {"+", "+"}, {{1, 3}});
  EXPECT_FALSE(calc_numset(three, three.parens, false));
  // Taking the capture empties it, so the check for the % message further down cannot be met by
  // lines left from this step.
  EXPECT_NE(eng::take_log_capture().find("ERROR in calc_numset"), std::string::npos);
  Numset bad_op = make({1, 2}, {"%"}, {});
  EXPECT_FALSE(calc_numset(bad_op, {}, false));
  EXPECT_NE(eng::take_log_capture().find("ERROR op %"), std::string::npos);
  Numset empty_box = make({1, 2}, {"+"}, {});
  empty_box.elements[1].number.reset();
  EXPECT_FALSE(calc_numset(empty_box, {}, false));
  EXPECT_FALSE(calc_numset(Numset{}, {}, false));
}

// Division by zero still returns a result, but one marked noninteger, whereas an unknown operator
// returns nothing at all. Negative results are allowed at this level: 7 - 9 = -2.
TEST(ApplyOp, DivisionMarksNonWholeQuotients) {
  EXPECT_FALSE(apply_op(6, "/", 3)->noninteger);
  EXPECT_TRUE(apply_op(7, "/", 3)->noninteger);
  EXPECT_TRUE(apply_op(7, "/", 0)->noninteger);
  EXPECT_DOUBLE_EQ(apply_op(7, "-", 9)->ans, -2);
  EXPECT_FALSE(apply_op(7, "^", 9));
  eng::take_log_capture();
}

// Five items have 5! = 120 orderings, and the set shows that none is repeated. The list must be
// back in its first order afterwards because callers go on using it.
TEST(Permutations, VisitsEveryOrderingAndRestoresTheList) {
  std::vector<int> list{1, 2, 3, 4, 5};
  std::set<std::vector<int>> seen;
  int visits = 0;
  permutations(list, [&](const std::vector<int>& order) {
    ++visits;
    seen.insert(order);
  });
  EXPECT_EQ(visits, 120);
  EXPECT_EQ(seen.size(), 120u);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
  // Orderings are counted by position and not by value, so two equal 5s still give 3! = 6 visits
  // although only three of them look different.
  std::vector<int> repeated{5, 5, 3};
  visits = 0;
  permutations(repeated, [&](const std::vector<int>&) { ++visits; });
  EXPECT_EQ(visits, 6);
}

// For an empty board of two boxes with sum 8, the tiles 3, 5, 7 give 3 + 5 and 5 + 3. A second 5
// adds nothing new, because the same digits in the same boxes count once.
TEST(CountSolutions, TellsCandidatesApartByTheirDigits) {
  Numset board = make({3, 5}, {"+"}, {}, 8);
  board.elements[0].number.reset();
  board.elements[1].number.reset();
  EXPECT_EQ(count_solutions({3, 5, 7}, board), 2);
  EXPECT_EQ(count_solutions({3, 5, 7, 5}, board), 2);
  EXPECT_EQ(count_solutions({3, 5, 7, 1}, board), 4);  // 1 + 7 and 7 + 1 as well
  EXPECT_EQ(count_solutions({3}, board), 0);            // too few tiles
  EXPECT_EQ(count_solutions({3, 5, 12}, board), 0);     // not a digit tile
  eng::take_log_capture();
  // Candidates tried during the count must not remain in the boxes of the board that was passed
  // in.
  EXPECT_FALSE(board.elements[0].number);
  EXPECT_FALSE(board.elements[1].number);
}

// Digits already on the board do not restrict the count, so 5 + 3 counts as well as 3 + 5, and
// both boxes hold their first digits again at the end.
TEST(CountSolutions, LeavesFilledNumbersAsTheyWere) {
  Numset board = make({3, 5}, {"+"}, {}, 8);
  EXPECT_EQ(count_solutions({5, 3}, board), 2);
  EXPECT_EQ(board.elements[0].number, 3);
  EXPECT_EQ(board.elements[1].number, 5);
}

// The count equals a direct count over ordered choices of distinct tiles.
TEST(CountSolutions, MatchesADirectCount) {
  SeededRandom rng(17);
  for (int trial = 0; trial < 20; ++trial) {
    auto numset = make_numset(4, 0, trial % 2, rng);
    ASSERT_TRUE(numset);
    std::vector<int> tiles;
    // The tiles begin with the digits of the generated solution, which guarantees at least one way
    // to solve the board whatever the four extra digits are.
    for (const auto& el : numset->elements) tiles.push_back(*el.number);
    for (int d = 0; d < 4; ++d) tiles.push_back(rng.pick(9));
    std::set<std::vector<int>> solutions;
    Numset trial_set = *numset;
    for (size_t a = 0; a < 8; ++a)
      for (size_t b = 0; b < 8; ++b)
        for (size_t c = 0; c < 8; ++c)
          for (size_t d = 0; d < 8; ++d) {
            // One tile cannot fill two boxes, but two tiles bearing the same digit can. This
            // leaves 8 * 7 * 6 * 5 = 1680 ordered choices, and the set then merges those that read
            // the same.
            if (a == b || a == c || a == d || b == c || b == d || c == d) continue;
            std::vector<int> digits{tiles[a], tiles[b], tiles[c], tiles[d]};
            for (size_t i = 0; i < 4; ++i) trial_set.elements[i].number = digits[i];
            auto v = calc_numset(trial_set, trial_set.parens, false);
            if (v && std::abs(*v - numset->answer) < 0.01) solutions.insert(digits);
          }
    EXPECT_EQ(count_solutions(tiles, *numset), static_cast<int>(solutions.size()));
    EXPECT_GE(solutions.size(), 1u);  // the generated solution is one of them
  }
}

// The count over every ordering of all the tiles, as the game counted before: the first n
// digits of each ordering form a candidate, a candidate seen before is skipped.
int count_over_all_orderings(const std::vector<int>& tiles, const Numset& board) {
  const size_t n = board.elements.size();
  // There is one flag for each decimal key of n digits, 10000 for four boxes. This holds only
  // while each tile is a single digit; a larger one would make different candidates share a key or
  // run past the end.
  std::vector<bool> seen(static_cast<size_t>(std::pow(10, n)), false);
  Numset trial = board;
  int count = 0;
  std::vector<int> digits = tiles;
  permutations(digits, [&](const std::vector<int>& order) {
    size_t key = 0;
    for (size_t i = 0; i < n; ++i) key = key * 10 + static_cast<size_t>(order[i]);
    // Orderings that differ only in the unused tiles give the same key. With eight tiles and four
    // boxes, each choice of tiles comes up 4! = 24 times and must count once.
    if (seen[key]) return;
    seen[key] = true;
    for (size_t i = 0; i < n; ++i) trial.elements[i].number = order[i];
    auto v = calc_numset(trial, trial.parens, false);
    if (v && std::abs(*v - board.answer) < NUMSET_TOLERANCE) ++count;
  });
  return count;
}

// The rounds of every level, with the game's decoys or with random extra digits (repeats
// among them): the count over ordered choices of n tiles is the count over all orderings.
TEST(CountSolutions, SameCountAsOverAllOrderings) {
  SeededRandom rng(23);
  int rounds = 0, with_repeats = 0;
  for (int pass = 0; pass < 8; ++pass)
    for (int level = 1; level <= 10; ++level)
      for (const NumbersRound& r : numbers_level_rounds(level, rng)) {
        auto numset = make_numset(r.n, r.plus_minus_only, r.over_30, rng);
        ASSERT_TRUE(numset);
        std::vector<int> tiles;
        for (const auto& el : numset->elements) tiles.push_back(*el.number);
        // Even passes use the decoys the game would draw, while odd passes add four random digits,
        // which makes repeated digits more likely.
        if (pass % 2 == 0) {
          for (int d : draw_decoys(*numset, r.decoys, rng)) tiles.push_back(d);
        } else {
          for (int d = 0; d < 4; ++d) tiles.push_back(rng.pick(9));
        }
        Numset board = *numset;
        // The boxes are emptied so that neither count can lean on the solution stored in the
        // board.
        for (auto& el : board.elements) el.number.reset();
        const int expected = count_over_all_orderings(tiles, board);
        EXPECT_EQ(count_solutions(tiles, board), expected) << "level " << level << " pass " << pass;
        EXPECT_GE(expected, 1);
        // The set is smaller than the list only when some digit repeats, so the comparison adds 1
        // for such a round and 0 otherwise.
        with_repeats += std::set<int>(tiles.begin(), tiles.end()).size() < tiles.size();
        ++rounds;
      }
  // 8 passes * 10 levels * 3 rounds = 240, which also confirms that each level has three rounds on
  // average.
  EXPECT_EQ(rounds, 240);
  EXPECT_GT(with_repeats, 20);  // repeated digits were tried
}

// The rules that a generated puzzle must keep, whether it came from a normal attempt or from the
// fallback.
void expect_valid(const Numset& s, int n, int plus_minus_only, int over_30) {
  ASSERT_EQ(s.elements.size(), static_cast<size_t>(n));
  EXPECT_EQ(s.elements[0].op, "start");
  for (size_t i = 1; i < s.elements.size(); ++i) {
    if (plus_minus_only)
      EXPECT_TRUE(s.elements[i].op == "+" || s.elements[i].op == "-");
    else
      EXPECT_TRUE(s.elements[i].op == "+" || s.elements[i].op == "-" || s.elements[i].op == "*" || s.elements[i].op == "/");
  }
  for (const auto& el : s.elements) {
    ASSERT_TRUE(el.number);
    EXPECT_GE(*el.number, 1);
    EXPECT_LE(*el.number, 9);
  }
  // Four numbers have a single bracketing and two have none. Three may be bracketed at either end,
  // so only they have a second accepted form.
  const NumParens expected_first = n == 4 ? NumParens{{1, 2}, {3, 4}} : n == 3 ? NumParens{{1, 2}} : NumParens{};
  const NumParens expected_second = n == 3 ? NumParens{{2, 3}} : expected_first;
  EXPECT_TRUE(s.parens == expected_first || s.parens == expected_second);
  // Strict mode makes sure that each division on the way is whole, so the stored integer answer
  // can be compared exactly.
  auto v = calc_numset(s, s.parens, true);
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, s.answer);
  EXPECT_GE(s.answer, over_30 ? 31 : 1);
  EXPECT_LE(s.answer, 99);
  // A puzzle with n numbers has n - 1 operators, so this count means that no operator is used
  // twice.
  EXPECT_EQ(count_distinct_ops(s), n - 1);
  // With only two numbers, equal digits and multiplying or dividing by 1 are ruled out as well.
  if (n == 2) {
    EXPECT_NE(*s.elements[0].number, *s.elements[1].number);
    EXPECT_FALSE((s.elements[1].op == "*" || s.elements[1].op == "/") && *s.elements[1].number == 1);
  }
}

TEST(MakeNumset, EveryLevelShapeGivesValidPuzzles) {
  struct Case {
    int n, plus_minus_only, over_30;
  };
  const Case cases[] = {{2, 1, 0}, {2, 0, 0}, {2, 0, 1}, {3, 1, 0}, {3, 0, 0}, {3, 0, 1}, {4, 0, 0}, {4, 0, 1}};
  SeededRandom rng(99);
  for (const auto& c : cases) {
    std::set<NumParens> brackets;
    for (int trial = 0; trial < 200; ++trial) {
      auto s = make_numset(c.n, c.plus_minus_only, c.over_30, rng);
      ASSERT_TRUE(s);
      expect_valid(*s, c.n, c.plus_minus_only, c.over_30);
      brackets.insert(s->parens);
    }
    // Over 200 puzzles, three numbers must have shown both bracketings, while the other sizes have
    // just one.
    EXPECT_EQ(brackets.size(), c.n == 3 ? 2u : 1u);
  }
  EXPECT_TRUE(eng::take_log_capture().find("make_numset") == std::string::npos);
}

TEST(MakeNumset, OnlyTwoToFourNumbers) {
  SeededRandom rng(1);
  EXPECT_FALSE(make_numset(1, 0, 0, rng));
  EXPECT_FALSE(make_numset(5, 0, 0, rng));
  eng::take_log_capture();
}

// When no attempt is accepted the result is still a valid puzzle of the asked size; only
// conditions that no puzzle of that size can meet are dropped.
TEST(MakeNumset, ExhaustedAttemptsGiveAKnownGoodPuzzle) {
  for (double draw : {0.0, 0.7}) {  // 0.0 brackets three numbers {1,2}, 0.7 {2,3}
    for (int n = 2; n <= 4; ++n)
      for (int pm = 0; pm <= 1; ++pm)
        for (int over = 0; over <= 1; ++over) {
          // A constant source repeats the same draw, so no attempt is accepted and the fallback
          // puzzle is returned. The log check at the end of the loop confirms that this path was
          // taken.
          ConstantRandom rng(draw);
          eng::take_log_capture();
          auto s = make_numset(n, pm, over, rng, 50);
          ASSERT_TRUE(s);
          // With only + and -, each used once, the largest answers are 9 + 8 = 17 for two numbers
          // and 9 + 9 - 1 = 17 for three, so an answer over 30 is out of reach. Four numbers need
          // three different operators, which + and - cannot supply.
          bool meetable = !(pm && (over || n == 4));
          // Only the impossible condition is dropped. For two numbers with both flags set,
          // plus_minus_only still holds and over_30 is given up; for four numbers with
          // plus_minus_only, both are given up.
          expect_valid(*s, n, meetable ? pm : (n == 4 ? 0 : pm), meetable ? over : 0);
          if (n == 3) {
            EXPECT_EQ(s->parens, draw < 0.5 ? (NumParens{{1, 2}}) : (NumParens{{2, 3}}));
          }
          EXPECT_NE(eng::take_log_capture().find("make_numset: no puzzle"), std::string::npos);
        }
  }
}

TEST(DrawDecoys, DigitsAndCount) {
  SeededRandom rng(5);
  for (int trial = 0; trial < 100; ++trial) {
    auto s = make_numset(3, 0, 0, rng);
    ASSERT_TRUE(s);
    EXPECT_TRUE(draw_decoys(*s, 0, rng).empty());
    auto decoys = draw_decoys(*s, 3, rng);
    ASSERT_EQ(decoys.size(), 3u);
    for (int d : decoys) {
      EXPECT_GE(d, 1);
      EXPECT_LE(d, 9);
    }
  }
}

TEST(DrawDecoys, PuzzleDigitsAreRarelyTaken) {
  // Draw 5 first (a digit of 3 + 5 = 8), refused by the coin, then 7, taken.
  Numset s = make({3, 5}, {"+"}, {}, 8);
  // The first list supplies digits and the second the coin. A coin of 0.5 rejects the puzzle digit
  // 5 and moves on to 7, while 0.05 in the second script lets the 5 through.
  ScriptedRandom rng({5, 7}, {0.5});
  EXPECT_EQ(draw_decoys(s, 1, rng), std::vector<int>{7});
  ScriptedRandom taken({5}, {0.05});
  EXPECT_EQ(draw_decoys(s, 1, taken), std::vector<int>{5});
}

TEST(NumbersLevelRounds, Table) {
  SeededRandom rng(3);
  auto l1 = numbers_level_rounds(1, rng);
  ASSERT_EQ(l1.size(), 3u);
  EXPECT_EQ(std::tie(l1[0].n, l1[0].decoys, l1[0].plus_minus_only, l1[0].over_30), std::make_tuple(2, 1, 1, 0));
  EXPECT_EQ(std::tie(l1[1].n, l1[1].decoys, l1[1].plus_minus_only, l1[1].over_30), std::make_tuple(2, 1, 0, 0));
  auto l10 = numbers_level_rounds(10, rng);
  EXPECT_EQ(std::tie(l10[2].n, l10[2].decoys, l10[2].plus_minus_only, l10[2].over_30), std::make_tuple(4, 4, 0, 1));
  std::set<int> drawn;
  // At level 7 the over_30 setting of the first round is drawn anew on each call, so repeated
  // calls must show both 0 and 1.
  for (int i = 0; i < 50; ++i) drawn.insert(numbers_level_rounds(7, rng)[0].over_30);
  EXPECT_EQ(drawn, (std::set<int>{0, 1}));
}

}  // namespace
}  // namespace sg
