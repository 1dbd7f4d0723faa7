/*
 * Turns stored sliding-block puzzles into checked records and playable boards. Loading parses the
 * lists and plays each record through slide_record_fault; the costly search for a shorter solution
 * waits until pick_puzzle draws a record. A layout has two forms: a compact SlideLayout with cells
 * from 0, used for checks and search, and a SlideBoard whose puzzle_grid counts cells from 1.
 * Tracing the path and moving a block are written once for each form, so a change of rules has to
 * be made in both.
 */
#include "data/slide.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <unordered_set>

#include "data/module_files.h"
#include "data/module_json.h"
#include "engine/log.h"

namespace sg::data {

namespace {

// Sides written out as numbers, four to a connection.
std::vector<Connection> parse_connections(const std::string& code) {
  // Each number is a single digit with an optional minus: "-1010" reads as -1, 0, 1, 0, one
  // connection between {-1, 0} and {1, 0}. A stray character, a minus at the end or a count not
  // divisible by four gives an empty list, which means no track.
  std::vector<int> nums;
  for (size_t i = 0; i < code.size();) {
    int sign = 1;
    if (code[i] == '-') sign = -1, ++i;
    if (i >= code.size() || code[i] < '0' || code[i] > '9') return {};
    nums.push_back(sign * (code[i] - '0'));
    ++i;
  }
  if (nums.empty() || nums.size() % 4 != 0) return {};
  std::vector<Connection> out;
  for (size_t i = 0; i < nums.size(); i += 4) out.push_back({{nums[i], nums[i + 1]}, {nums[i + 2], nums[i + 3]}});
  return out;
}

// Built on the first call and kept, so references into it stay valid. A code's position in
// SLIDE_BLOCK_CODES is also the cell value and, counted from 'a', the content letter, so
// reordering the codes would change what stored layouts mean.
const std::array<std::vector<Connection>, 9>& block_connections() {
  static const std::array<std::vector<Connection>, 9> table = [] {
    std::array<std::vector<Connection>, 9> t;
    for (size_t i = 0; i < t.size(); ++i) t[i] = parse_connections(SLIDE_BLOCK_CODES[i]);
    return t;
  }();
  return table;
}

int block_index(const std::string& code) {
  for (size_t i = 0; i < SLIDE_BLOCK_CODES.size(); ++i)
    if (code == SLIDE_BLOCK_CODES[i]) return static_cast<int>(i);
  return -1;
}

// The exit side for a track entering through `enter`, if the block has such a connection.
std::optional<Side> exit_side(const std::vector<Connection>& conns, Side enter) {
  // A connection has no direction: either end may be the way in.
  for (const auto& c : conns) {
    if (c.a == enter) return c.b;
    if (c.b == enter) return c.a;
  }
  return std::nullopt;
}

// Cell letters "k" to "z": column by column on a 4 x 4 board.
char cell_letter(int x, int y) { return static_cast<char>('k' + x * 4 + y); }

// Four is the limit because the letters 'k' to 'z' name just 16 cells and SlideLayout::key() has
// four bits for each of them.
bool valid_board(int w, int h) { return w >= 1 && h >= 1 && w <= 4 && h <= 4; }

}  // namespace

// An unknown code gets a static empty list, so the returned reference stays valid and a walk
// simply finds no exit.
const std::vector<Connection>& track_connections(const std::string& code) {
  static const std::vector<Connection> none;
  int b = block_index(code);
  return b < 0 ? none : block_connections()[static_cast<size_t>(b)];
}

// The key does not show where counting starts: gd uses cells from 0 and puzzle_grid cells from 1,
// so the top left cell is 0_0 in one and 1_1 in the other.
std::string cell_key(int x, int y) { return std::to_string(x) + "_" + std::to_string(y); }

std::string slide_key(const SlideKey& k) {
  return std::to_string(k.w) + "x" + std::to_string(k.h) + "x" + std::to_string(k.m) + "x" + std::to_string(k.d);
}

std::optional<SlideKey> parse_slide_key(const std::string& text) {
  int v[4];
  size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != 'x') return std::nullopt;
      ++pos;
    }
    // At most three digits are taken, so atoi cannot overflow. A fourth digit is left standing
    // where an 'x' or the end is expected, and the key is refused.
    size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 3) ++pos;
    if (pos == start) return std::nullopt;
    v[i] = std::atoi(text.substr(start, pos - start).c_str());
  }
  if (pos != text.size()) return std::nullopt;
  SlideKey k{v[0], v[1], v[2], v[3]};
  if (!valid_board(k.w, k.h) || k.m < 1) return std::nullopt;
  return k;
}

