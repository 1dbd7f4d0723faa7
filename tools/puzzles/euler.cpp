// serenigma-puzzles euler: the stored patterns puzzles of one grid size as JSON lines.
#include <iostream>

#include <nlohmann/json.hpp>

#include "data/euler.h"
#include "data/module_files.h"
#include "tools/puzzles/command.h"

namespace {

int run_euler(const std::vector<std::string>& args) {
  std::string size = sg::tools::option(args, "--size", "");
  // Compared as text, so a missing option (empty here) and forms such as 03 are refused too.
  if (size != "3" && size != "4" && size != "5") {
    std::cerr << "euler: --size must be 3, 4 or 5\n";
    return 2;
  }
  // The check above leaves exactly one digit, so '4' - '0' gives 4.
  int n = size[0] - '0';
  auto recs = sg::data::load_euler(n, sg::data::modules_dir());
  for (size_t i = 0; i < recs.size(); ++i) {
    const auto& r = recs[i];
    // The index counts from 1. The givens are the third element of the record's JSON form, taken
    // from there so that they are printed in that same coding.
    nlohmann::json line = {{"index", i + 1}, {"num_colours", r.num_colours}, {"num_shapes", r.num_shapes},
                           {"givens", sg::data::euler_record_to_json(r)[2]}, {"solution", r.solution}};
    std::cout << line.dump() << "\n";
  }
  return 0;
}

const sg::tools::CommandRegistrar reg{
    "euler",
    "  --size N    3, 4 or 5\n"
    "  Prints every stored patterns puzzle of that size, one JSON object a line:\n"
    "  {\"index\", \"num_colours\", \"num_shapes\", \"givens\" (codes or \"\"), \"solution\"}.",
    run_euler};

}  // namespace
