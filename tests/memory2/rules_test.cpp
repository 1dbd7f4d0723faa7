// The memory2 game's rules without a scene: the level table, the board geometry, the
// patterns, the judgement and what the result box receives.
#include <gtest/gtest.h>

#include <set>

#include "app/random.h"
#include "games/gamescreen_memory2.h"

namespace {

// Checks the plain functions behind memory2 against tables of expected numbers. A level gives the
// board size N and three pattern lengths; N selects a geometry, whose tile side in turn selects
// the sizes of disc, shadow and cross. The same N and lengths feed the pattern draw, with seeded
// or scripted random numbers so that a failure repeats. The last tests compare a choice with its
// pattern and build the caption and the JSON result.
TEST(Memory2Rules, LevelTable) {
  struct Row {
    int level, N;
    std::vector<int> lens;
  };
  const std::vector<Row> rows = {
      {1, 2, {2, 2, 2}},    {2, 3, {3, 3, 3}},   {3, 3, {4, 4, 4}},    {4, 4, {4, 4, 4}},    {5, 4, {5, 5, 5}},
      {6, 4, {6, 6, 6}},    {7, 5, {6, 6, 6}},   {8, 5, {6, 6, 7}},    {9, 5, {8, 8, 8}},    {10, 6, {9, 9, 9}},
      {11, 6, {9, 10, 11}}, {12, 7, {8, 9, 10}}, {13, 7, {9, 11, 13}}, {14, 8, {9, 12, 15}}, {15, 8, {10, 15, 20}},
  };
  for (const Row& r : rows) {
    const sg::Memory2Level lv = sg::memory2_level(r.level);
    EXPECT_EQ(lv.N, r.N) << r.level;
    EXPECT_EQ(lv.LEN_PATTERNS, r.lens) << r.level;
    ASSERT_TRUE(sg::memory2_geometry(lv.N)) << r.level;
  }
  // Out of range: the nearest level.
  EXPECT_EQ(sg::memory2_level(0).N, 2);
  EXPECT_EQ(sg::memory2_level(-4).LEN_PATTERNS, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(sg::memory2_level(16).LEN_PATTERNS, (std::vector<int>{10, 15, 20}));
}

TEST(Memory2Rules, GeometryAndArtSizesBySize) {
  struct Row {
    int N, tile;
    double px, py, sx, sy, off;
    double disc_h, shadow, cross_w, cross_h;
  };
  const std::vector<Row> rows = {
      {2, 80, 110, 112, 19, 19, -10, 88, 120, 45, 40},     {3, 60, 72, 71, 15, 15, -10, 66, 90, 36, 32},
      {4, 50, 54, 54, 13, 13, -11, 55, 75, 36, 32},        {5, 40, 43, 43, 10, 9, -10.5, 44, 60, 36, 32},
      {6, 30, 35.5, 36, 7.5, 7.5, -10.5, 33, 45, 27, 24},  {7, 25, 30.5, 30.5, 6.5, 6.5, -10.5, 27, 37, 18, 16},
      {8, 20, 27, 27, 5, 5, -10, 22, 30, 18, 16},
  };
  for (const Row& r : rows) {
    auto g = sg::memory2_geometry(r.N);
    // An N without a board gives an empty result, so the test must stop here before g is
    // dereferenced.
    ASSERT_TRUE(g) << r.N;
    EXPECT_EQ(g->tile, r.tile);
    EXPECT_DOUBLE_EQ(g->pitch_x, r.px);
    EXPECT_DOUBLE_EQ(g->pitch_y, r.py);
    EXPECT_DOUBLE_EQ(g->shadow_dx, r.sx);
    EXPECT_DOUBLE_EQ(g->shadow_dy, r.sy);
    EXPECT_DOUBLE_EQ(g->offset_y, r.off);
    // The disc is a tenth taller than the tile, in whole points: 80 gives 88, and 25 gives 27, not
    // 27.5.
    EXPECT_EQ(sg::memory2_disc_size(r.tile), (std::array<double, 2>{static_cast<double>(r.tile), r.disc_h})) << r.N;
    // One and a half tile sides, again in whole points: 80 gives 120, 25 gives 37.
    EXPECT_DOUBLE_EQ(sg::memory2_shadow_size(r.tile), r.shadow) << r.N;
    EXPECT_EQ(sg::memory2_cross_size(r.tile), (std::array<double, 2>{r.cross_w, r.cross_h})) << r.N;
    // The grid is centred across, and sits at its vertical offset.
    const eng::Point first = sg::memory2_tile_offset(*g, 1, 1), last = sg::memory2_tile_offset(*g, r.N, r.N);
    EXPECT_DOUBLE_EQ(first.x, -last.x) << r.N;
    EXPECT_NEAR((first.y + last.y) / 2, r.off, 1e-9) << r.N;
    // N tiles span N - 1 pitches: for N = 8 that is 7 * 27 = 189 points.
    EXPECT_NEAR(last.x - first.x, (r.N - 1) * r.px, 1e-9);
  }
  // The size of 70 has art but no board.
  EXPECT_EQ(sg::memory2_cross_size(70), (std::array<double, 2>{36, 32}));
  EXPECT_DOUBLE_EQ(sg::memory2_shadow_size(70), 105);
  for (int N : {0, 1, 9, -2}) EXPECT_FALSE(sg::memory2_geometry(N)) << N;
}

TEST(Memory2Rules, TilePlacesAndNumbers) {
  auto g2 = *sg::memory2_geometry(2);
  // Offsets are measured from the middle of the grid: (1 - 1.5) * 110 = -55 across, and (1 - 1.5)
  // * 112 - 10 = -66 down.
  EXPECT_DOUBLE_EQ(sg::memory2_tile_offset(g2, 1, 1).x, -55);
  EXPECT_DOUBLE_EQ(sg::memory2_tile_offset(g2, 1, 1).y, -66);
  EXPECT_DOUBLE_EQ(sg::memory2_tile_offset(g2, 2, 2).x, 55);
  EXPECT_DOUBLE_EQ(sg::memory2_tile_offset(g2, 2, 2).y, 46);
  auto g8 = *sg::memory2_geometry(8);
  EXPECT_DOUBLE_EQ(sg::memory2_tile_offset(g8, 1, 1).x, -94.5);
  // Column 8, row 1: y follows the last argument, (1 - 4.5) * 27 - 10 = -104.5. Swapped arguments
  // would give 84.5.
  EXPECT_DOUBLE_EQ(sg::memory2_tile_offset(g8, 8, 1).y, -104.5);
  for (int N = 2; N <= 8; ++N)
    for (int n = 1; n <= N * N; ++n) {
      const auto [c, r] = sg::memory2_column_row(N, n);
      EXPECT_GE(c, 1);
      EXPECT_LE(c, N);
      EXPECT_EQ(sg::memory2_tile_number(N, c, r), n);
    }
  // Numbers run along a row first: (2 - 1) * 3 + 1 = 4.
  EXPECT_EQ(sg::memory2_column_row(3, 4), (std::array<int, 2>{1, 2}));
  EXPECT_EQ(sg::memory2_column_row(3, 9), (std::array<int, 2>{3, 3}));
}

TEST(Memory2Rules, PatternsAreDistinctWithinARoundAndMayShareTilesAcrossRounds) {
  // Level 1 makes sharing certain: three rounds take 2 tiles each from a board of 4, and 6 picks
  // cannot all differ.
  bool shared = false;
  for (uint64_t seed = 1; seed <= 40; ++seed)
    for (int level : {1, 8, 11, 15}) {
      // A new generator for each pair of seed and level keeps a failing pair repeatable by itself.
      sg::SeededRandom rng(seed);
      const sg::Memory2Level lv = sg::memory2_level(level);
      const auto ps = sg::make_round_patterns(lv.N, lv.LEN_PATTERNS, rng);
      ASSERT_EQ(ps.size(), 3u);
      std::set<int> seen;
      for (size_t i = 0; i < 3; ++i) {
        const std::set<int> s(ps[i].begin(), ps[i].end());
        EXPECT_EQ(s.size(), ps[i].size()) << "a tile twice in one round";
        EXPECT_EQ(static_cast<int>(ps[i].size()), lv.LEN_PATTERNS[i]);
        for (int n : ps[i]) {
          EXPECT_GE(n, 1);
          EXPECT_LE(n, lv.N * lv.N);
          if (i > 0 && seen.count(n)) shared = true;
        }
        // Added after the round's own tiles were looked up, so seen holds earlier rounds only.
        seen.insert(s.begin(), s.end());
      }
    }
  EXPECT_TRUE(shared);
  // A round draws its own ordering: a scripted shuffle shows it is the first numbers.
  sg::ScriptedRandom script({4, 3, 2, 4, 3, 2}, {});
  const auto ps = sg::make_round_patterns(2, {2, 1}, script);
  // 1 2 3 4 -> swap 4<->4, 3<->3, 2<->2: unchanged; then the same again.
  EXPECT_EQ(ps[0], (std::vector<int>{1, 2}));
  // The second round starts again from the full board; dealing on from the first would have given
  // 3.
  EXPECT_EQ(ps[1], (std::vector<int>{1}));
  // A length beyond the board is cut to the board.
  sg::SeededRandom rng(3);
  EXPECT_EQ(sg::make_round_patterns(2, {9}, rng)[0].size(), 4u);
}

TEST(Memory2Rules, Judgement) {
  struct Case {
    std::vector<int> chosen, pattern, missed, wrong;
    bool won;
  };
  // Missed and wrong tiles are expected in ascending order, whatever the order of the taps: 9, 8,
  // 7 against 1, 2, 3 gives wrong 7, 8, 9.
  const std::vector<Case> cases = {
      {{3, 1}, {1, 3}, {}, {}, true},                  // any order
      {{1, 4}, {1, 3}, {3}, {4}, false},               // one wrong, one missed
      {{9, 8, 7}, {1, 2, 3}, {1, 2, 3}, {7, 8, 9}, false},
      {{5}, {5, 6}, {6}, {}, false},                   // short of the pattern: not won
      {{}, {2}, {2}, {}, false},
      {{2, 2}, {2, 3}, {3}, {}, false},                // a repeat counts once
      {{12, 2, 30}, {30, 12, 2}, {}, {}, true},
  };
  for (const Case& c : cases) {
    const sg::Memory2Judgement j = sg::judge_round(c.chosen, c.pattern);
    EXPECT_EQ(j.missed, c.missed);
    EXPECT_EQ(j.wrong, c.wrong);
    EXPECT_EQ(j.won, c.won);
  }
}

TEST(Memory2Rules, CaptionAndResult) {
  EXPECT_EQ(sg::memory2_round_caption(1, 3), "round 1 of 3");
  EXPECT_EQ(sg::memory2_round_caption(3, 3), "round 3 of 3");
  const nlohmann::json r = sg::memory2_result(1, 1, 1, 3);
  // JSON objects are equal only with the same keys, so an added or renamed field fails here too.
  EXPECT_EQ(r, (nlohmann::json{{"gamename", "memory2"}, {"num_passes", 1}, {"num_wins", 1}, {"num_loses", 1},
                               {"num_rounds", 3}}));
  EXPECT_FALSE(r.contains("pass"));
}

}  // namespace