// ---- compact layouts ----

uint64_t SlideLayout::key() const {
  // Four bits a cell in row-major order, so 16 cells take up all 64 bits. The board size is not
  // part of the key; compare keys only between layouts of one size.
  uint64_t k = 0;
  for (int i = 0; i < w * h; ++i) k = (k << 4) | static_cast<uint64_t>(cells[static_cast<size_t>(i)]);
  return k;
}

// Reads pairs of cell letter and content letter, in any order. The length allows exactly w * h
// pairs and no cell may be named twice, so a layout that passes has named every cell. On failure
// the reason goes to `why` if given.
std::optional<SlideLayout> parse_slide_layout(int w, int h, const std::string& layout, std::string* why) {
  auto fail = [why](const std::string& s) -> std::optional<SlideLayout> {
    if (why) *why = s;
    return std::nullopt;
  };
  if (!valid_board(w, h)) return fail("board " + std::to_string(w) + " x " + std::to_string(h) + " is not supported");
  if (layout.size() != static_cast<size_t>(2 * w * h)) return fail("layout has " + std::to_string(layout.size()) + " letters");
  SlideLayout out;
  out.w = w, out.h = h;
  std::array<bool, SLIDE_MAX_CELLS> named{};
  int gaps = 0;
  for (size_t i = 0; i < layout.size(); i += 2) {
    char cl = layout[i], bl = layout[i + 1];
    // Letters run down the columns while cells are stored by rows: on a 3 x 3 board 't' is 9, so x
    // = 2, y = 1 and at = 5. Columns are always four letters apart, even when the board is lower.
    int idx = cl - 'k';
    if (idx < 0 || idx >= 16 || idx / 4 >= w || idx % 4 >= h) return fail(std::string("cell letter '") + cl + "' is not on the board");
    int x = idx / 4, y = idx % 4, at = y * w + x;
    if (named[static_cast<size_t>(at)]) return fail(std::string("cell '") + cl + "' named twice");
    named[static_cast<size_t>(at)] = true;
    if (bl == 'j') {
      ++gaps;
      out.cells[static_cast<size_t>(at)] = SLIDE_GAP;
      out.gap = at;
    } else if (bl >= 'a' && bl <= 'i') {
      out.cells[static_cast<size_t>(at)] = static_cast<int8_t>(bl - 'a');
    } else {
      return fail(std::string("content letter '") + bl + "' is neither a block nor the gap");
    }
  }
  if (gaps != 1) return fail(std::to_string(gaps) + " gaps instead of one");
  return out;
}

// Writes the pairs row by row (k, o, s, l, ... on a 3 x 3 board), so a layout parsed from another
// order comes back with its pairs rearranged.
std::string format_slide_layout(const SlideLayout& layout) {
  std::string out;
  for (int y = 0; y < layout.h; ++y)
    for (int x = 0; x < layout.w; ++x) {
      int8_t v = layout.cells[static_cast<size_t>(y * layout.w + x)];
      out += cell_letter(x, y);
      out += v == SLIDE_GAP ? 'j' : static_cast<char>('a' + v);
    }
  return out;
}

namespace {

// The four sides a track can enter or leave by, numbered; and by block and entering side, the
// side it leaves by (-1: none).
constexpr std::array<Side, 4> SIDES = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
// Positions in SIDES, to be kept in step with it. trace_layout also relies on opposite sides being
// neighbours there.
constexpr int LEFT = 0, RIGHT = 1;

// Worked out once from the connections, so the search can trace a great many layouts by plain
// lookups instead of comparing sides.
const std::array<std::array<int8_t, 4>, 9>& exit_table() {
  static const auto table = [] {
    std::array<std::array<int8_t, 4>, 9> t{};
    for (size_t b = 0; b < t.size(); ++b)
      for (size_t in = 0; in < SIDES.size(); ++in) {
        t[b][in] = -1;
        if (auto out = exit_side(block_connections()[b], SIDES[in]))
          for (size_t k = 0; k < SIDES.size(); ++k)
            if (SIDES[k] == *out) t[b][in] = static_cast<int8_t>(k);
      }
    return t;
  }();
  return table;
}

}  // namespace

