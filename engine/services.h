#pragma once
// Platform services, each an interface with a desktop implementation (services_desktop.h)
// and a test double (services_test.h).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// What loading a file found.
enum class FileState {
  Absent,      // there is no such file
  Read,        // read and decoded
  Unreadable,  // it exists, but its bytes could not be read (no permission, an I/O error,
               // or it is no regular file: a directory, a pipe, a device)
  NotJson,     // read whole, but it is no JSON text
  TooDeep,     // JSON nested deeper than MAX_STORED_DEPTH: refused before it is decoded
  TooLarge,    // larger than MAX_STORED_BYTES: refused before it is read whole
};
// Far above anything the app writes (its files are a few kilobytes, nested three deep).
inline constexpr long long MAX_STORED_BYTES = 4LL << 20;
inline constexpr int MAX_STORED_DEPTH = 64;
struct LoadedFile {
  FileState state = FileState::Absent;
  nlohmann::json value;  // when Read
  std::string error;     // why, when Unreadable or NotJson
};
// Decodes the bytes of a stored file into `out` (Read, NotJson, TooDeep or TooLarge); every
// storage decodes through here, so no value it hands out is nested deeper than the bound.
void decode_stored_text(const std::string& bytes, LoadedFile& out);

// JSON files in the app's data folder.
class Storage {
 public:
  virtual ~Storage() = default;
  // The decoded file, or nothing when it is absent, unreadable or damaged (both logged).
  virtual std::optional<nlohmann::json> load(const std::string& file_name) = 0;
  // The file with what was found; a file that cannot be read is told apart from one that
  // was read and does not parse (both are logged).
  virtual LoadedFile load_checked(const std::string& file_name) = 0;
  // Whether the file exists at all (readable or not).
  virtual bool exists(const std::string& file_name) = 0;
  // Writes the whole file atomically (temporary file, flush, rename). False on failure,
  // which is logged; the old file then stays as it was.
  virtual bool save(const std::string& file_name, const nlohmann::json& value) = 0;
  // Raw copy of a file under another name in the same folder (keeping a bad file aside).
  virtual bool copy(const std::string& from, const std::string& to) = 0;
  // Keeps a damaged file whole under another name: a copy, or for a file too large to be
  // read, the file itself moved there. False (logged) when it could not be kept.
  virtual bool keep_aside(const std::string& from, const std::string& to) { return copy(from, to); }
  virtual std::string folder() const = 0;
  // Removes what interrupted saves of these files left behind (their temporary files).
  // A save renames only a complete temporary file, so none of them is ever the only copy.
  virtual void remove_temporaries(const std::vector<std::string>& file_names) {}
};

// ---- State files: what outlives a launch (settings, badges, the reminder schedule...) ----
// Each is loaded and saved through the two functions below, so that all of them are kept
// the same way: a damaged file (it does not parse, is too deep or too large, or does not
// hold what its shape asks) is read as nothing and, at its next save, kept aside as
// "<name>.bad-<seconds>" before it is replaced; a file that cannot be read is never
// written over; the player hears of both through the notice hook.

// What a sound file holds: empty when `value` is fit, else what is wrong with it
// ("holds array instead of an object").
using StateShape = std::function<std::string(const nlohmann::json& value)>;
std::string must_be_object(const nlohmann::json& value);

enum class StateFound { Absent, Sound, Damaged, Unreadable };
// Loads a state file: its value when it is sound; nothing otherwise (logged).
std::optional<nlohmann::json> load_state_file(Storage& storage, const std::string& name, const StateShape& shape,
                                              StateFound* found = nullptr);
// Saves a state file whole, keeping a damaged one aside first. False (logged, and the
// player told) when it was not saved: the file cannot be read, its copy could not be
// written, or the save failed; the file then stays as it was.
bool save_state_file(Storage& storage, const std::string& name, const nlohmann::json& value, const StateShape& shape);

enum class StateNotice {
  NotKept,  // a file cannot be read, or a save failed: what changes now is not kept
  Reset,    // a damaged file was kept aside and replaced
};
// Told of every notice with the file's name (the app tells the player). Empty: nobody.
using StateNoticeHook = std::function<void(StateNotice, const std::string& file_name)>;
void set_state_notice_hook(StateNoticeHook hook);

