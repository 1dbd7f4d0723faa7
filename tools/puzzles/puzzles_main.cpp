// serenigma-puzzles: prints generated or stored puzzles as JSON lines, one object a line,
// so that a bad puzzle can be reproduced from its seed and checked by other programs.
#include <charconv>
#include <iostream>

#include "tools/puzzles/command.h"

namespace sg::tools {

// The map is a function-local static, built on the first call from whichever source file makes it.
// A namespace-scope map might not exist yet when another file's static objects need it.
std::map<std::string, Command>& commands() {
  static std::map<std::string, Command> all;
  return all;
}

// The first match wins, and the value is whatever follows it, even another flag. The bound i + 1 <
// size skips a flag in last place, which has no value, and also holds for an empty list, where
// size() - 1 would wrap.
std::string option(const std::vector<std::string>& args, const std::string& flag, const std::string& fallback) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == flag) return args[i + 1];
  return fallback;
}

bool has_flag(const std::vector<std::string>& args, const std::string& flag) {
  for (const auto& a : args)
    if (a == flag) return true;
  return false;
}

std::optional<long long> number_option(const std::string& command, const std::vector<std::string>& args,
                                       const std::string& flag, long long fallback, long long lo, long long hi) {
  // The fallback passes through the same parsing and range check as typed text, so a caller must
  // choose it within lo to hi.
  const std::string text = option(args, flag, std::to_string(fallback));
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing has to consume the whole text: "12x" stops at the x and is refused, as are empty text
  // and numbers too big for long long.
  if (ec == std::errc() && end == text.data() + text.size() && value >= lo && value <= hi) return value;
  std::cerr << command << ": " << flag << " must be a whole number";
  if (hi == NO_LIMIT) std::cerr << ", " << lo << " or more\n";
  else std::cerr << " from " << lo << " to " << hi << "\n";
  return std::nullopt;
}

std::optional<LevelSeedCount> level_seed_count(const std::string& command, const std::vector<std::string>& args,
                                               int num_levels) {
  auto level = number_option(command, args, "--level", 1, 1, num_levels);
  if (!level) return std::nullopt;
  auto seed = number_option(command, args, "--seed", 1, 0, NO_LIMIT);
  if (!seed) return std::nullopt;
  auto count = number_option(command, args, "--count", 1, 1, 1000000);
  if (!count) return std::nullopt;
  return LevelSeedCount{*level, *seed, *count};
}

}  // namespace sg::tools

static void usage() {
  std::cout << "usage: serenigma-puzzles COMMAND [options]\n\ncommands:\n";
  for (const auto& [name, cmd] : sg::tools::commands()) std::cout << "\n" << name << "\n" << cmd.help << "\n";
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    usage();
    // Asking for help is a success, but giving no command at all is a usage error, although both
    // print the same text.
    return args.empty() ? 2 : 0;
  }
  auto& all = sg::tools::commands();
  auto it = all.find(args[0]);
  if (it == all.end()) {
    std::cerr << "serenigma-puzzles: unknown command '" << args[0] << "'\n";
    usage();
    return 2;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  // Checked before the handler runs, so --help works beside missing or invalid options.
  if (sg::tools::has_flag(rest, "--help")) {
    std::cout << args[0] << "\n" << it->second.help << "\n";
    return 0;
  }
  return it->second.run(rest);
}
