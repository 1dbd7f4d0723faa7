#pragma once
// Command-line options of the serenigma program.
#include <string>

#include "engine/engine.h"

namespace eng {

struct LaunchOptions {
  int window_w = 960, window_h = 640;
  bool fullscreen = false;
  RendererChoice renderer = RendererChoice::Auto;
  std::string data_dir, model, screenshot_path;
  double screenshot_at_ms = 0;
  bool headless = false;        // set by --screenshot: no window, a virtual clock
  bool help_requested = false;  // --help: the message holds the usage text
  bool version_requested = false;  // --version: the message holds the version line
};

// The folder of the running program, where graphics/, sound/, music/ and data/ sit beside it
// ("." when it cannot be told).
std::string program_dir();

// The usage text printed for --help.
std::string launch_usage();
// The line printed for --version ("serenigma 5.3").
std::string version_line();

// Reads the options after the program name. False on bad input, --help or --version, with
// the reason (or the usage text, or the version line) in `message` when given, otherwise
// written to stderr (the usage and the version to stdout).
bool parse_launch_options(int argc, const char* const* argv, LaunchOptions& out, std::string* message = nullptr);

// Screenshot mode: runs the headless engine up to opts.screenshot_at_ms and writes the
// frame to opts.screenshot_path. Returns the program's exit code.
int render_screenshot(Engine& e, const LaunchOptions& opts);

}  // namespace eng