// Sound: 32 channels (1-based), of which the first `reserved` are never chosen
// automatically; one looping music stream.
class Audio {
 public:
  static constexpr int NUM_CHANNELS = 32;
  virtual ~Audio() = default;
  virtual void reserve_channels(int n) = 0;
  virtual void set_volume(int channel, double volume) = 0;  // 0..1
  virtual double volume(int channel) const = 0;
  // Plays a sound file (path relative to the program's folder) on a channel, or on a free
  // unreserved one when channel is 0. Returns the channel used, 0 when none.
  virtual int play(const std::string& path, int channel = 0, int loops = 0) = 0;
  virtual void stop(int channel) = 0;
  // Loads the stream once and plays it on `channel`, looping forever when loops < 0.
  virtual void play_music(const std::string& path, int channel, int loops = -1) = 0;
  virtual int find_free_channel() const = 0;
  // Lets the app's sound mix with other programs' audio (the desktop always mixes).
  virtual void set_mix_with_others(bool on) = 0;
  // Called once the first frame is on the screen: an implementation that holds the music
  // back until then (opening the sound device would delay the window) starts it now.
  virtual void first_frame_shown() {}
};

struct ScheduledNotification {
  long long id = 0;
  double fire_at = 0;  // wall-clock seconds since the epoch
  std::string text;
  int badge = 0;
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  // Schedules a notification `offset_s` seconds from now; returns its id.
  virtual long long schedule(double offset_s, const std::string& text, int badge) = 0;
  virtual void cancel_all() = 0;
  // Cancels every scheduled notification and schedules one at each offset, as one change
  // (a service that keeps a file writes it once). Returns the new ids.
  virtual std::vector<long long> reschedule(const std::vector<double>& offsets_s, const std::string& text, int badge) {
    cancel_all();
    std::vector<long long> ids;
    for (double d : offsets_s) ids.push_back(schedule(d, text, badge));
    return ids;
  }
  virtual void set_badge(int n) = 0;
  virtual std::vector<ScheduledNotification> scheduled() const = 0;
  // Shows the due ones (the engine calls this now and then while the app runs).
  virtual void poll(double wall_now_s) {}
  // Changes made between the two are kept in one go: a stored schedule is written once,
  // after the batch (at the next poll), instead of after every change. Pairs may nest.
  virtual void begin_batch() {}
  virtual void end_batch() {}
};

class Alerts {
 public:
  virtual ~Alerts() = default;
  // Shows a native alert; `done` gets the 1-based index of the pressed button.
  virtual void show(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                    std::function<void(int)> done = {}) = 0;
};

class Links {
 public:
  virtual ~Links() = default;
  // Opens a web ("https://...") or mail ("mailto:...") link; false when refused.
  virtual bool open(const std::string& url) = 0;
  // The store's rate-this-app popup; the desktop opens the app's store page.
  virtual void show_rate_popup(const std::string& store_page_url) = 0;
  // Looks at links still being opened (the engine calls this now and then while it runs).
  virtual void poll() {}
};

struct PlatformInfo {
  std::string app_version = SERENIGMA_VERSION;
  std::string target_store = "none";
  std::string environment = "device";
  std::string platform_name = "Linux";
  std::string model = "Linux desktop";
  double scale = 1;  // screen pixels per content point
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual PlatformInfo info() const = 0;
  virtual void set_idle_timer(bool enabled) {}
  virtual void set_status_bar_hidden(bool hidden) {}
  virtual std::string timezone_name() const = 0;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void init(bool live, const std::string& test_id, const std::string& prod_id, bool debug,
                    const nlohmann::json& default_params) = 0;
  virtual void screen_view(const std::string& name) = 0;
  virtual void event(const std::string& category, const std::string& action, const std::string& label,
                     std::optional<double> value = std::nullopt) = 0;
};

struct Services {
  std::shared_ptr<Storage> storage;
  std::shared_ptr<Audio> audio;
  std::shared_ptr<Notifications> notifications;
  std::shared_ptr<Alerts> alerts;
  std::shared_ptr<Links> links;
  std::shared_ptr<Platform> platform;
  std::shared_ptr<Analytics> analytics;
};

}  // namespace eng
