/*
 * Runs the app with this scene list and returns its result.
 */
#include "app/main.h"
#include "program/scenes.h"

int main(int argc, char** argv) { return sg::run_app(argc, argv, sg::register_scenes); }
