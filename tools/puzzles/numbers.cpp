// serenigma-puzzles numbers: rounds of the numbers game as JSON lines.
#include <charconv>
#include <iostream>

#include <nlohmann/json.hpp>

#include "games/numbers_puzzle.h"
#include "tools/puzzles/command.h"

namespace {

bool parse_number(const std::string& text, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

int run_numbers(const std::vector<std::string>& args) {
  long long level = 0, seed = 0, count = 0;
  if (!parse_number(sg::tools::option(args, "--level", "1"), level) || level < 1 || level > 10) {
    std::cerr << "numbers: --level must be a whole number from 1 to 10\n";
    return 2;
  }
  if (!parse_number(sg::tools::option(args, "--seed", "1"), seed) || seed < 0) {
    std::cerr << "numbers: --seed must be a whole number, 0 or more\n";
    return 2;
  }
  if (!parse_number(sg::tools::option(args, "--count", "1"), count) || count < 1 || count > 1000000) {
    std::cerr << "numbers: --count must be a whole number from 1 to 1000000\n";
    return 2;
  }
  for (long long i = 0; i < count; ++i) {
    const unsigned long long game_seed = static_cast<unsigned long long>(seed + i);
    sg::SeededRandom rng(game_seed);
    const auto rounds = sg::numbers_level_rounds(static_cast<int>(level), rng);
    for (size_t r = 0; r < rounds.size(); ++r) {
      const auto& entry = rounds[r];
      auto numset = sg::make_numset(entry.n, entry.plus_minus_only, entry.over_30, rng);
      if (!numset) continue;
      const std::vector<int> decoys = sg::draw_decoys(*numset, entry.decoys, rng);
      std::vector<int> tiles;
      nlohmann::json elements = nlohmann::json::array();
      for (const auto& el : numset->elements) {
        elements.push_back({{"op", el.op}, {"number", el.number.value_or(0)}});
        tiles.push_back(el.number.value_or(0));
      }
      tiles.insert(tiles.end(), decoys.begin(), decoys.end());
      nlohmann::json parens = nlohmann::json::array();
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