// Follows the track from the left edge into the top left cell. It is complete only when it leaves
// the bottom right cell to the right; a gap, a block without a matching entry or the board's edge
// ends it early.
LayoutTrace trace_layout(const SlideLayout& l) {
  const auto& exits = exit_table();
  LayoutTrace t;
  int x = 0, y = 0;
  int enter = LEFT;
  t.board_cells = 1;
  // The bound ends the walk whatever the tracks do: 18 steps on a 3 x 3 board.
  for (int step = 0; step < 2 * l.w * l.h; ++step) {
    if (x < 0 || y < 0 || x >= l.w || y >= l.h) break;
    int8_t b = l.cells[static_cast<size_t>(y * l.w + x)];
    if (b == SLIDE_GAP || b < 0 || b > 8) break;
    const int out = exits[static_cast<size_t>(b)][static_cast<size_t>(enter)];
    if (out < 0) break;
    // Marked only once an exit is known, so a cell where the track stops is not on the path.
    t.on_path[static_cast<size_t>(y * l.w + x)] = true;
    if (x == l.w - 1 && y == l.h - 1 && out == RIGHT) {
      t.complete = true;
      return t;
    }
    x += SIDES[static_cast<size_t>(out)].x, y += SIDES[static_cast<size_t>(out)].y;
    enter = out ^ 1;  // the opposite side: left and right, up and down are neighbours
    // Counts visits, not distinct cells, and includes the cell where a broken path stops, even one
    // outside the board.
    ++t.board_cells;
  }
  t.complete = false;
  return t;
}

bool apply_layout_move(SlideLayout& l, int move) {
  if (move < 0 || move > 3) return false;
  // A move names the side of the gap the block comes from, so the block slides the opposite way.
  // In "kbojsdlapbtcmaqaug" the gap is at x = 1, y = 0, and move 3 brings up the block from y = 1.
  // A refused move leaves the layout unchanged.
  int gx = l.gap % l.w, gy = l.gap / l.w;
  int bx = gx + SLIDE_MOVES[static_cast<size_t>(move)].x, by = gy + SLIDE_MOVES[static_cast<size_t>(move)].y;
  if (bx < 0 || by < 0 || bx >= l.w || by >= l.h) return false;
  int b = by * l.w + bx;
  l.cells[static_cast<size_t>(l.gap)] = l.cells[static_cast<size_t>(b)];
  l.cells[static_cast<size_t>(b)] = SLIDE_GAP;
  l.gap = b;
  return true;
}

// Breadth-first search: `frontier` holds the layouts first reached in depth - 1 moves, so the
// first complete one found gives the shortest length. The result is -1 when none turns up within
// max_depth.
int shortest_solution_length(const SlideLayout& start, int max_depth) {
  if (trace_layout(start).complete) return 0;
  std::unordered_set<uint64_t> seen{start.key()};
  std::vector<SlideLayout> frontier{start}, next;
  for (int depth = 1; depth <= max_depth; ++depth) {
    next.clear();
    for (const auto& l : frontier)
      for (int mv = 0; mv < 4; ++mv) {
        SlideLayout n = l;
        // Each layout is expanded only at the depth where it first appears; this also drops moves
        // that merely undo the last one.
        if (!apply_layout_move(n, mv) || !seen.insert(n.key()).second) continue;
        if (trace_layout(n).complete) return depth;
        next.push_back(n);
      }
    frontier.swap(next);
  }
  return -1;
}

// ---- records ----

std::optional<std::string> slide_record_fault(const SlideKey& key, const SlideRecord& rec) {
  // Plays the stored moves on the parsed layout, so the checks after the loop look at the finished
  // board, not the starting one. It does not look for shorter solutions.
  std::string why;
  auto l = parse_slide_layout(key.w, key.h, rec.layout, &why);
  if (!l) return why;  // condition 1
  if (static_cast<int>(rec.moves.size()) != key.m)
    return std::to_string(rec.moves.size()) + " stored moves instead of " + std::to_string(key.m);
  for (size_t i = 0; i < rec.moves.size(); ++i) {
    // Tested before each move, so completion is accepted only after the last one.
    if (trace_layout(*l).complete)  // condition 4
      return i == 0 ? std::string("the starting layout is already complete") : "complete after move " + std::to_string(i);
    if (!apply_layout_move(*l, rec.moves[i])) return "move " + std::to_string(i + 1) + " slides no block";  // condition 2
  }
  auto t = trace_layout(*l);
  if (!t.complete) return std::string("the stored moves do not complete the path");  // condition 3
  if (t.board_cells != rec.path_length)
    return "path passes " + std::to_string(t.board_cells) + " cells, not " + std::to_string(rec.path_length);
  // With D equal to 0, every block the finished path does not use must be block 0 (letter 'a').
  if (key.d == 0)  // condition 6
    for (int i = 0; i < key.w * key.h; ++i) {
      int8_t b = l->cells[static_cast<size_t>(i)];
      if (!t.on_path[static_cast<size_t>(i)] && b != SLIDE_GAP && b != 0)
        return "a block off the path carries track";
    }
  return std::nullopt;
}

