#pragma once
// The desktop implementations of the platform services.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services.h"

namespace eng {

struct DesktopOptions {
  std::string data_dir;     // empty: $XDG_DATA_HOME/serenigma (or ~/.local/share/serenigma)
  std::string program_dir;  // where graphics/, sound/, music/ live
  std::string model;        // model name reported by Platform (command line)
  std::string app_name = "Serenigma";
};

// The default data folder: $XDG_DATA_HOME/serenigma, else $HOME/.local/share/serenigma.
std::string default_data_dir();

// Storage in a folder (created when missing).
std::shared_ptr<Storage> make_file_storage(const std::string& folder);
// SDL_mixer audio (opens the audio device; without one it plays nothing and logs once).
// With open_at_first_sound, the mixer library loads on a thread of its own and the device
// opens when a sound or the music is first played. With hold_music as well, music asked for
// before first_frame_shown() starts then (a sound still plays at once).
std::shared_ptr<Audio> make_sdl_audio(const std::string& program_dir, bool open_at_first_sound = false,
                                      bool hold_music = false);
// Keeps the schedule in "notifications_schedule.json" of the data folder and shows each
// due one through the desktop's notification service.
std::shared_ptr<Notifications> make_desktop_notifications(std::shared_ptr<Storage> storage, const std::string& app_name);
// Message boxes of the window system.
std::shared_ptr<Alerts> make_desktop_alerts();
// Opens links with xdg-open (the link passed as one argument, no shell).
std::shared_ptr<Links> make_desktop_links();
std::shared_ptr<Platform> make_desktop_platform(const PlatformInfo& info);
// Appends screen views and events as JSON lines to "analytics.log" in the data folder.
std::shared_ptr<Analytics> make_local_analytics(const std::string& data_dir);

Services make_desktop_services(const DesktopOptions& opts, double scale);

// --- Seams and helpers (the desktop services use them; tests replace them) ---

// Wall-clock seconds since the epoch.
using WallClock = std::function<double()>;
double wall_clock_now();

// A plain file name of the data folder: not empty, no "/", no "..", no NUL.
bool is_safe_file_name(const std::string& name);

// Called when the temporary file of a save is written and flushed, just before it is
// renamed over the real one. Returning false (or throwing) abandons the save: the old file
// stays whole and the temporary is removed.
using BeforeRenameHook = std::function<bool(const std::string& temp_path)>;
std::shared_ptr<Storage> make_file_storage(const std::string& folder, BeforeRenameHook before_rename);
// Faults a test can make the storage meet, as a broken disk would.
struct StorageFaults {
  BeforeRenameHook before_rename;
  // Asked before a file is read: an errno (EIO, EACCES) makes the read fail with it; 0 reads.
  std::function<int(const std::string& file_name)> read_error;
  // Asked before a file's temporary is written: an errno (ENOSPC: the disk is full) makes
  // the write fail with it; 0 writes.
  std::function<int(const std::string& file_name)> write_error;
};
std::shared_ptr<Storage> make_file_storage(const std::string& folder, StorageFaults faults);

// Shows one notification now; false when the desktop could not show it.
using ShowNotification = std::function<bool(const std::string& app_name, const std::string& text)>;
// Through libnotify (initialised once); logs and returns false without a notification service.
bool show_desktop_notification(const std::string& app_name, const std::string& text);
std::shared_ptr<Notifications> make_desktop_notifications(std::shared_ptr<Storage> storage, const std::string& app_name,
                                                          WallClock clock, ShowNotification show);
// The file in which the desktop keeps its scheduled notifications.
inline constexpr const char* NOTIFICATIONS_FILE = "notifications_schedule.json";

// Starts a program with its arguments (argv[0] looked up on PATH, no shell); false when it
// could not be started.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
bool launch_program(const std::vector<std::string>& argv);
// Links the desktop opens: "https://...", "http://..." and "mailto:..." (scheme in any case),
// with something after the scheme and no control characters.
bool is_openable_link(const std::string& url);
std::shared_ptr<Links> make_desktop_links(Launcher launch);
// Told of every link that could not be opened (refused, or no program to open it).
using LinkFailed = std::function<void(const std::string& url)>;
// With no launcher, xdg-open is started and watched: when it ends in failure (no browser or
// mail program), `failed` is told at a later poll().
std::shared_ptr<Links> make_desktop_links(Launcher launch, LinkFailed failed);
// Starts a program with its arguments in a session of its own, without a shell; its process
// id, or -1 when it could not be started (logged).
long long start_watched(const std::vector<std::string>& argv);
// A watched program's end: nothing while it runs, else its exit status (0: it worked).
std::optional<int> watched_exit(long long pid);

std::shared_ptr<Analytics> make_local_analytics(const std::string& data_dir, WallClock clock);
inline constexpr const char* ANALYTICS_FILE = "analytics.log";

}  // namespace eng
