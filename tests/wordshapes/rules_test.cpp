// The wordshapes game's rules without a scene: levels, sizes, tray slots, leaves, words.
#include <gtest/gtest.h>

#include <set>

#include "app/app.h"
#include "app/random.h"
#include "games/gamescreen_wordshapes.h"

namespace {

// Checks the game's rules by calling its free functions with plain numbers and seeded generators,
// so no engine or scene is built. A level gives the board's rows and columns, those give a cell
// size, and the cell size picks the letter size and image. Tray slots are worked out from the same
// board measures and then serve as starting spots for the pieces. The tests share no state, and a
// fixed seed makes the random parts repeat from run to run.
TEST(WordshapesRules, LevelsAndSizes) {
  struct Case {
    int level, rows, cols;
    double s;
    int letter;
  };
  for (const Case& c : {Case{1, 4, 5, 30, 18}, Case{2, 5, 5, 30, 18}, Case{3, 5, 6, 30, 18}, Case{6, 7, 7, 30, 18},
                        Case{7, 7, 8, 22, 14}, Case{10, 9, 10, 22, 14}}) {
    const auto lv = sg::wordshapes_level(c.level);
    EXPECT_EQ(lv.rows, c.rows) << c.level;
    EXPECT_EQ(lv.cols, c.cols) << c.level;
    const double s = sg::wordshapes_cell_size(lv.rows, lv.cols);
    EXPECT_DOUBLE_EQ(s, c.s) << c.level;
    EXPECT_EQ(sg::wordshapes_letter_size(s), c.letter) << c.level;
  }
  EXPECT_DOUBLE_EQ(sg::wordshapes_cell_size(4, 4), 40);
  EXPECT_EQ(sg::wordshapes_letter_size(40), 24);
  EXPECT_EQ(sg::wordshapes_letter_size(12), 10);
  // Levels outside 1 to 10 land on the nearest end: 0 gives the 4 rows of level 1, 99 the 10
  // columns of level 10.
  EXPECT_EQ(sg::wordshapes_level(0).rows, 4);
  EXPECT_EQ(sg::wordshapes_level(99).cols, 10);
  EXPECT_EQ(sg::wordshapes_letter_image('q', 14), "graphics/wordshapes/ltr_Q.14.png");
}

TEST(WordshapesRules, LevelThreeMinimumSize) {
  sg::SeededRandom rng(3);
  // The second argument counts games played: the first three at level 3 must give 5, and from the
  // fourth on the size is drawn, so 200 draws have to show both 4 and 5.
  for (int games = 1; games <= 3; ++games) EXPECT_EQ(sg::wordshapes_min_size(3, games, rng), 5);
  std::set<int> later;
  for (int k = 0; k < 200; ++k) later.insert(sg::wordshapes_min_size(3, 4 + k, rng));
  EXPECT_EQ(later, (std::set<int>{4, 5}));
  EXPECT_EQ(sg::wordshapes_min_size(1, 1, rng), 4);
  EXPECT_EQ(sg::wordshapes_min_size(10, 1, rng), 4);
}

TEST(WordshapesRules, TraySlotsHoldEveryPieceUpTo22) {
  for (int n = 1; n <= 30; ++n) {
    auto slots = sg::wordshapes_tray_slots(n, 9, 10, 22);
    EXPECT_EQ(slots.size(), static_cast<size_t>(std::min(n, 22))) << n;
    std::set<std::pair<double, double>> distinct;
    for (const auto& p : slots) distinct.insert({p.x, p.y});
    EXPECT_EQ(distinct.size(), slots.size()) << "no two slots alike, n = " << n;
  }
  // Level 1, four pieces: two slots left, two right of a 5 x 4 board of 30.
  auto four = sg::wordshapes_tray_slots(4, 4, 5, 30);
  // Half the board's width and height: 5 x 30 / 2 = 75 and 4 x 30 / 2 = 60. The slots stand a
  // further 1.85 cells, 55.5, outside its left and right edges.
  const double W = 75, h = 60;
  EXPECT_DOUBLE_EQ(four[0].x, sg::CX - 1.85 * 30 - W);
  EXPECT_DOUBLE_EQ(four[0].y, sg::CY - h);
  EXPECT_DOUBLE_EQ(four[3].x, sg::CX + 1.85 * 30 + W);
  EXPECT_DOUBLE_EQ(four[3].y, sg::CY + h);
  // Three pieces: the right column's one slot is in the middle.
  auto three = sg::wordshapes_tray_slots(3, 4, 5, 30);
  EXPECT_DOUBLE_EQ(three[2].y, sg::CY);
}

TEST(WordshapesRules, LeavesGatherAtTheEdges) {
  for (double u = 0; u < 1; u += 0.001) {
    const double f = sg::wordshapes_leaf_spread(u);
    EXPECT_TRUE(f <= 0.268 || f >= 0.732) << u;
    EXPECT_GE(f, 0);
    EXPECT_LE(f, 1);
  }
}

TEST(WordshapesRules, RowWordsHaveTheBoardsWidth) {
  const auto& lists = sg::wordshapes_word_lists(std::string(SERENIGMA_RUNTIME_DIR) + "/data");
  sg::SeededRandom rng(5);
  for (int cols = 5; cols <= 10; ++cols) {
    // Stops the test here on a missing length, since lists.at below would throw.
    ASSERT_TRUE(lists.count(cols));
    for (const auto& w : sg::draw_row_words(lists.at(cols), 9, cols, rng)) {
      EXPECT_EQ(w.size(), static_cast<size_t>(cols));
      for (char ch : w) EXPECT_TRUE(ch >= 'a' && ch <= 'z') << w;
    }
  }
  // A list with nothing usable falls back to built-in words of the length.
  auto words = sg::draw_row_words({"toolong", "Bad", "x"}, 3, 5, rng);
  // None of the three fits five columns: they have seven, three and one letters.
  ASSERT_EQ(words.size(), 3u);
  for (const auto& w : words) EXPECT_EQ(w.size(), 5u);
}

}  // namespace

namespace {

TEST(WordshapesRules, PiecesSharingASlotNeverLieOnTopOfEachOther) {
  const auto slots = sg::wordshapes_tray_slots(30, 9, 10, 22);
  ASSERT_EQ(slots.size(), 22u);
  std::set<std::pair<double, double>> spots;
  for (int k = 1; k <= 50; ++k) {
    const auto p = sg::wordshapes_piece_spot(slots, k, 22);
    // insert reports false for a spot already taken, so this fails on the first repeat.
    EXPECT_TRUE(spots.insert({p.x, p.y}).second) << "piece " << k;
  }
  EXPECT_DOUBLE_EQ(sg::wordshapes_piece_spot(slots, 1, 22).x, slots[0].x);
  // With 22 slots, piece 23 comes round to the first slot again, moved by half a cell: 22 / 2 =
  // 11.
  EXPECT_DOUBLE_EQ(sg::wordshapes_piece_spot(slots, 23, 22).x, slots[0].x + 11);
}

}  // namespace