std::optional<std::string> slide_record_fault_full(const SlideKey& key, const SlideRecord& rec) {
  if (auto f = slide_record_fault(key, rec)) return f;
  auto l = parse_slide_layout(key.w, key.h, rec.layout);
  // The stored moves already solve the puzzle in key.m, so searching deeper is pointless; a
  // smaller result means there is a shortcut. The layout parsed in the check above, so `l` holds a
  // value.
  int best = shortest_solution_length(*l, key.m);
  if (best != key.m) return "a solution of " + std::to_string(best) + " moves exists";  // condition 5
  return std::nullopt;
}

// ---- board model ----

std::optional<SlideBoard> decode_slide_record(int w, int h, const SlideRecord& rec, std::string* why) {
  // Checks only the layout; moves and path length are taken over as they are, so the record should
  // have passed slide_record_fault first.
  auto l = parse_slide_layout(w, h, rec.layout, why);
  if (!l) return std::nullopt;
  SlideBoard b;
  b.w = w, b.h = h;
  b.end_x = w, b.end_y = h;
  b.sn = rec.path_length;
  b.mv = rec.moves;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int8_t v = l->cells[static_cast<size_t>(y * w + x)];
      // The gap is written into gd but gets no entry in puzzle_grid. find_gap and apply_slide_move
      // depend on that absence.
      if (v == SLIDE_GAP) {
        b.gd[cell_key(x, y)] = SLIDE_GAP_CODE;
        b.start_gap = {x + 1, y + 1};
      } else {
        std::string code = SLIDE_BLOCK_CODES[static_cast<size_t>(v)];
        b.gd[cell_key(x, y)] = code;
        b.puzzle_grid[cell_key(x + 1, y + 1)] = SlideBlock{code, x + 1, y + 1};
      }
    }
  return b;
}

// The cell list starts with {0, 1} outside the left edge and, when complete, ends with {w + 1, h},
// so a finished path of 5 board cells gives 7 entries. A broken path keeps the cells reached so
// far.
PathTrace trace_path(const std::map<std::string, SlideBlock>& grid, int w, int h) {
  PathTrace t;
  Cell pos{1, 1};
  Side enter{-1, 0};
  t.cells = {{0, 1}, {1, 1}};
  for (int step = 0; step < 2 * w * h; ++step) {
    if (pos.x < 1 || pos.y < 1 || pos.x > w || pos.y > h) return t;
    auto it = grid.find(cell_key(pos.x, pos.y));
    if (it == grid.end()) return t;
    auto out = exit_side(track_connections(it->second.tile_type), enter);
    if (!out) return t;
    if (pos.x == w && pos.y == h && *out == Side{1, 0}) {
      t.cells.push_back({w + 1, h});
      t.complete = true;
      return t;
    }
    pos = {pos.x + out->x, pos.y + out->y};
    // Leaving by {1, 0} means entering the next cell by {-1, 0}, its left side.
    enter = {-out->x, -out->y};
    t.cells.push_back(pos);
  }
  return t;
}

PathTrace trace_path(const SlideBoard& board) { return trace_path(board.puzzle_grid, board.w, board.h); }

std::optional<Cell> find_gap(const SlideBoard& board) {
  std::optional<Cell> gap;
  for (int y = 1; y <= board.h; ++y)
    for (int x = 1; x <= board.w; ++x)
      if (!board.puzzle_grid.count(cell_key(x, y))) {
        // A second empty cell makes the gap ambiguous, so the answer is nothing, as it is for a
        // full board.
        if (gap) return std::nullopt;
        gap = Cell{x, y};
      }
  return gap;
}

