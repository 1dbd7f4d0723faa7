// serenigma-puzzles pieces: piece sets of the piece generator as JSON lines.
#include <charconv>
#include <iostream>

#include <nlohmann/json.hpp>

#include "games/pieces.h"
#include "tools/puzzles/command.h"

namespace {

bool parse_number(const std::string& text, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

struct Option {
  const char* flag;
  const char* fallback;
  long long lo, hi;
  long long value = 0;
};

int run_pieces(const std::vector<std::string>& args) {
  Option opts[] = {{"--rows", "9", 1, 30},     {"--cols", "10", 1, 30},       {"--min", "4", 1, 900},
                   {"--count", "1", 1, 100000}, {"--seed", "1", 0, 1LL << 62}};
  for (Option& o : opts) {
    if (!parse_number(sg::tools::option(args, o.flag, o.fallback), o.value) || o.value < o.lo || o.value > o.hi) {
      std::cerr << "pieces: " << o.flag << " must be a whole number from " << o.lo << " to " << o.hi << "\n";
      return 2;
    }
  }
  const int rows = static_cast<int>(opts[0].value), cols = static_cast<int>(opts[1].value);
  const int min_size = static_cast<int>(opts[2].value);
  const long long count = opts[3].value;
  // One random source and one ring for the whole run, as in the app: consecutive sets do
  // not repeat one another.
  sg::SeededRandom rng(static_cast<uint64_t>(opts[4].value));
  sg::PieceRing ring;
  for (long long i = 0; i < count; ++i) {
    sg::PieceStats stats;
    const sg::PieceSet set = sg::generate_pieces(rows, cols, min_size, rng, ring, &stats);
    nlohmann::json pieces = nlohmann::json::array();
    for (const sg::Piece& p : set) {
      nlohmann::json cells = nlohmann::json::array();
      for (const sg::Cell& c : p) cells.push_back({c[0], c[1]});
      pieces.push_back(cells);
    }
    nlohmann::json out = {{"rows", rows},         {"cols", cols},   {"min", min_size},
                          {"pieces", pieces}, {"iterations", stats.iterations}};
    if (stats.fallback) out["fallback"] = true;
    std::cout << out.dump() << "\n";
  }
  return 0;
}

const sg::tools::CommandRegistrar reg{
    "pieces",
    "  --rows R (1-30, default 9) --cols C (1-30, default 10) --min M (default 4)\n"
    "  --count K (default 1) --seed S (default 1)\n"
    "  Cuts a board of R rows and C columns into K piece sets in a row, from one random\n"
    "  source seeded with S and one ring of the four most recent sets (so no set repeats one\n"
    "  of the four before it). One JSON object a line per set:\n"
    "    {\"rows\": R, \"cols\": C, \"min\": M, \"pieces\": [[[row, column], ...], ...],\n"
    "     \"iterations\": N}\n"
    "  Each piece lists its cells (rows and columns from 1, row 1 at the top) in the order\n"
    "  they joined it, the seed first; the pieces cover the board exactly once. N counts the\n"
    "  pieces begun, dead ends and discarded attempts included. \"fallback\": true appears when\n"
    "  no fresh set was found and a recent set or the whole board was returned instead.",
    run_pieces};

}  // namespace
