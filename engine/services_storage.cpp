// JSON files in a folder, saved atomically (temporary file, flush, fsync, rename).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "engine/services_desktop.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string errno_text(int err) { return std::strerror(err); }

// A name as a quoted, escaped string, safe to put in a log line.
std::string quoted(const std::string& s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// What reading a stored file gave: its bytes, or why not.
struct ReadBytes {
  std::optional<std::string> bytes;
  int err = 0;             // errno of the failure (ENOENT when absent)
  std::string not_plain;   // set when the name holds no regular file: what it holds
  bool too_large = false;  // a regular file over MAX_STORED_BYTES (not read)
  std::string why() const { return !not_plain.empty() ? not_plain : errno_text(err); }
};

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory, not a file";
  if (S_ISFIFO(mode)) return "a pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

// Reads a whole regular file of at most MAX_STORED_BYTES. The open never waits (a pipe in
// the file's place), and what it opened is looked at before a byte is read.
ReadBytes read_all(const std::string& path) {
  ReadBytes r;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    r.err = errno;
    return r;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    r.err = errno;
    ::close(fd);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.not_plain = kind_of(st.st_mode);
    ::close(fd);
    return r;
  }
  if (st.st_size > MAX_STORED_BYTES) {
    r.too_large = true;
    ::close(fd);
    return r;
  }
  std::string out;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.err = errno;
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (static_cast<long long>(out.size()) > MAX_STORED_BYTES) {  // it grew while being read
      r.too_large = true;
      ::close(fd);
      return r;
    }
  }
  ::close(fd);
  r.bytes = std::move(out);
  return r;
}

