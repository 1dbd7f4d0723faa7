/*
 * Tests the sliding track puzzle: decoding a layout, moving blocks into the gap, tracing the track
 * from the upper left entry to the lower right exit, and loading and picking records. Shipped
 * records are replayed move by move on the library's board, then searched for shorter solutions by
 * a separate depth-first search over plain letters. Picking tests feed scripted draws, so the
 * chosen record and the number of draws are known in advance. Cells are counted from 1 on the
 * library's board and from 0 in the letter search, and letters_of() converts between the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "data/slide.h"
#include "data_test_util.h"
#include "engine/log.h"

namespace {

using sg::data::Cell;
using sg::data::Connection;
using sg::data::SlideKey;
using sg::data::SlideRecord;

// A record holds the path length, the layout and the moves. The layout is made of letter pairs,
// position then block: "kb" puts block b at the top left, and "oj" puts the gap one cell to its
// right.
const SlideRecord WORKED{5, "kbojsdlapbtcmaqaug", {3}};

std::vector<Cell> cells(std::initializer_list<std::pair<int, int>> list) {
  std::vector<Cell> out;
  for (auto [x, y] : list) out.push_back({x, y});
  return out;
}

TEST(SlideBoardModel, WorkedRecordCompletesAfterItsOneMove) {
  auto board = sg::data::decode_slide_record(3, 3, WORKED);
  ASSERT_TRUE(board);
  EXPECT_EQ(board->start_gap, (Cell{2, 1}));
  EXPECT_EQ(sg::data::find_gap(*board), (Cell{2, 1}));
  // The keys of gd count from 0 and those of puzzle_grid from 1, so "1_0" here is cell (2,1), the
  // gap.
  EXPECT_EQ(board->gd.at("1_0"), "nil");
  EXPECT_EQ(board->gd.at("1_1"), "-1010");
  // Nine cells less the gap, which has no entry in puzzle_grid.
  EXPECT_EQ(board->puzzle_grid.size(), 8u);
  EXPECT_EQ(board->end_x, 3);
  EXPECT_EQ(board->end_y, 3);
  EXPECT_EQ(board->sn, 5);

  auto before = sg::data::trace_path(*board);
  EXPECT_FALSE(before.complete);
  // The track ends at the gap, and the cell where it stops is listed too.
  EXPECT_EQ(before.cells, cells({{0, 1}, {1, 1}, {2, 1}}));

  // Move 3 sends the gap down, so the straight block from (2,2) rises to (2,1) and closes the
  // track along the top row.
  ASSERT_TRUE(sg::data::apply_slide_move(*board, 3));
  const auto& moved = board->puzzle_grid.at("2_1");
  EXPECT_EQ(moved.tile_type, "-1010");
  // The block keeps its own coordinates, which have to change together with its key in the map.
  EXPECT_EQ(moved._x, 2);
  EXPECT_EQ(moved._y, 1);
  EXPECT_EQ(sg::data::find_gap(*board), (Cell{2, 2}));

  auto after = sg::data::trace_path(*board);
  EXPECT_TRUE(after.complete);
  EXPECT_EQ(after.cells, cells({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {4, 3}}));
  // The cells (0,1) and (4,3) lie outside the board as entry and exit; without them the path
  // length is 7 - 2 = 5.
  EXPECT_EQ(after.cells.size() - 2, 5u);
  EXPECT_EQ(sg::data::slide_record_fault_full({3, 3, 1, 0}, WORKED), std::nullopt);
}

TEST(SlideBoardModel, TrackConnectionsOfEveryBlock) {
  struct Row {
    std::string code;
    std::vector<Connection> conns;
  };
  // A code is its side offsets written without separators, four numbers to a connection: "-1010"
  // reads as (-1,0) and (1,0). A double curve has eight numbers and gives two connections. "0000"
  // still gives one, with both sides at (0,0), while "nil" and unknown text give none.
  const std::vector<Row> rows = {
      {"0000", {{{0, 0}, {0, 0}}}},
      {"-1010", {{{-1, 0}, {1, 0}}}},
      {"0-101", {{{0, -1}, {0, 1}}}},
      {"-1001", {{{-1, 0}, {0, 1}}}},
      {"-100-1", {{{-1, 0}, {0, -1}}}},
      {"1001", {{{1, 0}, {0, 1}}}},
      {"100-1", {{{1, 0}, {0, -1}}}},
      {"-100-11001", {{{-1, 0}, {0, -1}}, {{1, 0}, {0, 1}}}},
      {"-1001100-1", {{{-1, 0}, {0, 1}}, {{1, 0}, {0, -1}}}},
      {"nil", {}},
      {"junk", {}},
  };
  for (const auto& r : rows) EXPECT_EQ(sg::data::track_connections(r.code), r.conns) << r.code;
}

// Boards written row by row with one letter a cell ('j' the gap), turned into layouts.
sg::data::SlideBoard board_of(int w, int h, const std::string& rows) {
  std::string layout;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Positions run down the columns in steps of 4 whatever the board's height: x = 1, y = 2 is
      // 'k' + 6 = 'q'.
      layout += static_cast<char>('k' + x * 4 + y);
      layout += rows[static_cast<size_t>(y * w + x)];
    }
  // The path length and moves are left blank, as only the layout matters to these tests.
  auto b = sg::data::decode_slide_record(w, h, SlideRecord{0, layout, {}});
  EXPECT_TRUE(b) << rows;
  // EXPECT_TRUE doesn't leave the function, so a failed decode still needs a board to return.
  return b ? *b : sg::data::SlideBoard{};
}

TEST(SlideBoardModel, TraceStopsWhereTheTrackEnds) {
  struct Case {
    const char* name;
    int w, h;
    const char* rows;
    bool complete;
    std::vector<Cell> cells;
  };
  // Each group of letters is one row, joined by the compiler into a single string. The last cell
  // listed is the one that stopped the track, be it a blank, the gap, a block closed on that side
  // or a cell off the board. Reaching the lower right block is not enough to complete; the track
  // must also leave it to the right.
  const std::vector<Case> cases = {
      {"AtABlank", 3, 3, "baa" "aaa" "aaj", false, cells({{0, 1}, {1, 1}, {2, 1}})},
      {"AtTheGap", 3, 3, "jba" "aaa" "aaa", false, cells({{0, 1}, {1, 1}})},
      {"NoConnectionOnTheEnteringSide", 3, 3, "bca" "aaa" "aaj", false, cells({{0, 1}, {1, 1}, {2, 1}})},
      {"LeavesTheBoardAtTheTop", 3, 3, "eaa" "aaa" "aaj", false, cells({{0, 1}, {1, 1}, {1, 0}})},
      {"LeavesTheBoardOnTheRightOfAnotherCell", 3, 3, "bbb" "aaa" "aaj", false, cells({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}})},
      {"ExitCellLeftUpwardsGoesOn", 3, 3, "djc" "gdc" "age", false,
       cells({{0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {3, 0}})},
      {"StraightThroughTheBottomRow", 3, 2, "daj" "gbb", true, cells({{0, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}})},
      // Reaches the exit cell from above and turns left: not complete, goes on and stops.
      {"ExitCellLeftToTheLeft", 2, 2, "bd" "je", false, cells({{0, 1}, {1, 1}, {2, 1}, {2, 2}, {1, 2}})},
  };
  for (const auto& c : cases) {
    auto t = sg::data::trace_path(board_of(c.w, c.h, c.rows));
    EXPECT_EQ(t.complete, c.complete) << c.name;
    EXPECT_EQ(t.cells, c.cells) << c.name;
  }
}

TEST(SlideBoardModel, DoubleCurveIsPassedTwiceAndListedTwice) {
  // The track runs (1,1) (2,1) down into the double curve (2,2), out right, round through
  // (3,2) (3,3) (2,3), back up into (2,2) through its other connection, out left, and down
  // the first column to the bottom row and the exit.
  auto board = board_of(4, 4, "bdaj" "fida" "cgea" "gbbb");
  auto t = sg::data::trace_path(board);
  EXPECT_TRUE(t.complete);
  EXPECT_EQ(t.cells, cells({{0, 1}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 2}, {1, 2}, {1, 3}, {1, 4},
                            {2, 4}, {3, 4}, {4, 4}, {5, 4}}));
  // Fifteen cells are listed with (2,2) twice, so the path length counts passes through blocks,
  // not distinct blocks.
  EXPECT_EQ(t.cells.size() - 2, 13u);
}

TEST(SlideBoardModel, MovesOffTheBoardAreRefused) {
  auto board = sg::data::decode_slide_record(3, 3, WORKED);  // gap at (2,1), top row
  ASSERT_TRUE(board);
  EXPECT_FALSE(sg::data::apply_slide_move(*board, 2)) << "nothing above the top row";
  EXPECT_FALSE(sg::data::apply_slide_move(*board, 7));
  EXPECT_FALSE(sg::data::apply_slide_move(*board, -1));
  // The refused moves must leave the board as it was, or the next one would start from the wrong
  // gap.
  EXPECT_EQ(sg::data::find_gap(*board), (Cell{2, 1}));
  EXPECT_TRUE(sg::data::apply_slide_move(*board, 0));
  EXPECT_EQ(sg::data::find_gap(*board), (Cell{1, 1}));
}

// ---- the shipped module ----

// A search written apart from the library's: depth-first over the board as letters, with
// its own trace, looking for any completion within `depth` moves.
struct Letters {
  // Coordinates into the letters start at 0, and cell (x, y) is at y * w + x.
  int w, h;
  std::string c;  // row by row, 'a'-'i' blocks, 'j' the gap
};

// Follows the track from the left of the top left cell and tells whether it leaves the bottom
// right cell to the right.
bool letters_complete(const Letters& b) {
  // Sides as (dx, dy) pairs per block letter.
  static const std::vector<std::vector<int>> conns = {
      {0, 0, 0, 0}, {-1, 0, 1, 0}, {0, -1, 0, 1}, {-1, 0, 0, 1}, {-1, 0, 0, -1}, {1, 0, 0, 1}, {1, 0, 0, -1},
      {-1, 0, 0, -1, 1, 0, 0, 1}, {-1, 0, 0, 1, 1, 0, 0, -1}};
  // (ex, ey) is the side through which the track enters the current cell, starting with the left
  // one.
  int x = 0, y = 0, ex = -1, ey = 0;
  // A block has at most two connections and each is passed at most once, so 2 * w * h steps cover
  // the longest possible track.
  for (int step = 0; step < 2 * b.w * b.h; ++step) {
    if (x < 0 || y < 0 || x >= b.w || y >= b.h) return false;
    char ch = b.c[static_cast<size_t>(y * b.w + x)];
    if (ch == 'j') return false;
    const auto& k = conns[static_cast<size_t>(ch - 'a')];
    int ox = 0, oy = 0;
    bool found = false;
    // Each group of four is one connection, and the track may run through it either way, so both
    // ends are compared. The zeros of a blank never match, because the entering side is never
    // (0,0).
    for (size_t i = 0; i < k.size() && !found; i += 4) {
      if (k[i] == ex && k[i + 1] == ey) ox = k[i + 2], oy = k[i + 3], found = true;
      else if (k[i + 2] == ex && k[i + 3] == ey) ox = k[i], oy = k[i + 1], found = true;
    }
    if (!found) return false;
    if (x == b.w - 1 && y == b.h - 1 && ox == 1 && oy == 0) return true;
    // Leaving through one side means entering the next cell through the opposite one: going down
    // with (0,1) arrives at the top, (0,-1).
    x += ox, y += oy, ex = -ox, ey = -oy;
  }
  return false;
}

// Tries each sequence of up to depth moves and reports whether one completes the track. The board
// comes back unchanged whatever the answer. came_from is the cell the gap just left, or -1 at the
// start, when no direction is ruled out.
bool completes_within(Letters& b, int depth, int came_from) {
  // Tested before the depth, so a board that is already complete counts as solved in zero moves.
  if (letters_complete(b)) return true;
  if (depth == 0) return false;
  int gap = static_cast<int>(b.c.find('j')), gx = gap % b.w, gy = gap / b.w;
  const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
  for (int k = 0; k < 4; ++k) {
    int bx = gx + dx[k], by = gy + dy[k];
    if (bx < 0 || by < 0 || bx >= b.w || by >= b.h) continue;
    int from = by * b.w + bx;
    if (from == came_from) continue;  // sliding straight back only undoes a move
    std::swap(b.c[static_cast<size_t>(gap)], b.c[static_cast<size_t>(from)]);
    bool ok = completes_within(b, depth - 1, gap);
    // Swapped back before the result is looked at, so success and failure both restore the
    // caller's board.
    std::swap(b.c[static_cast<size_t>(gap)], b.c[static_cast<size_t>(from)]);
    if (ok) return true;
  }
  return false;
}

// Reverses the layout's column order into rows: 'q' is index 6, so x = 6 / 4 = 1 and y = 6 % 4 =
// 2, which on a board 3 wide is place 7. The layout must name each cell once, since a '?' left
// over has no entry in the connection table; the caller decodes the record first for that reason.
Letters letters_of(const SlideKey& key, const std::string& layout) {
  Letters b{key.w, key.h, std::string(static_cast<size_t>(key.w * key.h), '?')};
  for (size_t i = 0; i + 1 < layout.size(); i += 2) {
    int idx = layout[i] - 'k';
    b.c[static_cast<size_t>((idx % 4) * key.w + idx / 4)] = layout[i + 1];
  }
  return b;
}

// Builds the keys for each board size: seven with D = 0 and four with D = 1 or 2, so 11 for each
// of three boards and 33 in total.
std::vector<SlideKey> level_keys() {
  std::vector<SlideKey> keys;
  for (auto [w, h] : {std::pair{3, 3}, {4, 3}, {4, 4}}) {
    for (int m = 2; m <= 8; ++m) keys.push_back({w, h, m, 0});
    for (int d = 1; d <= 2; ++d)
      for (int m = 7; m <= 8; ++m) keys.push_back({w, h, m, d});
  }
  return keys;
}

TEST(SlideData, EveryLevelListExistsAndHoldsRecords) {
  eng::take_log_capture();
  auto puzzles = sg::data::load_slide_puzzles(data_test::shipped_dir());
  EXPECT_EQ(eng::take_log_capture(), "") << "nothing in the shipped module is skipped";
  auto keys = level_keys();
  ASSERT_EQ(keys.size(), 33u);
  for (const auto& k : keys) {
    auto it = puzzles.find(sg::data::slide_key(k));
    ASSERT_NE(it, puzzles.end()) << sg::data::slide_key(k);
    EXPECT_GE(it->second.size(), 50u) << sg::data::slide_key(k);
  }
  // The lists with M = 1 are not among the level keys, so their exact sizes are checked
  // separately.
  EXPECT_EQ(puzzles.at("3x3x1x0").size(), 22u);
  EXPECT_EQ(puzzles.at("3x3x1x1").size(), 60u);
}

TEST(SlideData, EveryRecordMeetsItsConditions) {
  auto puzzles = sg::data::load_slide_puzzles(data_test::shipped_dir());
  size_t checked = 0;
  for (const auto& [name, recs] : puzzles) {
    auto key = sg::data::parse_slide_key(name);
    ASSERT_TRUE(key) << name;
    std::set<std::string> layouts;
    for (size_t i = 0; i < recs.size(); ++i) {
      const auto& r = recs[i];
      SCOPED_TRACE(name + " record " + std::to_string(i + 1));
      // Conditions 1-4 and 6 through the board model the scene uses.
      auto board = sg::data::decode_slide_record(key->w, key->h, r);
      ASSERT_TRUE(board);
      // The length must match M before the replay, since the loop below runs over the moves the
      // record has.
      ASSERT_EQ(static_cast<int>(r.moves.size()), key->m);
      for (int mv : r.moves) {
        // Checked before each move, so the track may close only with the last one.
        ASSERT_FALSE(sg::data::trace_path(*board).complete) << "complete before the last move";
        ASSERT_TRUE(sg::data::apply_slide_move(*board, mv));
      }
      auto t = sg::data::trace_path(*board);
      ASSERT_TRUE(t.complete);
      ASSERT_EQ(static_cast<int>(t.cells.size()) - 2, r.path_length);
      // D = 0: every block off the completed path is blank. The level lists with D = 1 and 2
      // leave at least that many track blocks over (the M = 1 list "3x3x1x1" 0 to 3).
      std::set<std::string> on_path;
      // The entry and exit cells go in as well, but they never match a block, because puzzle_grid
      // has no cells outside the board.
      for (const auto& c : t.cells) on_path.insert(sg::data::cell_key(c.x, c.y));
      int leftover = 0;
      for (const auto& [cell, block] : board->puzzle_grid)
        if (!on_path.count(cell) && block.tile_type != "0000") ++leftover;
      if (key->d == 0) {
        EXPECT_EQ(leftover, 0);
      } else if (key->m == 1) {
        EXPECT_LE(leftover, 3);
      } else {
        EXPECT_GE(leftover, key->d);
      }
      // Condition 5: no completion in fewer than M moves.
      auto letters = letters_of(*key, r.layout);
      // For M = 1 the depth is 0 and only the starting board is tested. With M = 8 the search goes
      // seven moves deep.
      ASSERT_FALSE(completes_within(letters, key->m - 1, -1));
      EXPECT_TRUE(layouts.insert(r.layout).second) << "layout repeated";
      ++checked;
    }
  }
  // Guards against a run that passes because the lists were nearly empty.
  EXPECT_GT(checked, 3500u);
}

TEST(SlideData, PreferenceLevelsFindShortAndLongRecords) {
  // Levels with S = 0 or 1: M 5, 6, 7 with D 0 and M 7 with D 1. Ten draws must find a
  // suitable record nearly always: at least a third of each list suits each preference.
  auto puzzles = sg::data::load_slide_puzzles(data_test::shipped_dir());
  for (auto [w, h] : {std::pair{3, 3}, {4, 3}, {4, 4}})
    for (auto [m, d] : {std::pair{5, 0}, {6, 0}, {7, 0}, {7, 1}}) {
      std::string name = sg::data::slide_key({w, h, m, d});
      const auto& recs = puzzles.at(name);
      int thr = sg::data::path_threshold(w, h);
      double shorts = 0, longs = 0;
      // Each comparison adds 1 or 0, and a record exactly at the threshold counts on both sides.
      // With a third suiting, ten even draws all miss with a chance of (2/3)^10, about 1.7 in 100.
      for (const auto& r : recs) shorts += r.path_length <= thr, longs += r.path_length >= thr;
      EXPECT_GE(shorts / static_cast<double>(recs.size()), 1.0 / 3) << name;
      EXPECT_GE(longs / static_cast<double>(recs.size()), 1.0 / 3) << name;
    }
}

// ---- picking ----

sg::data::SlidePuzzles small_module() {
  // 3x3x1x0 records of path length 5 (short) and 7 (long); threshold 6.
  auto all = sg::data::load_slide_puzzles(data_test::shipped_dir());
  // Two passes fix the order, both short records before the long one, because the picking test
  // names records by their place in this list.
  sg::data::SlidePuzzles out;
  for (const auto& r : all.at("3x3x1x0")) {
    auto& list = out["3x3x1x0"];
    if (r.path_length == 5 && list.size() < 2) list.push_back(r);
  }
  for (const auto& r : all.at("3x3x1x0"))
    if (r.path_length == 7 && out["3x3x1x0"].size() < 3) out["3x3x1x0"].push_back(r);
  return out;  // short, short, long
}

TEST(SlidePick, PreferenceAndTheTenthDraw) {
  auto mod = small_module();
  ASSERT_EQ(mod.at("3x3x1x0").size(), 3u);
  struct Case {
    // S is the preference: 0 for short, 1 for long and 2 for either.
    int s;
    std::vector<int> draws;
    int want_index;  // 1-based record of the list
    int draws_used;
  };
  // The draws column is the script handed to the picker. In the last row the eleventh value, 3,
  // would suit but must stay unused, as the tenth draw settles on record 2.
  const std::vector<Case> cases = {
      {2, {3}, 3, 1},                                  // any: the first draw
      {0, {3, 3, 1}, 1, 3},                            // short: skips the long one
      {1, {1, 2, 3}, 3, 3},                            // long: skips two short ones
      {1, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 3}, 2, 10},   // none suits in ten: the tenth drawn
  };
  for (const auto& c : cases) {
    size_t at = 0;
    auto picked = sg::data::pick_puzzle(mod, 3, 3, 1, 0, c.s, [&](int m) {
      // The picker has to ask for a number up to the length of the list, which is 3 in each case.
      EXPECT_EQ(m, 3);
      return c.draws[at++];
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->record, mod.at("3x3x1x0")[static_cast<size_t>(c.want_index - 1)]) << "S " << c.s;
    EXPECT_EQ(static_cast<int>(at), c.draws_used) << "S " << c.s;
    EXPECT_EQ(picked->key, (SlideKey{3, 3, 1, 0}));
  }
}

TEST(SlidePick, RecordAtTheThresholdSuitsBothPreferences) {
  auto all = sg::data::load_slide_puzzles(data_test::shipped_dir());
  std::optional<SlideRecord> at_threshold;
  for (const auto& r : all.at("4x3x5x0"))
    if (r.path_length == 8) at_threshold = r;
  ASSERT_TRUE(at_threshold);
  sg::data::SlidePuzzles mod{{"4x3x5x0", {*at_threshold}}};
  for (int s : {0, 1}) {
    int draws = 0;
    // The comma counts the draw and then answers 1. A record that did not suit would be drawn
    // again, so a single draw shows that it was accepted at once.
    auto picked = sg::data::pick_puzzle(mod, 4, 3, 5, 0, s, [&](int) { return ++draws, 1; });
    ASSERT_TRUE(picked);
    EXPECT_EQ(draws, 1) << "S " << s;
  }
}

TEST(SlidePick, MissingListFallsBackToTheNearestOfTheSameBoard) {
  auto all = sg::data::load_slide_puzzles(data_test::shipped_dir());
  // The wanted list is present but empty. 4x4x6x0 is one move away; 4x4x8x1 is too but also
  // differs in D; 3x3x7x0 matches M and D on another board and must not be taken.
  sg::data::SlidePuzzles mod{{"4x4x6x0", all.at("4x4x6x0")}, {"4x4x8x1", all.at("4x4x8x1")}, {"3x3x7x0", all.at("3x3x7x0")},
                             {"4x4x7x0", {}}};
  eng::take_log_capture();
  auto picked = sg::data::pick_puzzle(mod, 4, 4, 7, 0, 2, [](int) { return 1; });
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->key, (SlideKey{4, 4, 6, 0}));
  EXPECT_NE(eng::take_log_capture().find("4x4x7x0 is missing or empty; using 4x4x6x0"), std::string::npos);
  // With no list for the board at all there is nothing to fall back on, so the result is empty.
  EXPECT_EQ(sg::data::pick_puzzle({}, 4, 4, 7, 0, 2, [](int) { return 1; }), std::nullopt);
}

TEST(SlidePick, RecordWithAShorterSolutionIsNeverShown) {
  // A 3x3x2x0 record filed under 3x3x4x0 with a detour (a move and its undo) in front of its
  // two moves keeps every cheap condition, yet has a two-move solution.
  auto all = sg::data::load_slide_puzzles(data_test::shipped_dir());
  std::optional<SlideRecord> detour;
  for (const auto& r : all.at("3x3x2x0")) {
    for (int first = 0; first < 4 && !detour; ++first) {
      // Moves come in opposite pairs, 0 with 1 and 2 with 3, so flipping the lowest bit gives the
      // undo. Starts that leave the board fail the cheap check, and the next direction is tried.
      SlideRecord cand{r.path_length, r.layout, {first, first ^ 1, r.moves[0], r.moves[1]}};
      if (!sg::data::slide_record_fault({3, 3, 4, 0}, cand)) detour = cand;
    }
    if (detour) break;
  }
  ASSERT_TRUE(detour);
  // Only the full check searches for shorter solutions, so it finds what the cheap one let
  // through.
  auto shortcut = sg::data::slide_record_fault_full({3, 3, 4, 0}, *detour);
  ASSERT_TRUE(shortcut);
  EXPECT_NE(shortcut->find("a solution of 2 moves exists"), std::string::npos);

  const auto good = all.at("3x3x4x0").front();
  sg::data::SlidePuzzles mod{{"3x3x4x0", {*detour, good}}};
  std::vector<int> draws = {1, 2};
  size_t at = 0;
  eng::take_log_capture();
  // The first draw hits the detour record, which must be passed over. The remainder makes the
  // script start again instead of running past its end.
  auto picked = sg::data::pick_puzzle(mod, 3, 3, 4, 0, 2, [&](int) { return draws[at++ % draws.size()]; });
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->record, good);
  EXPECT_NE(eng::take_log_capture().find("skipped"), std::string::npos);
}

// ---- loading ----

TEST(SlideData, BrokenRecordsAndListsAreSkippedWithALogLine) {
  auto dir = data_test::scratch_dir("slide_broken");
  // Only the first entry is sound. Entries 2 to 11 each carry a fault, such as a layout one letter
  // short, a second gap, an unknown block letter, a move off the board, one move too many for M =
  // 1, a wrong path length, or a missing field.
  data_test::write_file(dir + "/slide_puzzles.json", R"({
    "d": {}, "mvs": [],
    "3x3x1x0": [
      [5, "kbojsdlapbtcmaqaug", [3]],
      [5, "kbojsdlapbtcmaqau", [3]],
      [5, "kbokjdlapbtcmaqaug", [3]],
      [5, "kbojsjlapbtcmaqaug", [3]],
      [5, "kbojsdlapbtcmaqaux", [3]],
      [5, "kbojsdlapbtcmaqaug", [2]],
      [5, "kbojsdlapbtcmaqaug", [3, 2]],
      [6, "kbojsdlapbtcmaqaug", [3]],
      [5, "kbojsdlapbtcmaqaug", [9]],
      [5, "kbojsdlapbtcmaqaug"],
      "kbojsdlapbtcmaqaug"
    ],
    "3x3x2x0": [],
    "9x9x1x0": [[5, "kbojsdlapbtcmaqaug", [3]]],
    "weird": 3
  })");
  eng::take_log_capture();
  auto mod = sg::data::load_slide_puzzles(dir);
  std::string log = eng::take_log_capture();
  ASSERT_EQ(mod.at("3x3x1x0").size(), 1u);
  EXPECT_EQ(mod.at("3x3x1x0")[0], WORKED);
  // Log lines count puzzles from 1, so the sound entry is puzzle 1 and the broken ones are 2 to
  // 11.
  for (int i = 2; i <= 11; ++i)
    EXPECT_NE(log.find("3x3x1x0 puzzle " + std::to_string(i) + " skipped"), std::string::npos) << i << "\n" << log;
  EXPECT_NE(log.find("list 3x3x2x0 holds no puzzle"), std::string::npos);
  EXPECT_NE(log.find("list '9x9x1x0' skipped"), std::string::npos);
  EXPECT_NE(log.find("list 'weird' skipped"), std::string::npos);
}

TEST(SlideData, MissingModuleGivesTheBuiltInLists) {
  auto dir = data_test::scratch_dir("slide_missing");
  eng::take_log_capture();
  auto mod = sg::data::load_slide_puzzles(dir);
  EXPECT_NE(eng::take_log_capture().find("using the built-in ones"), std::string::npos);
  ASSERT_FALSE(mod.empty());
  for (const auto& [name, recs] : mod) {
    auto key = sg::data::parse_slide_key(name);
    ASSERT_TRUE(key);
    // The built-in records get the full check too, since no shipped data stands behind them.
    for (const auto& r : recs) EXPECT_EQ(sg::data::slide_record_fault_full(*key, r), std::nullopt) << name;
  }
  // Every level still gets a puzzle, from its own board.
  for (const auto& k : level_keys()) {
    auto picked = sg::data::pick_puzzle(mod, k.w, k.h, k.m, k.d, 2, [](int) { return 1; });
    ASSERT_TRUE(picked);
    // Only the board size is compared, as M and D may differ when the nearest list stands in.
    EXPECT_EQ(picked->key.w, k.w);
    EXPECT_EQ(picked->key.h, k.h);
  }
}

TEST(SlideData, KeysParseOnlyWhenWellFormed) {
  EXPECT_EQ(sg::data::parse_slide_key("4x3x5x0"), (SlideKey{4, 3, 5, 0}));
  // Besides missing, extra and non-numeric parts, the list has a board width of 5, a move count of
  // 0 and a trailing space, which must not be ignored.
  for (const char* bad : {"", "4x3x5", "4x3x5x0x1", "4x3x5x", "ax3x5x0", "5x3x5x0", "4x3x0x0", "4x3x5x0 "})
    EXPECT_EQ(sg::data::parse_slide_key(bad), std::nullopt) << bad;
}

}  // namespace
