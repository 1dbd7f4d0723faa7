#pragma once
// The daily workout's start on the main menu: the workout tile with its silhouettes, the
// draw of four different games, and the popup that announces them, plays their icons in
// turn and enters the first game.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/random.h"
#include "engine/display.h"
#include "menus/mainmenu.h"

namespace sg {

constexpr double WORKOUT_POPUP_DELAY_MS = 1000;  // from the tap
constexpr double WORKOUT_LAUNCH_MS = 4800;       // from the popup's start
constexpr double WORKOUT_FADE_MS = 200;
constexpr double WORKOUT_ICON_STEP_MS = 850;
inline constexpr double WORKOUT_ICON_X[4] = {-140, -45, 45, 140};
inline constexpr const char* WORKOUT_SOUND = "sound/sparkle_long.mp3";
inline constexpr const char* WORKOUT_TITLE = "today's workout";
inline constexpr const char* WORKOUT_STARTING = "starting now!";

// n different game names of `games` in drawing order: each pick is a whole number from 1
// to the list's length; a name already drawn is drawn again. Fewer than n names in
// `games` gives all of them.
std::vector<std::string> draw_workout(int n, Random& rng, const std::vector<std::string>& games);
std::vector<std::string> draw_workout(int n);  // the app's source and all_games

// Types the string into the text one leading character a step, the first one step after
// the start delay.
void type_text(MenuShared& shared, eng::Text& text, const std::string& s, double start_delay, double step);

// The workout tile (group named "gsil") at (x, y) of the back group: label, three
// silhouettes ("sil1", "sil2", "sil4") and a hit area ("gsil_hit").
eng::GroupPtr make_workout_tile(eng::Group& back, double x, double y);
// The reveal's part: sets the tap handler (tap_workout) and silhouette 1 to alpha 1.
void arm_workout_tile(MenuShared& shared, eng::Group& tile);
// The tile's tap; returns whether it was accepted.
bool tap_workout(MenuShared& shared, eng::Group& tile);

// The popup (group named "wo" of the front group), its pieces held by name: "bg0",
// "front", "txt1", "txt2" and the eleven icons, each named by its field and carrying its
// game in props "game".
eng::GroupPtr make_workout_popup(MenuShared& shared, eng::Group& front);
eng::Group* find_workout_popup(eng::Group& front);
// The popup's icon of a game (null when absent).
eng::Group* popup_icon(eng::Group& popup, const std::string& game);
void place_workout_icons(eng::Group& popup);
void show_workout_popup(MenuShared& shared, eng::Group& front);
// Removes the popup with its icons (their handlers first).
void remove_workout_popup(eng::Group& front);

}  // namespace sg
