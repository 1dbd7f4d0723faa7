#pragma once
// Where the program's own files (pictures, sounds, music, data) are found: beside the binary
// when it runs from its build folder, else in the share folder of the prefix it was
// installed into, relative to the binary so that any prefix works.
#include <string>
#include <vector>

namespace eng {

// The folders looked in, in order, for a program whose binary is in `program_dir`.
std::vector<std::string> asset_dir_candidates(const std::string& program_dir);

// The first candidate that holds every one of the `needed` sub-folders; empty when none does.
std::string find_asset_dir(const std::vector<std::string>& candidates, const std::vector<std::string>& needed);

// What the program tells (and logs) when no candidate holds its files.
std::string missing_assets_message(const std::vector<std::string>& candidates, const std::vector<std::string>& needed);

}  // namespace eng
