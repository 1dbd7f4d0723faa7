// serenigma-puzzles numbers: rounds of the numbers game as JSON lines.
#include <iostream>

#include <nlohmann/json.hpp>

#include "games/numbers_puzzle.h"
#include "tools/puzzles/command.h"

namespace {

int run_numbers(const std::vector<std::string>& args) {
  const auto opts = sg::tools::level_seed_count("numbers", args, 10);
  if (!opts) return 2;
  const auto [level, seed, count] = *opts;
  for (long long i = 0; i < count; ++i) {
    const unsigned long long game_seed = static_cast<unsigned long long>(seed + i);
    // One source serves the whole game: first the settings of its rounds, then each round's numset
    // and decoys in turn. A later round therefore depends on the draws of the earlier ones and
    // cannot be made alone.
    sg::SeededRandom rng(game_seed);
    const auto rounds = sg::numbers_level_rounds(static_cast<int>(level), rng);
    for (size_t r = 0; r < rounds.size(); ++r) {
      const auto& entry = rounds[r];
      auto numset = sg::make_numset(entry.n, entry.plus_minus_only, entry.over_30, rng);
      // A round without a numset prints no line and the loop goes on, so a reader should go by the
      // round field and not by counting lines.
      if (!numset) continue;
      const std::vector<int> decoys = sg::draw_decoys(*numset, entry.decoys, rng);
      std::vector<int> tiles;
      nlohmann::json elements = nlohmann::json::array();
      for (const auto& el : numset->elements) {
        // An element without a number is written as 0, both here and among the tiles.
        elements.push_back({{"op", el.op}, {"number", el.number.value_or(0)}});
        tiles.push_back(el.number.value_or(0));
      }
      // Real tiles first, then decoys: numbers 4 and 7 with the decoy 9 give 4, 7, 9. The
      // solutions are counted over this full list, decoys included.
      tiles.insert(tiles.end(), decoys.begin(), decoys.end());
      nlohmann::json parens = nlohmann::json::array();
      // Each bracket pair becomes a two-element array.
      for (const auto& [a, b] : numset->parens) parens.push_back({a, b});
      nlohmann::json out = {{"game", "numbers"},
                            {"level", level},
                            {"seed", game_seed},
                            {"round", r + 1},
                            {"n", entry.n},
                            {"plus_minus_only", entry.plus_minus_only},
                            {"over_30", entry.over_30},
                            {"numset", elements},
                            {"parens", parens},
                            {"answer", numset->answer},
                            {"decoys", decoys},
                            {"tiles", tiles},
                            {"solutions", sg::count_solutions(tiles, *numset)}};
      std::cout << out.dump() << "\n";
    }
  }
  return 0;
}

// Registers the command during static initialisation, under the name typed on the command line.
const sg::tools::CommandRegistrar reg{
    "numbers",
    "  --level L (1-10, default 1) --seed S (default 1) --count K (default 1)\n"
    "  The three rounds of K games of the numbers game, one JSON object a line: the round's\n"
    "  settings, the numset (operator and number of each element; the first operator is\n"
    "  'start'), its bracketing, its answer, the decoy digits, all tiles (real ones first)\n"
    "  and how many arrangements of the tiles reach the answer. Game i is made from seed\n"
    "  S + i.",
    run_numbers};

}  // namespace
