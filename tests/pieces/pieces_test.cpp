#include "games/pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/log.h"

namespace sg {
namespace {

// Independent checks of a piece set: the cells every piece covers, connectivity by flood
// fill, fault lines by looking at each boundary directly.
std::string cover_problem(const PieceSet& set, int rows, int cols, int min_size) {
  std::vector<int> seen(static_cast<size_t>(rows * cols), 0);
  for (const Piece& p : set) {
    if (static_cast<int>(p.size()) < min_size) return "a piece of " + std::to_string(p.size()) + " cells";
    for (const Cell& c : p) {
      if (c[0] < 1 || c[0] > rows || c[1] < 1 || c[1] > cols) return "a cell off the board";
      seen[static_cast<size_t>((c[0] - 1) * cols + c[1] - 1)] += 1;
    }
    // Flood fill from the first cell through shared sides.
    std::set<Cell> cells(p.begin(), p.end()), reached{p[0]};
    std::vector<Cell> todo{p[0]};
    while (!todo.empty()) {
      Cell c = todo.back();
      todo.pop_back();
      for (Cell n : {Cell{c[0] - 1, c[1]}, Cell{c[0] + 1, c[1]}, Cell{c[0], c[1] - 1}, Cell{c[0], c[1] + 1}})
        if (cells.count(n) && reached.insert(n).second) todo.push_back(n);
    }
    if (reached.size() != cells.size()) return "a piece that is not 4-connected";
  }
  for (int v : seen)
    if (v != 1) return "a cell covered " + std::to_string(v) + " times";
  return "";
}

bool boundary_crossed(const PieceSet& set, bool rows_dir, int k) {
  for (const Piece& p : set) {
    bool a = false, b = false;
    for (const Cell& c : p) {
      const int v = rows_dir ? c[0] : c[1];
      a = a || v == k;
      b = b || v == k + 1;
    }
    if (a && b) return true;
  }
  return false;
}

bool has_uncrossed_boundary(const PieceSet& set, int rows, int cols) {
  for (int k = 1; k < rows; ++k)
    if (!boundary_crossed(set, true, k)) return true;
  for (int k = 1; k < cols; ++k)
    if (!boundary_crossed(set, false, k)) return true;
  return false;
}

PieceSet transposed(const PieceSet& set) {
  PieceSet out = set;
  for (Piece& p : out)
    for (Cell& c : p) std::swap(c[0], c[1]);
  return out;
}

Piece rect(int r0, int c0, int r1, int c1) {
  Piece p;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) p.push_back({r, c});
  return p;
}

struct Board {
  int rows, cols;
};
// Every board of the shapes levels, and the largest board the pieces are cut from.
const Board BOARDS[] = {{3, 3}, {4, 3}, {4, 4}, {5, 4}, {5, 5}, {6, 5}, {6, 6}, {9, 10}};

TEST(GeneratePieces, EverySetCoversTheBoardWithSoundPiecesAndNoFaultLine) {
  for (const Board& b : BOARDS) {
    for (int m : {4, 5}) {
      SeededRandom rng(static_cast<uint64_t>(b.rows * 100 + b.cols * 10 + m));
      PieceRing ring;
      const int runs = b.rows * b.cols < 2 * m ? 3 : b.rows * b.cols > 40 ? 8 : 25;
      for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(std::to_string(b.rows) + " x " + std::to_string(b.cols) + " min " + std::to_string(m) +
                     " run " + std::to_string(run));
        const PieceRing before = ring;
        PieceStats stats;
        const PieceSet set = generate_pieces(b.rows, b.cols, m, rng, ring, &stats);
        EXPECT_EQ(cover_problem(set, b.rows, b.cols, m), "");
        EXPECT_FALSE(has_uncrossed_boundary(set, b.rows, b.cols));
        // 3 x 3 at minimum 5 has a single cut, the whole board: after the first game only
        // repeats are left and the generator hands that set out again.
        const bool one_cut = b.rows * b.cols < 2 * m;
        if (one_cut) {
          EXPECT_EQ(set.size(), 1u);
          EXPECT_EQ(stats.fallback, run > 0);
          continue;
        }
        EXPECT_FALSE(stats.fallback);
        EXPECT_GE(stats.iterations, static_cast<int>(set.size()) + 1);
        // A fresh set, not one of the four before it.
        EXPECT_FALSE(is_repeat_piece_set(set, before));
      }
    }
  }
}

TEST(GeneratePieces, ThreeByThreeAtMinimumFourIsAlwaysFourAndFive) {
  SeededRandom rng(7);
  PieceRing ring;
  for (int run = 0; run < 200; ++run) {
    const PieceSet set = generate_pieces(3, 3, 4, rng, ring);
    ASSERT_EQ(set.size(), 2u);
    std::vector<size_t> sizes{set[0].size(), set[1].size()};
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<size_t>{4, 5}));
  }
}

