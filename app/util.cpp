/*
 * Writes json values as log lines or one-line literals, searches json lists and maps for plain
 * values, and builds integer ranges. tostring and val_to_str call each other, so nested tables are
 * followed by recursion down to the leaves. No state is kept between calls; what rPrint has left
 * of its item budget travels in its return value.
 */
#include "app/util.h"

#include <cctype>

#include "engine/log.h"

namespace sg {

using nlohmann::json;

std::vector<std::string> string_to_table(const std::string& text) {
  std::vector<std::string> out;
  out.reserve(text.size());
  for (char c : text) out.emplace_back(1, c);
  return out;
}

namespace {

std::string type_name_of(const json& v) {
  if (v.is_null()) return "nil";
  if (v.is_boolean()) return "boolean";
  if (v.is_number()) return "number";
  if (v.is_string()) return "string";
  return "table";
}

std::string plain_text(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "nil";
  return v.dump();
}

bool is_identifier(const std::string& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Accepts "1" up to "999999999" with no leading zero. The length limit keeps stoul and stoll in
// tostring from overflowing, and "01" stays a string key.
bool is_index_key(const std::string& s) {
  return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
         s[0] != '0';
}

}  // namespace

// Each leaf costs 1 and table lines cost nothing. With limit 2 and [7,8,9], two leaves bring it to
// 0, the third call logs the error and returns -1, and that negative value breaks every enclosing
// loop, so the error appears once.
int rPrint(const json& value, int limit, const std::string& indent) {
  if (limit < 1) {
    eng::log_line("ERROR: Item limit reached.");
    return limit - 1;
  }
  if (!value.is_structured()) {
    eng::log_line(indent + type_name_of(value) + " " + plain_text(value));
    return limit - 1;
  }
  eng::log_line(indent + "table");
  if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) {
      limit = rPrint(value[i], limit, indent + "\t[" + std::to_string(i + 1) + "]");
      if (limit < 0) break;
    }
  } else {
    for (const auto& [k, v] : value.items()) {
      limit = rPrint(v, limit, indent + "\t[" + k + "]");
      if (limit < 0) break;
    }
  }
  return limit;
}

std::optional<int> indexOf(const json& list, const json& value) {
  if (!list.is_array()) return std::nullopt;
  if (value.is_structured()) return std::nullopt;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int>(i) + 1;
  return std::nullopt;
}

bool contains(const json& t, const json& value) {
  if (!t.is_structured() || value.is_structured()) return false;
  for (const auto& v : t)
    if (v == value) return true;
  return false;
}

std::string val_to_str(const json& v) {
  if (v.is_string()) {
    std::string s;
    for (char c : v.get_ref<const std::string&>()) {
      if (c == '\n')
        s += "\\n";
      else
        s += c;
    }
    // Text with double quotes but no single ones is wrapped in single quotes and needs no escapes;
    // otherwise double quotes wrap it and inner ones get a backslash.
    bool dq = s.find('"') != std::string::npos, sq = s.find('\'') != std::string::npos;
    if (dq && !sq) return "'" + s + "'";
    std::string out = "\"";
    for (char c : s) {
      if (c == '"') out += '\\';
      out += c;
    }
    return out + "\"";
  }
  if (v.is_structured()) return tostring(v);
  return plain_text(v);
}

std::string key_to_str(const json& k) {
  if (k.is_string() && is_identifier(k.get<std::string>())) return k.get<std::string>();
  return "[" + val_to_str(k) + "]";
}

std::string tostring(const json& t) {
  if (!t.is_structured()) return val_to_str(t);
  std::vector<std::string> parts;
  if (t.is_array()) {
    for (const auto& v : t) parts.push_back(val_to_str(v));
  } else {
    size_t n = 0;
    while (t.contains(std::to_string(n + 1))) {
      parts.push_back(val_to_str(t[std::to_string(n + 1)]));
      ++n;
    }
    // {"1":7,"2":8,"4":9} gives n = 2, so keys 1 and 2 are skipped here and "4" turns into a
    // number: {7,8,[4]=9}.
    for (const auto& [k, v] : t.items()) {
      if (is_index_key(k) && std::stoul(k) <= n) continue;
      json key = is_index_key(k) ? json(std::stoll(k)) : json(k);
      parts.push_back(key_to_str(key) + "=" + val_to_str(v));
    }
  }
  std::string out = "{";
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
  return out + "}";
}

std::vector<int> srange(int a, int b, int step) {
  if (step <= 0) {
    eng::log_line("srange: step must be positive, got " + std::to_string(step));
    return {};
  }
  // srange(6, 1, 2) reverses 1, 3, 5 into 5, 3, 1, so a falling range need not start at a.
  if (b < a) return reverse(srange(b, a, step));
  std::vector<int> out;
  if (static_cast<long long>(b) - a < step) return out;
  // The counter is a long long because i + step can pass the int maximum when b is close to it.
  for (long long i = a; i <= b; i += step) out.push_back(static_cast<int>(i));
  return out;
}

}  // namespace sg
