// The settings panel and the reminder time picker, on a bare menu scene of the tests' own.
#include "menus/mainmenu_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app.h"
#include "app/audio.h"
#include "app/config.h"
#include "app/main.h"
#include "app/state_files.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/services_test.h"
#include "tests/support/app_launch.h"

namespace {

using nlohmann::json;
using namespace eng::testing;

// ---- the time of day ----

TEST(TimeOfDay, TwelveHourText) {
  struct Case {
    std::optional<int> h, m;
    const char* text;
  };
  // Hours 0 and 12 both print as 12 and differ only in am and pm. A missing hour makes the whole
  // text "oops!", but a missing minute counts as 0, so hour 13 alone gives "1:00pm".
  const std::vector<Case> cases = {
      {0, 0, "12:00am"},  {12, 0, "12:00pm"}, {18, 5, "6:05pm"},        {9, 5, "9:05am"},
      {23, 59, "11:59pm"}, {11, 10, "11:10am"}, {std::nullopt, 0, "oops!"}, {std::nullopt, std::nullopt, "oops!"},
      {13, std::nullopt, "1:00pm"},
  };
  for (const auto& c : cases) EXPECT_EQ(sg::format_time_12h(c.h, c.m), c.text) << c.text;
}

TEST(TimeOfDay, WheelLabelsOfAStoredTime) {
  struct Case {
    int h, m;
    const char *hour, *minute, *ampm;
  };
  // The hour label has no leading zero and the minute label keeps its own: 18:05 becomes "6",
  // "05", "PM".
  const std::vector<Case> cases = {
      {0, 0, "12", "00", "AM"}, {12, 0, "12", "00", "PM"}, {18, 5, "6", "05", "PM"}, {11, 59, "11", "59", "AM"}};
  for (const auto& c : cases) {
    sg::TimeLabels l = sg::time_labels(c.h, c.m);
    EXPECT_EQ(l.hour, c.hour);
    EXPECT_EQ(l.minute, c.minute);
    EXPECT_EQ(l.ampm, c.ampm);
  }
}

TEST(TimeOfDay, LabelsBackToTwentyFourHours) {
  struct Case {
    const char *h, *m, *p;
    int hour, minute;
  };
  // The reverse of the labels above: 12 counts as 0 and PM then adds 12, so "12" "30" "AM" is 0:30
  // and "12" "30" "PM" is 12:30.
  const std::vector<Case> cases = {
      {"12", "30", "AM", 0, 30}, {"12", "30", "PM", 12, 30}, {"11", "59", "PM", 23, 59},
      {"1", "00", "AM", 1, 0},   {"6", "05", "PM", 18, 5},   {"12", "00", "AM", 0, 0},
  };
  for (const auto& c : cases) {
    auto t = sg::time_from_labels(c.h, c.m, c.p);
    ASSERT_TRUE(t) << c.h << c.p;
    EXPECT_EQ(*t, (sg::Time24{c.hour, c.minute})) << c.h << ":" << c.m << c.p;
  }
  // Empties the log first, so the error found below can only come from the next call.
  eng::take_log_capture();
  auto odd = sg::time_from_labels("12", "15", "pm");  // neither "AM" nor "PM": taken as AM
  ASSERT_TRUE(odd);
  EXPECT_EQ(*odd, (sg::Time24{0, 15}));
  EXPECT_NE(eng::take_log_capture().find("ERROR AMPM"), std::string::npos);
  // Labels outside 1 to 12 for the hour or 0 to 59 for the minute, or an empty one, give no time
  // at all rather than a nearby one.
  EXPECT_FALSE(sg::time_from_labels("13", "00", "AM"));
  EXPECT_FALSE(sg::time_from_labels("7", "60", "AM"));
  EXPECT_FALSE(sg::time_from_labels("", "00", "AM"));
}

TEST(Volumes, SliderValueOutsideTheRangeReadsAsFifty) {
  // A value outside the range is not moved to the nearest end: 150 reads as 50, not as 100. Both 0
  // and 100 belong to the range.
  EXPECT_EQ(sg::slider_volume(150), 50);
  EXPECT_EQ(sg::slider_volume(-1), 50);
  EXPECT_EQ(sg::slider_volume(std::nullopt), 50);
  EXPECT_EQ(sg::slider_volume(0), 0);
  EXPECT_EQ(sg::slider_volume(100), 100);
}

// ---- the panel on a bare menu ----

class BareMenu : public eng::Scene {
 public:
  // Builds a tap counter under the panel. The rectangle goes in first so that the panel lies above
  // it, and it is nearly clear but not at alpha 0, because an object at 0 takes no taps. Its count
  // tells whether a tap got past the panel and its dimmer.
  void create(const json&) override {
    beneath = eng::new_rect(&view(), sg::CX, sg::CY, 480, 320);
    beneath->name = "beneath";
    beneath->alpha = 0.01;
    beneath->on_tap = [this](eng::TapEvent&) {
      ++taps_beneath;
      return true;
    };
    // The panel gets a group of its own instead of the view, so a test can tell what is placed in
    // the panel's group from what is placed on the scene.
    front = eng::new_group(&view());
    front->name = "front";
    sg::make_settings_panel(*front);
  }
  eng::GroupPtr front;
  std::shared_ptr<eng::Rect> beneath;
  int taps_beneath = 0;
};

// The stored files a test starts with. One left unset is not written at all, so the app starts
// with its own defaults for it.
struct Files {
  std::optional<json> general, notifications;
};

// Launches the whole app with BareMenu standing in for the main menu, so that start-up, storage,
// sound and reminders are the app's own code working on the fake services.
class Menu : public sgtest::HeadlessApp {
 public:
  // The files and the platform name are set before the launch, because start-up schedules the
  // reminders from them and the panel is built from them.
  explicit Menu(Files f = {}, const std::string& platform = "Linux", int window_w = 0, int window_h = 0) {
    auto st = std::make_shared<MemoryStorage>();
    if (f.general) st->files[sg::GENERAL_FILE] = f.general->dump();
    if (f.notifications) st->files[sg::NOTIFICATIONS_FILE] = f.notifications->dump();
    sgtest::LaunchSteps steps;
    steps.prepare = [&](eng::Services& s) {
      std::static_pointer_cast<FakePlatform>(s.platform)->value.platform_name = platform;
    };
    steps.before_start = [this](eng::Engine& e) {
      // The engine owns the scene; the pointer kept here is borrowed and is valid only until the
      // scene is removed.
      e.scenes().register_scene("mainmenu", [this] {
        auto s = std::make_unique<BareMenu>();
        scene = s.get();
        return s;
      });
      // With the log emptied here and taken after the launch, the log field holds just what
      // start-up and the first frames wrote.
      eng::take_log_capture();
    };
    steps.first_ms = 50;
    launch(window_w, window_h, st, steps);
    log = eng::take_log_capture();
  }
  FakeNotifications& notes() { return *std::static_pointer_cast<FakeNotifications>(services.notifications); }
  FakeLinks& links() { return *std::static_pointer_cast<FakeLinks>(services.links); }
  int tile_sounds() {
    int n = 0;
    // On the default channel: the first free one from 9 up.
    for (const auto& p : audio().plays) n += p.path == "sound/tile3.mp3" && p.channel >= sg::UNRESERVED_CHANNEL;
    return n;
  }
  // The fade takes 250 ms, so after 300 the panel is fully shown and takes taps.
  void show() {
    sg::show_settings();
    engine->advance(300);
  }
  // A panel point (relative to its centre) in content coordinates.
  void tap_panel(double x, double y) { driver->tap(sg::CX + x, sg::CY + y); }
  // The tile must still exist, since the locked pointer is used without a check. A tile without a
  // stored status reads as off.
  static bool status(const std::weak_ptr<eng::Group>& tile) { return tile.lock()->props.value("status", false); }

