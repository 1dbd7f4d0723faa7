// slide-gen-tool: writes the planning puzzle module data/slide_puzzles.json. For every list it
// lays a random track from the entry to the exit, scrambles the board by sliding blocks
// backwards, and keeps the layout only when a breadth-first search finds its shortest
// solution at exactly M moves; the stored moves are that search's solution. Fixed seeds:
// a re-run writes the same file.
//
// usage: slide-gen-tool [DATA_DIR]   (default: the source tree's data/)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/slide.h"

namespace {

using sg::data::LayoutTrace;
using sg::data::Side;
using sg::data::SlideKey;
using sg::data::SlideLayout;
using sg::data::SlideRecord;

// The entries in main fill this by position, so the order of the fields matters.
struct ListSpec {
  SlideKey key;
  size_t count;
  int min_decoys, max_decoys;  // blocks with track placed off the laid path
  int min_leftover;            // track blocks that must lie off the completed path
};

// The straight or curved block joining two sides (letters b to g).
int8_t block_for(Side a, Side b) {
  // Four sides form six unordered pairs, hence blocks 1 to 6. Either order of the two sides
  // matches. The result 0 for no match is also the value of an empty cell.
  for (int8_t i = 1; i <= 6; ++i) {
    const auto& c = sg::data::track_connections(sg::data::SLIDE_BLOCK_CODES[static_cast<size_t>(i)])[0];
    if ((c.a == a && c.b == b) || (c.a == b && c.b == a)) return i;
  }
  return 0;
}

// Counts the cells that hold track but were not marked by the trace; the gap and empty cells (0)
// do not count.
int leftover_track(const SlideLayout& l, const LayoutTrace& t) {
  int n = 0;
  for (int i = 0; i < l.w * l.h; ++i) {
    int8_t b = l.cells[static_cast<size_t>(i)];
    if (!t.on_path[static_cast<size_t>(i)] && b != sg::data::SLIDE_GAP && b != 0) ++n;
  }
  return n;
}

// A solved board: a random self-avoiding track, the gap and the decoys off it.
std::optional<SlideLayout> solved_board(const ListSpec& spec, std::mt19937_64& rng) {
  const int w = spec.key.w, h = spec.key.h;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // Cells are numbered row by row as y * w + x, so on a 4x3 board cell 6 is x 2, y 1. The walk
    // goes from cell 0 to the last cell, w * h - 1.
    std::vector<int> path{0};
    std::vector<bool> used(static_cast<size_t>(w * h), false);
    used[0] = true;
    bool done = false;
    while (!done) {
      int cur = path.back(), x = cur % w, y = cur / w;
      if (cur == w * h - 1) {
        done = true;
        break;
      }
      std::vector<int> next;
      for (auto s : sg::data::SLIDE_MOVES) {
        int nx = x + s.x, ny = y + s.y;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && !used[static_cast<size_t>(ny * w + nx)]) next.push_back(ny * w + nx);
      }
      // A walk that traps itself is thrown away and a new attempt starts from cell 0; there is no
      // backtracking.
      if (next.empty()) break;
      int pick = next[std::uniform_int_distribution<size_t>(0, next.size() - 1)(rng)];
      used[static_cast<size_t>(pick)] = true;
      path.push_back(pick);
    }
    if (!done || static_cast<int>(path.size()) >= w * h) continue;  // one cell must stay for the gap
    SlideLayout l;
    l.w = w, l.h = h;
    l.cells.fill(0);
    for (size_t i = 0; i < path.size(); ++i) {
      int c = path[i];
      // Sides are unit steps from this cell towards its neighbour; the two ends use the entry on
      // the left and the exit on the right. On a board 3 wide, path 0, 1, 4 gives cell 1 the sides
      // {-1, 0} and {0, 1}, a curve from the left to the row below.
      Side in = i == 0 ? Side{-1, 0} : Side{path[i - 1] % w - c % w, path[i - 1] / w - c / w};
      Side out = i + 1 == path.size() ? Side{1, 0} : Side{path[i + 1] % w - c % w, path[i + 1] / w - c / w};
      l.cells[static_cast<size_t>(c)] = block_for(in, out);
    }
    std::vector<int> off;
    for (int i = 0; i < w * h; ++i)
      if (!used[static_cast<size_t>(i)]) off.push_back(i);
    std::shuffle(off.begin(), off.end(), rng);
    // The path check above guarantees at least one unused cell. After the shuffle the first
    // becomes the gap and the following ones take the decoys.
    l.gap = off[0];
    l.cells[static_cast<size_t>(l.gap)] = sg::data::SLIDE_GAP;
    int room = static_cast<int>(off.size()) - 1;
    if (room < spec.min_leftover) continue;
    // Both bounds are cut to the free room so that the range stays valid: with 2 to 4 decoys
    // wanted and room for 3, the draw is from 2 to 3.
    int decoys = std::uniform_int_distribution<int>(std::min(spec.min_decoys, room), std::min(spec.max_decoys, room))(rng);
    for (int k = 0; k < decoys; ++k)
      l.cells[static_cast<size_t>(off[static_cast<size_t>(k + 1)])] = static_cast<int8_t>(std::uniform_int_distribution<int>(1, 8)(rng));
    return l;
  }
  return std::nullopt;
}

