#pragma once
// Reading the data modules that sit beside the program in its data/ folder. Nothing here
// caches: every call reads the file afresh, so a scene holds its data only while it lives.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sg::data {

// The data/ folder beside the running program (the build folder or the install folder).
std::string modules_dir();

// The file parsed as JSON, or nothing (with a log line) when it is missing or malformed.
std::optional<nlohmann::json> read_json_module(const std::string& path);

// The file's lines without line ends, or nothing (with a log line) when it cannot be read.
std::optional<std::vector<std::string>> read_text_lines(const std::string& path);

}  // namespace sg::data
