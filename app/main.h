#pragma once
// Start-up of the app on an engine, and the program's run.
#include "app/app.h"

namespace sg {

// Runs the start-up on the engine (headless in tests) and enters "mainmenu". The app made
// here is sg::app() until reset_app().
App& start_app(eng::Engine& engine);

// The program: reads the command line, opens the window (or renders a screenshot),
// starts the app and runs until the window closes. Returns the exit code.
int run_app(int argc, char** argv);

// The system-event handler installed by start_app ("start", "resume", "memoryWarning",...).
void on_system_event(App& a, const std::string& type);

}  // namespace sg
