#pragma once
// Sub-commands of serenigma-puzzles. Each file in this folder registers one:
//   static const sg::tools::CommandRegistrar reg{"pieces", "usage and output ...", run_pieces};
#include <functional>
#include <map>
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

}  // namespace sg::tools
