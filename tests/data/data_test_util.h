#pragma once
// Helpers shared by the data tests.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace data_test {

// The shipped modules, in the source tree (the build folder holds the same copies).
inline std::string shipped_dir() { return std::string(SERENIGMA_SOURCE_DIR) + "/data"; }

// A scratch folder for broken modules, emptied on creation. Each test runs in its own
// process (and several at once), so the folder carries the process id.
inline std::string scratch_dir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("serenigma_data_test_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "words");
  return dir.string();
}

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

}  // namespace data_test
