// The shapes game's layout rules, without a scene.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/app.h"
#include "app/random.h"
#include "games/pieces.h"
#include "games/gamescreen_tangram.h"

namespace sg {
namespace {

constexpr double S = TANGRAM_S;

TEST(ShapesLayout, LevelOneCellCentres) {
  auto cells = tangram_cells(3, 3);
  ASSERT_EQ(cells.size(), 9u);
  const double xs[] = {210, 240, 270}, ys[] = {130, 160, 190};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      const TangramCell& c = cells[static_cast<size_t>((i - 1) * 3 + (j - 1))];
      EXPECT_EQ(c.i, i);
      EXPECT_EQ(c.j, j);
      EXPECT_DOUBLE_EQ(c.x, xs[j - 1]);
      EXPECT_DOUBLE_EQ(c.y, ys[i - 1]);
      EXPECT_TRUE(c.filled.empty());
    }
  TangramBounds b = tangram_bounds(cells);
  EXPECT_DOUBLE_EQ(b.min_x, 210);
  EXPECT_DOUBLE_EQ(b.min_y, 130);
  EXPECT_DOUBLE_EQ(b.max_x, 300);
  EXPECT_DOUBLE_EQ(b.max_y, 220);
}

TEST(ShapesLayout, FramesOfEveryLevelAreCentred) {
  for (int level = 1; level <= SHAPES_LEVELS; ++level) {
    ShapesLevel lv = shapes_level(level);
    TangramBounds b = tangram_bounds(tangram_cells(lv.rows, lv.cols));
    EXPECT_DOUBLE_EQ((b.min_x - S / 2 + b.max_x - S / 2) / 2, CX) << level;
    EXPECT_DOUBLE_EQ((b.min_y - S / 2 + b.max_y - S / 2) / 2, CY) << level;
    EXPECT_DOUBLE_EQ(b.max_x - b.min_x, lv.cols * S) << level;
  }
}

TEST(ShapesLayout, BorderCodes) {
  // An L of four: (1,1) (2,1) (3,1) (3,2).
  const Piece l = {{1, 1}, {2, 1}, {3, 1}, {3, 2}};
  struct Case {
    Cell cell;
    const char* code;
  };
  const Case cases[] = {
      {{1, 1}, "000010010"},  // only the cell below
      {{2, 1}, "010010011"},  // above, below and down-right
      {{3, 1}, "010011000"},  // above and right
      {{3, 2}, "100110000"},  // up-left (diagonal) and left
  };
  for (const Case& c : cases) EXPECT_EQ(border_code(l, c.cell), c.code) << c.cell[0] << "," << c.cell[1];
  EXPECT_EQ(border_code({{2, 2}}, {2, 2}), "000010000");
  const Piece block = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};
  EXPECT_EQ(border_code(block, {2, 2}), "111111111");
  EXPECT_EQ(border_image("000010010"), "graphics/shade/000010010.30.png");
}

TEST(ShapesLayout, TallestPiecesComeFirstWithTheSelectionSortsOrder) {
  const Piece flat_a = {{1, 1}, {1, 2}};           // height 0
  const Piece tall = {{1, 3}, {2, 3}, {3, 3}};     // height 2
  const Piece mid_a = {{2, 1}, {3, 1}};            // height 1
  const Piece flat_b = {{3, 2}};                   // height 0
  const Piece mid_b = {{2, 2}, {3, 2}};            // height 1
  PieceSet order = order_pieces_by_height({flat_a, tall, mid_a, flat_b, mid_b});
  // Selection sort ascending: flat_a, flat_b, mid_a, mid_b, tall (swaps keep this order
  // here); reversed.
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[0], tall);
  EXPECT_EQ(order[1], mid_b);
  EXPECT_EQ(order[2], mid_a);
  EXPECT_EQ(order[3], flat_b);
  EXPECT_EQ(order[4], flat_a);
}

