// serenigma-puzzles sets: deals of the sets game as JSON lines.
#include <iostream>

#include <nlohmann/json.hpp>

#include "games/sets_deal.h"
#include "tools/puzzles/command.h"

namespace {

int run_sets(const std::vector<std::string>& args) {
  const auto opts = sg::tools::level_seed_count("sets", args, 15);
  // The helper has already printed which option was wrong, so nothing is added here and no JSON
  // has been written.
  if (!opts) return 2;
  const auto [level, seed, count] = *opts;
  const sg::SetsLevel settings = sg::sets_level(static_cast<int>(level));
  int status = 0;
  for (long long i = 0; i < count; ++i) {
    const unsigned long long round_seed = static_cast<unsigned long long>(seed + i);
    // Each round gets a fresh generator, so it does not depend on the rounds before it. With
    // --seed 5 --count 3 the rounds use 5, 6 and 7, and the second can be made again alone with
    // --seed 6 --count 1.
    sg::SeededRandom rng(round_seed);
    std::string alert;
    auto deal = sg::create_symbols(settings.rows * settings.columns, settings.minimum, settings.maximum, rng,
                                   [&](const std::string& title, const std::string& text) { alert = text; });
    nlohmann::json out = {{"game", "sets"},
                          {"level", level},
                          {"seed", round_seed},
                          {"rows", settings.rows},
                          {"columns", settings.columns},
                          {"minimum", settings.minimum},
                          {"maximum", settings.maximum}};
    if (deal) {
      nlohmann::json cards = nlohmann::json::array();
      for (const auto& c : deal->cards)
        cards.push_back({{"col", c.col_name()}, {"shp", c.shp_name()}, {"num", c.num_name()}, {"fil", c.fil_name()}});
      out["cards"] = cards;
      out["count"] = deal->count;
      out["ans_sets"] = deal->ans_sets;
    } else {
      // A failed round still prints its level, seed and settings, and the loop goes on. Status 1
      // then stays for the whole run, even if later rounds succeed.
      out["error"] = alert;
      status = 1;
    }
    std::cout << out.dump() << "\n";
  }
  return status;
}

const sg::tools::CommandRegistrar reg{
    "sets",
    "  --level L (1-15, default 1) --seed S (default 1) --count K (default 1)\n"
    "  One JSON object a line per deal of the sets game: the grid's rows and columns, the\n"
    "  wanted minimum and maximum of sets, the cards in deal order (col, shp, num, fil), the\n"
    "  number of sets and their keys (deal positions from 1, ascending, joined by '_').\n"
    "  Round i is made from seed S + i. A deal that cannot be made prints 'error' instead.",
    run_sets};

}  // namespace
