// The numbers game's layout rules: boxes, tile start points, the answer's place, the
// flip frames and which brackets are drawn.
#include <gtest/gtest.h>

#include "app/app.h"
#include "games/gamescreen_conmath.h"

namespace {

using sg::Numset;

// Element i holds the operator that stands before number i + 1, so the first one carries "start"
// in place of an operator. {"+", "*"} gives 2 + 3 * 3, three numbers from two operators. The
// numbers and the answer follow a fixed pattern, so cases differ only in operators and pairs.
Numset numset(std::vector<std::string> ops, sg::NumParens parens) {
  Numset s;
  s.elements.push_back({"start", 2});
  for (const auto& o : ops) s.elements.push_back({o, 3});
  s.parens = std::move(parens);
  s.answer = 5;
  return s;
}

TEST(NumbersLayout, BoxesAndTheAnswerGroup) {
  // Boxes stand 43 apart around a middle one at CX - 50: with four numbers box 4 of 7 is the
  // middle, and boxes 1 and 7 lie 3 * 43 = 129 to either side.
  EXPECT_DOUBLE_EQ(sg::conmath_box_x(1, 4), 61);
  EXPECT_DOUBLE_EQ(sg::conmath_box_x(4, 4), sg::CX - 50);
  EXPECT_DOUBLE_EQ(sg::conmath_box_x(7, 4), 319);
  EXPECT_DOUBLE_EQ(sg::conmath_box_x(1, 2), sg::CX - 50 - 43);
  EXPECT_DOUBLE_EQ(sg::conmath_answer_x(4), 395);
  EXPECT_DOUBLE_EQ(sg::conmath_answer_x(3), 350);
  EXPECT_DOUBLE_EQ(sg::conmath_answer_x(2), 305);
}

TEST(NumbersLayout, TileStartsByCount) {
  struct Case {
    int tiles;
    size_t top, bottom;
    double first_top, first_bottom;
  };
  // An odd count puts the extra tile in the top row, so 7 splits into 4 and 3.
  for (const Case& c : {Case{3, 2, 1, -100, 0}, Case{4, 2, 2, -100, -80}, Case{5, 3, 2, -100, -80},
                        Case{6, 3, 3, -100, -80}, Case{7, 4, 3, -180, -80}, Case{8, 4, 4, -180, -100}}) {
    auto pts = sg::conmath_tile_starts(c.tiles);
    ASSERT_EQ(pts.size(), static_cast<size_t>(c.tiles));
    size_t top = 0;
    for (const auto& p : pts) top += p.y == sg::CY - 80;
    EXPECT_EQ(top, c.top) << c.tiles;
    EXPECT_EQ(pts.size() - top, c.bottom) << c.tiles;
    EXPECT_DOUBLE_EQ(pts.front().x, sg::CX + c.first_top) << c.tiles;
    // Index c.top is the first bottom tile only because the top row comes first in the list.
    EXPECT_DOUBLE_EQ(pts[c.top].x, sg::CX + c.first_bottom) << c.tiles;
    EXPECT_DOUBLE_EQ(pts[c.top].y, sg::CY + 80);
  }
}

TEST(NumbersLayout, FlipFramesEndOnTheDigit) {
  for (int d = 1; d <= 9; ++d) {
    auto f = sg::conmath_flip_frames(d);
    ASSERT_EQ(f.size(), 20u);
    EXPECT_EQ(f.front(), 110);
    EXPECT_EQ(f[9], 101);
    // Two runs of ten frames: the blank one ends at 101, then the digit's own starts, so 7 goes
    // from 80 to 71.
    EXPECT_EQ(f[10], 10 * d + 10);
    EXPECT_EQ(f.back(), 10 * d + 1);
  }
}

TEST(NumbersLayout, AnswerDigits) {
  EXPECT_EQ(sg::conmath_answer_digits(7), (std::vector<int>{7}));
  EXPECT_EQ(sg::conmath_answer_digits(40), (std::vector<int>{4, 0}));
  EXPECT_EQ(sg::conmath_answer_digits(99), (std::vector<int>{9, 9}));
  // No value comes back outside 1 to 99.
  EXPECT_FALSE(sg::conmath_answer_digits(0));
  EXPECT_FALSE(sg::conmath_answer_digits(100));
  EXPECT_FALSE(sg::conmath_answer_digits(-3));
}

TEST(NumbersLayout, BracketsOnlyWhereTheyChangeTheReading) {
  struct Case {
    std::vector<std::string> ops;
    sg::NumParens parens;
    sg::NumParens drawn;
    double shift2, shift3;
  };
  // In these rows a pair is drawn when a * stands inside it or next to it, or a - right before it.
  // A lone drawn pair pushes the neighbouring operator 5 away from its bracket; with a pair on
  // both sides operator 3 stays put.
  const std::vector<Case> cases = {
      {{"+"}, {}, {}, 0, 0},
      // three numbers, the first pair bracketed
      {{"+", "-"}, {{1, 2}}, {}, 0, 0},
      {{"-", "+"}, {{1, 2}}, {}, 0, 0},
      {{"*", "+"}, {{1, 2}}, {{1, 2}}, 0, 5},
      {{"+", "*"}, {{1, 2}}, {{1, 2}}, 0, 5},
      // three numbers, the second pair bracketed
      {{"+", "+"}, {{2, 3}}, {}, 0, 0},
      {{"+", "-"}, {{2, 3}}, {}, 0, 0},
      {{"-", "+"}, {{2, 3}}, {{2, 3}}, -5, 0},
      {{"+", "*"}, {{2, 3}}, {{2, 3}}, -5, 0},
      // four numbers: (a o2 b) o3 (c o4 d)
      {{"+", "-", "*"}, {{1, 2}, {3, 4}}, {{3, 4}}, 0, -5},
      {{"*", "+", "-"}, {{1, 2}, {3, 4}}, {{1, 2}}, 0, 5},
      {{"+", "*", "-"}, {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}, 0, 0},
      {{"-", "+", "*"}, {{1, 2}, {3, 4}}, {{3, 4}}, 0, -5},
      {{"*", "-", "+"}, {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}, 0, 0},
  };
  for (const Case& c : cases) {
    const auto b = sg::conmath_brackets(numset(c.ops, c.parens));
    std::string name;
    for (const auto& o : c.ops) name += o;
    EXPECT_EQ(b.drawn, c.drawn) << name;
    // A two-number row has no operator 3, so its shifts are not compared.
    if (c.ops.size() >= 2) {
      EXPECT_DOUBLE_EQ(b.symbol_shift[2], c.shift2) << name;
      EXPECT_DOUBLE_EQ(b.symbol_shift[3], c.shift3) << name;
    }
  }
}

TEST(NumbersLayout, BracketsStandBesideTheirBoxes) {
  // {1,2} spans boxes 1 to 3, {2,3} boxes 3 to 5, {3,4} boxes 5 to 7.
  EXPECT_DOUBLE_EQ(sg::conmath_paren_open_x({1, 2}, 4), sg::conmath_box_x(1, 4) - 23);
  // Number n sits in box 2n - 1, so {1, 2} closes at box 3: 147 + 24 = 171.
  EXPECT_DOUBLE_EQ(sg::conmath_paren_close_x({1, 2}, 4), sg::conmath_box_x(3, 4) + 24);
  EXPECT_DOUBLE_EQ(sg::conmath_paren_open_x({2, 3}, 3), sg::conmath_box_x(3, 3) - 23);
  EXPECT_DOUBLE_EQ(sg::conmath_paren_close_x({2, 3}, 3), sg::conmath_box_x(5, 3) + 24);
  EXPECT_DOUBLE_EQ(sg::conmath_paren_close_x({3, 4}, 4), sg::conmath_box_x(7, 4) + 24);
}

}  // namespace
