#pragma once
// The app-wide tables of games: their names in menu order, their scenes, their number of
// difficulty levels, and the badge types and levels.
#include <map>
#include <string>
#include <vector>

namespace sg {

// The eleven games, in menu order.
inline const std::vector<std::string> ALL_GAMES = {"shapes",     "patterns", "spatial", "memory",
                                                   "words",      "numbers",  "logic",   "wordshapes",
                                                   "planning",   "memory2",  "sets"};

// The games of the first version; the others were added later and are filled into older
// files at start-up.
inline const std::vector<std::string> FIRST_GAMES = {"shapes", "patterns", "spatial", "memory", "words", "numbers"};
inline const std::vector<std::string> LATER_GAMES = {"logic", "wordshapes", "memory2", "planning", "sets"};

inline const std::map<std::string, int> NUM_DIFFS = {
    {"shapes", 10}, {"patterns", 10}, {"spatial", 10},  {"memory", 15},   {"words", 15}, {"numbers", 10},
    {"logic", 15},  {"wordshapes", 10}, {"planning", 15}, {"memory2", 15}, {"sets", 15}};

inline const std::map<std::string, std::string> WO_MAP = {
    {"shapes", "gamescreen_tangram"},       {"patterns", "gamescreen_colorshapes"},
    {"spatial", "gamescreen_cube"},         {"memory", "gamescreen_concentration"},
    {"words", "gamescreen_conundra"},       {"numbers", "gamescreen_conmath"},
    {"logic", "gamescreen_logic"},          {"wordshapes", "gamescreen_wordshapes"},
    {"planning", "gamescreen_slide"},       {"memory2", "gamescreen_memory2"},
    {"sets", "gamescreen_sets"}};

// Badge level names of levels 1 to 3.
inline const std::vector<std::string> BADGE_LEVELS = {"bronze", "silver", "gold"};
// The 13 badge types in the order of the badges grid, five to a row.
inline const std::vector<std::string> BADGE_TYPES = {"shapes",     "patterns", "spatial", "logic",   "overall",
                                                     "memory",     "words",    "numbers", "wordshapes",
                                                     "overall2",   "memory2",  "planning", "sets"};

constexpr int DEFAULT_LEVEL = 3;

// The number of levels of a game; 0 for a name outside the eleven.
inline int num_diffs_of(const std::string& game) {
  auto it = NUM_DIFFS.find(game);
  return it == NUM_DIFFS.end() ? 0 : it->second;
}

}  // namespace sg