  BareMenu* scene = nullptr;
  std::string log;
};

TEST(SettingsPanel, BuiltHiddenWithTheStoredValues) {
  // Most of these values differ from the defaults (sound 80, music 50, confirm on, not rated,
  // 6:00pm), so a panel that ignored the files would fail.
  Menu m({json{{"version", "5.3"}, {"sound_volume", 30}, {"music_volume", 70}, {"confirm_pass", false},
               {"rated", true}, {"num_plays", 2}},
          json{{"is_default_notifications", true}, {"notifications", true}, {"notifications_hour", 18},
               {"notifications_min", 5}}});
  // The reference is to the one shared record of the panel's parts, so it shows later changes too,
  // such as the picker opening. The parts are weak pointers: the scene owns them, and they lock to
  // null once it drops them.
  const sg::SettingsPanel& p = sg::settings_panel();
  ASSERT_TRUE(p.settings_bg.lock() && p.settings_front.lock());
  EXPECT_EQ(p.settings_bg.lock()->alpha, 0);
  EXPECT_EQ(p.settings_front.lock()->alpha, 0);
  // The dimmer goes in first, then the panel.
  EXPECT_EQ(m.scene->front->index_of(p.settings_bg.lock().get()) + 1, m.scene->front->index_of(p.settings_front.lock().get()));
  EXPECT_EQ(p.music_slider.lock()->value(), 70);
  EXPECT_EQ(p.sound_slider.lock()->value(), 30);
  EXPECT_TRUE(Menu::status(p.reminder_switch));
  EXPECT_TRUE(Menu::status(p.rate_switch));
  EXPECT_FALSE(Menu::status(p.confirm_switch));
  EXPECT_EQ(p.timetxt_text.lock()->text(), "6:05pm");
  EXPECT_EQ(p.timetxt.lock()->alpha, 1);
  // A "yes" tile flips to its last frame (over 250 ms); a "no" tile rests on frame 1.
  m.engine->advance(300);
  // The tile's picture is the second child of its group. Its frame is checked apart from the
  // status, since the two are kept separately.
  auto sheet_frame = [](const std::weak_ptr<eng::Group>& g) {
    return static_cast<eng::Sprite&>(*g.lock()->child(1)).sheet_frame();
  };
  EXPECT_EQ(sheet_frame(p.rate_switch), 10);
  EXPECT_EQ(sheet_frame(p.confirm_switch), 1);
  // Text positions are relative to the panel's centre, the same numbers that tap_panel takes for
  // the switch in that row.
  EXPECT_EQ(m.driver->find_text("Remind me to play")->y, -49);
  EXPECT_EQ(m.driver->find_text("Confirm when you pass")->y, 49);
}

TEST(SettingsPanel, ShowHideAndTheDimmerSwallowsTaps) {
  Menu m;
  const sg::SettingsPanel& p = sg::settings_panel();
  // This point is near the top-left corner of the content, outside the panel, so only the dimmer
  // can keep the tap from the rectangle beneath.
  m.driver->tap(10, 10);
  EXPECT_EQ(m.scene->taps_beneath, 1);  // hidden: the dimmer takes nothing
  m.show();
  EXPECT_DOUBLE_EQ(p.settings_bg.lock()->alpha, 0.25);
  EXPECT_DOUBLE_EQ(p.settings_front.lock()->alpha, 1);
  m.driver->tap(10, 10);
  EXPECT_EQ(m.scene->taps_beneath, 1);
  // "close": its top-right corner is at (210, -130).
  m.tap_panel(200, -120);
  // At 120 ms the fade is about half done; 200 more take it past its 250 ms, and the taps reach
  // the rectangle again.
  m.engine->advance(120);
  EXPECT_GT(p.settings_front.lock()->alpha, 0);  // fading over 250 ms
  m.engine->advance(200);
  EXPECT_EQ(p.settings_bg.lock()->alpha, 0);
  EXPECT_EQ(p.settings_front.lock()->alpha, 0);
  m.driver->tap(10, 10);
  EXPECT_EQ(m.scene->taps_beneath, 2);
}

TEST(SettingsPanel, SoundSliderReleasedAtFiftyFollowsTheVolumeRule) {
  Menu m;
  m.show();
  // The sound slider: left edge -180, 100 wide, top 25 (its band is 30 high).
  m.tap_panel(-180 + 50, 25 + 15);
  auto& a = m.audio();
  EXPECT_DOUBLE_EQ(a.volumes[2], 0.5);
  // Channels 3 to 8 are kept quieter than the rest. At 50 they get 0.8, 0.6, 0.4, 0.25, 0.12 and
  // 0.06 of the 0.5 that the other sound channels get.
  const double quiet[6] = {0.4, 0.3, 0.2, 0.125, 0.06, 0.03};
  for (int ch = 3; ch <= 8; ++ch) EXPECT_NEAR(a.volumes[ch], quiet[ch - 3], 1e-12) << ch;
  for (int ch = 9; ch <= 32; ++ch) EXPECT_DOUBLE_EQ(a.volumes[ch], 0.5) << ch;
  EXPECT_DOUBLE_EQ(a.volumes[1], 0.5);  // the music's own default, untouched
  EXPECT_EQ(m.file(sg::GENERAL_FILE)["sound_volume"], 50);
  // Turning the sound down to anything above 0 is not reported; only switching it off is.
  EXPECT_TRUE(m.analytics().events.empty());

  // Released at 0: silent, and the "off" event.
  m.tap_panel(-185, 25 + 15);
  EXPECT_EQ(a.volumes[2], 0);
  EXPECT_EQ(a.volumes[20], 0);
  EXPECT_EQ(m.file(sg::GENERAL_FILE)["sound_volume"], 0);
  ASSERT_EQ(m.analytics().events.size(), 1u);
  EXPECT_EQ(m.analytics().events[0].category, "options");
  EXPECT_EQ(m.analytics().events[0].action, "sound");
  EXPECT_EQ(m.analytics().events[0].label, "off");
}

TEST(SettingsPanel, MusicSliderActsOnReleaseOnly) {
  Menu m;
  m.show();
  auto& a = m.audio();
  // The middle of the music slider's band, and its left edge, in content coordinates, because raw
  // touches do not go through tap_panel.
  const double y = sg::CY - 40 + 15, x0 = sg::CX - 180;
  m.driver->touch("began", x0 + 80, y);
  m.driver->touch("moved", x0 + 20, y);
  EXPECT_DOUBLE_EQ(a.volumes[1], 0.5);  // dragging changes nothing
  // The finger is at 20 by now, but the file still holds the default 50: neither the volume nor
  // the file is touched before the release.
  EXPECT_EQ(m.file(sg::GENERAL_FILE)["music_volume"], 50);
  m.driver->touch("moved", x0 - 5, y);
  m.driver->touch("ended", x0 - 5, y);
  EXPECT_EQ(a.volumes[1], 0);
  // The default sound volume. The two sliders share the settings file but each changes only its
  // own channels and key.
  EXPECT_EQ(a.volumes[2], 0.8);  // sound untouched
  EXPECT_EQ(m.file(sg::GENERAL_FILE)["music_volume"], 0);
  ASSERT_EQ(m.analytics().events.size(), 1u);
  EXPECT_EQ(m.analytics().events[0].action, "music");
  EXPECT_EQ(m.analytics().events[0].label, "off");
  EXPECT_EQ(a.music_path, sg::MUSIC_PATH);  // still playing, at volume 0
}

TEST(SettingsPanel, OutOfRangeSliderValuesAreStoredAndAppliedAsFifty) {
  Menu m;
  // The handler is called directly to give it a value outside the slider's range. What is stored
  // is the corrected 50, so a later start reads a valid number.
  sg::on_sound_slider(150);
  EXPECT_EQ(m.file(sg::GENERAL_FILE)["sound_volume"], 50);
  EXPECT_DOUBLE_EQ(m.audio().volumes[2], 0.5);
  EXPECT_DOUBLE_EQ(m.audio().volumes[5], 0.2);
  sg::on_music_slider(std::nullopt);
  EXPECT_EQ(m.file(sg::GENERAL_FILE)["music_volume"], 50);
  EXPECT_DOUBLE_EQ(m.audio().volumes[1], 0.5);
  // The fallback is an ordinary volume above 0, so no "off" event is sent.
  EXPECT_TRUE(m.analytics().events.empty());
}

TEST(SettingsPanel, ReminderSwitchCancelsAndSchedulesTheReminders) {
  Menu m;
  const sg::SettingsPanel& p = sg::settings_panel();
  ASSERT_GE(m.notes().items.size(), 10u);  // scheduled at start-up
  m.show();
  m.tap_panel(145, -49);
  EXPECT_FALSE(Menu::status(p.reminder_switch));
  EXPECT_EQ(m.file(sg::NOTIFICATIONS_FILE)["notifications"], false);
  // Switching off also cancels the reminders already scheduled; changing the file alone would
  // leave them to go off.
  EXPECT_TRUE(m.notes().items.empty());
  EXPECT_EQ(m.tile_sounds(), 1);
  m.engine->advance(250);
  // The time tile fades out together with the switch, as there is no time to choose while
  // reminders are off.
  EXPECT_EQ(p.timetxt.lock()->alpha, 0);
  m.tap_panel(190, -49);  // the hidden time tile takes no taps
  EXPECT_FALSE(p.timewheel.lock());

  m.engine->advance(300);
  m.tap_panel(145, -49);
  EXPECT_TRUE(Menu::status(p.reminder_switch));
  EXPECT_EQ(m.file(sg::NOTIFICATIONS_FILE)["notifications"], true);
  EXPECT_GE(m.notes().items.size(), 10u);
  EXPECT_LE(m.notes().items.size(), 11u);
  for (const auto& n : m.notes().items) EXPECT_EQ(n.text, "Time for your daily serenigma workout!");
  m.engine->advance(250);
  EXPECT_EQ(p.timetxt.lock()->alpha, 1);
  // Switching off and on again keeps the stored time, here the default of 18:00.
  EXPECT_EQ(p.timetxt_text.lock()->text(), "6:00pm");
  // One sound for each of the two flips; the tap on the hidden time tile made none.
  EXPECT_EQ(m.tile_sounds(), 2);
}

TEST(SettingsPanel, ReminderSwitchShowsWhatTheScheduleDoes) {
  struct Case {
    json notifications;
    bool on;
    bool err_logged;
  };
  // Only a real true switches the reminders on. A string, a number or null counts as off and is
  // logged, while a plain false is off without an error.
  const std::vector<Case> cases = {
      {"yes", false, true}, {1, false, true}, {json(), false, true}, {true, true, false}, {false, false, false}};
  for (const auto& c : cases) {
    // The rest of the record is complete, so the value under test is the only thing that can
    // change the outcome.
    json n{{"is_default_notifications", true}, {"notifications", c.notifications}, {"notifications_hour", 8},
           {"notifications_min", 30}};
    Menu m({std::nullopt, n});
    const sg::SettingsPanel& p = sg::settings_panel();
    EXPECT_EQ(Menu::status(p.reminder_switch), c.on) << c.notifications;
    // The switch and the scheduler each read the file, so they must treat an odd value alike.
    // Otherwise the panel could show "off" while reminders still came.
    EXPECT_EQ(m.notes().items.empty(), !c.on) << c.notifications;  // the schedule agrees
    EXPECT_EQ(p.timetxt.lock()->alpha, c.on ? 1 : 0);
    EXPECT_EQ(m.log.find("ERR notifications not in true|false") != std::string::npos, c.err_logged) << c.notifications;
  }
}

TEST(SettingsPanel, MissingHourShowsOopsAndThePickerOpensOnTheDefaultTime) {
  // Neither hour nor minute is stored. The panel's text admits it, while the wheels need some row
  // to stand on and so take the default 6:00 PM.
  Menu m({std::nullopt, json{{"notifications", true}}});
  const sg::SettingsPanel& p = sg::settings_panel();
  EXPECT_EQ(p.timetxt_text.lock()->text(), "oops!");
  m.show();
  m.tap_panel(190, -49);
  auto wheel = p.picker.lock();
  ASSERT_TRUE(wheel);
  // The columns come in the order hour, minute, AM/PM, and the checks go by that order.
  auto v = wheel->get_values();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].value, "6");
  EXPECT_EQ(v[1].value, "00");
  EXPECT_EQ(v[2].value, "PM");
}

