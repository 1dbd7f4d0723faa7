/*
 * Reads whole data files afresh on each call and hands back their content, or nothing after a log
 * line. JSON takes one of two ways: into a self-contained nlohmann tree, or into a simdjson
 * document whose memory belongs to the caller's parser. whole_number reads values out of the
 * second kind, and plain text comes back line by line.
 */
#include "data/module_files.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "data/module_json.h"
#include "engine/cli.h"
#include "engine/log.h"

namespace sg::data {

std::string modules_dir() { return eng::program_dir() + "/data"; }

std::optional<nlohmann::json> read_json_module(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    eng::log_line("data: cannot open " + path);
    return std::nullopt;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  auto doc = nlohmann::json::parse(buf.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    eng::log_line("data: " + path + " is not valid JSON");
    return std::nullopt;
  }
  return doc;
}

std::optional<simdjson::dom::element> parse_module_file(simdjson::dom::parser& parser, const std::string& path) {
  // This buffer may go when the function returns: the DOM parser keeps its own copy of the
  // strings, so the element depends only on the parser.
  simdjson::padded_string text;
  if (simdjson::padded_string::load(path).get(text) != simdjson::SUCCESS) {
    eng::log_line("data: cannot open " + path);
    return std::nullopt;
  }
  simdjson::dom::element doc;
  if (parser.parse(text).get(doc) != simdjson::SUCCESS) {
    eng::log_line("data: " + path + " is not valid JSON");
    return std::nullopt;
  }
  return doc;
}

std::optional<int64_t> whole_number(simdjson::dom::element e) {
  switch (e.type()) {
    case simdjson::dom::element_type::INT64: return e.get_int64().value_unsafe();
    // simdjson reports this type only for values too large for int64_t, such as
    // 9223372036854775808.
    case simdjson::dom::element_type::UINT64: return std::numeric_limits<int64_t>::max();
    default: return std::nullopt;
  }
}

std::optional<std::vector<std::string>> read_text_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    eng::log_line("data: cannot open " + path);
    return std::nullopt;
  }
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // Binary mode leaves the carriage return of a CRLF line end in place, so it is removed here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace sg::data
