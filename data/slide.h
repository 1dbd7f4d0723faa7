#pragma once
// Planning puzzles: boards of W x H track blocks (3 x 3, 4 x 3, 4 x 4) with one gap, the
// path trace that decides when the track joins the entry to the exit, and the records of the
// module slide_puzzles.
//
// File: data/slide_puzzles.json
//   {"d": {letter: code}, "mvs": [[-1, 0], [1, 0], [0, -1], [0, 1]],
//    "WxHxMxD": [[path_length, "layout", [moves...]], ...], ...}
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sg::data {

struct Side {
  int x = 0;
  int y = 0;
  bool operator==(const Side&) const = default;
};

struct Connection {
  Side a, b;
  bool operator==(const Connection&) const = default;
};

// Block letters "a" to "i" and their connection codes, in letter order.
inline constexpr std::array<const char*, 9> SLIDE_BLOCK_CODES = {
    "0000", "-1010", "0-101", "-1001", "-100-1", "1001", "100-1", "-100-11001", "-1001100-1"};
inline constexpr const char* SLIDE_GAP_CODE = "nil";
// `mvs`: the offset from the gap to the block that slides into it, by move number.
inline constexpr std::array<Side, 4> SLIDE_MOVES = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
inline constexpr int SLIDE_MAX_CELLS = 16;

// The connections of a block code; the blank's is one pair of null sides, which no entering
// side matches. An unknown code has no connections.
const std::vector<Connection>& track_connections(const std::string& code);

// "x_y".
std::string cell_key(int x, int y);

struct Cell {
  int x = 0;
  int y = 0;
  bool operator==(const Cell&) const = default;
};

struct SlideRecord {
  int path_length = 0;       // board cells the completed path passes
  std::string layout;        // W*H letter pairs: cell letter, content letter
  std::vector<int> moves;    // the stored shortest solution, move numbers 0-3
  bool operator==(const SlideRecord&) const = default;
};

struct SlideKey {
  int w = 0, h = 0, m = 0, d = 0;  // columns, rows, min_moves, unused_blocks
  bool operator==(const SlideKey&) const = default;
};
std::string slide_key(const SlideKey& key);  // "4x3x5x0"
std::optional<SlideKey> parse_slide_key(const std::string& text);

// The board model the scene keeps (cells numbered from 1; the gap has no entry).
struct SlideBlock {
  std::string tile_type;
  int _x = 0;
  int _y = 0;
};

struct SlideBoard {
  int w = 0, h = 0;
  std::map<std::string, SlideBlock> puzzle_grid;
  int start_x = 1, start_y = 1, start_enter_x = -1, start_enter_y = 0;
  int end_x = 0, end_y = 0, end_enter_x = 1, end_enter_y = 0;
  int sn = 0;
  std::vector<int> mv;
  std::map<std::string, std::string> gd;  // cells numbered from 0: code or "nil"
  Cell start_gap;                         // the layout's gap, numbered from 1
};

// Decodes a record's layout for a W x H board; nothing (with `why`) when the layout does not
// name every cell once with exactly one gap and blocks "a" to "i".
std::optional<SlideBoard> decode_slide_record(int w, int h, const SlideRecord& rec, std::string* why = nullptr);

struct PathTrace {
  bool complete = false;
  std::vector<Cell> cells;  // from the entry stub (0, 1); ends with (W + 1, H) when complete
};
PathTrace trace_path(const std::map<std::string, SlideBlock>& puzzle_grid, int w, int h);
PathTrace trace_path(const SlideBoard& board);

// The one board cell without a block, if there is exactly one.
std::optional<Cell> find_gap(const SlideBoard& board);
// Slides the block at gap + mvs[move] into the gap. False (board unchanged) when there is no
// single gap, the move number is not 0-3 or that cell lies off the board.
bool apply_slide_move(SlideBoard& board, int move);

// Compact board for searches: cells[y * w + x] holds a block index 0-8 or SLIDE_GAP.
inline constexpr int8_t SLIDE_GAP = 9;
struct SlideLayout {
  int w = 0, h = 0;
  std::array<int8_t, SLIDE_MAX_CELLS> cells{};
  int gap = 0;
  uint64_t key() const;
};
std::optional<SlideLayout> parse_slide_layout(int w, int h, const std::string& layout, std::string* why = nullptr);
std::string format_slide_layout(const SlideLayout& layout);  // pairs in reading order
struct LayoutTrace {
  bool complete = false;
  int board_cells = 0;                            // cells passed, a double curve passed twice counted twice
  std::array<bool, SLIDE_MAX_CELLS> on_path{};
};
LayoutTrace trace_layout(const SlideLayout& layout);
bool apply_layout_move(SlideLayout& layout, int move);
// Fewest moves that complete the path (0 when it already is), or -1 when none within max_depth.
int shortest_solution_length(const SlideLayout& start, int max_depth);

// Why a record breaks conditions 1-4 or 6 for its key, or nothing. The search for a shorter
// solution (condition 5) is shortest_solution_length.
std::optional<std::string> slide_record_fault(const SlideKey& key, const SlideRecord& rec);
// All six conditions.
std::optional<std::string> slide_record_fault_full(const SlideKey& key, const SlideRecord& rec);

using SlidePuzzles = std::map<std::string, std::vector<SlideRecord>>;

nlohmann::json slide_record_to_json(const SlideRecord& rec);
// The module read afresh from data_dir, bad keys and bad records skipped with a log line;
// when it is missing or gives nothing, the built-in
// lists (a few checked records) are returned instead, with a log line.
SlidePuzzles load_slide_puzzles(const std::string& data_dir);
SlidePuzzles fallback_slide_puzzles();

// path_pref threshold by board: 6 for 3 x 3, 8 for 4 x 3, 11 for 4 x 4.
int path_threshold(int w, int h);

struct PickedPuzzle {
  SlideKey key;        // the list the record came from (its m is the minimum to show)
  SlideRecord record;
};
// One record of the list W x H x M x D, drawn uniformly (pick(m) gives 1 to m) up to 10
// times until one suits S (0 short, 1 long, 2 any); else the tenth drawn. A missing or empty
// list is replaced, with a log line, by the list of the same board with the nearest M (same D
// first), then by any list. Nothing only when `puzzles` holds no record at all.
std::optional<PickedPuzzle> pick_puzzle(const SlidePuzzles& puzzles, int w, int h, int m, int d, int s,
                                        const std::function<int(int)>& pick);

}  // namespace sg::data
