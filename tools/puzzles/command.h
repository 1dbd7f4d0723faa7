#pragma once
// Sub-commands of serenigma-puzzles. Each file in this folder registers one:
//   static const sg::tools::CommandRegistrar reg{"pieces", "usage and output ...", run_pieces};
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sg::tools {

using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct Command {
  std::string help;
  CommandFn run;
};

std::map<std::string, Command>& commands();

struct CommandRegistrar {
  CommandRegistrar(const std::string& name, const std::string& help, CommandFn fn) {
    commands()[name] = Command{help, std::move(fn)};
  }
};

// "--rows 9" style options: the value after `flag`, or `fallback` when absent.
std::string option(const std::vector<std::string>& args, const std::string& flag, const std::string& fallback = "");
bool has_flag(const std::vector<std::string>& args, const std::string& flag);

constexpr long long NO_LIMIT = std::numeric_limits<long long>::max();

// The whole number after `flag` (`fallback` when absent) within [lo, hi]. Otherwise prints
// "<command>: <flag> must be a whole number from <lo> to <hi>" (", <lo> or more" when hi is
// NO_LIMIT) to stderr and gives nothing.
std::optional<long long> number_option(const std::string& command, const std::vector<std::string>& args,
                                       const std::string& flag, long long fallback, long long lo, long long hi);

// The options of the generator commands: --level (1 to num_levels), --seed (0 or more) and
// --count (1 to 1000000), each 1 by default; nothing when one is bad (its message printed).
struct LevelSeedCount {
  long long level = 1, seed = 1, count = 1;
};
std::optional<LevelSeedCount> level_seed_count(const std::string& command, const std::vector<std::string>& args,
                                               int num_levels);

}  // namespace sg::tools
