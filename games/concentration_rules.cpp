/*
 * Deals pairs of cards onto a grid sized by the level and runs the turns on them. A level row
 * feeds the deal, whose symbols in card order build the board; from then on the board knows cards
 * only by index. Its state turns on count_, the number of cards up in the current try: 0, 1, or 2
 * while a failed pair waits to turn down. That pair goes down either through turn_back() or when a
 * third card is turned, whichever comes first.
 */
#include "games/concentration_rules.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/log.h"

namespace sg {

namespace {

struct LevelRow {
  int rows, cols, symbols, ntimes;
};

// Rows, columns, symbols in the pool and copies of each, by level.
constexpr std::array<LevelRow, CONCENTRATION_LEVELS> LEVELS = {{
    {3, 3, 3, 3},   // 1: 8 cards, the bottom-right cell empty
    {3, 4, 4, 2},   // 2
    {3, 4, 6, 2},   // 3
    {3, 4, 12, 1},  // 4
    {4, 4, 4, 3},   // 5
    {4, 4, 6, 2},   // 6
    {4, 4, 12, 1},  // 7
    {4, 5, 5, 2},   // 8: the whole pool
    {4, 5, 8, 2},   // 9
    {4, 5, 12, 1},  // 10
    {5, 6, 10, 2},  // 11
    {5, 6, 12, 2},  // 12
    {6, 6, 12, 2},  // 13
    {6, 7, 12, 2},  // 14
    {6, 8, 12, 2},  // 15: the whole pool
}};

}  // namespace

ConcentrationLevel concentration_level(int level) {
  if (level < 1 || level > CONCENTRATION_LEVELS) {
    const int fixed = std::clamp(level, 1, CONCENTRATION_LEVELS);
    eng::log_line("memory: level " + std::to_string(level) + " is out of range; playing level " +
                  std::to_string(fixed));
    level = fixed;
  }
  const LevelRow& r = LEVELS[static_cast<size_t>(level - 1)];
  ConcentrationLevel lv;
  lv.level = level;
  lv.rows = r.rows;
  lv.cols = r.cols;
  lv.symbols = r.symbols;
  lv.ntimes = r.ntimes;
  // Counted from the real cells, so the 3 x 3 grid gives 8 / 2 = 4 pairs.
  lv.pairs = static_cast<int>(concentration_cells(r.rows, r.cols).size()) / 2;
  // Larger grids get smaller cards; width to height stays 5 to 7 and the shadow offset stays 6% of
  // the width.
  if (r.rows <= 4) {
    lv.card_w = lv.step_x = 50;
    lv.card_h = lv.step_y = 70;
    lv.shadow_offset = 3;
  } else if (r.rows == 5) {
    lv.card_w = lv.step_x = 40;
    lv.card_h = lv.step_y = 56;
    lv.shadow_offset = 2.4;
  } else {
    lv.card_w = lv.step_x = 35;
    lv.card_h = 49;
    lv.step_y = 47;  // the rows overlap by two points
    lv.shadow_offset = 2.1;
  }
  return lv;
}

std::vector<CardCell> concentration_cells(int rows, int cols) {
  std::vector<CardCell> cells;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      if (rows == 3 && cols == 3 && r == 3 && c == 3) continue;
      cells.push_back({c, r});
    }
  return cells;
}

CardCentre card_centre(const ConcentrationLevel& lv, int col, int row, double cx, double cy) {
  // The divisor must be 2.0: with 4 columns the middle is 2.5, so column 1 lies 1.5 steps left of
  // cx, or 75 points at a step of 50. Integer division would shift the block by half a step.
  return {cx + lv.step_x * (col - (lv.cols + 1) / 2.0), cy + lv.step_y * (row - (lv.rows + 1) / 2.0)};
}

std::vector<DealtCard> deal_concentration(const ConcentrationLevel& lv, Random& rng) {
  std::vector<CardCell> cells = concentration_cells(lv.rows, lv.cols);
  // The cells are shuffled before the pool; swapping the two changes what a given random sequence
  // deals.
  shuffle(cells, rng);
  std::vector<int> pool;
  for (int s = 1; s <= lv.symbols; ++s)
    for (int k = 0; k < lv.ntimes; ++k) pool.push_back(s);
  shuffle(pool, rng);
  // The smaller count wins, so neither list is read past its end. Level 8 needs all of its pool:
  // 20 cells make 10 pairs, and 5 symbols x 2 copies make 10 entries.
  const size_t pairs = std::min(cells.size() / 2, pool.size());
  std::vector<DealtCard> cards;
  cards.reserve(2 * pairs);
  for (size_t i = 0; i < 2 * pairs; ++i)
    cards.push_back({static_cast<int>(i) + 1, pool[i / 2], cells[i].col, cells[i].row});
  return cards;
}

