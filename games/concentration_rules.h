#pragma once
// The memory game's rules, with no engine in them: the level table, the deal of cards onto
// the grid, and the board that turns cards two at a time, finds pairs and counts misses.
//
// A miss is a failed try in which the player did not use what had already been seen: the
// first card's symbol had been seen on another card still on the table, or the second card
// had been turned before. Each failed try counts at most one miss.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "app/random.h"

namespace sg {

inline constexpr int CONCENTRATION_LEVELS = 15;
inline constexpr int CONCENTRATION_SYMBOLS = 12;

struct ConcentrationLevel {
  int level = 1;
  int rows = 3, cols = 3;
  int pairs = 4;
  int symbols = 3;  // the pool holds symbols 1..symbols
  int ntimes = 3;   // copies of each symbol in the pool: the most pairs one symbol can have
  double card_w = 50, card_h = 70;
  double step_x = 50, step_y = 70;  // spacing of the card centres
  double shadow_offset = 3;
  int cards() const { return 2 * pairs; }
};

// The row of the level table; a level outside 1..15 is logged and brought into range.
ConcentrationLevel concentration_level(int level);

// A grid cell, column and row from 1.
struct CardCell {
  int col = 1, row = 1;
  bool operator==(const CardCell&) const = default;
};

// Every cell of the grid in reading order; on the 3 x 3 grid the bottom-right cell stays
// empty, so that the cards pair up.
std::vector<CardCell> concentration_cells(int rows, int cols);

// The centre of the card on (col, row): the cards form a block centred on (cx, cy).
struct CardCentre {
  double x = 0, y = 0;
};
CardCentre card_centre(const ConcentrationLevel& lv, int col, int row, double cx, double cy);

// A card of the deal: `num` is its place in the shuffled cell list, from 1; the cards
// numbered 1 and 2, 3 and 4, ... make the pairs.
struct DealtCard {
  int num = 1;
  int symbol = 1;
  int col = 1, row = 1;
};

// Shuffles the cells, then a pool of `ntimes` copies of each symbol; pair p takes pool
// entry p. The cards come back in `num` order.
std::vector<DealtCard> deal_concentration(const ConcentrationLevel& lv, Random& rng);

// ---- the board ----

struct BoardCard {
  int symbol = 1;
  bool tapped = false;   // face up, or taken for good
  bool ontable = true;   // false once its pair is found
};

enum class TurnKind {
  Ignored,  // a face-up or taken card, or the game is over: nothing happens
  First,    // the first card of a try is up
  Match,    // the second card matches: the pair leaves the table
  Mismatch  // the second card does not match: the pair turns back later
};

struct TurnOutcome {
  TurnKind kind = TurnKind::Ignored;
  // A failed pair still face up when a third card is turned: it turns face down at once.
  std::vector<int> turned_down;
  int first = -1, second = -1;  // the try's cards (indices) for Match and Mismatch
  bool missed = false;          // the failed try counted a miss
  bool won = false;             // the last pair is found: the game is over
  uint64_t try_id = 0;          // Mismatch: the try that turn_back() may turn down
};

class ConcentrationBoard {
 public:
  ConcentrationBoard() = default;
  // Card index i is the card numbered i + 1.
  explicit ConcentrationBoard(const std::vector<int>& symbols);

  // A tap on the card at `index`.
  TurnOutcome turn(int index);
  // The delayed turn-back of the failed try `try_id`, called once per try. It acts only when
  // that try's two cards are the face-up pair now (the same try, or a later one that turned
  // the same two cards up again), still on the table, and the game goes on: then both turn
  // face down and the next card starts a new try. Returns the cards turned down.
  std::vector<int> turn_back(uint64_t try_id);
  // The pass: the game is over. Returns the face-up cards still on the table (to be
  // turned face down before every card is shown).
  std::vector<int> pass();

  bool over() const { return over_; }
  bool won() const { return won_; }
  int misses() const { return misses_; }
  int up_count() const { return count_; }
  int first() const { return first_; }
  int second() const { return second_; }
  int cards_on_table() const;
  const std::vector<BoardCard>& cards() const { return cards_; }
  // Card number to symbol, for every card that has been face up and is still on the table.
  const std::map<int, int>& symbols_seen() const { return seen_; }

 private:
  std::vector<BoardCard> cards_;
  std::map<int, int> seen_;
  int count_ = 0;
  int first_ = -1, second_ = -1;
  int misses_ = 0;
  uint64_t next_try_ = 0;
  std::map<uint64_t, std::pair<int, int>> failed_tries_;  // whose turn-back is still to come
  bool over_ = false, won_ = false;
};

}  // namespace sg