TEST(ShapesLayout, TraySlots) {
  // Level 1 frame: W = H = 45, L = 240 - 49.5 - 45.
  auto two = tray_slots(2, 3, 3);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_DOUBLE_EQ(two[0].x, 145.5);
  EXPECT_DOUBLE_EQ(two[0].y, 115);
  EXPECT_DOUBLE_EQ(two[1].y, 205);
  auto three = tray_slots(3, 3, 3);
  EXPECT_DOUBLE_EQ(three[2].x, 240 + 49.5 + 45);
  EXPECT_DOUBLE_EQ(three[2].y, CY);
  for (int n = 0; n <= 12; ++n) EXPECT_EQ(tray_slots(n, 6, 6).size(), static_cast<size_t>(std::min(n, 10))) << n;
  // 6 x 6: the slot above the frame, and the two beside it for ten pieces.
  auto ten = tray_slots(10, 6, 6);
  EXPECT_DOUBLE_EQ(ten[8].x, CX - 60);
  EXPECT_DOUBLE_EQ(ten[8].y, CY - 45 - 90);
  EXPECT_DOUBLE_EQ(ten[7].x, CX + 60);  // the eighth slot: (CX + 2s, CY + s + H) of nine
  EXPECT_DOUBLE_EQ(ten[7].y, CY + 30 + 90);
}

TEST(ShapesLayout, HoldInContentKeepsEveryBoxOnScreen) {
  struct Case {
    double x, y, w, h;
  };
  // Boxes beyond every edge, including tops and lefts that start less than half a cell out.
  const Case cases[] = {{-40, 100, 60, 30}, {5, 100, 60, 30},  {14.9, 100, 90, 60}, {470, 100, 60, 30},
                        {200, -40, 30, 90}, {200, 0, 60, 90},  {200, 10, 30, 30},   {200, 300, 60, 90},
                        {-10, -10, 90, 90}, {460, 310, 90, 90}};
  for (const Case& c : cases) {
    TangramBox b{c.x, c.y, c.w, c.h};
    hold_in_content(b);
    EXPECT_GE(b.left(), 0) << c.x << "," << c.y;
    EXPECT_LE(b.right(), DW) << c.x << "," << c.y;
    EXPECT_GE(b.top(), 0) << c.x << "," << c.y;
    EXPECT_LE(b.bottom(), DH) << c.x << "," << c.y;
  }
  // A box already inside stays where it is.
  TangramBox in{100, 100, 60, 60};
  hold_in_content(in);
  EXPECT_DOUBLE_EQ(in.x, 100);
  EXPECT_DOUBLE_EQ(in.y, 100);
}

TEST(ShapesLayout, SpreadingMovesAnOverlappingBoxRightThenLeftThenDownThenUp) {
  const double d = 1.4 * S;
  {
    std::vector<TangramBox> b = {{100, 100, 30, 30}, {100, 100, 30, 30}};
    spread_boxes(b);
    // The first box moves right off the second, which is then clear and stays.
    EXPECT_DOUBLE_EQ(b[0].x, 100 + d);
    EXPECT_DOUBLE_EQ(b[1].x, 100);
  }
  {
    // Right is blocked by a wall of boxes: the first goes left.
    std::vector<TangramBox> b = {{100, 100, 30, 30}, {100, 100, 30, 30}, {100 + d, 100, 30, 30}};
    spread_boxes(b);
    EXPECT_DOUBLE_EQ(b[0].x, 100 - d);
    EXPECT_DOUBLE_EQ(b[0].y, 100);
  }
  {
    // Boxes that only touch count as overlapping.
    std::vector<TangramBox> b = {{100, 100, 30, 30}, {130, 100, 30, 30}};
    EXPECT_TRUE(boxes_overlap(b[0], b[1]));
    EXPECT_FALSE(boxes_overlap({100, 100, 30, 30}, {130.5, 100, 30, 30}));
  }
  {
    // Surrounded on every side: back where it started.
    std::vector<TangramBox> b = {{200, 150, 30, 30}, {50, 50, 400, 300}};
    spread_boxes(b);
    EXPECT_DOUBLE_EQ(b[0].x, 200);
    EXPECT_DOUBLE_EQ(b[0].y, 150);
  }
}

