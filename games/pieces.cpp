/*
 * Random growth cuts the board into pieces, and the result is then tested and stored in a ring of
 * recent sets. An Attempt holds the mutable state of one try: generate_pieces restarts it, grows
 * pieces until every cell is taken, then tests the full board for fault lines and repeats. A dead
 * end or a failed test throws the whole attempt away, since single pieces are not undone. Every
 * set with pieces in it is written to the ring before it is returned, so later calls compare
 * against it.
 */
#include "games/pieces.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/log.h"

namespace sg {

namespace {

// One attempt at cutting the board: taken flags, the pieces so far, the seed scan order.
class Attempt {
 public:
  Attempt(int rows, int cols) : rows_(rows), cols_(cols), taken_(static_cast<size_t>(rows * cols), 0) {}

  // Makes the object ready for a new try without reallocating the flags. Each call draws one
  // number from rng, so restarts are part of the random sequence.
  void start(Random& rng) {
    std::fill(taken_.begin(), taken_.end(), 0);
    taken_count_ = 0;
    set_.clear();
    tested_ = false;
    // 1 top-left, 2 bottom-left, 3 top-right, 4 bottom-right.
    const int corner = rng.integer(1, 4);
    // Corner 2 on a 3 x 3 board scans from row 3, column 1; corner 3 scans from row 1, column 3.
    from_bottom_ = corner == 2 || corner == 4;
    from_right_ = corner == 3 || corner == 4;
  }

  bool full() const { return taken_count_ == rows_ * cols_; }
  bool tested() const { return tested_; }
  void mark_tested() { tested_ = true; }
  const PieceSet& set() const { return set_; }

  // The first free cell in the scan corner's order (rows outer, columns inner).
  Cell first_free() const {
    for (int a = 0; a < rows_; ++a) {
      const int r = from_bottom_ ? rows_ - a : a + 1;
      for (int b = 0; b < cols_; ++b) {
        const int c = from_right_ ? cols_ - b : b + 1;
        if (!is_taken(r, c)) return {r, c};
      }
    }
    // Reached only when the board is full. {0, 0} is not a cell and must not be passed to index(),
    // so grow_piece needs full() to be false.
    return {0, 0};
  }

  // Grows one piece from the first free cell. True: the piece reached min_size and was added
  // to the set; false: a dead end (enclosed, or out of growth steps).
  bool grow_piece(int min_size, Random& rng) {
    Piece piece{first_free()};
    take(piece[0]);
    std::vector<Cell> candidates;
    // A free cell may touch several cells of the piece. Listing it once gives it one draw per step
    // and keeps it from being taken and counted twice.
    std::vector<char> listed(taken_.size(), 0);
    for (int step = 0; step < PIECE_MAX_GROWTH_STEPS; ++step) {
      candidates.clear();
      std::fill(listed.begin(), listed.end(), 0);
      for (const Cell& cell : piece) {
        const Cell around[4] = {{cell[0] - 1, cell[1]}, {cell[0] + 1, cell[1]}, {cell[0], cell[1] - 1},
                                {cell[0], cell[1] + 1}};
        for (const Cell& n : around) {
          if (n[0] < 1 || n[0] > rows_ || n[1] < 1 || n[1] > cols_) continue;
          if (is_taken(n[0], n[1]) || listed[index(n[0], n[1])]) continue;
          listed[index(n[0], n[1])] = 1;
          candidates.push_back(n);
        }
      }
      // Cells join only after the scan of the piece has ended, because push_back during that scan
      // would invalidate its iterators. The size is checked after the whole step, so a piece can
      // overshoot: 3 cells with 5 candidates may become 8 when min_size is 4.
      for (const Cell& n : candidates) {
        if (rng.uniform() > 0.5) {
          piece.push_back(n);
          take(n);
        }
      }
      // Size is checked before the dead end, so a piece that has just filled its pocket still
      // counts if it is large enough.
      if (static_cast<int>(piece.size()) >= min_size) {
        set_.push_back(std::move(piece));
        return true;
      }
      // No free neighbour is left and the piece is too small. Its cells stay taken although it is
      // not in set_, so the attempt has to be restarted before it is used again.
      if (candidates.empty()) return false;
    }
    return false;
  }

 private:
  size_t index(int r, int c) const { return static_cast<size_t>((r - 1) * cols_ + (c - 1)); }
  bool is_taken(int r, int c) const { return taken_[index(r, c)] != 0; }
  void take(const Cell& cell) {
    taken_[index(cell[0], cell[1])] = 1;
    ++taken_count_;
  }

