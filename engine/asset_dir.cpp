/*
 * Composes the candidate folders as text, probes the disk for the first complete one, and words
 * the failure from the same two lists.
 */
#include "engine/asset_dir.h"

#include <filesystem>
#include <system_error>

namespace eng {

std::vector<std::string> asset_dir_candidates(const std::string& program_dir) {
  // An empty path becomes ".", because an empty string from find_asset_dir means that nothing was
  // found.
  const std::filesystem::path bin = program_dir.empty() ? std::filesystem::path(".") : std::filesystem::path(program_dir);
  return {bin.lexically_normal().string(), (bin / SERENIGMA_SHARE_FROM_BIN).lexically_normal().string()};
}

std::string find_asset_dir(const std::vector<std::string>& candidates, const std::vector<std::string>& needed) {
  for (const auto& dir : candidates) {
    bool all = true;
    for (const auto& sub : needed) {
      // With an error code, a folder that cannot be examined counts as missing instead of
      // throwing.
      std::error_code ec;
      if (!std::filesystem::is_directory(std::filesystem::path(dir) / sub, ec)) {
        all = false;
        break;
      }
    }
    if (all) return dir;
  }
  return "";
}

std::string missing_assets_message(const std::vector<std::string>& candidates, const std::vector<std::string>& needed) {
  std::string folders;
  // For example, {"a", "b"} gives "a/, b/".
  for (const auto& sub : needed) folders += (folders.empty() ? "" : ", ") + sub + "/";
  std::string text = "Cannot find the program's files (" + folders + "); looked in:";
  for (const auto& dir : candidates) text += "\n  " + dir;
  return text;
}

}  // namespace eng