// Two boxes overlap when their insides share some area; touching is fine.
bool cross(const TangramBox& a, const TangramBox& b) {
  return a.left() < b.right() - 1e-9 && b.left() < a.right() - 1e-9 && a.top() < b.bottom() - 1e-9 &&
         b.top() < a.bottom() - 1e-9;
}

TEST(ShapesLayout, PartingMovesAnOverlappingBoxOnlyAsFarAsItMust) {
  struct Case {
    const char* what;
    std::vector<TangramBox> boxes;
    std::vector<TangramBox> expected;
    std::vector<TangramBox> keep_out = {};
  };
  const std::vector<Case> cases = {
      {"clear boxes stay", {{100, 100, 60, 60}, {160, 100, 60, 60}}, {{100, 100, 60, 60}, {160, 100, 60, 60}}},
      // 4 points into its neighbour on the right: back 4 points to the left.
      {"a few points", {{100, 100, 60, 60}, {156, 110, 60, 60}}, {{96, 100, 60, 60}, {156, 110, 60, 60}}},
      // Against the content's left edge it cannot go left: it goes up, the shortest way out.
      {"at the edge", {{15, 100, 60, 90}, {71, 170, 60, 60}}, {{15, 80, 60, 90}, {71, 170, 60, 60}}},
      // A tall piece held on the bottom edge, pushed onto the piece above it.
      {"held at the bottom",
       {{300, DH - 90 + 15, 30, 90}, {300, DH - 120 + 15, 60, 60}},
       {{270, DH - 90 + 15, 30, 90}, {300, DH - 120 + 15, 60, 60}}},
      {"no size", {{100, 100, 0, 0}, {100, 100, 60, 60}}, {{100, 100, 0, 0}, {100, 100, 60, 60}}},
      // The way 4 points left runs into what is kept clear (right edge at 84): up is next.
      {"kept clear", {{100, 100, 60, 60}, {156, 110, 60, 60}}, {{100, 50, 60, 60}, {156, 110, 60, 60}}, {{39, 100, 60, 60}}},
      // Nothing is clear of it: off the other box all the same.
      {"nowhere clear", {{100, 100, 60, 60}, {156, 110, 60, 60}}, {{96, 100, 60, 60}, {156, 110, 60, 60}},
       {{15, 15, DW, DH}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TangramBox> b = c.boxes;
    part_overlapping_boxes(b, S, c.keep_out);
    ASSERT_EQ(b.size(), c.expected.size());
    for (size_t k = 0; k < b.size(); ++k) {
      EXPECT_DOUBLE_EQ(b[k].x, c.expected[k].x) << k;
      EXPECT_DOUBLE_EQ(b[k].y, c.expected[k].y) << k;
    }
  }
}

TEST(ShapesLayout, NoTwoTrayPiecesOverlapOnLevelTenBoards) {
  const ShapesLevel lv = shapes_level(10);
  SeededRandom rng(20261230);
  PieceRing ring;
  int parted = 0, onto_frame = 0;
  for (int start = 0; start < 2000; ++start) {
    const PieceSet order = order_pieces_by_height(generate_pieces(lv.rows, lv.cols, 4, rng, ring));
    const std::vector<TangramBox> boxes = tray_boxes(order, lv.rows, lv.cols);
    ASSERT_EQ(boxes.size(), order.size());
    // What spreading alone gives, to see that only overlapping boxes moved.
    std::vector<TangramBox> spread;
    {
      const auto slots = tray_slots(static_cast<int>(order.size()), lv.rows, lv.cols);
      for (size_t k = 0; k < order.size(); ++k) {
        TangramBox b{slots[k % slots.size()].x - boxes[k].w / 2 + S / 2, slots[k % slots.size()].y - boxes[k].h / 2 + S / 2,
                     boxes[k].w, boxes[k].h};
        hold_in_content(b);
        spread.push_back(b);
      }
      spread_boxes(spread);
    }
    bool moved = false;
    for (size_t k = 0; k < boxes.size(); ++k) {
      EXPECT_GE(boxes[k].left(), 0) << start;
      EXPECT_GE(boxes[k].top(), 0) << start;
      EXPECT_LE(boxes[k].right(), DW) << start;
      EXPECT_LE(boxes[k].bottom(), DH) << start;
      bool crossed = false;
      for (size_t o = 0; o < boxes.size(); ++o) {
        if (o == k) continue;
        ASSERT_FALSE(cross(boxes[k], boxes[o])) << "start " << start << ": pieces " << k + 1 << " and " << o + 1;
        crossed = crossed || cross(spread[k], spread[o]);
      }
      if (!crossed) {
        EXPECT_DOUBLE_EQ(boxes[k].x, spread[k].x) << start;
        EXPECT_DOUBLE_EQ(boxes[k].y, spread[k].y) << start;
      }
      const bool moved_this = boxes[k].x != spread[k].x || boxes[k].y != spread[k].y;
      moved = moved || moved_this;
      // Moved onto the frame only where no place clear of it was left (a rare start).
      const TangramBox frame{CX - 1.02 * lv.cols * S / 2 + S / 2, CY - 1.02 * lv.rows * S / 2 + S / 2, 1.02 * lv.cols * S,
                             1.02 * lv.rows * S};
      onto_frame += moved_this && cross(boxes[k], frame) && !cross(spread[k], frame);
    }
    parted += moved;
  }
  // Spreading alone leaves overlaps in a good share of these starts.
  EXPECT_GT(parted, 100);
  EXPECT_LE(onto_frame, 20);
  std::printf("level-10 starts parted: %d of 2000, pieces moved onto the frame: %d\n", parted, onto_frame);
}

TEST(ShapesLayout, SnapTakesTheUpperOrLeftCellAtHalfway) {
  auto cells = tangram_cells(3, 3);
  auto b = tangram_bounds(cells);
  struct Case {
    double x, y, w, h;
    std::optional<size_t> cell;
  };
  const Case cases[] = {
      {225, 130, 60, 60, 0},              // halfway between columns 1 and 2: column 1
      {210, 145, 60, 60, 0},              // halfway between rows 1 and 2: row 1
      {225, 145, 90, 90, 0},              // both at once, the largest box that fits
      {225.01, 145, 60, 60, 1},           // just past halfway
      {240, 160, 60, 60, 4},              // on the centre
      {194.9, 130, 30, 30, std::nullopt}, // box more than half a cell left of the frame
      {260, 130, 60, 30, std::nullopt},   // reaches 20 beyond the right edge
      {255, 130, 60, 30, 1},              // reaches exactly half a cell beyond: snaps left
      {270, 205, 30, 30, 8},              // bottom-right cell, half a cell low
      {120, 130, 30, 30, std::nullopt},   // near no cell
  };
  for (const Case& c : cases)
    EXPECT_EQ(snap_cell(cells, b, {c.x, c.y, c.w, c.h}), c.cell) << c.x << "," << c.y << " " << c.w << "x" << c.h;
}

TEST(ShapesLayout, BoardFilledWantsExactlyOnePieceOnEveryCell) {
  auto cells = tangram_cells(2, 2);
  EXPECT_FALSE(board_filled(cells));
  for (auto& c : cells) c.filled = {1};
  EXPECT_TRUE(board_filled(cells));
  cells[3].filled = {1, 2};
  EXPECT_FALSE(board_filled(cells));
  cells[3].filled = {};
  EXPECT_FALSE(board_filled(cells));
  EXPECT_FALSE(board_filled({}));
}

}  // namespace
}  // namespace sg