TEST(SettingsPanel, MissingMinuteReadsAsZero) {
  Menu m({std::nullopt, json{{"notifications", true}, {"notifications_hour", 9}}});
  EXPECT_EQ(sg::settings_panel().timetxt_text.lock()->text(), "9:00am");
}

TEST(TimePicker, OpensAtTheStoredTimeAndAcceptStoresTwentyFourHours) {
  // Midnight is the hardest time to carry through: it is stored as hour 0 but shown as 12 on both
  // the text and the wheel.
  Menu m({std::nullopt, json{{"is_default_notifications", true}, {"notifications", true}, {"notifications_hour", 0},
                             {"notifications_min", 0}}});
  const sg::SettingsPanel& p = sg::settings_panel();
  EXPECT_EQ(p.timetxt_text.lock()->text(), "12:00am");
  m.show();
  m.tap_panel(190, -49);
  auto group = p.timewheel.lock();
  ASSERT_TRUE(group);
  // Above everything in the scene, not inside the panel.
  EXPECT_EQ(group->parent(), &m.scene->view());
  // The last child is drawn in front and is the first to be offered taps, which the dimmer check
  // below relies on.
  EXPECT_EQ(m.scene->view().index_of(group.get()), m.scene->view().num_children() - 1);
  auto v = p.picker.lock()->get_values();
  EXPECT_EQ(v[0].value, "12");
  EXPECT_EQ(v[1].value, "00");
  EXPECT_EQ(v[2].value, "AM");

  // While open, the picker's dimmer swallows taps: the panel's switches do nothing.
  m.tap_panel(145, 49);
  EXPECT_TRUE(Menu::status(p.confirm_switch));

  // Spin the AM/PM column (x 140 to 220 from the picker's left, which is moved in by dx
  // to stay on the screen) one row up: "PM".
  const double dx = sg::time_picker_shift(m.engine->screen_origin_x(), m.engine->actual_content_width());
  // The drag runs in the middle of the column, and its 40 points upwards move it by one row.
  m.driver->drag({{180 + dx, 120}, {180 + dx, 80}}, 200);
  // The wheel needs time to come to rest on a row before its value can be read.
  m.engine->advance(300);
  EXPECT_EQ(p.picker.lock()->get_values()[2].value, "PM");
  // Start-up may already have cancelled reminders, so the calls are counted from here.
  const int cancels = m.notes().cancel_all_calls;
  m.driver->tap(100 + dx, 270);  // "Accept"
  json n = m.file(sg::NOTIFICATIONS_FILE);
  // Only the last column was moved: 12, 00, AM was hour 0, and 12, 00, PM is hour 12.
  EXPECT_EQ(n["notifications_hour"], 12);
  EXPECT_EQ(n["notifications_min"], 0);
  EXPECT_EQ(p.timetxt_text.lock()->text(), "12:00pm");
  EXPECT_EQ(m.notes().cancel_all_calls, cancels + 1);
  EXPECT_GE(m.notes().items.size(), 10u);
  // Accepting removes the whole group from the scene, so the weak pointers to it and its parts run
  // out together.
  EXPECT_FALSE(p.timewheel.lock());
  EXPECT_FALSE(p.picker.lock());
  EXPECT_FALSE(p.btn.lock());
  EXPECT_FALSE(m.driver->find("timewheel"));
  EXPECT_EQ(p.settings_front.lock()->alpha, 1);  // the panel stays open

  // Opened again, unchanged, accepted: stored as it was and rescheduled all the same.
  m.tap_panel(190, -49);
  m.driver->tap(100 + dx, 270);
  EXPECT_EQ(m.file(sg::NOTIFICATIONS_FILE)["notifications_hour"], 12);
  EXPECT_EQ(m.notes().cancel_all_calls, cancels + 2);
}