// ---- the board ----

ConcentrationBoard::ConcentrationBoard(const std::vector<int>& symbols) {
  cards_.reserve(symbols.size());
  for (int s : symbols) cards_.push_back({s, false, true});
}

int ConcentrationBoard::cards_on_table() const {
  return static_cast<int>(std::count_if(cards_.begin(), cards_.end(), [](const BoardCard& c) { return c.ontable; }));
}

TurnOutcome ConcentrationBoard::turn(int index) {
  TurnOutcome out;
  if (over_ || index < 0 || index >= static_cast<int>(cards_.size())) return out;
  BoardCard& card = cards_[static_cast<size_t>(index)];
  // Matched cards keep tapped set, so this also ignores cards that have left the table.
  if (card.tapped) return out;
  const int num = index + 1;

  if (++count_ > 2) {
    // A failed pair is still face up: it turns down at once and this card starts anew.
    count_ = 1;
    for (int k : {first_, second_}) {
      cards_[static_cast<size_t>(k)].tapped = false;
      out.turned_down.push_back(k);
    }
  }

  card.tapped = true;
  if (count_ == 1) {
    first_ = index;
    second_ = -1;
    seen_[num] = card.symbol;
    out.kind = TurnKind::First;
    out.first = index;
    return out;
  }

  second_ = index;
  out.first = first_;
  out.second = second_;
  BoardCard& a = cards_[static_cast<size_t>(first_)];
  // Symbols are compared, not pair numbers: when a symbol was dealt to several pairs, any two of
  // its cards match.
  if (a.symbol == card.symbol) {
    count_ = 0;
    a.ontable = card.ontable = false;
    seen_.erase(first_ + 1);
    seen_.erase(num);
    out.kind = TurnKind::Match;
    if (cards_on_table() == 0) {
      over_ = won_ = true;
      out.won = true;
    }
    return out;
  }

  // (a) another card of the first card's symbol had been seen; (b) the second card had
  // been turned before.
  bool seen_match = false;
  // The first card is already in seen_ from its own turn, so it has to be skipped here.
  for (const auto& [n, s] : seen_)
    if (n != first_ + 1 && s == a.symbol) seen_match = true;
  const bool turned_before = seen_.count(num) > 0;
  if (seen_match || turned_before) {
    ++misses_;
    out.missed = true;
  }
  // Recorded only after the miss test; earlier, turned_before would be true for every failed try.
  seen_[num] = card.symbol;
  out.kind = TurnKind::Mismatch;
  // Ids start at 1, which leaves 0 to mean that no try failed.
  out.try_id = ++next_try_;
  failed_tries_[out.try_id] = {first_, second_};
  return out;
}

std::vector<int> ConcentrationBoard::turn_back(uint64_t try_id) {
  const auto it = failed_tries_.find(try_id);
  if (it == failed_tries_.end()) return {};
  const auto [a, b] = it->second;
  // The entry goes even when nothing turns down, so a second call with the same id does nothing.
  failed_tries_.erase(it);
  // A count of 1 means a third card has already replaced the failed pair, and 0 means the pair is
  // already down.
  if (over_ || count_ != 2) return {};
  const bool same_pair = (a == first_ && b == second_) || (a == second_ && b == first_);
  if (!same_pair) return {};
  for (int k : {a, b}) {
    const BoardCard& c = cards_[static_cast<size_t>(k)];
    if (!c.tapped || !c.ontable) return {};
  }
  count_ = 0;
  std::vector<int> down;
  for (int k : {first_, second_}) {
    cards_[static_cast<size_t>(k)].tapped = false;
    down.push_back(k);
  }
  return down;
}

std::vector<int> ConcentrationBoard::pass() {
  if (over_) return {};
  over_ = true;
  // Any turn-back still pending will now find no entry and return nothing.
  failed_tries_.clear();
  std::vector<int> up;
  for (size_t k = 0; k < cards_.size(); ++k)
    if (cards_[k].tapped && cards_[k].ontable) up.push_back(static_cast<int>(k));
  return up;
}

}  // namespace sg