struct Found {
  SlideLayout final_layout;
  std::vector<int> moves;
};

// Breadth-first search from `start`: the shortest solutions when they have exactly m moves
// (one of them whose end layout keeps the list's rule on leftover track is returned).
std::optional<Found> exact_solution(const SlideLayout& start, const ListSpec& spec, std::mt19937_64& rng) {
  const int m = spec.key.m;
  // A board that is already complete needs no moves, so it can never be an m-move puzzle.
  if (sg::data::trace_layout(start).complete) return std::nullopt;
  struct Parent {
    uint64_t from;
    int move;
  };
  // The map is both the visited set and the trail back to the start. The start's move of -1 is
  // never read, because the walk back stops there.
  std::unordered_map<uint64_t, Parent> parent{{start.key(), {0, -1}}};
  std::vector<SlideLayout> frontier{start}, next, ends;
  for (int depth = 1; depth <= m; ++depth) {
    next.clear();
    for (const auto& l : frontier)
      for (int mv = 0; mv < 4; ++mv) {
        SlideLayout n = l;
        if (!sg::data::apply_layout_move(n, mv)) continue;
        // Only the first arrival at a layout is recorded. The search goes level by level, so that
        // arrival uses the fewest moves.
        if (!parent.emplace(n.key(), Parent{l.key(), mv}).second) continue;
        if (sg::data::trace_layout(n).complete) {
          // A completion before level m means the puzzle is too short, so the whole start is
          // refused and not just this branch.
          if (depth < m) return std::nullopt;
          ends.push_back(n);
        } else {
          next.push_back(n);
        }
      }
    frontier.swap(next);
  }
  std::shuffle(ends.begin(), ends.end(), rng);
  for (const auto& e : ends) {
    auto t = sg::data::trace_layout(e);
    int left = leftover_track(e, t);
    // The rule is tested on the layout the search ended in, which may differ from the board the
    // scramble began with. Lists with d 0 allow no leftover track at all; the others need at least
    // min_leftover.
    if (spec.key.d == 0 ? left != 0 : left < spec.min_leftover) continue;
    Found f{e, {}};
    // Following the parents yields the moves from last to first, hence the reversal afterwards.
    for (uint64_t k = e.key(); k != start.key();) {
      const auto& p = parent.at(k);
      f.moves.push_back(p.move);
      k = p.from;
    }
    std::reverse(f.moves.begin(), f.moves.end());
    return f;
  }
  return std::nullopt;
}