TEST(TimePicker, AcceptKeepsWhatWasWrittenMeanwhile) {
  Menu m;
  const sg::SettingsPanel& p = sg::settings_panel();
  m.show();
  m.tap_panel(190, -49);
  ASSERT_TRUE(p.picker.lock());
  // Changes the file behind the open picker. Accepting must read it again and replace just the
  // hour and minute, or it would bring back the old true.
  sg::update_notifications(m.app->storage(), [](json& n) { n["notifications"] = false; });
  m.driver->tap(100 + sg::time_picker_shift(m.engine->screen_origin_x(), m.engine->actual_content_width()), 270);
  json n = m.file(sg::NOTIFICATIONS_FILE);
  EXPECT_EQ(n["notifications"], false);
  EXPECT_EQ(n["notifications_hour"], 18);
  // Accepting reschedules from the file, and with the reminders now off that leaves none.
  EXPECT_TRUE(m.notes().items.empty());
  // A second accept with nothing open does nothing.
  sg::accept_time();
  // The whole file is compared, so a change to any key would show.
  EXPECT_EQ(m.file(sg::NOTIFICATIONS_FILE), n);
}

// The switch only ever goes from no to yes. The first tap sends the event, stores the rating,
// flips the tile and plays its sound; a later tap repeats just the popup.
TEST(SettingsPanel, RateSwitchFlipsOnceThenOnlyOpensThePopup) {
  Menu m;
  const sg::SettingsPanel& p = sg::settings_panel();
  EXPECT_FALSE(Menu::status(p.rate_switch));
  m.show();
  m.tap_panel(145, 0);
  ASSERT_EQ(m.analytics().events.size(), 1u);
  EXPECT_EQ(m.analytics().events[0].category, "share");
  EXPECT_EQ(m.analytics().events[0].action, "rate");
  EXPECT_EQ(m.analytics().events[0].label, "settings");
  EXPECT_EQ(m.file(sg::GENERAL_FILE)["rated"], true);
  EXPECT_EQ(m.links().rate_popups.size(), 1u);
  EXPECT_TRUE(Menu::status(p.rate_switch));
  EXPECT_EQ(m.tile_sounds(), 1);
  m.engine->advance(1100);
  m.tap_panel(145, 0);
  EXPECT_EQ(m.links().rate_popups.size(), 2u);
  EXPECT_EQ(m.analytics().events.size(), 1u);
  EXPECT_EQ(m.tile_sounds(), 1);
  EXPECT_TRUE(Menu::status(p.rate_switch));
}

