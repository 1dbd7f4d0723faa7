/*
 * Covers the desktop services around the game: links, started programs, the analytics log, alerts
 * and platform details, and last how they are put together from the options. Launchers and clocks
 * are passed in as functions, so a link test sees the argument list without starting a browser,
 * and the log has times known in advance. The program tests start real processes and wait for them
 * with a bounded poll. Files go to folders named after the process id, which the tests remove
 * again.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/services_desktop.h"
#include "engine/services_test.h"

namespace fs = std::filesystem;

namespace {

// Restores an environment variable when the test ends.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    const char* v = std::getenv(name);
    // An unset variable and an empty one must be told apart: the first has to be unset again, the
    // second set.
    had_ = v != nullptr;
    // Copied, because the text behind getenv() may change or go with the next setenv().
    if (had_) old_ = v;
  }
  ~EnvGuard() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Just the pointer is kept, so the name must outlive the guard; a literal does.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(Links, OnlyWebAndMailLinksAreOpenable) {
  struct Case {
    std::string url;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.org/serenigma", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:support@example.org?subject=Serenigma", true},
      {"https://", false},
      {"mailto:", false},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"zune:reviewapp", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {" https://example.org", false},
      {"https://example.org/\nrm -rf", false},
      {std::string("https://a\0b", 11), false},
  };
  // What passes is http, https or mailto, in upper or lower case, with something after it. A
  // leading space, a newline or a zero byte spoils an otherwise good link.
  for (const auto& c : cases) EXPECT_EQ(eng::is_openable_link(c.url), c.ok) << c.url;
}

TEST(Links, OpensThroughXdgOpenWithTheLinkAsOneArgument) {
  std::vector<std::vector<std::string>> runs;
  bool launch_ok = true;
  // Takes the place of the real launcher: records the argument list and answers with launch_ok,
  // which the test flips further down.
  auto links = eng::make_desktop_links([&](const std::vector<std::string>& argv) {
    runs.push_back(argv);
    return launch_ok;
  });
  // Spaces, quotes and shell signs must reach xdg-open unchanged inside one argument; a shell in
  // between would split or run them.
  const std::string odd = "https://example.org/a b;$(touch x)'\"";
  EXPECT_TRUE(links->open(odd));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (std::vector<std::string>{"xdg-open", odd}));

  eng::take_log_capture();
  EXPECT_FALSE(links->open("file:///etc/passwd"));
  // The count still stands at 1: a refused link does not get to the launcher.
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_NE(eng::take_log_capture().find("refused"), std::string::npos);

  links->show_rate_popup("https://store.example.org/serenigma");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1][1], "https://store.example.org/serenigma");

  launch_ok = false;
  EXPECT_FALSE(links->open("mailto:someone@example.org"));
}

TEST(Links, LaunchProgramReportsWhetherTheProgramStarted) {
  EXPECT_TRUE(eng::launch_program({"true"}));
  eng::take_log_capture();
  EXPECT_FALSE(eng::launch_program({"/nonexistent/serenigma-no-such-program", "x"}));
  EXPECT_NE(eng::take_log_capture().find("could not start"), std::string::npos);
  // An empty argument list names no program and counts as not started.
  EXPECT_FALSE(eng::launch_program({}));
}

TEST(Links, AWatchedProgramTellsHowItEnded) {
  struct Case {
    std::vector<std::string> argv;
    int status;  // -1: it could not be started
  };
  const std::vector<Case> cases = {
      {{"true"}, 0}, {{"false"}, 1}, {{"sh", "-c", "exit 3"}, 3}, {{"/nonexistent/serenigma-no-such-program"}, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv[0]);
    const long long pid = eng::start_watched(c.argv);
    if (c.status < 0) {
      EXPECT_EQ(pid, -1);
      continue;
    }
    ASSERT_GT(pid, 0);
    std::optional<int> status;
    // Looks every 5 ms, at most 400 times, so a program that hangs fails the test after about 2
    // seconds instead of blocking it.
    for (int k = 0; k < 400 && !status; ++k) {
      status = eng::watched_exit(pid);
      if (!status) ::usleep(5000);
    }
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, c.status);
  }
  // Still running: nothing yet.
  const long long sleeper = eng::start_watched({"sleep", "5"});
  ASSERT_GT(sleeper, 0);
  // An empty result means still running, which must not be mixed up with the exit status 0.
  EXPECT_FALSE(eng::watched_exit(sleeper).has_value());
  ::kill(static_cast<pid_t>(sleeper), SIGKILL);
  std::optional<int> killed;
  for (int k = 0; k < 400 && !killed; ++k) {
    killed = eng::watched_exit(sleeper);
    if (!killed) ::usleep(5000);
  }
  // A program ended by a signal reports 128 plus the signal's number, as shells do: 137 for
  // SIGKILL. An empty optional compares unequal, so a timeout fails here as well.
  EXPECT_EQ(killed, 128 + SIGKILL);
}

TEST(Links, AFailedLaunchIsToldToTheApp) {
  std::vector<std::string> failed;
  auto links = eng::make_desktop_links([](const std::vector<std::string>&) { return false; },
                                       [&](const std::string& url) { failed.push_back(url); });
  EXPECT_FALSE(links->open("https://serenigma.example/rate"));
  // This scheme is refused as a link, yet the app hears of it just like a launch that failed.
  EXPECT_FALSE(links->open("zune:reviewapp"));
  EXPECT_EQ(failed, (std::vector<std::string>{"https://serenigma.example/rate", "zune:reviewapp"}));
}

TEST(Analytics, WritesOneJsonLinePerCallWithTheDefaults) {
  fs::path dir = fs::temp_directory_path() / ("sg_analytics_" + std::to_string(::getpid())) / "sub";
  // Neither the folder nor its parent exists now, so the service has to make both.
  fs::remove_all(dir.parent_path());
  double now = 1798275600.25;
  auto a = eng::make_local_analytics(dir.string(), [&] { return now; });
  // A call before init() is logged as well, with an empty set of defaults.
  a->screen_view("early");
  a->init(true, "UA-TEST", "UA-PROD", false, {{"default_notifications", "on"}});
  now += 1;
  a->screen_view("gamescreen_tangram");
  a->event("menu", "practice", "shapes", 3.0);
  a->event("settings", "notifications", "off");

  // The client is still alive here, so its lines must be in the file when the calls return and not
  // wait for the destructor.
  std::ifstream f(dir / eng::ANALYTICS_FILE);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(f, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 5u);

  EXPECT_EQ(lines[0]["type"], "screen");
  EXPECT_EQ(lines[0]["defaults"], nlohmann::json::object());

  EXPECT_EQ(lines[1]["type"], "init");
  EXPECT_EQ(lines[1]["t"], "2026-12-26T09:00:00.250Z");
  EXPECT_EQ(lines[1]["live"], true);
  EXPECT_EQ(lines[1]["debug"], false);
  EXPECT_EQ(lines[1]["test_id"], "UA-TEST");
  EXPECT_EQ(lines[1]["prod_id"], "UA-PROD");

  EXPECT_EQ(lines[2]["type"], "screen");
  EXPECT_EQ(lines[2]["name"], "gamescreen_tangram");
  EXPECT_EQ(lines[2]["t"], "2026-12-26T09:00:01.250Z");

  EXPECT_EQ(lines[3]["type"], "event");
  EXPECT_EQ(lines[3]["category"], "menu");
  EXPECT_EQ(lines[3]["action"], "practice");
  EXPECT_EQ(lines[3]["label"], "shapes");
  EXPECT_EQ(lines[3]["value"], 3.0);
  // The second event was given no value; the key is left out rather than written as null.
  EXPECT_FALSE(lines[4].contains("value"));
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i]["defaults"], (nlohmann::json{{"default_notifications", "on"}}));

  // A second client appends to the same log.
  eng::make_local_analytics(dir.string(), [&] { return now; })->screen_view("mainmenu");
  std::ifstream g(dir / eng::ANALYTICS_FILE);
  size_t count = 0;
  for (std::string line; std::getline(g, line);) ++count;
  EXPECT_EQ(count, 6u);
  fs::remove_all(dir.parent_path());
}

TEST(Alerts, WithoutAWindowSystemTheLastButtonAnswers) {
  auto alerts = eng::make_desktop_alerts();
  int pressed = 0;
  eng::take_log_capture();
  alerts->show("Serenigma", "If you are enjoying my game...", {"Rate!", "Cancel"}, [&](int i) { pressed = i; });
  // Buttons count from 1, so the last of two is 2; with an empty list, as below, the answer is 1.
  EXPECT_EQ(pressed, 2);
  EXPECT_NE(eng::take_log_capture().find("Serenigma"), std::string::npos);

  alerts->show("memory warning", "memory warning", {}, [&](int i) { pressed = i; });
  EXPECT_EQ(pressed, 1);
  alerts->show("no callback", "fine", {"OK"});
}

TEST(FakeAlerts, PressCallsTheLastAlertsCallback) {
  eng::testing::FakeAlerts alerts;
  alerts.press(1);  // nothing shown: nothing happens
  std::vector<int> got;
  alerts.show("a", "b", {"Rate!", "Cancel"}, [&](int i) {
    got.push_back(i);
    alerts.show("again", "c", {"OK"});  // a callback may show another alert
  });
  alerts.press(1);
  // The callback adds to the list of alerts while press() is still at work, and must have run just
  // once for all that.
  EXPECT_EQ(got, std::vector<int>{1});
  EXPECT_EQ(alerts.shown.size(), 2u);
}

TEST(Platform, ReportsWhatItWasGivenAndTheTimezone) {
  eng::PlatformInfo info;
  info.model = "iPad";
  info.scale = 2;
  auto p = eng::make_desktop_platform(info);
  EXPECT_EQ(p->info().model, "iPad");
  EXPECT_EQ(p->info().platform_name, "Linux");
  EXPECT_EQ(p->info().environment, "device");
  EXPECT_DOUBLE_EQ(p->info().scale, 2);

  // Declared before the first setenv(), so that it saves the value from outside the test.
  EnvGuard tz("TZ");
  setenv("TZ", "Europe/Paris", 1);
  EXPECT_EQ(p->timezone_name(), "Europe/Paris");
  setenv("TZ", ":Asia/Tokyo", 1);
  // POSIX lets TZ start with a colon, which is not part of the zone's name.
  EXPECT_EQ(p->timezone_name(), "Asia/Tokyo");
  unsetenv("TZ");
  // With no TZ the name depends on the machine, so the test asks just that there is one.
  EXPECT_FALSE(p->timezone_name().empty());
}

TEST(DesktopServices, AreAssembledFromTheOptions) {
  fs::path dir = fs::temp_directory_path() / ("sg_desktop_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  eng::DesktopOptions opts;
  opts.data_dir = dir.string();
  opts.program_dir = ".";
  opts.model = "iPhone";
  // The second argument is the screen scale that the platform reports.
  auto s = eng::make_desktop_services(opts, 3);
  ASSERT_TRUE(s.storage && s.audio && s.notifications && s.alerts && s.links && s.platform && s.analytics);
  EXPECT_EQ(s.storage->folder(), dir.string());
  // The folder was removed above, so making the services must have created it.
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(s.platform->info().model, "iPhone");
  EXPECT_DOUBLE_EQ(s.platform->info().scale, 3);

  // An empty model falls back to a fixed name.
  opts.model.clear();
  EXPECT_EQ(eng::make_desktop_services(opts, 1).platform->info().model, "Linux desktop");
  fs::remove_all(dir);
}

}  // namespace
