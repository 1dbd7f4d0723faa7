/*
 * Passes the process arguments to run_app and returns its exit code.
 */
#include "app/main.h"

int main(int argc, char** argv) { return sg::run_app(argc, argv); }