bool apply_slide_move(SlideBoard& board, int move) {
  if (move < 0 || move > 3) return false;
  auto gap = find_gap(board);
  if (!gap) return false;
  Cell from{gap->x + SLIDE_MOVES[static_cast<size_t>(move)].x, gap->y + SLIDE_MOVES[static_cast<size_t>(move)].y};
  auto it = board.puzzle_grid.find(cell_key(from.x, from.y));
  // This also catches moves from beyond the edge, since the grid has no entry for such a cell.
  if (it == board.puzzle_grid.end()) return false;
  // Copied before the erase, which invalidates `it`. The map key and the block's own _x and _y
  // must change together.
  SlideBlock block = it->second;
  board.puzzle_grid.erase(it);
  block._x = gap->x, block._y = gap->y;
  board.puzzle_grid[cell_key(gap->x, gap->y)] = block;
  return true;
}

// ---- module ----

nlohmann::json slide_record_to_json(const SlideRecord& rec) {
  // The same three fields in the same order that parse_slide_puzzles expects.
  return nlohmann::json::array({rec.path_length, rec.layout, rec.moves});
}

namespace {

// Lists of a parsed module; bad keys and bad records are skipped with a log line.
SlidePuzzles parse_slide_puzzles(simdjson::dom::element doc, const std::string& source) {
  SlidePuzzles out;
  simdjson::dom::object lists;
  if (doc.get_object().get(lists) != simdjson::SUCCESS) {
    eng::log_line("data: " + source + " is not a table of puzzle lists");
    return out;
  }
  for (auto [field, list] : lists) {
    const std::string name(field);
    if (name == "d" || name == "mvs") continue;
    auto key = parse_slide_key(name);
    simdjson::dom::array records;
    if (!key || list.get_array().get(records) != simdjson::SUCCESS) {
      eng::log_line("data: " + source + " list '" + name + "' skipped: not a puzzle list");
      continue;
    }
    // The entry is made before any record passes, so a list may stay empty and users of the table
    // must allow for that. A name that occurs twice adds to the same list.
    auto& recs = out[name];
    recs.reserve(recs.size() + records.size());
    size_t i = 0;
    for (simdjson::dom::element e : records) {
      ++i;
      auto where = [&] { return "data: " + source + " " + name + " puzzle " + std::to_string(i) + " skipped: "; };
      simdjson::dom::array fields, moves;
      std::string_view layout;
      std::optional<int64_t> length;
      // The order matters: the size test comes first, so that the unchecked at(0) is reached only
      // when there are three fields.
      if (e.get_array().get(fields) != simdjson::SUCCESS || fields.size() != 3 ||
          !(length = whole_number(fields.at(0).value_unsafe())) ||
          fields.at(1).get_string().get(layout) != simdjson::SUCCESS || fields.at(2).get_array().get(moves) != simdjson::SUCCESS) {
        eng::log_line(where() + "not [path length, layout, moves]");
        continue;
      }
      // An oversized length is clamped rather than wrapped, so it cannot turn into a plausible
      // small number; slide_record_fault then refuses it as a mismatch.
      SlideRecord rec{static_cast<int>(std::clamp<int64_t>(*length, INT32_MIN, INT32_MAX)), std::string(layout), {}};
      bool ok = true;
      rec.moves.reserve(moves.size());
      for (simdjson::dom::element m : moves) {
        auto v = whole_number(m);
        if (!v || *v < 0 || *v > 3) ok = false;
        else rec.moves.push_back(static_cast<int>(*v));
      }
      if (!ok) {
        eng::log_line(where() + "a move is not 0 to 3");
        continue;
      }
      if (auto f = slide_record_fault(*key, rec)) {
        eng::log_line(where() + *f);
        continue;
      }
      recs.push_back(std::move(rec));
    }
    if (recs.empty()) eng::log_line("data: " + source + " list " + name + " holds no puzzle");
  }
  return out;
}

}  // namespace

// pick_puzzle fetches "3x3x1x0" from here with at() and front(), so that list must remain and hold
// a record.
SlidePuzzles fallback_slide_puzzles() {
  // A few checked records, one per board, used only when the module cannot be read.
  return {
      {"3x3x1x0", {{5, "kbojsdlapbtcmaqaug", {3}}}},
      {"3x3x2x0", {{5, "kbodsdlapgtgmaqauj", {2, 2}}}},
      {"4x3x2x0", {{8, "kdojsfwdlbpgtexcmaqauayg", {0, 3}}}},
      {"4x4x2x0", {{9, "kdofsdwalgpetcxamaqaucyanargvbzj", {0, 0}}}},
  };
}

