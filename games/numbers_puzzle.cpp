/*
 * Makes and judges small arithmetic puzzles. The generator draws digits and operators, has each
 * candidate evaluated step by step under its bracketing, and keeps the first that meets every
 * condition, or else takes a fixed puzzle. The decoy drawer adds spare digits to a puzzle and asks
 * the solution counter, which uses the same evaluation but lets fractions through, whether too
 * many arrangements work. A table turns a level into the settings of its rounds. No changing state
 * is kept between calls.
 */
#include "games/numbers_puzzle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "engine/log.h"

namespace sg {

namespace {

bool is_mul_div(const std::string& op) { return op == "*" || op == "/"; }
bool is_div_minus(const std::string& op) { return op == "/" || op == "-"; }
bool is_whole(double v) { return std::isfinite(v) && v == std::round(v); }

// One step of an evaluation; false when it gives nothing.
bool step(double a, const std::string& op, double b, bool strict, double& out) {
  auto r = apply_op(a, op, b);
  if (!r) return false;
  if (strict && r->noninteger) return false;
  out = r->ans;
  return true;
}

Numset numset_of(const std::vector<int>& numbers, const std::vector<std::string>& ops, const NumParens& parens) {
  Numset s;
  s.elements.push_back({"start", numbers[0]});
  for (size_t i = 1; i < numbers.size(); ++i) s.elements.push_back({ops[i - 1], numbers[i]});
  s.parens = parens;
  return s;
}

// A valid puzzle of n numbers for a call whose attempts all failed. Each is valid under
// either bracketing of three numbers.
Numset fallback_numset(int n, int plus_minus_only, int over_30, const NumParens& parens) {
  Numset s;
  if (n == 2) {
    if (plus_minus_only)
      s = numset_of({3, 5}, {"+"}, parens);
    else if (over_30)
      s = numset_of({9, 8}, {"*"}, parens);
    else
      s = numset_of({6, 4}, {"*"}, parens);
  } else if (n == 3) {
    if (!plus_minus_only && over_30)
      s = numset_of({9, 5, 2}, {"*", "+"}, parens);
    else
      s = numset_of({7, 5, 3}, {"+", "-"}, parens);
  } else {
    s = numset_of({2, 4, 9, 3}, {"+", "*", "-"}, parens);
  }
  s.answer = static_cast<int>(calc_numset(s, parens, true).value_or(0));
  return s;
}

}  // namespace

std::optional<OpResult> apply_op(double a, const std::string& op, double b) {
  if (op == "+") return OpResult{a + b, false};
  if (op == "-") return OpResult{a - b, false};
  if (op == "*") return OpResult{a * b, false};
  if (op == "/") {
    double q = a / b;
    // Testing b first marks 0/0 and 5/0 as not whole without looking at the quotient. 8/2 is
    // whole; 7/2 gives 3.5 and is flagged.
    return OpResult{q, b == 0 || !is_whole(q)};
  }
  eng::log_line("ERROR op " + op);
  return std::nullopt;
}

std::optional<double> calc_numset(const Numset& numset, const NumParens& parens, bool strict) {
  const auto& e = numset.elements;
  const size_t n = e.size();
  if (n < 2 || n > 4) return std::nullopt;
  for (const auto& el : e)
    if (!el.number) return std::nullopt;
  auto num = [&](size_t i) { return static_cast<double>(*e[i].number); };
  double value = 0;
  if (n == 4) {
    double left = 0, right = 0;
    // Each side is worked out before the middle operator joins them: 2+4*9-3 becomes 6 and 6, then
    // 36, not the 35 of ordinary precedence.
    if (!step(num(0), e[1].op, num(1), strict, left) || !step(num(2), e[3].op, num(3), strict, right) ||
        !step(left, e[2].op, right, strict, value))
      return std::nullopt;
  } else if (n == 3) {
    // Only three numbers consult the bracketing; two and four numbers have one fixed order of
    // steps whatever parens holds.
    const bool first_pair = !parens.empty() && parens[0] == std::pair{1, 2};
    const bool second_pair = !parens.empty() && parens[0] == std::pair{2, 3};
    double inner = 0;
    if (first_pair) {
      if (!step(num(0), e[1].op, num(1), strict, inner) || !step(inner, e[2].op, num(2), strict, value))
        return std::nullopt;
    } else if (second_pair) {
      if (!step(num(1), e[2].op, num(2), strict, inner) || !step(num(0), e[1].op, inner, strict, value))
        return std::nullopt;
    } else {
      eng::log_line("ERROR in calc_numset");
      return std::nullopt;
    }
  } else {
    if (!step(num(0), e[1].op, num(1), strict, value)) return std::nullopt;
  }
  // Without strict, a division by zero such as 6/(4-4) comes through the steps as infinity and is
  // dropped here.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

int count_distinct_ops(const Numset& numset) {
  std::set<std::string> ops;
  for (size_t i = 1; i < numset.elements.size(); ++i) ops.insert(numset.elements[i].op);
  return static_cast<int>(ops.size());
}

std::optional<Numset> make_numset(int n, int plus_minus_only, int over_30, Random& rng, int max_attempts) {
  if (n < 2 || n > 4) {
    eng::log_line("make_numset: " + std::to_string(n) + " numbers asked; only 2, 3 or 4 can be made");
    return std::nullopt;
  }
  static const std::vector<std::string> ALL_OPS{"+", "-", "*", "/"};
  static const std::vector<std::string> PLUS_MINUS{"+", "-"};
  const auto& ops = plus_minus_only ? PLUS_MINUS : ALL_OPS;
  // The bracketing is drawn once, before the loop, so all attempts and the fallback share it.
  NumParens parens;
  if (n == 4)
    parens = {{1, 2}, {3, 4}};
  else if (n == 3)
    parens = {rng.uniform() < 0.5 ? std::pair{1, 2} : std::pair{2, 3}};

  Numset s;
  s.parens = parens;
  s.elements.resize(static_cast<size_t>(n));
  std::array<int, 4> v{};
  std::array<std::string, 4> o;
  for (int attempt = 1; attempt <= max_attempts; ++attempt) {
    v[0] = rng.pick(9);
    o[0] = "start";
    for (int i = 1; i < n; ++i) {
      o[static_cast<size_t>(i)] = ops[static_cast<size_t>(rng.pick(static_cast<int>(ops.size())) - 1)];
      int x = rng.pick(9);
      // One redraw makes a 1 or a repeat of the number before rarer, but the second draw stands
      // whatever it is.
      if (x == v[static_cast<size_t>(i - 1)] || x == 1) x = rng.pick(9);
      v[static_cast<size_t>(i)] = x;
    }
    const int a = v[0], b = v[1], c = v[2], d = v[3];
    if (n == 2) {
      if (a == b || (is_mul_div(o[1]) && b == 1)) continue;
    } else if (n == 3) {
      // Each flaw counts one and adds 0.34 to the chance of rejection, so 4, 4, 7 joined by plus
      // and minus is dropped about one time in three, while three equal numbers reach 1.02 and
      // cannot pass.
      int score = (a == b) + (a == c) + (b == c) + (is_mul_div(o[2]) && c == 1) + (is_mul_div(o[1]) && a == 1);
      if (rng.uniform() < 0.34 * score) continue;
    } else {
      // Here a flaw weighs 0.2. An equal pair that is divided or subtracted counts twice, as its
      // side collapses to 1 or 0: (5-5) alone scores 2, a 0.4 chance of rejection.
      int score = (a == b) + (a == c) + (a == d) + (b == c) + (b == d) + (c == d) +
                  (a == b && is_div_minus(o[1])) + (c == d && is_div_minus(o[3])) +
                  ((o[3] == "/" || o[3] == "*") && d == 1);
      if (rng.uniform() < 0.2 * score) continue;
    }
    for (int i = 0; i < n; ++i) s.elements[static_cast<size_t>(i)] = {o[static_cast<size_t>(i)], v[static_cast<size_t>(i)]};
    auto value = calc_numset(s, parens, true);
    if (!value) continue;
    // The condition works one way: 30 is refused and 31 passes, while over_30 of 0 still allows
    // answers above 30.
    if (over_30 && *value <= NUMSET_OVER_THRESHOLD) continue;
    if (!is_whole(*value) || *value <= 0 || *value >= 100) continue;
    // All n-1 operators must differ. Four numbers therefore need three different ones, which plus
    // and minus alone cannot supply, so that request uses up its attempts and gets the fallback.
    if (count_distinct_ops(s) < n - 1) continue;
    s.answer = static_cast<int>(*value);
    return s;
  }
  Numset fallback = fallback_numset(n, plus_minus_only, over_30, parens);
  eng::log_line("make_numset: no puzzle of " + std::to_string(n) + " numbers (plus and minus only " +
                std::to_string(plus_minus_only) + ", over 30 " + std::to_string(over_30) + ") in " +
                std::to_string(max_attempts) + " attempts; using a fixed one with the answer " +
                std::to_string(fallback.answer));
  return fallback;
}

namespace {

// Puts each of the first m elements in turn at position m-1 and orders those before it. Swapping
// back keeps the next turn choosing from the original order. For 1, 2, 3 the first visits are 2,
// 3, 1 and 3, 2, 1. An empty list is visited once, and a visitor that wants to keep an ordering
// must copy it.
void permute(std::vector<int>& list, size_t m, const std::function<void(const std::vector<int>&)>& visit) {
  if (m == 0) {
    visit(list);
    return;
  }
  for (size_t i = 0; i < m; ++i) {
    std::swap(list[i], list[m - 1]);
    permute(list, m - 1, visit);
    std::swap(list[i], list[m - 1]);
  }
}

}  // namespace

void permutations(std::vector<int>& list, const std::function<void(const std::vector<int>&)>& visit) {
  permute(list, list.size(), visit);
}

int count_solutions(const std::vector<int>& tiles, const Numset& board) {
  const size_t n = board.elements.size();
  if (n < 2 || n > 4 || tiles.size() < n) return 0;
  // Tiles told apart by their digits: how many of each digit are left to lay.
  std::array<int, 10> left{};
  for (int t : tiles) {
    if (t < 1 || t > 9) {
      eng::log_line("count_solutions: tile " + std::to_string(t) + " is not a digit from 1 to 9");
      return 0;
    }
    ++left[static_cast<size_t>(t)];
  }
  // Every ordered choice of n digits the tiles can lay, each once.
  Numset trial = board;
  int count = 0;
  // The lambda receives itself as self, since it cannot call itself by name. Tiles 3, 3, 5 on a
  // sum of 8 count two, 3+5 and 5+3; the second 3 adds no repeat.
  auto lay = [&](auto&& self, size_t box) -> void {
    if (box == n) {
      // Non-strict evaluation credits the player's route through fractions, such as (1/3)*9 for 3;
      // the tolerance absorbs the rounding.
      auto value = calc_numset(trial, trial.parens, false);
      if (value && std::abs(*value - board.answer) < NUMSET_TOLERANCE) ++count;
      return;
    }
    for (int d = 1; d <= 9; ++d) {
      if (left[static_cast<size_t>(d)] == 0) continue;
      --left[static_cast<size_t>(d)];
      trial.elements[box].number = d;
      self(self, box + 1);
      // The digit goes back so that the next choice for this box starts from the same supply.
      ++left[static_cast<size_t>(d)];
    }
  };
  lay(lay, 0);
  return count;
}

std::vector<int> draw_decoys(const Numset& numset, int decoys, Random& rng) {
  std::vector<int> out;
  if (decoys <= 0) return out;
  std::vector<int> real;
  for (const auto& el : numset.elements)
    if (el.number) real.push_back(*el.number);
  // This budget spans all redraws of the set, not a single one, which bounds the loop below.
  int draws = 0;
  auto draw_digit = [&]() -> std::optional<int> {
    while (draws < 1000) {
      int d = rng.pick(9);
      ++draws;
      // The 0.1 chance is drawn only for a digit of the puzzle, so the number of random draws used
      // depends on the digits.
      if (std::find(real.begin(), real.end(), d) == real.end() || rng.uniform() < 0.1) return d;
    }
    return std::nullopt;
  };
  for (int redraws = 0;; ++redraws) {
    for (int j = 0; j < decoys; ++j) {
      auto d = draw_digit();
      if (!d) break;
      // A redraw overwrites in place, so if the budget runs out midway the remaining decoys keep
      // their earlier digits and the set does not shrink.
      if (static_cast<size_t>(j) < out.size())
        out[static_cast<size_t>(j)] = *d;
      else
        out.push_back(*d);
    }
    // Up to five sets are drawn, and the fifth is kept without counting its solutions.
    if (redraws >= 4 || draws >= 1000) break;
    std::vector<int> tiles = real;
    tiles.insert(tiles.end(), out.begin(), out.end());
    if (count_solutions(tiles, numset) <= 4) break;
  }
  return out;
}

std::vector<NumbersRound> numbers_level_rounds(int level, Random& rng) {
  constexpr int R = 2;  // yes or no with equal chance
  // {n, decoys, plus and minus only, answer over 30} for rounds 1..3 of levels 1..10.
  static constexpr int LEVELS[10][3][4] = {
      {{2, 1, 1, 0}, {2, 1, 0, 0}, {2, 1, 0, 0}},
      {{2, 1, 0, 0}, {3, 0, 1, 0}, {3, 1, 1, 0}},
      {{3, 1, 1, 0}, {3, 1, 1, 0}, {3, 0, 0, R}},
      {{3, 1, 1, 0}, {3, 1, 0, R}, {3, 2, 0, 1}},
      {{3, 1, 0, 0}, {3, 2, 0, R}, {3, 3, 0, 1}},
      {{3, 2, 0, 0}, {4, 0, 0, R}, {4, 1, 0, 1}},
      {{4, 0, 0, R}, {4, 1, 0, 1}, {4, 2, 0, 1}},
      {{3, 3, 0, 1}, {4, 1, 0, 1}, {4, 3, 0, 1}},
      {{4, 1, 0, R}, {4, 2, 0, 1}, {4, 3, 0, 1}},
      {{4, 2, 0, R}, {4, 3, 0, 1}, {4, 4, 0, 1}},
  };
  if (level < 1 || level > 10) {
    eng::log_line("numbers: level " + std::to_string(level) + " is out of range 1-10; using " +
                  std::to_string(std::clamp(level, 1, 10)));
    level = std::clamp(level, 1, 10);
  }
  std::vector<NumbersRound> rounds;
  for (const auto& r : LEVELS[level - 1]) {
    // Only R entries use a random draw. Level 5's second round, {3, 2, 0, R}, keeps
    // plus_minus_only at 0 and gets over_30 as 0 or 1.
    auto flag = [&](int v) { return v == R ? (rng.uniform() < 0.5 ? 1 : 0) : v; };
    int pm = flag(r[2]);
    int over = flag(r[3]);
    rounds.push_back(NumbersRound{r[0], r[1], pm, over});
  }
  return rounds;
}

}  // namespace sg