TEST(GeneratePieces, FollowsTheScanCornerAndTheCandidateOrder) {
  // 2 x 2 at minimum 4, bottom-right corner: the seed (2, 2) lists (1, 2) then (2, 1); the
  // first step takes neither, the second takes (1, 2), the third lists (2, 1) then (1, 1)
  // and takes both. The full board is tested at the start of the second iteration.
  ScriptedRandom rng({4}, {0.1, 0.1, 0.9, 0.5, 0.9, 0.9});
  PieceRing ring;
  PieceStats stats;
  const PieceSet set = generate_pieces(2, 2, 4, rng, ring, &stats);
  EXPECT_EQ(set, (PieceSet{{{2, 2}, {1, 2}, {2, 1}, {1, 1}}}));
  EXPECT_EQ(stats.iterations, 2);
  EXPECT_FALSE(stats.fallback);
}

TEST(GeneratePieces, BoardsWithoutAnyAcceptableSetStillGetACompleteOne) {
  // A 2 x 2 board at minimum 2 can only be cut into two dominoes (always a fault line) from
  // a corner; 1 x 3 likewise. The generator gives up after its rounds and returns the whole
  // board as one piece; a board smaller than the minimum gets the same at once.
  struct Case {
    int rows, cols, m;
    bool searched;
  };
  for (const Case& c : {Case{2, 2, 2, true}, Case{1, 3, 2, true}, Case{2, 2, 5, false}, Case{1, 1, 4, false}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols) + " min " + std::to_string(c.m));
    SeededRandom rng(3);
    PieceRing ring;
    PieceStats stats;
    eng::take_log_capture();
    const PieceSet set = generate_pieces(c.rows, c.cols, c.m, rng, ring, &stats);
    EXPECT_EQ(set, PieceSet{rect(1, 1, c.rows, c.cols)});
    EXPECT_TRUE(stats.fallback);
    EXPECT_EQ(stats.rounds, c.searched ? PIECE_MAX_ROUNDS : 0);
    EXPECT_NE(eng::take_log_capture().find("whole board as one piece"), std::string::npos);
    EXPECT_EQ(ring.slots[0], set);
    EXPECT_EQ(ring.count, 2);
  }
}

TEST(GeneratePieces, OnlyRepeatsLeftFallsBackToTheRecentSet) {
  // 2 x 2 at minimum 4 has one set: the whole board. The second call finds only repeats and
  // returns that set again rather than nothing.
  SeededRandom rng(5);
  PieceRing ring;
  PieceStats stats;
  const PieceSet first = generate_pieces(2, 2, 4, rng, ring, &stats);
  EXPECT_FALSE(stats.fallback);
  eng::take_log_capture();
  const PieceSet second = generate_pieces(2, 2, 4, rng, ring, &stats);
  EXPECT_TRUE(stats.fallback);
  EXPECT_EQ(cover_problem(second, 2, 2, 4), "");
  EXPECT_NE(eng::take_log_capture().find("reusing a recent one"), std::string::npos);
}

TEST(GeneratePieces, EmptyBoardGivesNoPieces) {
  SeededRandom rng(1);
  PieceRing ring;
  for (auto [r, c] : {std::pair{0, 4}, std::pair{3, -1}}) {
    eng::take_log_capture();
    EXPECT_TRUE(generate_pieces(r, c, 4, rng, ring).empty());
    EXPECT_NE(eng::take_log_capture().find("has no cells"), std::string::npos);
  }
  EXPECT_EQ(ring.count, 1);
}