SlidePuzzles load_slide_puzzles(const std::string& data_dir) {
  std::string source = "slide_puzzles.json";
  SlidePuzzles out;
  // Must outlive the parsing below, because the document lives in its memory. The records copy
  // what they need.
  simdjson::dom::parser parser;
  if (auto doc = parse_module_file(parser, data_dir + "/" + source)) out = parse_slide_puzzles(*doc, source);
  // One usable record anywhere is enough to keep the module's table; the built-in lists replace it
  // whole and are never mixed in.
  bool any = std::any_of(out.begin(), out.end(), [](const auto& kv) { return !kv.second.empty(); });
  if (!any) {
    eng::log_line("data: " + source + " gave no puzzles; using the built-in ones");
    out = fallback_slide_puzzles();
  }
  return out;
}

int path_threshold(int w, int h) {
  if (w == 3 && h == 3) return 6;
  if (w == 4 && h == 3) return 8;
  if (w == 4 && h == 4) return 11;
  // Other boards get just over half their cells: 2 x 2 gives 5 / 2 + 1 = 3.
  return (w * h + 1) / 2 + 1;
}

// Chooses a list, then draws from it until a record passes the full check and suits `s`: 0 asks
// for a path up to the threshold, 1 for one from the threshold up, 2 takes any length. The
// returned key may differ from the one asked for, so the caller should go by that.
std::optional<PickedPuzzle> pick_puzzle(const SlidePuzzles& puzzles, int w, int h, int m, int d, int s,
                                        const std::function<int(int)>& pick) {
  SlideKey want{w, h, m, d};
  std::string name = slide_key(want);
  const std::vector<SlideRecord>* list = nullptr;
  SlideKey used = want;
  if (auto it = puzzles.find(name); it != puzzles.end() && !it->second.empty()) {
    list = &it->second;
  } else {
    // Nearest list: same board and D, then same board, then anything; nearer M first, the
    // smaller M on a tie.
    long best = -1;
    for (const auto& [k, recs] : puzzles) {
      auto key = parse_slide_key(k);
      if (!key || recs.empty()) continue;
      // For M = 3, a list with M = 2 scores 2 and one with M = 4 scores 3, so the smaller wins. D
      // outweighs M as long as the M values differ by less than 500 (998 + 1 is below 1000).
      long score = std::abs(key->m - m) * 2 + (key->m > m ? 1 : 0);
      if (key->d != d) score += 1000;
      if (key->w != w || key->h != h) score += 100000;
      if (best < 0 || score < best) best = score, list = &recs, used = *key;
    }
    if (!list) {
      eng::log_line("data: no planning puzzle at all for " + name);
      return std::nullopt;
    }
    eng::log_line("data: planning list " + name + " is missing or empty; using " + slide_key(used));
  }
  // Draws are checked in full (shortest solution included); a record that fails is logged
  // and does not count as a draw.
  int n = static_cast<int>(list->size());
  // Taken from the board actually used, which may not be the one requested.
  int threshold = path_threshold(used.w, used.h);
  const SlideRecord* rec = nullptr;
  int draws = 0;
  // Two limits: ten sound draws, and 10 + 3 * n tries in all, since failing records stay in the
  // list and can come up again. With two records that is 16 tries.
  for (int tries = 0; draws < 10 && tries < 10 + 3 * n; ++tries) {
    const SlideRecord* r = &(*list)[static_cast<size_t>(std::clamp(pick(n), 1, n) - 1)];
    if (auto fault = slide_record_fault_full(used, *r)) {
      eng::log_line("data: planning puzzle of " + slide_key(used) + " skipped: " + *fault);
      continue;
    }
    // Kept even if the length does not suit, so after the last draw the latest sound record is
    // returned rather than none.
    rec = r;
    ++draws;
    if (s == 2 || (s == 0 && r->path_length <= threshold) || (s == 1 && r->path_length >= threshold)) break;
  }
  if (!rec) {
    eng::log_line("data: no sound planning puzzle in " + slide_key(used) + "; using the built-in one");
    // This is a 3 x 3 board whatever size was asked for.
    return PickedPuzzle{{3, 3, 1, 0}, fallback_slide_puzzles().at("3x3x1x0").front()};
  }
  return PickedPuzzle{used, *rec};
}

}  // namespace sg::data