// May return fewer than spec.count records when max_attempts runs out. The random draws happen in
// a fixed order, so adding, removing or moving one changes the puzzles that follow it in the list.
std::vector<SlideRecord> generate(const ListSpec& spec, uint64_t seed, long max_attempts) {
  std::mt19937_64 rng(seed);
  const int threshold = sg::data::path_threshold(spec.key.w, spec.key.h);
  const size_t half = (spec.count + 1) / 2;
  size_t shorts = 0, longs = 0;
  std::set<std::string> seen;
  std::vector<SlideRecord> out;
  for (long attempt = 0; attempt < max_attempts && out.size() < spec.count; ++attempt) {
    auto solved = solved_board(spec, rng);
    if (!solved) continue;
    // Scramble: slide blocks at random, never straight back.
    SlideLayout start = *solved;
    int steps = spec.key.m + std::uniform_int_distribution<int>(0, 6)(rng);
    int last = -1;
    for (int s = 0; s < steps; ++s) {
      int mv = std::uniform_int_distribution<int>(0, 3)(rng);
      // Moves 0 and 1 are opposites, as are 2 and 3, so flipping the lowest bit gives the reverse.
      // This relies on the order of the mvs list that main writes. Skipped and impossible moves
      // still use up a step, so the search has to confirm the real distance.
      if (last >= 0 && (mv ^ 1) == last) continue;
      if (sg::data::apply_layout_move(start, mv)) last = mv;
    }
    auto found = exact_solution(start, spec, rng);
    if (!found) continue;
    int len = sg::data::trace_layout(found->final_layout).board_cells;
    // A length equal to the threshold counts as both short and long. With 120 records wanted, half
    // is 60: a layout below the threshold is refused once 60 shorts are kept, until half of the
    // attempts are used.
    bool short_ok = len <= threshold && shorts < half, long_ok = len >= threshold && longs < half;
    // Keep both kinds of path in every list; late in the search take whatever comes.
    if (!short_ok && !long_ok && attempt < max_attempts / 2) continue;
    std::string layout = sg::data::format_slide_layout(start);
    if (!seen.insert(layout).second) continue;
    if (len <= threshold) ++shorts;
    if (len >= threshold) ++longs;
    out.push_back(SlideRecord{len, layout, found->moves});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : std::string(SERENIGMA_SOURCE_DIR) + "/data";
  std::vector<ListSpec> specs;
  specs.push_back({{3, 3, 1, 0}, 22, 0, 0, 0});
  specs.push_back({{3, 3, 1, 1}, 60, 0, 3, 0});
  const int boards[3][2] = {{3, 3}, {4, 3}, {4, 4}};
  for (const auto& b : boards) {
    for (int m = 2; m <= 8; ++m) specs.push_back({{b[0], b[1], m, 0}, 120, 0, 0, 0});
    for (int m = 7; m <= 8; ++m) specs.push_back({{b[0], b[1], m, 1}, 120, 1, 2, 1});
    for (int m = 7; m <= 8; ++m) specs.push_back({{b[0], b[1], m, 2}, 120, 2, 4, 2});
  }
  auto total_start = std::chrono::steady_clock::now();
  std::vector<std::pair<std::string, std::vector<SlideRecord>>> lists;
  for (const auto& spec : specs) {
    auto name = sg::data::slide_key(spec.key);
    uint64_t seed = 1;
    // The seed comes from the list's name alone, so adding or reordering lists leaves the others'
    // puzzles unchanged. A first character '3' (51) turns 1 into 1 * 131 + 51 = 182; overflow
    // simply wraps in the unsigned type.
    for (char c : name) seed = seed * 131 + static_cast<unsigned char>(c);
    auto start = std::chrono::steady_clock::now();
    auto recs = generate(spec, seed, 400000);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int thr = sg::data::path_threshold(spec.key.w, spec.key.h);
    size_t shorts = 0, longs = 0;
    // Lengths equal to the threshold are added to both counts, so the two can sum to more than the
    // number of records.
    for (const auto& r : recs) shorts += r.path_length <= thr, longs += r.path_length >= thr;
    std::cout << name << ": " << recs.size() << " records (" << shorts << " short, " << longs << " long) in " << secs << " s\n";
    lists.emplace_back(name, std::move(recs));
  }
  std::string path = dir + "/slide_puzzles.json", tmp = path + ".tmp";
  {
    // The text goes to a temporary file first, so the existing module stays in place while
    // writing. The enclosing block closes the stream before the rename.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    nlohmann::json d = nlohmann::json::object();
    for (size_t i = 0; i < sg::data::SLIDE_BLOCK_CODES.size(); ++i) d[std::string(1, static_cast<char>('a' + i))] = sg::data::SLIDE_BLOCK_CODES[i];
    d["j"] = sg::data::SLIDE_GAP_CODE;
    // The letters k to z stand for the 16 positions of a 4x4 board, with y running fastest: x 2, y
    // 1 is 'k' + 9, the letter t, and maps to "2_1".
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 4; ++y) d[std::string(1, static_cast<char>('k' + x * 4 + y))] = std::to_string(x) + "_" + std::to_string(y);
    // The outer object is written by hand, which keeps the lists in the order of specs and puts
    // one record on a line. The moves stored in the records are indexes into mvs, so its order
    // must stay in step with apply_layout_move.
    f << "{\"d\": " << d.dump() << ",\n\"mvs\": [[-1, 0], [1, 0], [0, -1], [0, 1]]";
    for (const auto& [name, recs] : lists) {
      f << ",\n\"" << name << "\": [";
      for (size_t i = 0; i < recs.size(); ++i) f << (i ? ",\n  " : "\n  ") << sg::data::slide_record_to_json(recs[i]).dump();
      f << "]";
    }
    f << "\n}\n";
    if (!f) {
      std::cerr << "slide-gen: cannot write " << tmp << "\n";
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::cerr << "slide-gen: cannot write " << path << "\n";
    return 1;
  }
  double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - total_start).count();
  std::cout << path << " written in " << total << " s\n";
  return 0;
}
