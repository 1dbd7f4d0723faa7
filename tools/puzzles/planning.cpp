// serenigma-puzzles planning: the stored planning puzzles of one list as JSON lines.
#include <iostream>

#include <nlohmann/json.hpp>

#include "data/module_files.h"
#include "data/slide.h"
#include "tools/puzzles/command.h"

namespace {

int run_planning(const std::vector<std::string>& args) {
  std::string name = sg::tools::option(args, "--key", "");
  auto key = sg::data::parse_slide_key(name);
  if (!key) {
    std::cerr << "planning: --key must be W x H x M x D joined by x, for instance 4x3x5x0\n";
    return 2;
  }
  auto puzzles = sg::data::load_slide_puzzles(sg::data::modules_dir());
  // The lookup uses the text as typed. The parsed key only separates a malformed or missing name
  // (status 2) from a well-formed one with no stored list (status 1).
  auto it = puzzles.find(name);
  if (it == puzzles.end()) {
    std::cerr << "planning: no list " << name << "\n";
    return 1;
  }
  for (size_t i = 0; i < it->second.size(); ++i) {
    const auto& r = it->second[i];
    // Positions print from 1, so the record at vector position 0 has index 1.
    nlohmann::json line = {{"index", i + 1}, {"key", name}, {"path_length", r.path_length}, {"layout", r.layout}, {"moves", r.moves}};
    std::cout << line.dump() << "\n";
  }
  return 0;
}

// This namespace-scope object hands over the name, the help text and the handler, so main can
// start the command without naming it.
const sg::tools::CommandRegistrar reg{
    "planning",
    "  --key KEY   a list of the module, W x H x M x D joined by x (for instance 4x3x5x0)\n"
    "  Prints every stored planning puzzle of that list, one JSON object a line:\n"
    "  {\"index\", \"key\", \"path_length\", \"layout\", \"moves\"}.",
    run_planning};

}  // namespace
