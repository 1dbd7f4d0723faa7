#pragma once
// The data folder's JSON reader for modules that a scene loads while it is built: the whole
// file parsed at once into the parser's own memory, no tree of values to build and free.
// Only the data/ sources include this.
#include <cstdint>
#include <optional>
#include <string>

#include <simdjson.h>

namespace sg::data {

// The module at `path` parsed by `parser` (valid while the parser lives and parses nothing
// else), or nothing, with a log line, when the file is missing or not JSON.
std::optional<simdjson::dom::element> parse_module_file(simdjson::dom::parser& parser, const std::string& path);

// A whole number of the document, or nothing for any other value. Whole numbers beyond the
// 64-bit signed range come back as its largest value (out of range for every caller).
std::optional<int64_t> whole_number(simdjson::dom::element e);

}  // namespace sg::data
