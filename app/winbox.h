#pragma once
// The result box that closes every game, and its badge bookkeeping.
//
// A game ends with do_win(front_group, game_result). game_result is a json object:
// {"gamename": ..., "pass": bool, and the game's own counters} (spatial_num_errors,
// memory_symbols_missed, words_num_passes, numbers_num_passes, num_rounds, num_passes,
// num_loses, num_wins, under_limit).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display.h"

namespace sg {

// ---- badge bookkeeping (no engine) ----

// Badge level from a practice level: 1-3 bronze (1), 4-7 silver (2), 8 and up gold (3).
int badge_level_of(int practice_level);

struct GameOutcome {
  std::string line;  // the result line
  // An alert to show instead of the badge change: a missing counter or an unknown game.
  std::optional<std::string> alert_title, alert_text;
};

// The result line of a game and its badge rule applied to `badges` (the decoded
// sg_badges.json) at badge level L (1..3). An unknown game or a missing counter leaves
// every badge key as it was and asks for an alert.
GameOutcome apply_game_result(nlohmann::json& badges, const std::string& gamename, const nlohmann::json& result,
                              int L);

// One more completed workout in `badges`: overall_count + 1 and the highest rung it
// reaches (5, 25, 50 -> overall 1-3; 100, 200, 365 -> overall2 1-3), raised when above the
// stored level (latest follows). Returns the new count.
int count_workout(nlohmann::json& badges);

// "1 workout", "2 workouts", ...
std::string workout_count_line(int count);

// "wo" when a workout is under way, else "pr".
std::string current_gametype();

// ---- the box ----

// Builds the hidden box into `group` ("winbox_bg", "winbox_front") and does the badge and
// workout bookkeeping.
void make_winbox(eng::Group& group, const std::string& gametype, const std::string& gamename,
                 const nlohmann::json& result);
// Ends a game: builds the box and fades it in over 250 ms.
void do_win(eng::Group& group, const nlohmann::json& result);

// Minimised box centre y (only the strip with the title and the arrow stays on screen).
constexpr double WINBOX_MIN_Y = 412;
constexpr double WINBOX_MIN_Y_IPAD = 422;

}  // namespace sg
