#pragma once
// The program's log: every line goes to stderr and, once a log file is set, to that file.
#include <string>

namespace eng {

void log_line(const std::string& text);
// Appends further lines to this file too (the data folder's log). Empty path: stderr only.
void set_log_file(const std::string& path);
// Lines logged since the last call (kept for tests; at most the last 10,000).
std::string take_log_capture();

}  // namespace eng