TEST(SettingsPanel, ConfirmSwitchSavesItsState) {
  Menu m;
  const sg::SettingsPanel& p = sg::settings_panel();
  EXPECT_TRUE(Menu::status(p.confirm_switch));
  m.show();
  m.tap_panel(145, 49);
  EXPECT_FALSE(Menu::status(p.confirm_switch));
  EXPECT_EQ(m.file(sg::GENERAL_FILE)["confirm_pass"], false);
  // There is no wait before the second tap, so it comes while the tile may still be turning. The
  // status and the file follow at once and do not wait for the picture.
  m.tap_panel(145, 49);
  EXPECT_TRUE(Menu::status(p.confirm_switch));
  EXPECT_EQ(m.file(sg::GENERAL_FILE)["confirm_pass"], true);
  EXPECT_EQ(m.tile_sounds(), 2);
}

TEST(SettingsPanel, AChangeThatCouldNotBeSavedIsNotShownOnceReopened) {
  Menu m;
  const sg::SettingsPanel& p = sg::settings_panel();
  m.show();
  // The storage keeps what it held before, so the later checks against the file see the values
  // from start-up.
  m.storage->full = true;  // from now on every save fails
  m.tap_panel(145, 49);    // confirm: yes -> no
  m.tap_panel(145, -49);   // reminder: on -> off
  m.tap_panel(-185, -40 + 15);  // music released at 0
  // The tile answers the tap even though the save failed; only reopening the panel brings it back
  // to the stored value.
  EXPECT_FALSE(Menu::status(p.confirm_switch));
  EXPECT_DOUBLE_EQ(m.audio().volumes[sg::MUSIC_CHANNEL], 0.5);  // the stored volume plays on
  m.tap_panel(200, -120);  // close
  m.engine->advance(300);
  // Showing the panel sets its parts from the files again, which is what undoes the changes that
  // were not kept.
  m.show();
  // What shows is what is stored.
  EXPECT_TRUE(Menu::status(p.confirm_switch));
  EXPECT_TRUE(Menu::status(p.reminder_switch));
  // The picture must return as well: frame 10 is "yes", and a status corrected alone would leave
  // the tile showing "no".
  EXPECT_EQ(static_cast<eng::Sprite&>(*p.confirm_switch.lock()->child(1)).sheet_frame(), 10);
  EXPECT_EQ(p.timetxt.lock()->alpha, 1);
  EXPECT_EQ(p.music_slider.lock()->value(), 50);
  EXPECT_EQ(m.file(sg::GENERAL_FILE)["confirm_pass"], true);
  // The player was told once.
  auto& alerts = *std::static_pointer_cast<FakeAlerts>(m.services.alerts);
  // Three saves failed, one for each change, but they lead to a single notice. Other alerts are
  // left out by comparing the title.
  int notices = 0;
  for (const auto& a : alerts.shown) notices += a.title == sg::FILES_NOT_KEPT_TITLE;
  EXPECT_EQ(notices, 1);
  // With room again, a change is kept and shown.
  m.storage->full = false;
  m.tap_panel(145, 49);
  // Closing and reopening makes the panel read the file, so the status below proves that the
  // change was stored and not just shown.
  m.tap_panel(200, -120);
  m.engine->advance(300);
  m.show();
  EXPECT_FALSE(Menu::status(p.confirm_switch));
  EXPECT_EQ(m.file(sg::GENERAL_FILE)["confirm_pass"], false);
}

