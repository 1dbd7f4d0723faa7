#include "engine/log.h"

#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>

namespace eng {
namespace {

struct LogState {
  std::unique_ptr<std::ofstream> file;
  std::string path;
  long long bytes = 0;  // size of the file as far as we know
  std::deque<std::string> capture;
};

long long file_size(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

void open_log(LogState& s) {
  s.file.reset();
  rotate_if_large(s.path);
  auto f = std::make_unique<std::ofstream>(s.path, std::ios::app);
  if (!f->good()) return;
  s.bytes = file_size(s.path);
  s.file = std::move(f);
}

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
    s.bytes += static_cast<long long>(line.size()) + 1;
    if (s.bytes > LOG_ROTATE_BYTES) open_log(s);
  }
  s.capture.push_back(text);
  while (s.capture.size() > MAX_CAPTURED_LINES) s.capture.pop_front();
}

bool rotate_if_large(const std::string& path, long long limit) {
  if (path.empty() || file_size(path) <= limit) return false;
  const std::string older = path + ".1";
  if (std::rename(path.c_str(), older.c_str()) != 0) {
    std::fprintf(stderr, "[serenigma] could not move the full log %s aside\n", path.c_str());
    return false;
  }
  return true;
}

void set_log_file(const std::string& path) {
  LogState& s = state();
  s.file.reset();
  s.path = path;
  s.bytes = 0;
  if (path.empty()) return;
  open_log(s);
  if (!s.file) {
    s.path.clear();
    log_line("Cannot open the log file " + path);
  }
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
