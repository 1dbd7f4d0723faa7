#pragma once
// The desktop implementations of the platform services.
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
std::shared_ptr<Audio> make_sdl_audio(const std::string& program_dir);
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

}  // namespace eng
