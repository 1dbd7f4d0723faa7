#include "engine/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

namespace eng {
namespace {

struct LogState {
  int fd = -1;
  std::string path;
  long long bytes = 0;  // size of the file as far as we know
  std::string why;      // why it could not be opened
  std::deque<std::string> capture;
};

long long file_size(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

void close_log(LogState& s) {
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
}

void open_log(LogState& s) {
  close_log(s);
  rotate_if_large(s.path);
  s.fd = open_log_for_append(s.path, &s.why);
  if (s.fd < 0) return;
  s.bytes = file_size(s.path);
}

LogState& state() {
  static LogState s;
  return s;
}

constexpr size_t MAX_CAPTURED_LINES = 10000;

}  // namespace

bool write_whole(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string escape_controls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 0x20 && u != 0x7f) || c == '\t') {  // a tab (the table dumps' indent) ends no line
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    }
  }
  return out;
}

int open_log_for_append(const std::string& path, std::string* why) {
  // Without waiting: a pipe with nobody reading it would hold the open up for ever.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    // ENXIO: a pipe that nobody reads.
    if (why) *why = errno == ENXIO ? "not a regular file" : std::strerror(errno);
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why) *why = "not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

void log_line(const std::string& raw) {
  LogState& s = state();
  // What came from outside (names, options, file contents) cannot begin a line of its own.
  const std::string text = escape_controls(raw);
  std::string line = "[serenigma] " + text;
  std::fprintf(stderr, "%s\n", line.c_str());
  if (s.fd >= 0) {
    line += '\n';
    if (write_whole(s.fd, line)) {
      s.bytes += static_cast<long long>(line.size());
      if (s.bytes > LOG_ROTATE_BYTES) open_log(s);
    }
  }
  s.capture.push_back(text);
  while (s.capture.size() > MAX_CAPTURED_LINES) s.capture.pop_front();
}

bool rotate_if_large(const std::string& path, long long limit) {
  if (path.empty() || file_size(path) <= limit) return false;
  const std::string older = path + ".1";
  if (std::rename(path.c_str(), older.c_str()) != 0) {
    std::fprintf(stderr, "[serenigma] could not move the full log %s aside\n", escape_controls(path).c_str());
    return false;
  }
  return true;
}

void set_log_file(const std::string& path) {
  LogState& s = state();
  close_log(s);
  s.path = path;
  s.bytes = 0;
  if (path.empty()) return;
  open_log(s);
  if (s.fd < 0) {
    s.path.clear();
    // Said once, on standard error only.
    std::fprintf(stderr, "[serenigma] the log %s is not written to: %s\n", escape_controls(path).c_str(),
                 escape_controls(s.why).c_str());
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
