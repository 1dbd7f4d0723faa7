#include "engine/log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>

namespace eng {
namespace {

struct LogState {
  std::unique_ptr<std::ofstream> file;
  std::deque<std::string> capture;
};

LogState& state() {
  static LogState s;
  return s;
}

constexpr size_t MAX_CAPTURED_LINES = 10000;

}  // namespace

void log_line(const std::string& text) {
  LogState& s = state();
  std::string line = "[serenigma] " + text;
  std::fprintf(stderr, "%s\n", line.c_str());
  if (s.file && s.file->good()) {
    *s.file << line << '\n';
    s.file->flush();
  }
  s.capture.push_back(text);
  while (s.capture.size() > MAX_CAPTURED_LINES) s.capture.pop_front();
}

void set_log_file(const std::string& path) {
  LogState& s = state();
  s.file.reset();
  if (path.empty()) return;
  auto f = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!f->good()) {
    log_line("Cannot open the log file " + path);
    return;
  }
  s.file = std::move(f);
}

std::string take_log_capture() {
  LogState& s = state();
  std::string out;
  for (const auto& l : s.capture) {
    out += l;
    out += '\n';
  }
  s.capture.clear();
  return out;
}

}  // namespace eng
