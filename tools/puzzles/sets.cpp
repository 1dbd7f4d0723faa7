// serenigma-puzzles sets: deals of the sets game as JSON lines.
#include <charconv>
#include <iostream>

#include <nlohmann/json.hpp>

#include "games/sets_deal.h"
#include "tools/puzzles/command.h"

namespace {

bool parse_number(const std::string& text, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

int run_sets(const std::vector<std::string>& args) {
  long long level = 0, seed = 0, count = 0;
  if (!parse_number(sg::tools::option(args, "--level", "1"), level) || level < 1 || level > 15) {
    std::cerr << "sets: --level must be a whole number from 1 to 15\n";
    return 2;
  }
  if (!parse_number(sg::tools::option(args, "--seed", "1"), seed) || seed < 0) {
    std::cerr << "sets: --seed must be a whole number, 0 or more\n";
    return 2;
  }
  if (!parse_number(sg::tools::option(args, "--count", "1"), count) || count < 1 || count > 1000000) {
    std::cerr << "sets: --count must be a whole number from 1 to 1000000\n";
    return 2;
  }
  const sg::SetsLevel settings = sg::sets_level(static_cast<int>(level));
  int status = 0;
  for (long long i = 0; i < count; ++i) {
    const unsigned long long round_seed = static_cast<unsigned long long>(seed + i);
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
