/*
 * Checks the schedule of desktop notifications: how it is stored, read back and worked off. make()
 * builds a service on the fixture's storage, clock and recording display; a second make() on the
 * same storage plays a restart of the program. Items get an absolute time when scheduled, and
 * poll() is handed the present time, shows what is due and removes it. A lone change is saved at
 * once, while changes in a batch wait for the first poll() after the outermost end_batch(), or for
 * the destructor.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/services_desktop.h"
#include "engine/services_test.h"

namespace fs = std::filesystem;

namespace {

struct Shown {
  std::string app, text;
};

class NotificationsTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("sg_notif_" + std::to_string(::getpid()));
  std::shared_ptr<eng::Storage> storage;
  // The clock that services from make() read; tests move it by hand, so no test has to wait.
  double now = 1798275600;
  std::vector<Shown> shown;

  void SetUp() override {
    // A folder left by an earlier run would bring its old schedule into the test.
    fs::remove_all(dir);
    storage = eng::make_file_storage(dir.string());
    eng::take_log_capture();
  }
  void TearDown() override { fs::remove_all(dir); }

  // With no argument it uses the storage on disk. The service calls back into the fixture for the
  // time and the display, so it must not outlive the fixture.
  std::shared_ptr<eng::Notifications> make(std::shared_ptr<eng::Storage> s = nullptr) {
    return eng::make_desktop_notifications(
        s ? s : storage, "Serenigma", [this] { return now; },
        [this](const std::string& app, const std::string& text) {
          shown.push_back({app, text});
          return true;
        });
  }
};

TEST_F(NotificationsTest, ABatchOfChangesIsWrittenOnceAtTheNextPoll) {
  auto memory = std::make_shared<eng::testing::MemoryStorage>();
  auto n = make(memory);
  n->schedule(60, "first", 1);
  ASSERT_EQ(memory->saves.size(), 1u);  // a change on its own is written at once
  n->begin_batch();
  n->cancel_all();
  n->begin_batch();  // nested
  for (int k = 1; k <= 11; ++k) n->schedule(86400.0 * k, "Time for your daily serenigma workout!", 1);
  n->end_batch();
  n->poll(now);  // a batch still open: nothing written
  n->end_batch();
  // Ending the outer batch does not write by itself either; the next poll() does, with the cancel
  // and the 11 new items in one save.
  EXPECT_EQ(memory->saves.size(), 1u);
  n->poll(now);
  EXPECT_EQ(memory->saves.size(), 2u);
  n->poll(now);  // nothing new
  EXPECT_EQ(memory->saves.size(), 2u);
  // A new service on the same storage shows that the saved schedule holds the 11 new items and not
  // the cancelled one.
  EXPECT_EQ(make(memory)->scheduled().size(), 11u);

  // Changes of a batch not yet written are written when the service goes.
  n->begin_batch();
  n->cancel_all();
  n->end_batch();
  // No poll() follows, so the destructor is the last chance to save.
  n.reset();
  EXPECT_EQ(memory->saves.size(), 3u);
  EXPECT_TRUE(make(memory)->scheduled().empty());
}

TEST_F(NotificationsTest, ScheduleSurvivesARestart) {
  {
    auto n = make();
    EXPECT_EQ(n->schedule(90, "Time for your daily serenigma workout!", 1), 1);
    EXPECT_EQ(n->schedule(90 + 86400, "Time for your daily serenigma workout!", 1), 2);
  }
  EXPECT_TRUE(storage->exists(eng::NOTIFICATIONS_FILE));
  now += 10;  // the clock moves on; fire times are fixed when scheduled
  // A new storage object makes sure the schedule comes from disk and not from anything the first
  // one holds in memory.
  auto again = make(eng::make_file_storage(dir.string()));
  auto items = again->scheduled();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].id, 1);
  EXPECT_DOUBLE_EQ(items[0].fire_at, 1798275600 + 90);
  EXPECT_EQ(items[0].text, "Time for your daily serenigma workout!");
  EXPECT_EQ(items[0].badge, 1);
  EXPECT_DOUBLE_EQ(items[1].fire_at, 1798275600 + 90 + 86400);
  // Ids are never reused, even after the earlier ones are gone.
  again->cancel_all();
  EXPECT_TRUE(again->scheduled().empty());
  // The id counter is kept apart from the items: 1 and 2 are cancelled, and still the next one is
  // 3.
  EXPECT_EQ(again->schedule(5, "x", 0), 3);
  EXPECT_EQ(make(eng::make_file_storage(dir.string()))->scheduled().size(), 1u);
}

TEST_F(NotificationsTest, PollShowsDueOnesInOrderAndDropsThemFromTheFile) {
  auto n = make();
  // Scheduled out of order, as the due ones have to come out by time and not by insertion.
  n->schedule(200, "second", 1);
  n->schedule(100, "first", 1);
  n->schedule(5000, "later", 1);

  n->poll(now + 99);
  EXPECT_TRUE(shown.empty());

  // An item is due at its exact time too, so 200 brings out both the one for 100 and the one for
  // 200.
  n->poll(now + 200);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "first");
  EXPECT_EQ(shown[1].text, "second");
  EXPECT_EQ(shown[0].app, "Serenigma");

  auto left = make(eng::make_file_storage(dir.string()))->scheduled();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].text, "later");

  n->poll(now + 300);  // nothing shown twice
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(NotificationsTest, PollWithNothingDueWritesNothing) {
  auto mem = std::make_shared<eng::testing::MemoryStorage>();
  auto n = make(mem);
  n->schedule(100, "a", 1);
  size_t saves = mem->saves.size();
  // Halfway to the due time the schedule is unchanged, so there is nothing to save.
  n->poll(now + 50);
  EXPECT_EQ(mem->saves.size(), saves);
}

TEST_F(NotificationsTest, BadScheduleFilesStartEmptyOrSkipBadEntries) {
  struct Case {
    const char* what;
    std::string bytes;
    size_t kept;
  };
  const Case cases[] = {
      {"not json", "{{{", 0},
      {"wrong shape", "[1, 2]", 0},
      {"items not a list", "{\"items\": 3}", 0},
      {"one bad entry", R"({"next_id": 9, "items": [{"id": 4, "fire_at": 10, "text": "ok", "badge": 1},
                                                  {"id": "x", "fire_at": 10, "text": "bad"},
                                                  {"fire_at": 10}]})",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // make() reads the file.
    std::ofstream(dir / eng::NOTIFICATIONS_FILE) << c.bytes;
    eng::take_log_capture();
    auto n = make();
    // In the last case id 4 is kept; the entry with a text as its id and the one without an id are
    // dropped alone.
    EXPECT_EQ(n->scheduled().size(), c.kept);
    EXPECT_NE(eng::take_log_capture(), "");
    // A damaged file must not keep new items from being scheduled.
    EXPECT_GT(n->schedule(1, "new", 0), 0);
  }
  // The id counter of the file is kept.
  std::ofstream(dir / eng::NOTIFICATIONS_FILE) << R"({"next_id": 9, "items": []})";
  EXPECT_EQ(make()->schedule(1, "new", 0), 9);
}

TEST_F(NotificationsTest, HandEditedIdsAreCheckedBeforeAnySum) {
  struct Case {
    const char* what;
    std::string file;
  };
  // The largest long long: adding 1 to it for the next id would overflow, so the range has to be
  // checked first.
  const std::string big = "9223372036854775807";
  const std::vector<Case> cases = {
      {"largest id", R"({"next_id": 1, "items": [{"id": )" + big + R"(, "fire_at": 10, "text": "a", "badge": 1}]})"},
      {"largest next id", R"({"next_id": )" + big + R"(, "items": [{"id": 3, "fire_at": 10, "text": "a"}]})"},
      {"beyond long long", R"({"next_id": 18446744073709551615, "items": [{"id": 18446744073709551615, "fire_at": 10, "text": "a"}]})"},
      {"smallest id", R"({"next_id": -9223372036854775808, "items": [{"id": -9223372036854775808, "fire_at": 10, "text": "a"}]})"},
      {"zero and a repeat", R"({"items": [{"id": 0, "fire_at": 10, "text": "a"}, {"id": 5, "fire_at": 10, "text": "b"},
                                         {"id": 5, "fire_at": 10, "text": "c"}]})"},
      {"huge badge", R"({"items": [{"id": 2, "fire_at": 10, "text": "a", "badge": )" + big + R"(}]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir / eng::NOTIFICATIONS_FILE) << c.file;
    auto n = make();
    std::vector<long long> ids;
    for (const auto& item : n->scheduled()) ids.push_back(item.id);
    // Three new ids join the loaded ones, because a counter taken badly from the file shows up as
    // a clash or an id out of range in the next few calls.
    for (int k = 0; k < 3; ++k) ids.push_back(n->schedule(60, "new", 1));
    // No item may carry a badge above 9999, however large the number in the file.
    for (const auto& item : n->scheduled()) EXPECT_LE(item.badge, 9999);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids are not all different";
    // Ids have to lie between 1 and 2^31 whatever the file says; 0 is left free as the answer for
    // a refused schedule().
    EXPECT_GE(ids.front(), 1);
    EXPECT_LE(ids.back(), 1LL << 31);
  }
}

TEST_F(NotificationsTest, RescheduleWritesTheScheduleOnce) {
  auto mem = std::make_shared<eng::testing::MemoryStorage>();
  auto n = make(mem);
  n->schedule(5, "old", 1);
  // Forgets the save made for the old item, so the list below holds just what reschedule() wrote.
  mem->saves.clear();
  std::vector<double> offsets;
  // k from 0 to 10 gives 11 offsets a day apart, the last at 90 + 864000 seconds.
  for (int k = 0; k <= 10; ++k) offsets.push_back(90 + 86400.0 * k);
  auto ids = n->reschedule(offsets, "Time for your daily serenigma workout!", 1);
  // Dropping the old item and adding 11 new ones must end in a single save.
  EXPECT_EQ(mem->saves, std::vector<std::string>{eng::NOTIFICATIONS_FILE});
  ASSERT_EQ(n->scheduled().size(), 11u);
  EXPECT_EQ(ids.size(), 11u);
  EXPECT_DOUBLE_EQ(n->scheduled().back().fire_at, now + 90 + 864000);
  // What was written is the new stock alone.
  auto again = make(mem);
  EXPECT_EQ(again->scheduled().size(), 11u);
}

TEST_F(NotificationsTest, NonNumericOffsetIsRefused) {
  auto n = make();
  // No clock time compares as at or past NaN, so such an item would never come due; it is turned
  // away with 0, which is no valid id.
  EXPECT_EQ(n->schedule(std::nan(""), "x", 1), 0);
  EXPECT_TRUE(n->scheduled().empty());
}

TEST(DesktopNotificationService, WithoutASessionBusItLogsAndCarriesOn) {
  // Copied before setenv() changes it; the flag below keeps an unset variable apart from an empty
  // one.
  std::string old = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
  bool had = std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
  // With no bus at this path, connecting fails in the same way on a desktop and on a machine
  // without one.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/serenigma-test-bus", 1);

  fs::path dir = fs::temp_directory_path() / ("sg_notif_real_" + std::to_string(::getpid()));
  auto storage = eng::make_file_storage(dir.string());
  auto n = eng::make_desktop_notifications(storage, "Serenigma");
  // One second in the past, so the item is due at the first poll().
  n->schedule(-1, "Time for your daily serenigma workout!", 1);
  eng::take_log_capture();
  n->poll(eng::wall_clock_now());
  EXPECT_NE(eng::take_log_capture().find("notifications: "), std::string::npos);
  // The item is dropped although it could not be shown; it is not kept for another try.
  EXPECT_TRUE(n->scheduled().empty());
  EXPECT_FALSE(eng::show_desktop_notification("Serenigma", "test"));
  fs::remove_all(dir);

  if (had)
    setenv("DBUS_SESSION_BUS_ADDRESS", old.c_str(), 1);
  else
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(FakeNotifications, SchedulesAtTheTestsNow) {
  eng::testing::FakeNotifications n;
  n.wall_now = 1000;
  EXPECT_EQ(n.schedule(60, "a", 1), 1);
  EXPECT_EQ(n.schedule(120, "b", 1), 2);
  ASSERT_EQ(n.scheduled().size(), 2u);
  // 1000 + 120: the fake counts from wall_now, as the real service does from its clock.
  EXPECT_DOUBLE_EQ(n.scheduled()[1].fire_at, 1120);
  n.cancel_all();
  EXPECT_TRUE(n.items.empty());
  EXPECT_EQ(n.cancel_all_calls, 1);
}

}  // namespace