// How deep arrays and objects nest in a JSON text, counted up to `limit` + 1 (text in
// strings skipped). Valid or not: a text that does not parse is refused later anyway.
int nesting_depth(const std::string& text, int limit) {
  int depth = 0, deepest = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

StateNoticeHook g_notice;

void notify(StateNotice kind, const std::string& name) {
  if (g_notice) g_notice(kind, name);
}

// What is wrong with a loaded state file; empty when it is absent, sound or unreadable.
std::string damage_of(const LoadedFile& f, const StateShape& shape) {
  switch (f.state) {
    case FileState::Absent:
    case FileState::Unreadable: return "";
    case FileState::Read: return shape ? shape(f.value) : "";
    case FileState::NotJson: return "does not parse";
    case FileState::TooDeep: return "is nested deeper than " + std::to_string(MAX_STORED_DEPTH) + " levels";
    case FileState::TooLarge: return "is larger than " + std::to_string(MAX_STORED_BYTES >> 20) + " MB";
  }
  return "";
}

// "<digits>" at s[from..] up to the end or to `stop`; the number, or -1.
long long digits_at(const std::string& s, size_t from, size_t stop) {
  if (from >= stop || stop - from > 12) return -1;
  long long v = 0;
  for (size_t i = from; i < stop; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// The process id in a temporary's name: "<name>.tmp-<pid>" or "<name>.bad-<n>.tmp-<pid>"
// (a copy kept aside); -1 when `entry` is no temporary of `name`.
long long temporary_pid(const std::string& entry, const std::string& name) {
  if (entry.compare(0, name.size(), name) != 0) return -1;
  size_t at = name.size();
  if (entry.compare(at, 5, ".bad-") == 0) {
    size_t tmp = entry.find(".tmp-", at + 5);
    if (tmp == std::string::npos || digits_at(entry, at + 5, tmp) < 0) return -1;
    at = tmp;
  }
  if (entry.compare(at, 5, ".tmp-") != 0) return -1;
  return digits_at(entry, at + 5, entry.size());
}

bool process_alive(long long pid) {
  if (pid <= 0 || pid > 0x7fffffff) return false;
  if (pid == static_cast<long long>(::getpid())) return false;  // ours: this process saves nothing yet
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

class FileStorage : public Storage {
 public:
  FileStorage(std::string folder, StorageFaults faults) : folder_(std::move(folder)), faults_(std::move(faults)) {
    ensure_folder();
  }

  std::optional<nlohmann::json> load(const std::string& name) override {
    LoadedFile f = load_checked(name);
    if (f.state != FileState::Read) return std::nullopt;
    return std::move(f.value);
  }

  LoadedFile load_checked(const std::string& name) override {
    LoadedFile out;
    if (!check_name(name, "read")) {
      out.state = FileState::Unreadable;
      out.error = "not a plain file name";
      return out;
    }
    ReadBytes r = read_of(name);
    if (r.too_large) {
      out.state = FileState::TooLarge;
      out.error = "larger than " + std::to_string(MAX_STORED_BYTES) + " bytes";
      log_line("could not read " + name + ": " + out.error);
      return out;
    }
    if (!r.bytes) {
      if (r.err == ENOENT) return out;
      out.state = FileState::Unreadable;
      out.error = r.why();
      log_line("could not read " + name + ": " + out.error);
      return out;
    }
    decode_stored_text(*r.bytes, out);
    if (out.state != FileState::Read) log_line("could not read " + name + ": " + out.error);
    return out;
  }

  void remove_temporaries(const std::vector<std::string>& names) override {
    std::error_code ec;
    std::vector<std::string> gone;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string entry = it->path().filename().string();
      for (const auto& name : names) {
        const long long pid = is_safe_file_name(name) ? temporary_pid(entry, name) : -1;
        // Another copy of the program that is saving right now keeps its temporary.
        if (pid < 0 || process_alive(pid)) continue;
        if (::unlink(path_of(entry).c_str()) == 0)
          gone.push_back(entry);
        else
          log_line("could not remove the leftover " + quoted(entry) + ": " + errno_text(errno));
        break;
      }
    }
    for (const auto& g : gone) log_line("removed the leftover temporary file " + quoted(g));
  }

  bool exists(const std::string& name) override {
    if (!check_name(name, "look for")) return false;
    struct stat st;
    return ::lstat(path_of(name).c_str(), &st) == 0;
  }

  bool save(const std::string& name, const nlohmann::json& value) override {
    if (!check_name(name, "save")) return false;
    std::string text;
    try {
      // Text that is not valid UTF-8 is replaced rather than failing the whole save.
      text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
      log_line("could not save " + name + ": " + e.what());
      return false;
    }
    return write_atomically(name, text, "save");
  }

  bool copy(const std::string& from, const std::string& to) override {
    if (!check_name(from, "copy") || !check_name(to, "copy")) return false;
    ReadBytes r = read_of(from);
    if (!r.bytes) {
      log_line("could not copy " + from + " to " + to + ": " + (r.too_large ? std::string("too large") : r.why()));
      return false;
    }
    return write_atomically(to, *r.bytes, "copy to");
  }

  bool keep_aside(const std::string& from, const std::string& to) override {
    if (!check_name(from, "keep") || !check_name(to, "keep")) return false;
    if (!read_of(from).too_large) return copy(from, to);
    // Too large to copy through memory: the file itself goes under the new name.
    if (::rename(path_of(from).c_str(), path_of(to).c_str()) != 0) {
      log_line("could not move " + from + " to " + to + ": " + errno_text(errno));
      return false;
    }
    return true;
  }

  std::string folder() const override { return folder_; }

 private:
  std::string folder_;
  StorageFaults faults_;

  std::string path_of(const std::string& name) const { return folder_ + "/" + name; }

  ReadBytes read_of(const std::string& name) {
    ReadBytes r;
    r.err = faults_.read_error ? faults_.read_error(name) : 0;
    if (r.err != 0) return r;
    return read_all(path_of(name));
  }

  bool check_name(const std::string& name, const char* what) const {
    if (is_safe_file_name(name)) return true;
    log_line(std::string("refused to ") + what + " the file name " + quoted(name) + ": not a plain file name");
    return false;
  }

  bool ensure_folder() {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
      log_line("could not create the data folder " + folder_ + ": " + ec.message());
      return false;
    }
    return true;
  }

  bool write_atomically(const std::string& name, const std::string& bytes, const char* what) {
    auto fail = [&](const std::string& reason, const std::string& temp) {
      if (!temp.empty()) ::unlink(temp.c_str());
      log_line(std::string("could not ") + what + " " + name + ": " + reason);
      return false;
    };
    if (!ensure_folder()) return fail("no data folder", "");
    const std::string final_path = path_of(name);
    const std::string temp = final_path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno_text(errno), "");
    if (int injected = faults_.write_error ? faults_.write_error(name) : 0) {
      ::close(fd);
      return fail(errno_text(injected), temp);
    }
    if (!write_whole(fd, bytes)) {
      int e = errno;
      ::close(fd);
      return fail(errno_text(e), temp);
    }
    if (::fsync(fd) != 0) {
      int e = errno;
      ::close(fd);
      return fail(errno_text(e), temp);
    }
    if (::close(fd) != 0) return fail(errno_text(errno), temp);
    if (faults_.before_rename) {
      bool go_on = false;
      try {
        go_on = faults_.before_rename(temp);
      } catch (const std::exception& e) {
        return fail(std::string("interrupted: ") + e.what(), temp);
      } catch (...) {
        return fail("interrupted", temp);
      }
      if (!go_on) return fail("interrupted", temp);
    }
    if (::rename(temp.c_str(), final_path.c_str()) != 0) return fail(errno_text(errno), temp);
    // Make the rename itself durable.
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }
};

}  // namespace