  int rows_, cols_;
  std::vector<char> taken_;
  // Kept in step with taken_ by take(), which lets full() answer without a scan. It stays right
  // only if no cell is taken twice.
  int taken_count_ = 0;
  PieceSet set_;
  bool from_bottom_ = false, from_right_ = false;
  bool tested_ = false;
};

PieceSet whole_board(int rows, int cols) {
  Piece piece;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) piece.push_back({r, c});
  return {piece};
}

bool piece_holds(const Piece& piece, int r, int c) {
  return std::any_of(piece.begin(), piece.end(), [&](const Cell& x) { return x[0] == r && x[1] == c; });
}

// The swap is tried cell by cell: {(1,1), (1,2)} matches a remembered {(1,1), (2,1)}, because
// (1,2) is found there as (2,1).
bool pieces_match(const Piece& fresh, const Piece& remembered) {
  if (fresh.size() != remembered.size()) return false;
  return std::all_of(fresh.begin(), fresh.end(), [&](const Cell& x) {
    return piece_holds(remembered, x[0], x[1]) || piece_holds(remembered, x[1], x[0]);
  });
}

bool slot_matches(const PieceSet& set, const PieceSet& slot) {
  // An empty slot has to be ruled out here, since all_of is true for an empty `set` whatever the
  // slot holds.
  if (slot.empty()) return false;
  return std::all_of(set.begin(), set.end(), [&](const Piece& p) {
    return std::any_of(slot.begin(), slot.end(), [&](const Piece& q) { return pieces_match(p, q); });
  });
}

}  // namespace

// Relies on pieces being connected: one with cells in rows k and k + 1 must then cross the
// boundary between them. Two horizontal dominoes on a 2 x 2 board leave row boundary 1 uncrossed
// (horizontal is true), while both cross column boundary 1 (vertical is false).
FaultLines has_fault_line(const PieceSet& set, int rows, int cols) {
  FaultLines out;
  // crossed_rows[k]: some piece has cells in rows k and k + 1 (likewise for columns).
  std::vector<char> crossed_rows(static_cast<size_t>(std::max(rows, 1)) + 1, 0);
  std::vector<char> crossed_cols(static_cast<size_t>(std::max(cols, 1)) + 1, 0);
  std::vector<char> in_row(crossed_rows.size() + 1), in_col(crossed_cols.size() + 1);
  for (const Piece& piece : set) {
    std::fill(in_row.begin(), in_row.end(), 0);
    std::fill(in_col.begin(), in_col.end(), 0);
    for (const Cell& cell : piece) {
      if (cell[0] >= 1 && cell[0] <= rows) in_row[static_cast<size_t>(cell[0])] = 1;
      if (cell[1] >= 1 && cell[1] <= cols) in_col[static_cast<size_t>(cell[1])] = 1;
    }
    for (int k = 1; k < rows; ++k)
      if (in_row[static_cast<size_t>(k)] && in_row[static_cast<size_t>(k + 1)]) crossed_rows[static_cast<size_t>(k)] = 1;
    for (int k = 1; k < cols; ++k)
      if (in_col[static_cast<size_t>(k)] && in_col[static_cast<size_t>(k + 1)]) crossed_cols[static_cast<size_t>(k)] = 1;
  }
  for (int k = 1; k < rows; ++k)
    if (!crossed_rows[static_cast<size_t>(k)]) out.horizontal = true;
  for (int k = 1; k < cols; ++k)
    if (!crossed_cols[static_cast<size_t>(k)]) out.vertical = true;
  return out;
}

bool is_repeat_piece_set(const PieceSet& set, const std::vector<PieceSet>& slots) {
  return std::any_of(slots.begin(), slots.end(), [&](const PieceSet& slot) { return slot_matches(set, slot); });
}

bool is_repeat_piece_set(const PieceSet& set, const PieceRing& ring) { return is_repeat_piece_set(set, ring.slots); }

void remember_piece_set(const PieceSet& set, std::vector<PieceSet>& slots, int& count, int max) {
  if (max < 1) {
    eng::log_line("pieces: ring size " + std::to_string(max) + " is not valid, using " +
                  std::to_string(PIECE_RING_SLOTS));
    max = PIECE_RING_SLOTS;
  }
  // The size is settled before the slot number, which is checked against it. Shrinking drops the
  // sets in the last slots; growing adds empty ones.
  if (static_cast<int>(slots.size()) != max) {
    eng::log_line("pieces: ring had " + std::to_string(slots.size()) + " slots, resized to " + std::to_string(max));
    slots.resize(static_cast<size_t>(max));
  }
  if (count < 1 || count > max) {
    eng::log_line("pieces: ring slot " + std::to_string(count) + " is out of range, starting again at 1");
    count = 1;
  }
  // With max 4 and count 4 this writes slots[3], then count becomes 5 and wraps to 1, the oldest
  // entry of a filled ring.
  slots[static_cast<size_t>(count - 1)] = set;
  count += 1;
  if (count > max) count = 1;
}

void remember_piece_set(const PieceSet& set, PieceRing& ring) {
  // The other overload takes max by value, so a correction made there would not reach the ring.
  if (ring.max < 1) ring.max = PIECE_RING_SLOTS;
  remember_piece_set(set, ring.slots, ring.count, ring.max);
}

