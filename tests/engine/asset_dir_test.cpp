// Which folder the program takes its files from: beside the binary (the build folder) before
// the installed share folder, and only a folder that holds every sub-folder it loads from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/asset_dir.h"

namespace fs = std::filesystem;

TEST(AssetDir, CandidatesAreBesideTheBinaryThenTheShareFolderOfItsPrefix) {
  // The share folder hangs off the parent of the binary's folder: /opt/sg/bin gives the prefix
  // /opt/sg.
  EXPECT_EQ(eng::asset_dir_candidates("/opt/sg/bin"), (std::vector<std::string>{"/opt/sg/bin", "/opt/sg/share/serenigma"}));
  // A trailing slash stays in the first candidate but must not shift the prefix, which would give
  // /opt/sg/bin/share/serenigma.
  EXPECT_EQ(eng::asset_dir_candidates("/opt/sg/bin/"), (std::vector<std::string>{"/opt/sg/bin/", "/opt/sg/share/serenigma"}));
  // An empty folder name falls back to paths relative to the working directory.
  EXPECT_EQ(eng::asset_dir_candidates(""), (std::vector<std::string>{".", "../share/serenigma"}));
}

TEST(AssetDir, TheFirstFolderHoldingEverySubFolderIsTaken) {
  // The process id keeps test runs at the same time from deleting each other's tree.
  const fs::path root = fs::temp_directory_path() / ("sg_asset_dir_" + std::to_string(::getpid()));
  const std::vector<std::string> needed = {"graphics", "sound"};
  struct Case {
    const char* what;
    std::vector<std::string> bin, share;  // sub-folders made in each
    const char* expected;                 // "bin", "share" or "" (none)
  };
  const Case cases[] = {
      {"a build folder", {"graphics", "sound"}, {}, "bin"},
      {"an installed copy", {}, {"graphics", "sound"}, "share"},
      {"both: the build folder wins", {"graphics", "sound"}, {"graphics", "sound"}, "bin"},
      {"a part beside the binary is passed over", {"graphics"}, {"graphics", "sound"}, "share"},
      {"parts in each are not enough", {"graphics"}, {"sound"}, ""},
      {"nothing at all", {}, {}, ""},
  };
  for (const auto& c : cases) {
    // Folders left from the case before would count: the first case's bin would also win the
    // second.
    fs::remove_all(root);
    const fs::path bin = root / "bin", share = root / "share/serenigma";
    // bin exists in every case, but share is made only when it has sub-folders, so a candidate
    // that does not exist is tried too.
    fs::create_directories(bin);
    for (const auto& s : c.bin) fs::create_directories(bin / s);
    for (const auto& s : c.share) fs::create_directories(share / s);
    const std::string found = eng::find_asset_dir(eng::asset_dir_candidates(bin.string()), needed);
    const std::string expected = c.expected == std::string("bin") ? bin.string() : c.expected == std::string("share") ? share.string() : "";
    EXPECT_EQ(found, expected) << c.what;
  }
  // A file where a folder should be does not count.
  fs::remove_all(root);
  // graphics is a real folder, so only sound can rule this candidate out.
  fs::create_directories(root / "bin/graphics");
  { std::ofstream(root / "bin/sound") << "x"; }
  EXPECT_EQ(eng::find_asset_dir({(root / "bin").string()}, needed), "");
  const std::string message = eng::missing_assets_message({"/a/bin", "/a/share/serenigma"}, needed);
  EXPECT_EQ(message, "Cannot find the program's files (graphics/, sound/); looked in:\n  /a/bin\n  /a/share/serenigma");
  // EXPECT_EQ goes on after a failure, so this clean-up still runs.
  fs::remove_all(root);
}