void decode_stored_text(const std::string& bytes, LoadedFile& out) {
  if (static_cast<long long>(bytes.size()) > MAX_STORED_BYTES) {
    out.state = FileState::TooLarge;
    out.error = "larger than " + std::to_string(MAX_STORED_BYTES) + " bytes";
    return;
  }
  // Values are copied and written out by recursion: a deep one is refused before it exists.
  if (nesting_depth(bytes, MAX_STORED_DEPTH) > MAX_STORED_DEPTH) {
    out.state = FileState::TooDeep;
    out.error = "nested deeper than " + std::to_string(MAX_STORED_DEPTH) + " levels";
    return;
  }
  try {
    out.value = nlohmann::json::parse(bytes);
    out.state = FileState::Read;
  } catch (const std::exception& e) {
    out.state = FileState::NotJson;
    out.error = e.what();
  }
}

std::string must_be_object(const nlohmann::json& value) {
  return value.is_object() ? "" : "holds " + std::string(value.type_name()) + " instead of an object";
}

void set_state_notice_hook(StateNoticeHook hook) { g_notice = std::move(hook); }

std::optional<nlohmann::json> load_state_file(Storage& storage, const std::string& name, const StateShape& shape,
                                              StateFound* found) {
  LoadedFile f = storage.load_checked(name);
  StateFound what = StateFound::Absent;
  std::optional<nlohmann::json> out;
  if (f.state == FileState::Unreadable) {
    what = StateFound::Unreadable;
    log_line("state files: " + name + " cannot be read (" + f.error + "); this session runs on its defaults");
    notify(StateNotice::NotKept, name);
  } else if (std::string damage = damage_of(f, shape); !damage.empty()) {
    what = StateFound::Damaged;
    log_line("state files: " + name + " " + damage + "; read as its defaults");
  } else if (f.state == FileState::Read) {
    what = StateFound::Sound;
    out = std::move(f.value);
  }
  if (found) *found = what;
  return out;
}

// A file that exists but cannot be read is never written over (it may hold what the player
// earned); a damaged one is replaced only once it has been kept aside whole.
bool save_state_file(Storage& storage, const std::string& name, const nlohmann::json& value, const StateShape& shape) {
  LoadedFile before = storage.load_checked(name);
  if (before.state == FileState::Unreadable) {
    log_line("state files: " + name + " cannot be read (" + before.error +
             "); it is left as it is and not saved over in this session");
    notify(StateNotice::NotKept, name);
    return false;
  }
  const std::string damage = damage_of(before, shape);
  if (!damage.empty()) {
    const std::string aside = name + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    if (!storage.keep_aside(name, aside)) {
      log_line("state files: " + name + " " + damage +
               "; could not keep a copy, so it is left as it is and this session runs on its defaults");
      notify(StateNotice::NotKept, name);
      return false;
    }
    log_line("state files: " + name + " " + damage + "; kept as " + aside + "; it is recreated with its defaults");
  }
  if (!storage.save(name, value)) {
    log_line("state files: could not save " + name + "; it stays as it was");
    notify(StateNotice::NotKept, name);
    return false;
  }
  if (!damage.empty()) notify(StateNotice::Reset, name);
  return true;
}

bool is_safe_file_name(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string default_data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG base directory rules say relative values are to be ignored.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/serenigma";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/serenigma";
  log_line("neither XDG_DATA_HOME nor HOME is set; keeping data in ./serenigma-data");
  return "serenigma-data";
}

std::shared_ptr<Storage> make_file_storage(const std::string& folder, StorageFaults faults) {
  return std::make_shared<FileStorage>(folder, std::move(faults));
}

std::shared_ptr<Storage> make_file_storage(const std::string& folder, BeforeRenameHook before_rename) {
  StorageFaults f;
  f.before_rename = std::move(before_rename);
  return make_file_storage(folder, std::move(f));
}

std::shared_ptr<Storage> make_file_storage(const std::string& folder) { return make_file_storage(folder, StorageFaults{}); }

}  // namespace eng
