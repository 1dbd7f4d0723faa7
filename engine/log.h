#pragma once
// The program's log: every line goes to stderr and, once a log file is set, to that file.
#include <string>

namespace eng {

void log_line(const std::string& text);
// Appends further lines to this file too (the data folder's log). Empty path: stderr only.
void set_log_file(const std::string& path);
// A log file past this size is moved to "<path>.1" (replacing the older copy) and begun
// anew, so that a long-used data folder stays bounded.
inline constexpr long long LOG_ROTATE_BYTES = 1 << 20;
// Rotates the file at `path` when it is larger than `limit` bytes; true when it did.
bool rotate_if_large(const std::string& path, long long limit = LOG_ROTATE_BYTES);
// Lines logged since the last call (kept for tests; at most the last 10,000).
std::string take_log_capture();

}  // namespace eng
