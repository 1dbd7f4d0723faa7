#pragma once
// The program's log: every line goes to stderr and, once a log file is set, to that file.
#include <string>

namespace eng {

// Control characters of the text but the tab (newlines too) are written escaped ("\n",
// "\x1b"), so that no value logged can forge a line or drive a terminal.
void log_line(const std::string& text);
std::string escape_controls(const std::string& text);
// Appends further lines to this file too (the data folder's log). Empty path: stderr only.
// A path that holds no regular file (a pipe, a device) is not written to: one line on
// stderr says so.
void set_log_file(const std::string& path);
// Opens a log for appending (created when absent) without waiting; -1 with the reason when
// it cannot be opened or is no regular file.
int open_log_for_append(const std::string& path, std::string* why = nullptr);
// Writes all of `bytes` to `fd`, going on after short or interrupted writes; false (errno
// set) on failure.
bool write_whole(int fd, const std::string& bytes);
// A log file past this size is moved to "<path>.1" (replacing the older copy) and begun
// anew, so that a long-used data folder stays bounded.
inline constexpr long long LOG_ROTATE_BYTES = 1 << 20;
// Rotates the file at `path` when it is larger than `limit` bytes; true when it did.
bool rotate_if_large(const std::string& path, long long limit = LOG_ROTATE_BYTES);
// Lines logged since the last call (kept for tests; at most the last 10,000).
std::string take_log_capture();

}  // namespace eng
