#pragma once
// Start-up of the app on an engine, and the program's run.
#include <functional>

#include "app/app.h"
#include "engine/alerts.h"
#include "engine/services_desktop.h"

namespace sg {

// Registers the app's scenes by name. The scene list lives above app/ (beside the program's
// entry point), so the start-up is handed it rather than knowing the scenes itself.
using SceneList = std::function<void(eng::SceneManager&)>;

// Runs the start-up on the engine (headless in tests) and enters "mainmenu". The scene list
// registers the scenes unless "mainmenu" is registered already (a test's own scenes). The
// app made here is sg::app() until reset_app().
App& start_app(eng::Engine& engine, const SceneList& scene_list);

// The program: reads the command line, opens the window (or renders a screenshot),
// starts the app on the scene list and runs until the window closes. Returns the exit code.
int run_app(int argc, char** argv, const SceneList& scene_list);

// The notice that settings and badges cannot be kept (a state file that cannot be read or
// saved); shown once per session.
inline constexpr const char* FILES_NOT_KEPT_TITLE = "Serenigma";
inline constexpr const char* FILES_NOT_KEPT_TEXT =
    "Your settings and badges cannot be kept: the app could not read or save them in its data folder "
    "(the disk may be full or the folder read-only). You can go on playing, but what changes now "
    "will be lost when the app closes.";
void tell_files_not_kept(App& a, const std::string& file_name);

// The notice that damaged files were replaced by their defaults, once per session: the
// first file's news, or at the end of start-up all that it found.
inline constexpr const char* FILES_RESET_TITLE = "Serenigma";
// For the files named: "Your badges could not be read and were reset. A copy of the damaged
// file was kept in the app's data folder."
std::string files_reset_text(const std::vector<std::string>& file_names);
void tell_file_reset(App& a, const std::string& file_name);

// The look of the alerts the engine draws: the app's paper, fonts and dialog buttons.
eng::AlertStyle app_alert_style();
// What a link that could not be opened tells the player.
inline constexpr const char* LINK_FAILED_TEXT = "This link could not be opened on this computer:";
// Installs the alerts drawn inside the app and links that tell the player when they fail.
// (No launcher: xdg-open, watched until it ends.)
void install_in_app_alerts(eng::Engine& engine, eng::Launcher launch = {});

// The system-event handler installed by start_app ("start", "resume", "memoryWarning",...).
void on_system_event(App& a, const std::string& type);

}  // namespace sg