TEST(TimePicker, LiesWhollyOnTheScreenOfEveryWindowShape) {
  struct Case {
    int w, h;
    double shift;
  };
  // 3 : 2 shows the content area alone; wider windows show more, up to the backgrounds
  // (570 wide, or 693 on a screen more than twice as wide as high).
  const std::vector<Case> cases = {{960, 640, 60}, {480, 320, 60},  {1024, 768, 60},
                                   {1136, 640, 16}, {1260, 640, 15}, {2000, 640, 0}};
  // The shift is 60 plus the screen's left edge, but not below 0. A window of 1136x640 shows 568
  // points, so the left edge is at -44 and the shift is 16. At 1260x640 the view stops at 570,
  // giving -45 and 15. At 2000x640 it is 693 wide, the edge is at -106.5 and no shift is needed.
  for (const Case& c : cases) {
    // Names the window in the failure message, since all shapes run through the same checks.
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Menu m({}, "Linux", c.w, c.h);
    const double left = m.engine->screen_origin_x(), right = left + m.engine->actual_content_width();
    EXPECT_DOUBLE_EQ(sg::time_picker_shift(left, m.engine->actual_content_width()), c.shift);
    m.show();
    sg::open_time_picker();
    m.engine->advance(50);
    const sg::SettingsPanel& p = sg::settings_panel();
    auto box = p.bg.lock();
    ASSERT_TRUE(box);
    const auto b = box->content_bounds();
    // The small tolerance allows for rounding when points are converted between the picker and the
    // content.
    EXPECT_GE(b.xMin, left - 1e-9);
    EXPECT_LE(b.xMax, right + 1e-9);
    EXPECT_DOUBLE_EQ(b.xMax - b.xMin, sg::PICKER_BOX_W);
    // The wheels and the button keep their places relative to the box's right edge.
    EXPECT_DOUBLE_EQ(p.picker.lock()->content_bounds().xMin - b.xMax, -60 - sg::PICKER_BOX_RIGHT);
    // Measured from the box's edge the shift cancels out, so these distances are the same for
    // every window. A part that was not moved along with the box would fail here.
    EXPECT_DOUBLE_EQ(p.btn.lock()->local_to_content({0, 0}).x - b.xMax, 100 - sg::PICKER_BOX_RIGHT);
    sg::accept_time();
  }
}