PieceSet generate_pieces(int rows, int cols, int min_size, Random& rng, std::vector<PieceSet>& slots, int& count,
                         int max, PieceStats* stats) {
  PieceStats local;
  // Binding to a local when no stats are wanted spares later null checks. The reset comes before
  // the early returns, so a reused object keeps no old numbers.
  PieceStats& st = stats ? *stats : local;
  st = PieceStats{};
  const std::string board = std::to_string(rows) + " x " + std::to_string(cols);
  if (rows < 1 || cols < 1) {
    eng::log_line("pieces: board " + board + " has no cells, no pieces made");
    return {};
  }
  if (min_size < 1) {
    eng::log_line("pieces: minimum piece size " + std::to_string(min_size) + " is not valid, using 1");
    min_size = 1;
  }
  // No piece could reach min_size here, so every attempt would be a dead end through all the
  // rounds.
  if (rows * cols < min_size) {
    eng::log_line("pieces: board " + board + " is smaller than the minimum piece size " + std::to_string(min_size) +
                  ", using the whole board as one piece");
    st.fallback = true;
    PieceSet set = whole_board(rows, cols);
    remember_piece_set(set, slots, count, max);
    return set;
  }

  Attempt attempt(rows, cols);
  std::optional<PieceSet> accepted;
  std::optional<PieceSet> fault_free;  // the last complete set without fault lines (a repeat)
  // Tests a full board once; true when it is accepted.
  auto test_full = [&]() {
    attempt.mark_tested();
    // Fault lines are tested first, so only boards free of them can be kept in fault_free as a
    // fallback.
    if (has_fault_line(attempt.set(), rows, cols).any()) return false;
    if (is_repeat_piece_set(attempt.set(), slots)) {
      fault_free = attempt.set();
      return false;
    }
    accepted = attempt.set();
    return true;
  };

  for (int round = 1; round <= PIECE_MAX_ROUNDS && !accepted; ++round) {
    st.rounds = round;
    attempt.start(rng);
    bool dead_end = false;
    for (int iteration = 1; iteration <= PIECE_MAX_ITERATIONS; ++iteration) {
      // The restart waits for the next iteration, so a dead end in the last one is still known
      // after the loop. Such a board may have every cell taken and yet lack a piece in its set.
      if (dead_end) {
        attempt.start(rng);
        dead_end = false;
      }
      ++st.iterations;
      // A board completed by one iteration is tested at the start of the next. A 3 x 3 board cut
      // into 4 and 5 cells and accepted at once counts 3 iterations. After a rejection the same
      // iteration begins the new attempt's first piece.
      if (attempt.full()) {
        if (test_full()) break;
        attempt.start(rng);
      }
      if (!attempt.grow_piece(min_size, rng)) dead_end = true;
    }
    // A board completed by the round's last iteration is still tested.
    if (!accepted && !dead_end && attempt.full() && !attempt.tested()) test_full();
  }

  PieceSet set;
  if (accepted) {
    set = std::move(*accepted);
  } else {
    st.fallback = true;
    if (fault_free) {
      eng::log_line("pieces: no new piece set for " + board + " after " + std::to_string(st.iterations) +
                    " iterations, reusing a recent one");
      set = std::move(*fault_free);
    } else {
      eng::log_line("pieces: no piece set for " + board + " after " + std::to_string(st.iterations) +
                    " iterations, using the whole board as one piece");
      set = whole_board(rows, cols);
    }
  }
  // Fallback sets are remembered too, so a reused set can stand in two slots at once.
  remember_piece_set(set, slots, count, max);
  return set;
}

PieceSet generate_pieces(int rows, int cols, int min_size, Random& rng, PieceRing& ring, PieceStats* stats) {
  if (ring.max < 1) ring.max = PIECE_RING_SLOTS;
  return generate_pieces(rows, cols, min_size, rng, ring.slots, ring.count, ring.max, stats);
}

ShapesLevel shapes_level(int level) {
  // Values follow the field order of ShapesLevel: level 3, at TABLE[2], is 4 x 4 with no fixed
  // pieces, and both of its flags are on.
  static constexpr ShapesLevel TABLE[SHAPES_LEVELS] = {
      {3, 3, 0, 4, false, false}, {4, 3, 0, 4, false, false}, {4, 4, 0, 5, true, true},
      {5, 4, 1, 4, true, false},  {5, 4, 0, 4, true, false},  {5, 5, 1, 4, false, false},
      {5, 5, 0, 4, true, false},  {6, 5, 1, 4, false, false}, {6, 5, 0, 4, false, false},
      {6, 6, 0, 4, false, false},
  };
  if (level < 1 || level > SHAPES_LEVELS) {
    const int clamped = std::clamp(level, 1, SHAPES_LEVELS);
    eng::log_line("shapes: level " + std::to_string(level) + " is out of range, using " + std::to_string(clamped));
    level = clamped;
  }
  return TABLE[level - 1];
}

// The order of the tests matters. Level 3 has both flags: with tangram_games at 3 it gives 5 and
// draws nothing from rng; from 4 on it draws 4 or 5.
int shapes_min_size(const ShapesLevel& level, int tangram_games, Random& rng) {
  if (level.early_five && tangram_games < 4) return 5;
  if (level.random_min) return rng.integer(4, 5);
  return level.min_size;
}

}  // namespace sg
