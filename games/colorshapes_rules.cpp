/*
 * Turns a level into a grid size and a count of extra fixed pebbles, lays out the n x n grid and
 * its tray around (CX, CY), and tests finished boards. Pebbles travel as plain int codes, which
 * the data module builds and decodes, with 0 for an empty cell. Nothing is kept between calls, so
 * a caller must pass the same n to the geometry, decoding and board functions of one game.
 */
#include "games/colorshapes_rules.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "data/euler.h"
#include "engine/log.h"

namespace sg {

PatternsLevel patterns_level(int level) {
  static constexpr PatternsLevel TABLE[PATTERNS_LEVELS] = {
      {3, 1}, {3, 0}, {4, 3}, {4, 2}, {4, 1}, {4, 0}, {5, 3}, {5, 2}, {5, 1}, {5, 0},
  };
  if (level < 1 || level > PATTERNS_LEVELS) {
    const int clamped = std::clamp(level, 1, PATTERNS_LEVELS);
    eng::log_line("patterns: level " + std::to_string(level) + " is out of range, using " + std::to_string(clamped));
    // Level 0 plays as 1 and level 12 as 10, so the table index stays within 0..9.
    level = clamped;
  }
  return TABLE[level - 1];
}

std::optional<PebbleKind> decode_pebble(int code, int n) {
  const auto index = data::decode_euler_code(code, n);
  if (!index) return std::nullopt;
  PebbleKind k;
  k.code = code;
  k.colour = index->colour;
  k.shape = index->shape;
  k.colour_name = PEBBLE_COLOURS[static_cast<size_t>(k.colour)];
  k.shape_name = PEBBLE_SHAPES[static_cast<size_t>(k.shape)];
  return k;
}

std::vector<int> pebble_codes(int n) {
  std::vector<int> codes;
  if (n < 1 || n > data::EULER_MAX_SIZE) return codes;
  for (int s = 0; s < n; ++s)
    for (int c = 0; c < n; ++c) codes.push_back(data::euler_code(c, s));
  return codes;
}

double grid_left(int n) { return CX - PATTERNS_CELL / 2 * n; }
double grid_top(int n) { return CY - PATTERNS_CELL / 2 * n; }

eng::Point cell_centre(int n, int row, int col) {
  return {grid_left(n) + PATTERNS_CELL * (col - 1) + PATTERNS_CELL / 2,
          grid_top(n) + PATTERNS_CELL * (row - 1) + PATTERNS_CELL / 2};
}

std::optional<GridCell> cell_at(int n, double x, double y) {
  // NaN fails every comparison, so without this test it would slip through the range check below
  // and reach the integer casts.
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  const double col = 1 + std::floor((x - grid_left(n)) / PATTERNS_CELL);
  const double row = 1 + std::floor((y - grid_top(n)) / PATTERNS_CELL);
  // The range is tested while the values are still doubles, so a huge coordinate never reaches the
  // casts. With n = 3, x = CX - 60 gives column 1, while x = CX + 60 gives column 4 and so
  // nothing.
  if (col < 1 || col > n || row < 1 || row > n) return std::nullopt;
  return GridCell{static_cast<int>(row), static_cast<int>(col)};
}

std::vector<eng::Point> patterns_tray_slots(int n) {
  std::vector<eng::Point> slots;
  auto add = [&slots](double dx, double dy) { slots.push_back({CX + dx, CY + dy}); };
  switch (n) {
    case 3:
      for (double x : {-130.0, 120.0})
        for (double y : {-70.0, -20.0, 30.0}) add(x, y);
      break;
    case 4:
      for (double x : {-120.0, 120.0})
        for (double y : {-75.0, -30.0, 15.0, 60.0}) add(x, y);
      add(-160, -75);
      add(160, -75);
      add(-160, -30);
      add(160, -30);
      break;
    case 5:
      for (double x : {-130.0, -170.0, 130.0, 170.0})
        for (double y : {-100.0, -60.0, -20.0, 20.0}) add(x, y);
      add(-130, 60);
      add(-130, 100);
      add(130, 60);
      add(130, 100);
      break;
    default:
      break;
  }
  return slots;
}

bool euler_square_solved(int n, const std::vector<int>& board) {
  if (static_cast<int>(board.size()) != n * n) return false;
  // A board with gaps can also have exactly one completion, so empty cells must be ruled out
  // before counting.
  if (std::find(board.begin(), board.end(), 0) != board.end()) return false;
  // A full board has one completion (itself) exactly when its rows and columns keep the
  // rules and every pebble lies on it once.
  return data::count_euler_completions(n, board, 1) == 1;
}

}  // namespace sg