TEST(SettingsPanel, DesktopBuildShowsVolumesConfirmAndCredits) {
  Menu m({}, "Mac OS X");
  const sg::SettingsPanel& p = sg::settings_panel();
  // On this platform the reminder, time and rating rows are not built, so their pointers are empty
  // and must be locked and checked before use.
  EXPECT_FALSE(p.reminder_switch.lock());
  EXPECT_FALSE(p.rate_switch.lock());
  EXPECT_FALSE(p.timetxt.lock());
  EXPECT_FALSE(m.driver->find_text("Remind me to play"));
  EXPECT_FALSE(m.driver->find_text("Rate this app"));
  ASSERT_TRUE(p.confirm_switch.lock());
  // With those rows gone the confirm row moves up from 49 to -30, and its switch moves with its
  // text.
  EXPECT_EQ(p.confirm_switch.lock()->y, -30);
  EXPECT_EQ(m.driver->find_text("Confirm when you pass")->y, -30);
  EXPECT_TRUE(m.driver->find_text("Sound credits"));
  m.show();
  m.tap_panel(145, -30);
  EXPECT_EQ(m.file(sg::GENERAL_FILE)["confirm_pass"], false);
}

TEST(SettingsPanel, CallsAfterTheMenuIsGoneDoNothing) {
  Menu m;
  // The menu has to stop being the current scene before it is removed, so the test needs another
  // one to go to.
  m.engine->scenes().register_scene("elsewhere", [] { return std::make_unique<eng::Scene>(); });
  m.engine->scenes().go_to("elsewhere");
  m.engine->advance(50);
  m.engine->scenes().remove_scene("mainmenu");
  m.engine->advance(50);
  // The panel's record outlives the scene but its pointers have run out. Each of these calls must
  // find that and stop, before it touches a part or writes a file.
  sg::show_settings();
  sg::hide_settings();
  sg::toggle_reminder();
  sg::toggle_confirm();
  sg::open_time_picker();
  sg::accept_time();
  // Longer than the 250 ms fades, so anything these calls had started would have run by now.
  m.engine->advance(300);
  // The reminders are still on, so toggle_reminder did not write to the file without its panel.
  EXPECT_EQ(m.file(sg::NOTIFICATIONS_FILE)["notifications"], true);
}

TEST(SettingsPictures, PanelAndOpenPicker) {
  Menu m({json{{"version", "5.3"}, {"sound_volume", 80}, {"music_volume", 35}, {"confirm_pass", true},
               {"rated", false}, {"num_plays", 2}},
          std::nullopt});
  // Makes the rectangle solid and coloured, so that the dimming around the panel can be seen in
  // the pictures.
  m.scene->beneath->alpha = 1;
  m.scene->beneath->fill = eng::Color::rgb255(120, 150, 130);
  m.show();
  const std::string dir = SERENIGMA_RUNTIME_DIR;
  ASSERT_TRUE(m.driver->screenshot(dir + "/settings_panel.png"));
  m.tap_panel(190, -49);
  // Gives the picker a few frames to be laid out and drawn before the picture is taken.
  m.engine->advance(50);
  ASSERT_TRUE(m.driver->screenshot(dir + "/settings_time_picker.png"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/settings_time_picker.png"));
}

}  // namespace
