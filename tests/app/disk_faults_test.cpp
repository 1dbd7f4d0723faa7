// The state files on a disk that fails: files that cannot be read, a disk too full for a
// copy or a save, and what interrupted saves left behind. The whole app runs headless on
// the real file storage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game.h"
#include "app/main.h"
#include "app/reminder.h"
#include "app/state_files.h"
#include "engine/log.h"
#include "engine/services_desktop.h"
#include "menus/mainmenu_settings.h"
#include "tests/support/disk_app.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;
using namespace eng::testing;

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Earned badges: gold shapes, silver logic, five workouts.
json earned_badges() {
  json b = sg::default_badges();
  b["shapes"] = 3;
  b["logic"] = 2;
  b["logic_count"] = json::array({0, 1, 0});
  b["overall"] = 1;
  b["overall_count"] = 5;
  b["latest"] = json::array({3, "shapes"});
  for (const char* g : {"wordshapes", "memory2", "planning", "sets"}) {
    b[g] = 0;
    b[std::string(g) + "_count"] = json::array({0, 0, 0});
  }
  return b;
}

class DiskApp : public sgtest::DiskApp {
 public:
  DiskApp() : sgtest::DiskApp("sg_disk_") {}
  int notices() {
    int n = 0;
    for (const auto& a : alerts().shown) n += a.title == sg::FILES_NOT_KEPT_TITLE && a.text == sg::FILES_NOT_KEPT_TEXT;
    return n;
  }
  // The confirm switch of the settings panel, tapped as a player would.
  void change_a_setting() {
    sg::show_settings();
    engine->advance(300);
    driver->tap(sg::CX + 145, sg::CY + 49);
    engine->advance(300);
  }
};

TEST(DiskFaults, AnUnreadableBadgesFileIsNeverWrittenOver) {
  for (int err : {EACCES, EIO}) {
    SCOPED_TRACE(std::strerror(err));
    DiskApp d;
    const std::string badges = earned_badges().dump();
    std::ofstream(d.dir / sg::BADGES_FILE) << badges;
    d.faults.read_error = [err](const std::string& name) { return name == sg::BADGES_FILE ? err : 0; };
    d.start();
    d.change_a_setting();
    // A win that would raise a badge cannot be kept either.
    EXPECT_FALSE(sg::update_badges(*d.disk, [](json& b) { b["sets"] = 1; }));
    d.engine->advance(2000);

    EXPECT_EQ(read_file(d.dir / sg::BADGES_FILE), badges);
    EXPECT_TRUE(d.names_like(std::string(sg::BADGES_FILE) + ".").empty()) << "no copy aside, no temporary";
    EXPECT_EQ(d.notices(), 1);
    // The other files go on as usual: the setting was saved.
    EXPECT_EQ(json::parse(read_file(d.dir / sg::GENERAL_FILE))["confirm_pass"], false);
    // The session runs on the defaults: no latest badge, so no medal button.
    EXPECT_FALSE(sg::load_badges(*d.disk).contains("latest"));
  }
}

TEST(DiskFaults, ADamagedFileStaysUntilItsCopyAsideIsWrittenWhole) {
  DiskApp d;
  const std::string damaged = R"({"shapes": 3, "logic": 2, "overall_co)";
  std::ofstream(d.dir / sg::BADGES_FILE) << damaged;
  bool full = true;
  d.faults.write_error = [&full](const std::string& name) {
    return full && name.rfind(std::string(sg::BADGES_FILE) + ".bad-", 0) == 0 ? ENOSPC : 0;
  };
  d.start();
  d.change_a_setting();
  EXPECT_EQ(read_file(d.dir / sg::BADGES_FILE), damaged);
  EXPECT_TRUE(d.names_like(std::string(sg::BADGES_FILE) + ".").empty());
  EXPECT_EQ(d.notices(), 1);

  // With room again, the next change keeps the copy first and then rebuilds the file.
  full = false;
  EXPECT_TRUE(sg::update_badges(*d.disk, [](json& b) { b["sets"] = 1; }));
  const auto aside = d.names_like(std::string(sg::BADGES_FILE) + ".bad-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(read_file(d.dir / aside[0]), damaged);
  EXPECT_EQ(json::parse(read_file(d.dir / sg::BADGES_FILE))["sets"], 1);
  EXPECT_EQ(d.notices(), 1);
}

