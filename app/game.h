#pragma once
// The game framework: what every game scene calls when it is created, shown, hidden and
// finished; the home, help and pass buttons with their tap guards and the "are you sure?"
// dialog; the home and help actions; cancelling a scene's timers and transitions.
//
// The front group of a game scene (the group of its controls, above the board) holds the
// buttons, the dialog and the result box as direct children, found by name:
// "home_button", "help_button", "pass_button", "areyousure_bg", "areyousure_front",
// "winbox_bg", "winbox_front". Button state lives in the object's props: "locked",
// "options" (a json object, {"gamename": ...}), "lock_time" (menu buttons).
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio.h"    // MUSIC_CHANNEL ... UNRESERVED_CHANNEL, QUIET1 ... QUIET6
#include "app/catalog.h"  // BADGE_LEVELS, BADGE_TYPES, WO_MAP, NUM_DIFFS
#include "app/util.h"     // srange
#include "engine/engine.h"

namespace sg {

// Names of badge levels 1 to 3, and the 13 badge types in the order of the badges grid.
inline const std::vector<std::string>& badge_levels = BADGE_LEVELS;
inline const std::vector<std::string>& badge_types = BADGE_TYPES;

// The tap or touch handler of backdrops and fixed pieces: swallows the event.
inline constexpr auto do_nothing = [](auto&) { return true; };

// A button's action: called with the button that ran it and its tap event.
using ButtonAction = std::function<bool(eng::DisplayObject& button, eng::TapEvent& event)>;

constexpr double BUTTON_LOCK_MS = 1000;

// The child of `group` with this name (direct children only), or null.
eng::ObjPtr child_named(eng::Group& group, const std::string& name);

// A plate button named `name`, centred on (x, y): the plate image (90 x 36, alpha 0.5,
// "<name>_plate") under its dark brown label in the thin font ("<name>_label").
std::shared_ptr<eng::Group> plate_button(eng::Group& parent, const std::string& name, const std::string& plate,
                                         const std::string& label, double x, double y, double label_size);

// Press feedback of guarded buttons: (+1, +1) over 50 ms and back over 250 ms, alpha to
// min(1, 1.5 alpha) and back. Menu buttons (touch_button_mm) use the factor 0.8.
void press_feedback(eng::DisplayObject& button, double alpha_factor = 1.5);

// The tap guard. Ignores the tap while the button is locked; otherwise locks it for
// 1000 ms, gives press feedback and then either shows the "are you sure?" dialog of the
// button's parent (confirm) or runs the action at once. Returns the action's result when
// it ran at once, nothing otherwise.
std::optional<bool> setup_onetime_button(eng::DisplayObject& button, eng::TapEvent& event, const ButtonAction& action,
                                         bool confirm);

// Press feedback for menu and overlay buttons, as their touch handler: at most once per
// clock second (the button's "lock_time"). Returns false: the touch goes on.
bool touch_button_mm(eng::DisplayObject& button, eng::TouchEvent& event);

// The home button (and the help button) with options {"gamename": ...}; the pass button
// with the game's own pass action. Both ask first when confirm_pass is on as they are made.
void add_home_button(eng::Group& group, const nlohmann::json& options);
void add_pass_button(eng::Group& group, ButtonAction pass_action);

// Dims the tapped object's scene and goes to the main menu 250 ms later (slide right,
// 400 ms). Once a scene is on its way out, further calls do nothing.
bool home_action(eng::DisplayObject& button, eng::TapEvent& event);
// Opens the help overlay for the gamename of the button's options.
bool help_action(eng::DisplayObject& button, eng::TapEvent& event);
// Opens the help overlay ("instructions", zoom 200 ms, modal) for one game.
void open_help(const std::string& gamename);

// The scene view that holds `obj`: going up from `obj` (at most 20 levels), the first
// object whose parent's parent is the stage. Null when there is none.
eng::Group* scene_view_of(eng::DisplayObject& obj);
// Inserts the home action's grey dim rectangle (bgX x bgY2, alpha 0.35) into the scene
// view that holds `obj`; returns it, or null when `obj` is not inside a scene.
eng::ObjPtr dim_scene_of(eng::DisplayObject& obj);
// True once the scene holding `obj` has started to leave (home action, way on).
bool scene_is_leaving(eng::DisplayObject& obj);
void mark_scene_leaving(eng::DisplayObject& obj);

// The game of the front group `group` is decided (won or passed), whether or not its result
// box has come yet: an open "are you sure?" dialog closes (its "yes" no longer acts) and a
// confirmed button of the group opens none from now on. do_win marks it too.
void mark_game_over(eng::Group& group);
bool game_is_over(eng::Group& group);

// Builds the hidden "are you sure?" dialog into the front group (again on top, when it
// is already there).
void build_dialog(eng::Group& group);
// Shows the dialog of `group` for a tapped button; false when the group has none yet.
bool show_dialog(eng::Group& group, eng::DisplayObject& tapped, const ButtonAction& action);

void cancel_all_timers(const std::vector<eng::TimerHandle>* timers);
void cancel_all_transitions(const std::vector<eng::TransitionHandle>* transitions);

// The scene hooks.
void refresh_settings();
void enter_scene(const std::string& gamename, eng::Group& group);
void exit_scene(const std::vector<eng::TimerHandle>* timers, const std::vector<eng::TransitionHandle>* transitions);
inline void exit_scene(const std::vector<eng::TimerHandle>& timers, const std::vector<eng::TransitionHandle>& transitions) {
  exit_scene(&timers, &transitions);
}

// The scene name of a game ("" for a name outside the eleven).
std::string scene_of(const std::string& gamename);
// The level a game scene plays at: wo_diff in a workout, else pr_diff (of scene_state).
int current_level(const std::string& gamename);

}  // namespace sg
