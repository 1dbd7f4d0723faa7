#pragma once
// The numbers game's puzzles: a row of two to four numbers joined by fixed operators under a
// fixed bracketing, its evaluation, the random generator and the solution counter. Plain
// functions, no display; every random draw goes through the injected sg::Random.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/random.h"

namespace sg {

constexpr int NUMSET_MAX_ATTEMPTS = 1000000;
constexpr int NUMSET_OVER_THRESHOLD = 30;
constexpr double NUMSET_TOLERANCE = 0.01;

struct NumElement {
  std::string op;             // "start" for the first element, else "+", "-", "*" or "/"
  std::optional<int> number;  // 1..9; empty on a board box without a tile
};

using NumParens = std::vector<std::pair<int, int>>;  // element positions, from 1

struct Numset {
  std::vector<NumElement> elements;  // 2..4
  NumParens parens;  // {1,2},{3,4} for four numbers; {1,2} or {2,3} for three; none for two
  int answer = 0;    // 1..99
};

struct OpResult {
  double ans = 0;
  bool noninteger = false;  // division only: the quotient is not a whole number (or b is 0)
};

// Nothing for an operator other than the four (logged as "ERROR op <op>").
std::optional<OpResult> apply_op(double a, const std::string& op, double b);

// The value under the fixed bracketing (four numbers: always (a o2 b) o3 (c o4 d)).
// Nothing when a number is missing, a step gives nothing, the bracketing of three numbers
// is neither {1,2} nor {2,3}, or the value is not finite (a division by zero); strict
// evaluation also gives nothing when any division leaves a remainder.
std::optional<double> calc_numset(const Numset& numset, const NumParens& parens, bool strict);

// How many different operators stand in elements 2..n.
int count_distinct_ops(const Numset& numset);

// A puzzle of n numbers (2..4); plus_minus_only and over_30 are 0 or 1. Nothing when n is
// outside 2..4. When every attempt fails (a request that cannot be met, or a random source
// that never gives a valid draw) it returns a fixed valid puzzle of n numbers with the
// drawn bracketing, dropping first the over-30 and then the plus-and-minus condition where
// no puzzle of that size can meet them, and logs it.
std::optional<Numset> make_numset(int n, int plus_minus_only, int over_30, Random& rng,
                                  int max_attempts = NUMSET_MAX_ATTEMPTS);

// Visits every ordering of the list by recursive exchange (m! visits, equal elements give
// repeated orderings); `visit` sees the same list object each time, which ends in its
// starting order.
void permutations(std::vector<int>& list, const std::function<void(const std::vector<int>&)>& visit);

// Number of different sequences of n digits, laid from the tiles (each tile at most once),
// that reach the numset's answer within 0.01 under its own bracketing, non-strictly. The
// tiles are the real ones first, then the decoys. The numset is not changed.
int count_solutions(const std::vector<int>& tiles, const Numset& board);

// Decoy digits for a round: each drawn from 1..9, a digit of the puzzle kept only with
// probability 0.1; the whole set is drawn again (at most four times) while more than four
// arrangements of all the tiles reach the answer; at most 1000 digit draws in all.
std::vector<int> draw_decoys(const Numset& numset, int decoys, Random& rng);

// One round of a numbers level.
struct NumbersRound {
  int n = 2;
  int decoys = 0;
  int plus_minus_only = 0;  // 0 or 1
  int over_30 = 0;          // 0 or 1, the level's "random" entries already drawn
};
// The three rounds of a level 1..10 (out-of-range levels are clamped, with a log line);
// each "random" entry is drawn here, yes or no with equal chance.
std::vector<NumbersRound> numbers_level_rounds(int level, Random& rng);

}  // namespace sg