TEST(DiskFaults, LeftoverTemporariesAreGoneAfterALaunch) {
  DiskApp d;
  const std::string gone = ".tmp-2147483000";  // a process id no program can have
  const std::vector<std::string> leftovers = {
      std::string(sg::GENERAL_FILE) + gone,       std::string(sg::NOTIFICATIONS_FILE) + gone,
      std::string(sg::GAME_FILE) + gone,          std::string(sg::BADGES_FILE) + gone,
      std::string(eng::NOTIFICATIONS_FILE) + gone, std::string(sg::BADGES_FILE) + ".bad-1798275600" + gone,
      std::string(sg::WORDS_REMEMBER_FILE) + gone};
  for (const auto& l : leftovers) std::ofstream(d.dir / l) << "{\"half\": ";
  d.start();
  for (const auto& l : leftovers) EXPECT_FALSE(fs::exists(d.dir / l)) << l;
  for (const char* f : {sg::GENERAL_FILE, sg::NOTIFICATIONS_FILE, sg::GAME_FILE, sg::BADGES_FILE})
    EXPECT_TRUE(json::parse(read_file(d.dir / f)).is_object()) << f;
  EXPECT_EQ(d.notices(), 0);
}

TEST(DiskFaults, AFullDiskTellsThePlayerOnce) {
  DiskApp d;
  d.faults.write_error = [](const std::string&) { return ENOSPC; };
  d.start();  // the first launch cannot create the reminder, difficulty or badge files
  d.change_a_setting();
  d.change_a_setting();
  sg::on_music_slider(0);
  d.engine->advance(1000);
  EXPECT_EQ(d.notices(), 1);
  ASSERT_FALSE(d.alerts().shown.empty());
  EXPECT_EQ(d.alerts().shown[0].buttons, std::vector<std::string>{"OK"});
  // What is stored is unchanged; the music plays on at the stored volume.
  EXPECT_EQ(json::parse(read_file(d.dir / sg::GENERAL_FILE))["confirm_pass"], true);
  EXPECT_DOUBLE_EQ(d.audio().volumes[sg::MUSIC_CHANNEL], 0.5);
  for (const auto& e : fs::directory_iterator(d.dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST(DiskFaults, TheScheduleIsWrittenOncePerRefresh) {
  auto st = std::make_shared<MemoryStorage>();
  sgtest::LaunchSteps steps;
  steps.prepare = [st](eng::Services& s) {
    s.notifications = eng::make_desktop_notifications(
        st, "Serenigma", [] { return 1798275600.0; }, [](const std::string&, const std::string&) { return true; });
  };
  sgtest::HeadlessApp l(960, 640, st, steps);
  auto writes = [&] { return std::count(st->saves.begin(), st->saves.end(), eng::NOTIFICATIONS_FILE); };
  // A refresh's schedule is written at the service's next poll, once.
  auto poll = [&] { l.services.notifications->poll(1798275600.0); };
  poll();
  EXPECT_EQ(writes(), 1);
  EXPECT_GE(l.services.notifications->scheduled().size(), 10u);
  sg::refresh_notifications(*l.app);
  poll();
  poll();
  EXPECT_EQ(writes(), 2);
  // Reminders off: the one write cancels them all.
  sg::update_notifications(*st, [](json& n) { n["notifications"] = false; });
  sg::refresh_notifications(*l.app);
  poll();
  EXPECT_EQ(writes(), 3);
  EXPECT_TRUE(l.services.notifications->scheduled().empty());
}

}  // namespace
