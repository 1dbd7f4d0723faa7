#pragma once
// Finds the asset paths a source file names: whole string literals that start with
// "graphics/", "sound/" or "music/" and end in a file extension. Literals that are only
// the first part of a name put together at run time ("graphics/pebble/pebble_emboss_",
// "graphics/cube/cube.", "graphics/shade/") are left out, and so is anything in comments.
#include <cctype>
#include <string>
#include <vector>

namespace asset_test {

inline bool is_asset_prefix(const std::string& s) {
  return s.rfind("graphics/", 0) == 0 || s.rfind("sound/", 0) == 0 || s.rfind("music/", 0) == 0;
}

inline bool has_file_extension(const std::string& s) {
  static const char* const EXTENSIONS[] = {".png", ".jpg", ".jpeg", ".mp3", ".ogg", ".wav"};
  for (const char* e : EXTENSIONS) {
    std::string ext = e;
    if (s.size() > ext.size() && s.compare(s.size() - ext.size(), ext.size(), ext) == 0) {
      // "graphics/.png" is a fragment, not a file.
      char before = s[s.size() - ext.size() - 1];
      return before != '/';
    }
  }
  return false;
}

// The string literals of C++ source text, comments skipped, escapes resolved for the
// simple cases (\" and \\). Raw strings are skipped.
inline std::vector<std::string> string_literals(const std::string& src) {
  std::vector<std::string> out;
  size_t i = 0, n = src.size();
  while (i < n) {
    char c = src[i];
    if (c == '/' && i + 1 < n && src[i + 1] == '/') {
      while (i < n && src[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
      size_t end = src.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
    } else if (c == 'R' && i + 1 < n && src[i + 1] == '"' &&
               (i == 0 || !(std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_'))) {
      size_t paren = src.find('(', i + 2);
      if (paren == std::string::npos) break;
      std::string close = ")" + src.substr(i + 2, paren - i - 2) + "\"";
      size_t end = src.find(close, paren);
      i = end == std::string::npos ? n : end + close.size();
    } else if (c == '\'') {
      ++i;
      while (i < n && src[i] != '\'' && src[i] != '\n') i += (src[i] == '\\') ? 2 : 1;
      ++i;
    } else if (c == '"') {
      std::string lit;
      ++i;
      while (i < n && src[i] != '"' && src[i] != '\n') {
        if (src[i] == '\\' && i + 1 < n) {
          lit += src[i + 1];
          i += 2;
        } else {
          lit += src[i++];
        }
      }
      ++i;
      out.push_back(lit);
    } else {
      ++i;
    }
  }
  return out;
}

// The asset files a source text names.
inline std::vector<std::string> asset_paths(const std::string& src) {
  std::vector<std::string> out;
  for (const std::string& lit : string_literals(src))
    if (is_asset_prefix(lit) && has_file_extension(lit)) out.push_back(lit);
  return out;
}

// "graphics/a.40.png" -> "graphics/a.40@2x.png".
inline std::string with_suffix(const std::string& path, const std::string& suffix) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

}  // namespace asset_test
