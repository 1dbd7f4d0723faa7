/*
 * Turns the command line into a LaunchOptions in one left-to-right pass, and draws the one frame
 * that screenshot mode asks for. An option that fails its own check writes nothing to the result,
 * but options accepted before it stay written. False from the parser covers bad input as well as
 * --help and --version, which the caller tells apart by the two request flags. render_screenshot
 * then takes the path and time the parser stored, on an engine built by the caller.
 */
#include "engine/cli.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

std::string program_dir() {
  std::error_code ec;
  // Linux's link to the running executable, so the result depends on neither argv[0] nor the
  // working directory. Failure arrives in ec instead of as an exception.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return ".";
  return exe.parent_path().string();
}

namespace {

// Both ends are accepted. The error texts below spell these limits out, so they must change
// together.
constexpr int MIN_WINDOW = 100, MAX_WINDOW = 16384;
constexpr double MAX_SCREENSHOT_MS = 24.0 * 3600 * 1000;

// The whole string must be a number: "960px" stops early and fails, as do an empty string and an
// overflow. A minus sign passes, so the caller checks the range.
bool parse_int(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits at the first x: "960x640x2" leaves "640x2" for the height and is refused. w may already
// be set when the height fails.
bool parse_size(const std::string& s, int& w, int& h) {
  auto x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parse_int(s.substr(0, x), w) && parse_int(s.substr(x + 1), h);
}

bool parse_ms(const std::string& s, double& out) {
  if (s.empty()) return false;
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    // NaN must be stopped here, since it would pass both range comparisons made on the result.
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string launch_usage() {
  return "Usage: serenigma [options]\n"
         "  --window WxH         window size in pixels (default 960x640)\n"
         "  --fullscreen         start in full screen\n"
         "  --data DIR           keep the settings and the log in DIR\n"
         "  --model NAME         report NAME as the device model\n"
         "  --renderer auto|gpu|software\n"
         "                       how the window is drawn: by the graphics card when there\n"
         "                       is one (auto, the default), through the system's GL driver\n"
         "                       even when that draws on the CPU (gpu), or by the program\n"
         "                       itself (software)\n"
         "  --screenshot FILE.png --at MS\n"
         "                       draw the screen MS milliseconds after launch into FILE.png\n"
         "                       without opening a window, then exit\n"
         "  --version            print the version and exit\n"
         "  --help               show this text\n";
}

std::string version_line() { return std::string("serenigma ") + SERENIGMA_VERSION + "\n"; }

bool parse_launch_options(int argc, const char* const* argv, LaunchOptions& out, std::string* message) {
  auto fail = [&](const std::string& why) {
    if (message) *message = why;
    else std::fprintf(stderr, "%s\n", why.c_str());
    return false;
  };
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  bool at_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop does not read it again as an option. Whatever follows is
    // taken: "--data --fullscreen" names a folder "--fullscreen".
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help_requested = true;
      if (message) *message = launch_usage();
      else std::fputs(launch_usage().c_str(), stdout);
      return false;
    } else if (a == "--version") {
      out.version_requested = true;
      if (message) *message = version_line();
      else std::fputs(version_line().c_str(), stdout);
      return false;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--window") {
      int w = 0, h = 0;
      if (!value(v)) return fail("--window needs a size such as 960x640");
      if (!parse_size(v, w, h) || w < MIN_WINDOW || h < MIN_WINDOW || w > MAX_WINDOW || h > MAX_WINDOW)
        return fail("--window: \"" + v + "\" is not a size from 100x100 to 16384x16384");
      out.window_w = w;
      out.window_h = h;
    } else if (a == "--data") {
      if (!value(v) || v.empty()) return fail("--data needs a folder");
      out.data_dir = v;
    } else if (a == "--model") {
      if (!value(v) || v.empty()) return fail("--model needs a name");
      out.model = v;
    } else if (a == "--renderer") {
      if (!value(v)) return fail("--renderer needs auto, gpu or software");
      if (v == "auto") out.renderer = RendererChoice::Auto;
      else if (v == "gpu") out.renderer = RendererChoice::Gpu;
      else if (v == "software") out.renderer = RendererChoice::Software;
      else return fail("--renderer: \"" + v + "\" is not auto, gpu or software");
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name ending in .png");
      // The length test demands a character before the suffix and keeps size() - 4 from wrapping
      // below zero.
      if (v.size() < 5 || v.substr(v.size() - 4) != ".png") return fail("--screenshot: \"" + v + "\" does not end in .png");
      out.screenshot_path = v;
      out.headless = true;
    } else if (a == "--at") {
      double ms = 0;
      if (!value(v)) return fail("--at needs a time in milliseconds");
      if (!parse_ms(v, ms) || ms < 0 || ms > MAX_SCREENSHOT_MS) return fail("--at: \"" + v + "\" is not a time from 0 to 86400000 ms");
      out.screenshot_at_ms = ms;
      // Needed because 0 is both a valid time and the default.
      at_given = true;
    } else {
      return fail("Unknown option \"" + a + "\" (try --help)");
    }
  }
  // Checked after the loop so that the two options may come in either order.
  if (at_given && out.screenshot_path.empty()) return fail("--at goes with --screenshot FILE.png");
  return true;
}

int render_screenshot(Engine& e, const LaunchOptions& opts) {
  // advance takes a step, not a moment: for 5000 ms with the clock at 1200 it gets 3800, and 0 if
  // that time has passed.
  e.advance(std::max(0.0, opts.screenshot_at_ms - e.now_ms()));
  if (!e.render_png(opts.screenshot_path)) return 1;
  log_line("Wrote " + opts.screenshot_path);
  return 0;
}

}  // namespace eng
