// The program's log and the analytics log stay bounded: past 1 MB a log moves to "<name>.1".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/services_desktop.h"

namespace fs = std::filesystem;

namespace {

// Binary mode lets the tests compare exact bytes. A file that cannot be opened reads as an empty
// string.
std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class LogFiles : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time apart. Tests within one process
  // share the folder, so SetUp empties it first.
  fs::path dir = fs::temp_directory_path() / ("sg_logs_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The path given to set_log_file outlives the test object, so it is changed before the folder
    // it points into is removed.
    eng::set_log_file("");
    fs::remove_all(dir);
  }
  // A log that has just passed the bound, and an older copy that is to be replaced.
  void fill(const fs::path& p) {
    // Five bytes past the bound. The temporary stream closes at the end of the statement, so the
    // file is complete before anything reads it.
    std::ofstream(p, std::ios::binary) << std::string(static_cast<size_t>(eng::LOG_ROTATE_BYTES), 'a') << "last\n";
    std::ofstream(p.string() + ".1", std::ios::binary) << "oldest\n";
  }
};

TEST_F(LogFiles, ProgramLogPastTheBoundIsRotatedWhenOpened) {
  const fs::path log = dir / "serenigma.log";
  fill(log);
  // Read before the log is opened, since opening it moves this content to the ".1" file.
  const std::string full = read_file(log);
  eng::set_log_file(log.string());
  eng::log_line("first line of this launch");
  EXPECT_EQ(read_file(log.string() + ".1"), full);
  EXPECT_EQ(read_file(log), "[serenigma] first line of this launch\n");
}

TEST_F(LogFiles, ProgramLogRotatesWhileRunning) {
  const fs::path log = dir / "serenigma.log";
  eng::set_log_file(log.string());
  const std::string line(999, 'x');
  // Prefix, text and newline: 12 + 999 + 1 = 1012 bytes.
  const long long per_line = static_cast<long long>(std::string("[serenigma] ").size() + line.size() + 1);
  // The division rounds down, so adding 2 writes more than one whole line past the bound: enough
  // to force a rotation and leave at most two lines in the new file.
  const long long lines = eng::LOG_ROTATE_BYTES / per_line + 2;
  for (long long k = 0; k < lines; ++k) eng::log_line(line);
  EXPECT_TRUE(fs::exists(log.string() + ".1"));
  EXPECT_GT(static_cast<long long>(fs::file_size(log.string() + ".1")), eng::LOG_ROTATE_BYTES);
  EXPECT_LE(static_cast<long long>(fs::file_size(log)), 2 * per_line);
  // A second round replaces the older copy: never more than two files.
  for (long long k = 0; k < lines; ++k) eng::log_line(line);
  int logs = 0;
  // rfind with position 0 matches only at the start of the name, so this counts the log and its
  // numbered copies.
  for (const auto& e : fs::directory_iterator(dir)) logs += e.path().filename().string().rfind("serenigma.log", 0) == 0;
  EXPECT_EQ(logs, 2);
}

TEST_F(LogFiles, AnalyticsLogPastTheBoundIsRotated) {
  const fs::path log = dir / eng::ANALYTICS_FILE;
  fill(log);
  const std::string full = read_file(log);
  // A fixed clock keeps the test independent of the real time.
  auto a = eng::make_local_analytics(dir.string(), [] { return 1798275600.0; });
  a->screen_view("gamescreen_tangram");
  EXPECT_EQ(read_file(log.string() + ".1"), full);
  const std::string now = read_file(log);
  EXPECT_NE(now.find("gamescreen_tangram"), std::string::npos);
  // One newline means the new file holds this single event and nothing of the old content.
  EXPECT_EQ(std::count(now.begin(), now.end(), '\n'), 1);
}

TEST_F(LogFiles, NoValueLoggedCanForgeALine) {
  const fs::path log = dir / "serenigma.log";
  eng::set_log_file(log.string());
  const struct {
    // Line breaks and other control bytes are written as visible escapes, while tabs and UTF-8
    // bytes stay as they are. The nul case passes its length, 8, because a plain literal would end
    // at the nul.
    std::string given, written;
  } cases[] = {
      {"model x\n[serenigma] state files: FAKE", "model x\\n[serenigma] state files: FAKE"},
      {"a\r\tb", "a\\r\tb"},
      {std::string("nul\0here", 8) + "\x1b[2J\x7f", "nul\\x00here\\x1b[2J\\x7f"},
      {"caf\xc3\xa9 stays", "caf\xc3\xa9 stays"},
  };
  std::string expected;
  for (const auto& c : cases) {
    eng::log_line(c.given);
    expected += "[serenigma] " + c.written + "\n";
  }
  // Compared as one text after all cases, so an extra or split line anywhere shows up.
  EXPECT_EQ(read_file(log), expected);
}

TEST_F(LogFiles, ALogThatIsNoRegularFileIsNotWrittenTo) {
  // A pipe nobody reads (opening it to write would wait for ever), a device, a folder.
  const fs::path pipe = dir / "pipe.log", folder = dir / "folder.log", device = dir / "device.log";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  fs::create_directory(folder);
  fs::create_symlink("/dev/null", device);
  for (const fs::path& p : {pipe, folder, device}) {
    SCOPED_TRACE(p.filename().string());
    eng::set_log_file(p.string());
    eng::log_line("a line");
    eng::set_log_file("");
    // symlink_status looks at the link itself rather than at /dev/null behind it. Each entry must
    // still be what it was, not moved away or replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(p) || fs::is_directory(p) || fs::is_symlink(fs::symlink_status(p)));
  }
  // The analytics log in the data folder likewise.
  const fs::path adir = dir / "a";
  fs::create_directories(adir);
  ASSERT_EQ(::mkfifo((adir / eng::ANALYTICS_FILE).c_str(), 0644), 0);
  auto a = eng::make_local_analytics(adir.string(), [] { return 1798275600.0; });
  a->screen_view("mainmenu");
  EXPECT_TRUE(fs::is_fifo(adir / eng::ANALYTICS_FILE));
}

TEST_F(LogFiles, SmallLogsAreLeftAlone) {
  const fs::path log = dir / "serenigma.log";
  std::ofstream(log) << "earlier\n";
  EXPECT_FALSE(eng::rotate_if_large(log.string()));
  EXPECT_FALSE(fs::exists(log.string() + ".1"));
  // A file that does not exist counts as not rotated, not as an error.
  EXPECT_FALSE(eng::rotate_if_large((dir / "none.log").string()));
}

}  // namespace