TEST(HasFaultLine, Boundaries) {
  struct Case {
    const char* name;
    int rows, cols;
    PieceSet set;
    bool horizontal, vertical;
  };
  const Case cases[] = {
      {"top two rows over bottom two", 4, 3, {rect(1, 1, 2, 3), rect(3, 1, 4, 3)}, true, false},
      {"left and right halves", 2, 4, {rect(1, 1, 2, 2), rect(1, 3, 2, 4)}, false, true},
      {"one piece", 3, 3, {rect(1, 1, 3, 3)}, false, false},
      {"single row in two pieces", 1, 4, {rect(1, 1, 1, 2), rect(1, 3, 1, 4)}, false, true},
      {"single column, one piece", 4, 1, {rect(1, 1, 4, 1)}, false, false},
      {"interlocked L shapes",
       3,
       3,
       {{{1, 1}, {2, 1}, {3, 1}, {3, 2}}, {{1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 3}}},
       false,
       false},
      {"four quadrants", 4, 4, {rect(1, 1, 2, 2), rect(1, 3, 2, 4), rect(3, 1, 4, 2), rect(3, 3, 4, 4)}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FaultLines f = has_fault_line(c.set, c.rows, c.cols);
    EXPECT_EQ(f.horizontal, c.horizontal);
    EXPECT_EQ(f.vertical, c.vertical);
  }
}

TEST(IsRepeatPieceSet, MirrorInTheDiagonalRepeatsTheSameShapeElsewhereDoesNot) {
  SeededRandom rng(11);
  PieceRing ring;
  EXPECT_FALSE(is_repeat_piece_set(PieceSet{rect(1, 1, 2, 2)}, ring));  // every slot empty
  const PieceSet set = generate_pieces(4, 4, 4, rng, ring);
  EXPECT_TRUE(is_repeat_piece_set(set, ring));
  EXPECT_TRUE(is_repeat_piece_set(transposed(set), ring));
  EXPECT_FALSE(has_uncrossed_boundary(transposed(set), 4, 4));

  PieceRing halves;
  remember_piece_set({rect(1, 1, 2, 2), rect(1, 3, 2, 4)}, halves);
  EXPECT_TRUE(is_repeat_piece_set(PieceSet{rect(1, 3, 2, 4)}, halves));   // a remembered piece
  EXPECT_FALSE(is_repeat_piece_set(PieceSet{rect(1, 2, 2, 3)}, halves));  // same square, shifted
  EXPECT_FALSE(is_repeat_piece_set(PieceSet{rect(1, 1, 2, 2), rect(1, 2, 2, 3)}, halves));
  EXPECT_FALSE(is_repeat_piece_set(PieceSet{rect(1, 1, 1, 2)}, halves));  // a part of a piece
}

TEST(PieceRing, FifthSetReplacesSlotOneAndSlotsShrink) {
  SeededRandom rng(2);
  PieceRing ring;
  std::vector<PieceSet> made;
  for (int k = 1; k <= 4; ++k) {
    made.push_back(generate_pieces(6, 6, 4, rng, ring));
    EXPECT_EQ(ring.slots[static_cast<size_t>(k - 1)], made.back());
    EXPECT_EQ(ring.count, k == 4 ? 1 : k + 1);
  }
  const PieceSet fifth = generate_pieces(3, 3, 4, rng, ring);
  EXPECT_EQ(ring.count, 2);
  EXPECT_EQ(ring.slots[0], fifth);  // the six-by-six set of many pieces is gone, two remain
  EXPECT_EQ(ring.slots[0].size(), 2u);
  EXPECT_EQ(ring.slots[1], made[1]);
  EXPECT_EQ(ring.slots[3], made[3]);
}

TEST(PieceRing, SeparateFieldsAndRepairs) {
  // The app keeps the ring as three fields; a wrong size or slot number is repaired.
  std::vector<PieceSet> slots(2);
  int count = 9;
  eng::take_log_capture();
  remember_piece_set({rect(1, 1, 2, 2)}, slots, count, 4);
  EXPECT_EQ(slots.size(), 4u);
  EXPECT_EQ(slots[0], PieceSet{rect(1, 1, 2, 2)});
  EXPECT_EQ(count, 2);
  const std::string log = eng::take_log_capture();
  EXPECT_NE(log.find("resized to 4"), std::string::npos);
  EXPECT_NE(log.find("out of range"), std::string::npos);

  SeededRandom rng(4);
  const PieceSet set = generate_pieces(5, 4, 4, rng, slots, count, 4);
  EXPECT_EQ(slots[1], set);
  EXPECT_EQ(count, 3);
}

TEST(ShapesLevel, TableAndMinimumSize) {
  struct Case {
    int level, rows, cols, fixed;
  };
  const Case cases[] = {{1, 3, 3, 0}, {2, 4, 3, 0}, {3, 4, 4, 0}, {4, 5, 4, 1}, {5, 5, 4, 0},
                        {6, 5, 5, 1}, {7, 5, 5, 0}, {8, 6, 5, 1}, {9, 6, 5, 0}, {10, 6, 6, 0}};
  SeededRandom rng(9);
  for (const Case& c : cases) {
    const ShapesLevel l = shapes_level(c.level);
    EXPECT_EQ(l.rows, c.rows);
    EXPECT_EQ(l.cols, c.cols);
    EXPECT_EQ(l.fixed, c.fixed);
  }
  for (int level : {1, 2, 6, 8, 9, 10}) EXPECT_EQ(shapes_min_size(shapes_level(level), 1, rng), 4);
  // Level 3: 5 in the first three shapes games since the launch, then 4 or 5.
  for (int games : {1, 2, 3}) EXPECT_EQ(shapes_min_size(shapes_level(3), games, rng), 5);
  for (int level : {3, 4, 5, 7}) {
    std::set<int> seen;
    for (int k = 0; k < 100; ++k) seen.insert(shapes_min_size(shapes_level(level), 4, rng));
    EXPECT_EQ(seen, (std::set<int>{4, 5}));
  }
  eng::take_log_capture();
  EXPECT_EQ(shapes_level(0).rows, 3);
  EXPECT_EQ(shapes_level(42).rows, 6);
  EXPECT_NE(eng::take_log_capture().find("out of range"), std::string::npos);
}

}  // namespace
}  // namespace sg
