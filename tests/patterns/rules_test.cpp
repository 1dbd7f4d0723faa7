// The patterns game's rules without a scene: levels, pebble codes, the grid, the tray and
// the test of a finished board.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "data/euler.h"
#include "data/module_files.h"
#include "games/colorshapes_rules.h"

namespace sg {
namespace {

// Checks the rules of the patterns game as plain functions, with no scene or engine. A level gives
// the grid size n, and n in turn decides which pebble codes are valid, where the cells lie and how
// many tray slots there are. Most of the checks run through tables of inputs and expected results,
// including values just outside the allowed range. The tests share no state and can run in any
// order; one of them needs the shipped record files.
TEST(PatternsRules, LevelTable) {
  // The last two columns follow from the first ones: fixed is n + num_filled and loose is the rest
  // of the grid. Level 3 has 4 + 3 = 7 fixed pebbles and 16 - 7 = 9 loose ones.
  struct Row {
    int level, n, num_filled, fixed, loose;
  };
  const Row rows[] = {{1, 3, 1, 4, 5},  {2, 3, 0, 3, 6},   {3, 4, 3, 7, 9},   {4, 4, 2, 6, 10}, {5, 4, 1, 5, 11},
                      {6, 4, 0, 4, 12}, {7, 5, 3, 8, 17},  {8, 5, 2, 7, 18},  {9, 5, 1, 6, 19}, {10, 5, 0, 5, 20}};
  for (const Row& r : rows) {
    const PatternsLevel lv = patterns_level(r.level);
    EXPECT_EQ(lv.n, r.n) << r.level;
    EXPECT_EQ(lv.num_filled, r.num_filled) << r.level;
    EXPECT_EQ(lv.n + lv.num_filled, r.fixed) << r.level;
    EXPECT_EQ(lv.n * lv.n - r.fixed, r.loose) << r.level;
    // The tray holds every loose pebble.
    EXPECT_GE(static_cast<int>(patterns_tray_slots(lv.n).size()), r.loose) << r.level;
  }
  // Levels outside 1 to 10 are clamped, not refused: 0 and -7 behave like level 1, and 11 behaves
  // like level 10.
  EXPECT_EQ(patterns_level(0).n, 3);
  EXPECT_EQ(patterns_level(-7).num_filled, 1);
  EXPECT_EQ(patterns_level(11).n, 5);
  EXPECT_EQ(patterns_level(11).num_filled, 0);
}

TEST(PatternsRules, DecodePebble) {
  // A code is ten times the colour's bit plus the shape from 1 to 5, with colour bits 1, 2, 4, 8
  // and 16. So 165 is 16 and 5, a yellow square. The frame counts from 1, five to a colour: yellow
  // is the fifth colour, hence 4 * 5 + 5 = 25.
  struct Case {
    int code, n;
    bool ok;
    const char *colour, *shape, *sequence;
    int frame;
  };
  const Case cases[] = {
      {11, 3, true, "blue", "star", "blue_star", 1},
      {43, 3, true, "orange", "circle", "orange_circle", 13},
      {22, 4, true, "green", "triangle", "green_triangle", 7},
      {84, 4, true, "red", "diamond", "red_diamond", 19},
      {165, 5, true, "yellow", "square", "yellow_square", 25},
      {81, 3, false, "", "", "", 0},   // red is beyond the first three colours
      {14, 3, false, "", "", "", 0},   // so is the diamond
      {165, 4, false, "", "", "", 0},
      {0, 5, false, "", "", "", 0},
      {10, 5, false, "", "", "", 0},   // a colour without a shape
      {16, 5, false, "", "", "", 0},
      {-11, 5, false, "", "", "", 0},
      {11, 6, false, "", "", "", 0},
  };
  for (const Case& c : cases) {
    auto k = decode_pebble(c.code, c.n);
    // Fatal on a mismatch, because the lines below read the decoded pebble.
    ASSERT_EQ(k.has_value(), c.ok) << c.code << " n " << c.n;
    if (!k) continue;
    EXPECT_EQ(k->code, c.code);
    EXPECT_EQ(k->colour_name, c.colour);
    EXPECT_EQ(k->shape_name, c.shape);
    EXPECT_EQ(k->sequence(), c.sequence);
    EXPECT_EQ(k->frame(), c.frame);
  }
}

TEST(PatternsRules, EveryCodeOfEveryShippedRecordDecodesWithinItsSize) {
  for (int n = 3; n <= 5; ++n) {
    const auto records = data::load_euler(n, data::modules_dir());
    // Without this an empty list of records would let the loops below pass with nothing checked.
    ASSERT_GT(records.size(), 100u) << n;
    for (const auto& r : records)
      for (int code : r.solution) {
        auto k = decode_pebble(code, n);
        ASSERT_TRUE(k) << code;
        // Colour and shape count from 0 here, unlike the shape digit in the code, so the largest
        // valid value is n - 1.
        EXPECT_LT(k->colour, n);
        EXPECT_LT(k->shape, n);
      }
  }
}

TEST(PatternsRules, PebbleListIsBuiltShapeByShapeThenColourByColour) {
  EXPECT_EQ(pebble_codes(3), (std::vector<int>{11, 21, 41, 12, 22, 42, 13, 23, 43}));
  for (int n = 3; n <= 5; ++n) {
    auto codes = pebble_codes(n);
    ASSERT_EQ(codes.size(), static_cast<size_t>(n * n));
    // A set drops duplicates, so equal sizes mean that no code occurs twice. With n * n codes,
    // each pairing of colour and shape then appears once.
    EXPECT_EQ(std::set<int>(codes.begin(), codes.end()).size(), codes.size());
    EXPECT_EQ(codes.back(), data::euler_code(n - 1, n - 1));
  }
  EXPECT_TRUE(pebble_codes(0).empty());
  EXPECT_TRUE(pebble_codes(6).empty());
}

TEST(PatternsRules, CellUnderAPoint) {
  // A 3 x 3 grid spans x 180..300 and y 100..220; a 5 x 5 one x 140..340, y 60..260.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Cells are 40 wide and include their left and top edges but not the right and bottom ones. For
  // n = 3 the grid starts at x 180, so 219.9 is column 1, 220 is column 2 and 300 is already
  // outside. Not-a-number and huge coordinates must also come out as outside.
  struct Case {
    int n;
    double x, y;
    int row, col;  // 0: outside
  };
  const Case cases[] = {
      {3, 180, 100, 1, 1},    {3, 219.9, 139.9, 1, 1}, {3, 220, 140, 2, 2},   {3, 299.9, 219.9, 3, 3},
      {3, 300, 150, 0, 0},    {3, 179.99, 150, 0, 0},  {3, 240, 99.99, 0, 0}, {3, 240, 220, 0, 0},
      {5, 140, 60, 1, 1},     {5, 339, 259, 5, 5},     {5, 240, 160, 3, 3},   {5, 130, 160, 0, 0},
      {3, nan, 150, 0, 0},    {3, 1e300, 150, 0, 0},
  };
  for (const Case& c : cases) {
    auto at = cell_at(c.n, c.x, c.y);
    if (c.row == 0) {
      EXPECT_FALSE(at) << c.n << " " << c.x << "," << c.y;
      continue;
    }
    ASSERT_TRUE(at) << c.n << " " << c.x << "," << c.y;
    EXPECT_EQ(*at, (GridCell{c.row, c.col})) << c.n << " " << c.x << "," << c.y;
  }
  // The grid is centred on (240, 160), so for n = 4 it starts at (160, 80) and the first centre is
  // 20 further each way. The arguments are row, then column: row 4, column 2 gives x 160 + 40 + 20
  // = 220 and y 80 + 120 + 20 = 220.
  EXPECT_DOUBLE_EQ(cell_centre(4, 1, 1).x, 180);
  EXPECT_DOUBLE_EQ(cell_centre(4, 1, 1).y, 100);
  EXPECT_DOUBLE_EQ(cell_centre(4, 4, 2).x, 220);
  EXPECT_DOUBLE_EQ(cell_centre(4, 4, 2).y, 220);
}

TEST(PatternsRules, TraySlots) {
  // Offsets are from the centre of the grid, so slot 1 for n = 3 is at (110, 90).
  struct Slot {
    int n, k;  // slot k from 1
    double dx, dy;
  };
  const Slot slots[] = {{3, 1, -130, -70}, {3, 3, -130, 30},  {3, 4, 120, -70},   {3, 6, 120, 30},
                        {4, 1, -120, -75}, {4, 4, -120, 60},  {4, 5, 120, -75},   {4, 8, 120, 60},
                        {4, 9, -160, -75}, {4, 10, 160, -75}, {4, 11, -160, -30}, {4, 12, 160, -30},
                        {5, 1, -130, -100}, {5, 5, -170, -100}, {5, 8, -170, 20}, {5, 9, 130, -100},
                        {5, 16, 170, 20},  {5, 17, -130, 60}, {5, 18, -130, 100}, {5, 19, 130, 60},
                        {5, 20, 130, 100}};
  for (const Slot& s : slots) {
    auto all = patterns_tray_slots(s.n);
    ASSERT_GE(static_cast<int>(all.size()), s.k);
    EXPECT_DOUBLE_EQ(all[static_cast<size_t>(s.k - 1)].x, 240 + s.dx) << s.n << " slot " << s.k;
    EXPECT_DOUBLE_EQ(all[static_cast<size_t>(s.k - 1)].y, 160 + s.dy) << s.n << " slot " << s.k;
  }
  for (int n = 3; n <= 5; ++n) {
    auto all = patterns_tray_slots(n);
    // Enough for the hardest level of each size, where n pebbles are fixed and the other n * n - n
    // start in the tray.
    EXPECT_EQ(all.size(), static_cast<size_t>(n * n - n));
    // No slot lies on the grid, and no two slots overlap.
    for (size_t a = 0; a < all.size(); ++a) {
      EXPECT_FALSE(cell_at(n, all[a].x, all[a].y)) << n << " slot " << a + 1;
      // Exactly 40 is allowed and does occur: for n = 5, slots 17 and 18 are at y offsets 60 and
      // 100.
      for (size_t b = a + 1; b < all.size(); ++b)
        EXPECT_GE(std::hypot(all[a].x - all[b].x, all[a].y - all[b].y), 40) << n << " " << a + 1 << " " << b + 1;
    }
  }
  EXPECT_TRUE(patterns_tray_slots(2).empty());
}

TEST(PatternsRules, FinishedBoards) {
  const auto rec = data::fallback_euler_record(4);
  const std::vector<int>& sol = rec.solution;
  // Exchanging whole rows leaves the contents of each row and column as they were, only in another
  // order, so the board stays solved.
  auto swapped_rows = [&](int a, int b) {
    std::vector<int> out = sol;
    for (int c = 0; c < 4; ++c) std::swap(out[static_cast<size_t>(a * 4 + c)], out[static_cast<size_t>(b * 4 + c)]);
    return out;
  };
  // Exchanging two cells of a row leaves that row valid but puts a colour into a column that
  // already has it. For two cells of a column it is the rows that break.
  auto swapped_cells = [&](size_t a, size_t b) {
    std::vector<int> out = sol;
    std::swap(out[a], out[b]);
    return out;
  };
  std::vector<int> holed = sol;
  holed[5] = 0;
  std::vector<int> twice = sol;
  twice[0] = twice[15];  // one pebble on two cells, another missing
  struct Case {
    const char* what;
    std::vector<int> board;
    bool solved;
  };
  const Case cases[] = {
      {"the stored solution", sol, true},
      {"two rows swapped: not the stored solution, but it keeps the rules", swapped_rows(0, 3), true},
      {"two pebbles swapped within a row", swapped_cells(0, 1), false},
      {"two pebbles swapped within a column", swapped_cells(0, 4), false},
      {"an empty cell", holed, false},
      {"a pebble twice", twice, false},
      {"too few cells", std::vector<int>(sol.begin(), sol.end() - 1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(euler_square_solved(4, c.board), c.solved) << c.what;
  // Makes sure that the swapped board really differs from the stored one; otherwise its case above
  // would not show that other solutions are accepted.
  EXPECT_NE(swapped_rows(0, 3), sol);
}

}  // namespace
}  // namespace sg
