#pragma once
// The patterns game's rules, without the engine: the level table, the names of the five
// colours and five shapes, pebble codes, the grid and tray geometry, and the test of a
// finished board (every row and every column holds each colour once and each shape once).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace sg {

inline constexpr int PATTERNS_LEVELS = 10;
constexpr double PATTERNS_CELL = 40;  // cell size in points, at every level

// The patterns game's level table: the grid size and how many pebbles are fixed in
// addition to the puzzle's own givens.
struct PatternsLevel {
  int n = 3;
  int num_filled = 0;
};
// Level 1..10 (out of range: clamped, logged).
PatternsLevel patterns_level(int level);

// Names of the colours and the shapes, in their order (index 0 first); the pebble codes
// themselves (colour value + shape value) come from the data module's tables.
inline constexpr std::array<const char*, 5> PEBBLE_COLOURS = {"blue", "green", "orange", "red", "yellow"};
inline constexpr std::array<const char*, 5> PEBBLE_SHAPES = {"star", "triangle", "circle", "diamond", "square"};

// A pebble of a grid of size n: its code, its 0-based colour and shape indices, and the
// name of its symbol's one-frame sequence ("blue_star" ... "yellow_square").
struct PebbleKind {
  int code = 0;
  int colour = 0, shape = 0;
  std::string colour_name, shape_name;
  std::string sequence() const { return colour_name + "_" + shape_name; }
  // The symbol's frame on the sheet, from 1: 5 x colour + shape + 1.
  int frame() const { return 5 * colour + shape + 1; }
};
// Nothing when the code is not one of the n * n pebbles of that size.
std::optional<PebbleKind> decode_pebble(int code, int n);

// The n * n codes built shape by shape (in shape order) and, within a shape, colour by
// colour: the pebble list before it is shuffled.
std::vector<int> pebble_codes(int n);

// Grid geometry: n x n cells of PATTERNS_CELL points centred on (CX, CY); rows and columns
// count from 1.
double grid_left(int n);
double grid_top(int n);
eng::Point cell_centre(int n, int row, int col);
// The 0-based row-major index of a cell.
inline int cell_index(int n, int row, int col) { return (row - 1) * n + (col - 1); }
// The cell under a content point: row = 1 + floor((y - top) / 40), column likewise;
// nothing when it falls outside the grid.
struct GridCell {
  int row = 0, col = 0;
  bool operator==(const GridCell&) const = default;
};
std::optional<GridCell> cell_at(int n, double x, double y);

// The tray slots of a grid of size n as content points, in fill order (n * n - n slots;
// none for another size).
std::vector<eng::Point> patterns_tray_slots(int n);

// True when the board (n * n codes row-major, 0 for an empty cell) is full and no row or
// column holds a colour twice or a shape twice.
bool euler_square_solved(int n, const std::vector<int>& board);

}  // namespace sg
