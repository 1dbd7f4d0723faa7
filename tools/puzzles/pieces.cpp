// serenigma-puzzles pieces: piece sets of the piece generator as JSON lines.
#include <iostream>

#include <nlohmann/json.hpp>

#include "games/pieces.h"
#include "tools/puzzles/command.h"

namespace {

int run_pieces(const std::vector<std::string>& args) {
  using sg::tools::number_option;
  // The options are checked one at a time, and the first bad one ends the run with code 2 after
  // number_option has printed its message.
  const auto rows_opt = number_option("pieces", args, "--rows", 9, 1, 30);
  if (!rows_opt) return 2;
  const auto cols_opt = number_option("pieces", args, "--cols", 10, 1, 30);
  if (!cols_opt) return 2;
  // 900 is the number of cells on the largest board allowed, 30 by 30.
  const auto min_opt = number_option("pieces", args, "--min", 4, 1, 900);
  if (!min_opt) return 2;
  const auto count_opt = number_option("pieces", args, "--count", 1, 1, 100000);
  if (!count_opt) return 2;
  // The range has no negative values, so the cast to uint64_t below keeps the seed as typed.
  const auto seed_opt = number_option("pieces", args, "--seed", 1, 0, 1LL << 62);
  if (!seed_opt) return 2;
  const int rows = static_cast<int>(*rows_opt), cols = static_cast<int>(*cols_opt);
  const int min_size = static_cast<int>(*min_opt);
  const long long count = *count_opt;
  // One random source and one ring for the whole run, as in the app: consecutive sets do
  // not repeat one another.
  sg::SeededRandom rng(static_cast<uint64_t>(*seed_opt));
  sg::PieceRing ring;
  for (long long i = 0; i < count; ++i) {
    // Fresh for every set, so the iterations and the fallback mark belong to this set alone.
    sg::PieceStats stats;
    // The source and the ring carry over from set to set, so a later set cannot be made from the
    // seed alone: to see the third set again, run the same seed with a count of at least 3.
    const sg::PieceSet set = sg::generate_pieces(rows, cols, min_size, rng, ring, &stats);
    nlohmann::json pieces = nlohmann::json::array();
    for (const sg::Piece& p : set) {
      nlohmann::json cells = nlohmann::json::array();
      // The cells keep the order they have in the piece, which the output promises to its readers.
      for (const sg::Cell& c : p) cells.push_back({c[0], c[1]});
      pieces.push_back(cells);
    }
    nlohmann::json out = {{"rows", rows},         {"cols", cols},   {"min", min_size},
                          {"pieces", pieces}, {"iterations", stats.iterations}};
    // Written only when true; a reader must take a missing key as false.
    if (stats.fallback) out["fallback"] = true;
    std::cout << out.dump() << "\n";
  }
  return 0;
}

// Registers the command during static initialisation; the help text describes the output fields,
// so a change to either belongs in both.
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
