/*
 * Checks how reminder times are worked out and how the app schedules them, then the rating prompt
 * and where its buttons lead. The time tests call `reminder_offsets` directly with fixed local
 * times, so they don't depend on the clock. The others run on a fixture that builds an app on a
 * headless engine with fake services, changes the stored settings or the app's flags, and reads
 * what the fakes recorded.
 */
#include "app/reminder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/app.h"
#include "app/config.h"
#include "app/state_files.h"
#include "engine/log.h"
#include "engine/services_test.h"

namespace {

using nlohmann::json;

// Turns a local calendar time into a timestamp. `std::tm` counts years from 1900 and months from
// 0, so June 2026 is stored as 126 and 5. The -1 lets `mktime` find out whether summer time
// applies on that date.
std::time_t local_at(int year, int mon, int day, int h, int m, int s) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = mon - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST(Reminder, OffsetsForAnEveningReminder) {
  // `first` is the seconds from now to the first reminder and `count` how many there are. At
  // 17:58:30 today's 18:00 is 90 seconds away and is kept, giving 11. At 17:59:30 it is only 30
  // seconds away, so the list starts tomorrow at 30 + 86400 and has 10.
  struct Case {
    int h, m, s;
    long long first;
    size_t count;
  };
  const std::vector<Case> cases = {
      {17, 58, 30, 90, 11},  // today's is more than a minute ahead
      {17, 59, 30, 30 + 86400, 10},
      {18, 0, 0, 86400, 10},
      {20, 0, 0, -7200 + 86400, 10},
  };
  for (const auto& c : cases) {
    std::time_t now = local_at(2026, 6, 10, c.h, c.m, c.s);
    auto offs = sg::reminder_offsets(now, 18, 0);
    ASSERT_EQ(offs.size(), c.count) << c.h << ":" << c.m << ":" << c.s;
    EXPECT_EQ(offs.front(), c.first);
    for (size_t i = 1; i < offs.size(); ++i) EXPECT_EQ(offs[i] - offs[i - 1], 86400);  // no clock change in June
    // The last is at 18:00 on the tenth day from today.
    std::time_t last = now + offs.back();
    EXPECT_EQ(last, local_at(2026, 6, 20, 18, 0, 0));
  }
}

// Sets the process's time zone for one scope and puts the old one back, or removes the variable if
// there was none, so later tests see the zone they started with.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    // The value is copied because the pointer from `getenv` may no longer be valid after `setenv`.
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(Reminder, DaylightSavingDoesNotMoveTheTime) {
  ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");  // clocks go forward on 29 March 2026
  std::time_t now = local_at(2026, 3, 25, 9, 0, 0);
  // The offsets run from 25 March, so `offs[3]` is 28 March and `offs[4]` is 29 March, the day
  // with 23 hours. A fixed step of 86400 would give 19:00 from then on.
  auto offs = sg::reminder_offsets(now, 18, 0);
  ASSERT_EQ(offs.size(), 11u);
  for (long long d : offs) {
    std::time_t at = now + d;
    std::tm t{};
    localtime_r(&at, &t);
    EXPECT_EQ(t.tm_hour, 18);
    EXPECT_EQ(t.tm_min, 0);
  }
  // The day the clocks change is an hour shorter.
  EXPECT_EQ(offs[4] - offs[3], 86400 - 3600);
}

// Keeps its own shared pointers to the fakes, so a test can still look at them or press a button
// after the app has been reset.
class ReminderApp : public ::testing::Test {
 protected:
  void SetUp() override {
    services = eng::testing::make_test_services();
    engine = eng::Engine::create_headless(sg::engine_config_for(sg::content_config()), services);
    app = &sg::make_app(*engine);
    app->has_notifications = true;
    app->settings = sg::app_settings();
    notes = std::static_pointer_cast<eng::testing::FakeNotifications>(services.notifications);
    alerts = std::static_pointer_cast<eng::testing::FakeAlerts>(services.alerts);
    links = std::static_pointer_cast<eng::testing::FakeLinks>(services.links);
  }
  // The app was made on this engine, so it goes first.
  void TearDown() override {
    sg::reset_app();
    engine.reset();
  }
  eng::Services services;
  std::unique_ptr<eng::Engine> engine;
  sg::App* app = nullptr;
  std::shared_ptr<eng::testing::FakeNotifications> notes;
  std::shared_ptr<eng::testing::FakeAlerts> alerts;
  std::shared_ptr<eng::testing::FakeLinks> links;
};

TEST_F(ReminderApp, RefreshReplacesTheStock) {
  sg::ensure_notifications(app->storage());
  // A badge and an old item are planted so that the checks below can tell clearing from never
  // having been set.
  notes->set_badge(1);
  notes->schedule(5, "old", 1);
  sg::refresh_notifications();
  EXPECT_EQ(notes->badge, 0);
  EXPECT_EQ(notes->cancel_all_calls, 1);
  // The refresh uses the real clock, so the number depends on the time of day: 11 before today's
  // reminder, otherwise 10.
  ASSERT_GE(notes->items.size(), 10u);
  for (const auto& n : notes->items) {
    EXPECT_EQ(n.text, "Time for your daily serenigma workout!");
    EXPECT_EQ(n.badge, 1);
  }
  // Turning the reminder off leaves nothing scheduled.
  sg::update_notifications(app->storage(), [](json& n) { n["notifications"] = false; });
  sg::refresh_notifications();
  EXPECT_TRUE(notes->items.empty());
  // A file without the key counts as off.
  sg::update_notifications(app->storage(), [](json& n) { n.erase("notifications"); });
  sg::refresh_notifications();
  EXPECT_TRUE(notes->items.empty());
}

TEST_F(ReminderApp, NoReminderServiceDoesNothing) {
  sg::ensure_notifications(app->storage());
  app->has_notifications = false;
  notes->set_badge(3);
  sg::refresh_notifications();
  EXPECT_EQ(notes->badge, 3);
  EXPECT_EQ(notes->cancel_all_calls, 0);
  EXPECT_TRUE(notes->items.empty());
}

TEST_F(ReminderApp, RateModalLeadsToTheRatePopup) {
  eng::take_log_capture();
  sg::show_rate_modal();
  ASSERT_EQ(alerts->shown.size(), 1u);
  EXPECT_EQ(alerts->shown[0].title, "Serenigma");
  EXPECT_EQ(alerts->shown[0].text,
            "If you are enjoying my game, please take a moment to rate it! If you have suggestions for the game, "
            "please email me!");
  EXPECT_EQ(alerts->shown[0].buttons, (std::vector<std::string>{"Rate!", "Cancel"}));
  // Buttons are numbered from 1 in the order shown, so 2 is "Cancel" and 1 is "Rate!".
  alerts->press(2);
  EXPECT_TRUE(links->rate_popups.empty());
  alerts->press(1);
  ASSERT_EQ(links->rate_popups.size(), 1u);
  EXPECT_EQ(links->rate_popups[0], sg::app_settings().store_page);
  EXPECT_NE(eng::take_log_capture().find("rate app"), std::string::npos);
  EXPECT_TRUE(app->storage().load("settings_general.json") == std::nullopt);  // `rated` untouched

  // A button pressed after the app is gone does nothing.
  sg::show_rate_modal();
  sg::reset_app();
  alerts->press(1);
  EXPECT_EQ(links->rate_popups.size(), 1u);
}

TEST_F(ReminderApp, WindowsPhoneOpensTheReviewLink) {
  app->device.isWindowsPhone = true;
  sg::rate_app();
  EXPECT_EQ(links->opened, std::vector<std::string>{"zune:reviewapp"});
  EXPECT_TRUE(links->rate_popups.empty());
}

}  // namespace
