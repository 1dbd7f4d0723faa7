#pragma once
// Start-up of the app on an engine, and the program's run.
#include <functional>

#include "app/app.h"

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

// The system-event handler installed by start_app ("start", "resume", "memoryWarning",...).
void on_system_event(App& a, const std::string& type);

}  // namespace sg
