// The whole app launched over hostile state files on the real file storage: nested past
// any sane depth, far too large, damaged, a pipe, a device or a folder in a file's place,
// unreadable. Each launch must reach the menu; a damaged file is kept aside whole and
// replaced, anything that cannot be read is left exactly as it was; the player is told.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/main.h"
#include "app/state_files.h"
#include "engine/services_desktop.h"
#include "games/gamescreen_conundra.h"
#include "tests/support/disk_app.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;
using namespace eng::testing;

constexpr double NOW_S = 1798275600.0;

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// `levels` arrays, one in the other, around nothing.
std::string nested(int levels) { return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']'); }

class HostileApp : public sgtest::DiskApp {
 public:
  HostileApp() : sgtest::DiskApp("sg_hostile_") {}
  void start() {
    // The reminder schedule kept in the data folder, as on the desktop.
    sgtest::DiskApp::start([this](eng::Services& s) {
      s.notifications = eng::make_desktop_notifications(
          disk, "Serenigma", [] { return NOW_S; }, [](const std::string&, const std::string&) { return true; });
    });
  }
  std::vector<fs::path> aside_of(const std::string& name) {
    std::vector<fs::path> out;
    for (const auto& n : names_like(name + ".bad-")) out.push_back(dir / n);
    return out;
  }
};

enum class Outcome { KeptAside, Untouched };

struct Hostile {
  const char* what;
  std::string file;
  // Puts the hostile thing in the file's place.
  std::function<void(const fs::path&)> make;
  Outcome outcome;
  int read_error = 0;  // the disk refuses to read the file with this errno
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.what; }

void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
auto text(std::string bytes) {
  return [bytes](const fs::path& p) { write(p, bytes); };
}
void fifo(const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }
void dev_zero(const fs::path& p) { fs::create_symlink("/dev/zero", p); }
void folder(const fs::path& p) { fs::create_directory(p); }
// A valid object of 5 MB: more than any state file may be.
void huge(const fs::path& p) { write(p, "{\"pad\": \"" + std::string(5u << 20, 'x') + "\"}"); }

const std::string DEEP = nested(60000);

std::vector<Hostile> cases() {
  const std::string words = sg::WORDS_REMEMBER_FILE, schedule = eng::NOTIFICATIONS_FILE;
  return {
      {"deep general settings", sg::GENERAL_FILE, text("{\"sound_volume\": " + DEEP + "}"), Outcome::KeptAside},
      {"deep reminder settings", sg::NOTIFICATIONS_FILE, text("{\"notifications_hour\": " + DEEP + "}"), Outcome::KeptAside},
      {"deep difficulty levels", sg::GAME_FILE, text("{\"wo_diff\": " + DEEP + "}"), Outcome::KeptAside},
      {"deep badges", sg::BADGES_FILE, text("{\"shapes_count\": " + DEEP + "}"), Outcome::KeptAside},
      {"deep schedule", schedule, text("{\"next_id\": " + DEEP + ", \"items\": []}"), Outcome::KeptAside},
      {"deep recent words", words, text(DEEP), Outcome::KeptAside},
      {"huge badges", sg::BADGES_FILE, huge, Outcome::KeptAside},
      {"huge schedule", schedule, huge, Outcome::KeptAside},
      {"huge recent words", words, huge, Outcome::KeptAside},
      {"damaged schedule", schedule, text("{\"items\": [{\"id\": 1"), Outcome::KeptAside},
      {"schedule without items", schedule, text("{\"next_id\": 4}"), Outcome::KeptAside},
      {"damaged recent words", words, text("[\"tree\", \"bo"), Outcome::KeptAside},
      {"pipe as badges", sg::BADGES_FILE, fifo, Outcome::Untouched},
      {"pipe as schedule", schedule, fifo, Outcome::Untouched},
      {"pipe as recent words", words, fifo, Outcome::Untouched},
      {"/dev/zero as general settings", sg::GENERAL_FILE, dev_zero, Outcome::Untouched},
      {"/dev/zero as recent words", words, dev_zero, Outcome::Untouched},
      {"folder as difficulty levels", sg::GAME_FILE, folder, Outcome::Untouched},
      {"folder as schedule", schedule, folder, Outcome::Untouched},
      {"folder as recent words", words, folder, Outcome::Untouched},
      {"unreadable schedule", schedule, text("{\"next_id\": 4, \"items\": []}"), Outcome::Untouched, EACCES},
      {"unreadable recent words", words, text("[\"tree\"]"), Outcome::Untouched, EIO},
  };
}

