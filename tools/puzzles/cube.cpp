// serenigma-puzzles cube: rounds of the spatial game as JSON lines.
#include <iostream>

#include <nlohmann/json.hpp>

#include "games/cube_puzzle.h"
#include "tools/puzzles/command.h"

namespace {

// Keys are letters by facelet index, 0 as A and 1 as B; each entry of the colouring is an index
// into CUBE_COLORS, printed as its name.
nlohmann::json coloring_json(const sg::CubeColoring& c) {
  nlohmann::json out = nlohmann::json::object();
  for (int i = 0; i < sg::CUBE_FACELETS; ++i)
    out[std::string(1, static_cast<char>('A' + i))] = sg::CUBE_COLORS[static_cast<size_t>(c[static_cast<size_t>(i)])].name;
  return out;
}

int run_cube(const std::vector<std::string>& args) {
  const auto opts = sg::tools::level_seed_count("cube", args, 10);
  // The message is already on stderr, so only the exit code is left to give.
  if (!opts) return 2;
  const auto [level, seed, count] = *opts;
  const sg::CubeLevel settings = sg::cube_level(static_cast<int>(level));
  for (long long i = 0; i < count; ++i) {
    const unsigned long long round_seed = static_cast<unsigned long long>(seed + i);
    // Every round gets a fresh source, so it does not depend on the rounds before it: seed 5 with
    // count 3 uses 5, 6 and 7.
    sg::SeededRandom rng(round_seed);
    // The net is drawn before the round from the same source. Swapping the draws, or adding one
    // between them, would change what every seed prints.
    const int net = sg::draw_cube_net(settings, rng);
    const sg::CubeRound round = sg::make_cube_round(settings.style, net, settings.num_false, rng);
    nlohmann::json choices = nlohmann::json::array();
    for (const auto& ch : round.choices) {
      nlohmann::json view = nlohmann::json::array(), colors = nlohmann::json::array();
      // Slots count from 1, as slot_color expects, while the view is indexed from 0, hence s - 1
      // for the letter only.
      for (int s = 1; s <= sg::CUBE_SLOTS; ++s) {
        view.push_back(std::string(1, ch.view[static_cast<size_t>(s - 1)]));
        colors.push_back(sg::CUBE_COLORS[static_cast<size_t>(sg::slot_color(ch.coloring, ch.view, s))].name);
      }
      // The choice's own colouring and view are compared with the round's true colouring on the
      // same net.
      choices.push_back({{"letter", std::string(1, ch.letter)},
                         {"right", ch.right},
                         {"dx", ch.dx},
                         {"dy", ch.dy},
                         {"view", view},
                         {"colors", colors},
                         {"coloring", coloring_json(ch.coloring)},
                         {"matching_views", sg::count_matching_views(round.net, ch.coloring, round.coloring, ch.view)}});
    }
    nlohmann::json out = {{"game", "spatial"},
                          {"level", level},
                          {"seed", round_seed},
                          {"style", sg::cube_style_name(settings.style)},
                          {"net", round.net},
                          {"num_false", settings.num_false},
                          {"coloring", coloring_json(round.coloring)},
                          {"choices", choices}};
    // dump() without an indent puts no line breaks in the object, which keeps to one object a
    // line.
    std::cout << out.dump() << "\n";
  }
  return 0;
}

// The constructor enters run_cube in the commands() map during static initialisation, so nothing
// else has to call this file by name.
const sg::tools::CommandRegistrar reg{
    "cube",
    "  --level L (1-10, default 1) --seed S (default 1) --count K (default 1)\n"
    "  One JSON object a line per round of the spatial game: the net, the true colouring\n"
    "  (facelet -> colour), and the choices, the right one first, each with its letter, its\n"
    "  offset from the content centre, its view (slot 1-12 -> facelet), the colours it shows,\n"
    "  its own colouring and how many views of the true cube show those colours. Round i is\n"
    "  made from seed S + i, so '--seed <its seed> --count 1' makes it again.",
    run_cube};

}  // namespace
