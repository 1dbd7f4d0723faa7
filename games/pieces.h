#pragma once
// The piece generator: cuts a board of rows x columns cells into a random piece set (pieces
// of at least a minimum number of cells, each 4-connected, together covering every cell
// once), rejecting sets that a straight cut could split and sets that repeat one of the
// recent piece sets held in a ring. Plain functions with no display in them; the shapes and
// wordshapes scenes build their pieces from the result.
#include <array>
#include <vector>

#include "app/random.h"

namespace sg {

// A cell {row, column}, both from 1; row 1 is the top row, column 1 the left column.
using Cell = std::array<int, 2>;
// A piece: its cells in the order they joined, the seed first.
using Piece = std::vector<Cell>;
// A piece set: the pieces in the order they were made.
using PieceSet = std::vector<Piece>;

// Caps of one round of the generator.
constexpr int PIECE_MAX_ITERATIONS = 10000;  // pieces begun per round
constexpr int PIECE_MAX_GROWTH_STEPS = 10000;  // growth steps of one piece
// Rounds of PIECE_MAX_ITERATIONS tried before the generator falls back to a known-good set.
constexpr int PIECE_MAX_ROUNDS = 8;
constexpr int PIECE_RING_SLOTS = 4;

// The ring of recent piece sets, shared by the shapes and wordshapes games: `slots` holds
// the last `max` piece sets (an empty slot holds an empty set), `count` is the 1-based slot
// that the next generated set replaces.
struct PieceRing {
  std::vector<PieceSet> slots = std::vector<PieceSet>(PIECE_RING_SLOTS);
  int count = 1;
  int max = PIECE_RING_SLOTS;
};

// What one call of generate_pieces took.
struct PieceStats {
  int iterations = 0;     // pieces begun, over every round (dead ends and discarded attempts included)
  int rounds = 0;         // rounds of up to PIECE_MAX_ITERATIONS iterations run
  bool fallback = false;  // no round found an acceptable set: a known-good set was returned
};

struct FaultLines {
  bool horizontal = false;  // some boundary between two rows is crossed by no piece
  bool vertical = false;    // some boundary between two columns is crossed by no piece
  bool any() const { return horizontal || vertical; }
};

// A random piece set for the board, written into the ring before it is returned. The set
// always covers the board exactly once: when no round finds a set without fault lines that
// is not a repeat, the last fault-free set seen is used (even if it repeats), or else the
// whole board as one piece. Boards with fewer cells than `min_size` give the whole board as
// one piece; rows or cols below 1 give an empty set (both logged).
PieceSet generate_pieces(int rows, int cols, int min_size, Random& rng, PieceRing& ring,
                         PieceStats* stats = nullptr);
// The same on a ring kept as three separate fields (slots, next slot from 1, number of slots).
PieceSet generate_pieces(int rows, int cols, int min_size, Random& rng, std::vector<PieceSet>& slots,
                         int& count, int max, PieceStats* stats = nullptr);

// Boundaries that no piece crosses (a single row has no row boundary, a single column none
// between columns).
FaultLines has_fault_line(const PieceSet& set, int rows, int cols);

// True when some slot holds a matching set: every piece of `set` matches a piece of the
// slot of the same size whose cells contain each of its cells (r, c) as (r, c) or (c, r).
// Positions are absolute; empty slots never match.
bool is_repeat_piece_set(const PieceSet& set, const std::vector<PieceSet>& slots);
bool is_repeat_piece_set(const PieceSet& set, const PieceRing& ring);

// Writes a copy of `set` into slot `count` and moves `count` on (after `max` back to 1).
// A ring of the wrong size or a count out of range is repaired first (logged).
void remember_piece_set(const PieceSet& set, std::vector<PieceSet>& slots, int& count, int max);
void remember_piece_set(const PieceSet& set, PieceRing& ring);

// The shapes game's level table.
struct ShapesLevel {
  int rows = 3;
  int cols = 3;
  int fixed = 0;          // pre-placed ivory pieces
  int min_size = 4;       // minimum piece size, unless drawn
  bool random_min = false;  // 4 or 5 at random
  bool early_five = false;  // 5 while fewer than four shapes games were created (level 3)
};
constexpr int SHAPES_LEVELS = 10;
// Level 1..10 (out of range: clamped, logged).
ShapesLevel shapes_level(int level);
// The minimum piece size of a game at this level; `tangram_games` is sgTANGRAM_GAMES after
// this game's create counted it.
int shapes_min_size(const ShapesLevel& level, int tangram_games, Random& rng);

}  // namespace sg
