// JSON files in a folder, saved atomically (temporary file, flush, fsync, rename).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// Reads a whole file. Sets `err` to the errno of the failure (ENOENT when absent).
std::optional<std::string> read_all(const std::string& path, int& err) {
  err = 0;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    err = EISDIR;
    return std::nullopt;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return std::nullopt;
  }
  std::string out;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool write_all(int fd, const std::string& bytes) {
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
    int err = faults_.read_error ? faults_.read_error(name) : 0;
    std::optional<std::string> text;
    if (err == 0) text = read_all(path_of(name), err);
    if (!text) {
      if (err == ENOENT) return out;
      out.state = FileState::Unreadable;
      out.error = errno_text(err);
      log_line("could not read " + name + ": " + out.error);
      return out;
    }
    try {
      out.value = nlohmann::json::parse(*text);
      out.state = FileState::Read;
    } catch (const std::exception& e) {
      out.state = FileState::NotJson;
      out.error = e.what();
      log_line("could not read " + name + ": " + out.error);
    }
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
    int err = faults_.read_error ? faults_.read_error(from) : 0;
    std::optional<std::string> bytes;
    if (err == 0) bytes = read_all(path_of(from), err);
    if (!bytes) {
      log_line("could not copy " + from + " to " + to + ": " + errno_text(err));
      return false;
    }
    return write_atomically(to, *bytes, "copy to");
  }

  std::string folder() const override { return folder_; }

 private:
  std::string folder_;
  StorageFaults faults_;

  std::string path_of(const std::string& name) const { return folder_ + "/" + name; }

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
    if (!write_all(fd, bytes)) {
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
