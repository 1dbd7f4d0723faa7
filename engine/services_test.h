/*
 * Stands in for the platform services in tests: calls are noted in public fields, and other public
 * fields set beforehand steer the answers. A test usually gets the whole set from
 * make_test_services, runs engine code against it, then reads the fields back. Apart from file
 * storage in a given folder, the doubles keep their state in memory, and each call to
 * make_test_services creates fresh ones. Nothing here locks, so a double has to be used from one
 * thread at a time.
 */
#pragma once
// Test doubles of the platform services: they record what is asked of them.
#include <set>

#include "engine/services.h"

namespace eng::testing {

// Holds files as raw text rather than JSON values, so tests can plant damaged content. Operations
// not overridden here, such as keep_aside, run the base class version.
class MemoryStorage : public Storage {
 public:
  std::map<std::string, std::string> files;  // raw text by file name
  // Only successful saves are listed, and a name saved twice appears twice.
  std::vector<std::string> saves;            // names in order of every save
  // Faults: files that exist but cannot be read, and a full disk (every save and copy fails).
  std::set<std::string> unreadable;
  // Affects writing only: existing files still load while this is set.
  bool full = false;
  // Counts saves refused because of full; refused names and failed copies do not add to it.
  int failed_saves = 0;
  std::optional<nlohmann::json> load(const std::string& file_name) override;
  LoadedFile load_checked(const std::string& file_name) override;
  // An unreadable file still exists, since only its presence in files counts.
  bool exists(const std::string& file_name) override { return files.count(file_name) > 0; }
  bool save(const std::string& file_name, const nlohmann::json& value) override;
  bool copy(const std::string& from, const std::string& to) override;
  std::string folder() const override { return "<memory>"; }
};

// No sound is tracked as playing or finished: stop does nothing and plays keeps its entries.
class FakeAudio : public Audio {
 public:
  struct Play { std::string path; int channel; int loops; };
  std::vector<Play> plays;
  std::string music_path;
  int music_channel = 0;
  int reserved = 0;
  // Indexed by channel number from 1, hence the extra slot; volume() answers 0 for channel 0 and
  // anything else out of range.
  double volumes[NUM_CHANNELS + 1] = {};
  bool mixing = false;
  FakeAudio() { for (auto& v : volumes) v = 1; }
  void reserve_channels(int n) override { reserved = n; }
  void set_volume(int channel, double v) override { if (channel >= 1 && channel <= NUM_CHANNELS) volumes[channel] = v; }
  double volume(int channel) const override { return (channel >= 1 && channel <= NUM_CHANNELS) ? volumes[channel] : 0; }
  int play(const std::string& path, int channel = 0, int loops = 0) override;
  void stop(int) override {}
  // Only the latest music is remembered, apart from plays, and the loop count is dropped.
  void play_music(const std::string& path, int channel, int = -1) override { music_path = path; music_channel = channel; }
  // The answer depends on reserved alone, so two sounds started in a row on a free channel share
  // the same one.
  int find_free_channel() const override { return reserved + 1; }
  void set_mix_with_others(bool on) override { mixing = on; }
  int first_frames_shown = 0;
  void first_frame_shown() override { ++first_frames_shown; }
};

class FakeNotifications : public Notifications {
 public:
  std::vector<ScheduledNotification> items;
  // Starts at -1 so that a test can tell a badge never set from one set to 0. The badge passed to
  // schedule goes into the item and leaves this field alone.
  int badge = -1;
  int cancel_all_calls = 0;
  // Added to the offset to give the stored time: 1000 with an offset of 60 records 1060.
  double wall_now = 0;  // what "now" is for schedule(); tests set it
  long long schedule(double offset_s, const std::string& text, int badge) override;
  void cancel_all() override { items.clear(); ++cancel_all_calls; }
  void set_badge(int n) override { badge = n; }
  std::vector<ScheduledNotification> scheduled() const override { return items; }
};

// Showing an alert only records it; its callback waits until press is called.
class FakeAlerts : public Alerts {
 public:
  struct Shown { std::string title, text; std::vector<std::string> buttons; std::function<void(int)> done; };
  std::vector<Shown> shown;
  void show(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
            std::function<void(int)> done = {}) override {
    shown.push_back({title, text, buttons, std::move(done)});
  }
  // Presses button `index` (1-based) of the last alert.
  void press(int index);
};

class FakeLinks : public Links {
 public:
  std::vector<std::string> opened;
  std::vector<std::string> rate_popups;
  // Reports success for every address, so the failure path of a caller is not reached through this
  // double.
  bool open(const std::string& url) override { opened.push_back(url); return true; }
  void show_rate_popup(const std::string& url) override { rate_popups.push_back(url); }
};

class FakePlatform : public Platform {
 public:
  PlatformInfo value;
  std::string tz = "UTC";
  PlatformInfo info() const override { return value; }
  std::string timezone_name() const override { return tz; }
};

class FakeAnalytics : public Analytics {
 public:
  // An empty value means the event was sent without a number, which differs from a value of 0.
  struct Event { std::string category, action, label; std::optional<double> value; };
  bool inited = false, live = false, debug = false;
  std::string test_id, prod_id;
  nlohmann::json defaults;
  std::vector<std::string> screens;
  std::vector<Event> events;
  // A second call overwrites the first one's arguments, so only the latest setup can be inspected.
  void init(bool l, const std::string& t, const std::string& p, bool d, const nlohmann::json& def) override {
    inited = true; live = l; test_id = t; prod_id = p; debug = d; defaults = def;
  }
  void screen_view(const std::string& name) override { screens.push_back(name); }
  void event(const std::string& c, const std::string& a, const std::string& l, std::optional<double> v) override {
    events.push_back({c, a, l, v});
  }
};

// Every service a double; the storage is in memory unless a folder is given.
Services make_test_services(const std::string& storage_folder = "");

}  // namespace eng::testing