// What stands at a path: its kind and, for a file, its bytes.
std::string snapshot(const fs::path& p) {
  const fs::file_status st = fs::symlink_status(p);
  if (fs::is_symlink(st)) return "link to " + fs::read_symlink(p).string();
  if (fs::is_fifo(st)) return "pipe";
  if (fs::is_directory(st)) return "folder";
  return read_file(p);
}

class HostileFile : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileFile, StartsKeepsTheFileAndTellsThePlayer) {
  const Hostile& c = GetParam();
  HostileApp d;
  const fs::path path = d.dir / c.file;
  fs::remove(path);
  c.make(path);
  const std::string before = snapshot(path);
  if (c.read_error)
    d.faults.read_error = [&c](const std::string& name) { return name == c.file ? c.read_error : 0; };

  d.start();
  EXPECT_EQ(d.engine->scenes().current_name(), "mainmenu") << "started";
  // The schedule a refresh made is written at the next poll; the recent words when the
  // words game draws and remembers a word.
  d.services.notifications->poll(NOW_S);
  sg::load_recent_words(*d.disk);
  sg::remember_word(*d.disk, "frog");
  d.engine->advance(500);

  if (c.outcome == Outcome::KeptAside) {
    const auto aside = d.aside_of(c.file);
    ASSERT_EQ(aside.size(), 1u) << "kept aside";
    EXPECT_EQ(snapshot(aside[0]), before) << "whole";
    // Replaced by something sound, which reads back.
    EXPECT_EQ(d.disk->load_checked(c.file).state, eng::FileState::Read);
    EXPECT_EQ(d.shown(sg::files_reset_text({c.file})), 1) << "player told";
  } else {
    EXPECT_EQ(snapshot(path), before) << "left as it was";
    EXPECT_TRUE(d.aside_of(c.file).empty());
    EXPECT_EQ(d.shown(sg::FILES_NOT_KEPT_TEXT), 1) << "player told";
  }
  // Nothing half-written is left behind.
  for (const auto& e : fs::directory_iterator(d.dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFile, ::testing::ValuesIn(cases()), [](const auto& info) {
  std::string n;
  for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

TEST(HostileFiles, TheNoticeNamesWhatWasReset) {
  const struct {
    std::vector<std::string> files;
    const char* text;
  } cases[] = {
      {{sg::GENERAL_FILE},
       "Your settings could not be read and were reset. A copy of the damaged file was kept in the app's data folder."},
      {{eng::NOTIFICATIONS_FILE},
       "The reminder schedule could not be read and was reset. A copy of the damaged file was kept in the app's data "
       "folder."},
      {{sg::BADGES_FILE, sg::WORDS_REMEMBER_FILE, eng::NOTIFICATIONS_FILE},
       "Your badges, the list of recent words and the reminder schedule could not be read and were reset. A copy of "
       "each damaged file was kept in the app's data folder."},
  };
  for (const auto& c : cases) EXPECT_EQ(sg::files_reset_text(c.files), c.text);
}

TEST(HostileFiles, ResetsFoundAtStartUpAreToldInOneNotice) {
  HostileApp d;
  write(d.dir / sg::BADGES_FILE, "{\"overall\": " + DEEP + "}");
  write(d.dir / sg::GAME_FILE, "{\"wo_diff\": {\"shapes\": 4");
  d.start();
  ASSERT_EQ(d.alerts().shown.size(), 1u);
  EXPECT_EQ(d.alerts().shown[0].text,
            "Your difficulty levels and your badges could not be read and were reset. A copy of each damaged file was "
            "kept in the app's data folder.");
  EXPECT_EQ(d.alerts().shown[0].buttons, std::vector<std::string>{"OK"});
  // Later resets in the same session are only logged.
  write(d.dir / sg::WORDS_REMEMBER_FILE, "{}");
  sg::load_recent_words(*d.disk);
  EXPECT_EQ(d.alerts().shown.size(), 1u);
  EXPECT_EQ(d.aside_of(sg::WORDS_REMEMBER_FILE).size(), 1u);
}

}  // namespace
