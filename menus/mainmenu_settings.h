#pragma once
// The main menu's settings panel (volumes, the daily reminder and its time, rating, the
// confirm-before-pass switch) and the reminder's time picker.
//
// The panel is built once, hidden, into the menu's front group (make_settings_panel), and
// then only shown and hidden. The module remembers the last panel built; every object is
// held weakly, so calls after the menu is gone do nothing.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/widgets/picker_wheel.h"
#include "engine/widgets/push_button.h"
#include "engine/widgets/slider.h"

namespace sg {

inline constexpr const char* TILE_SOUND = "sound/tile3.mp3";
constexpr double SETTINGS_FADE_MS = 250;
constexpr double TIME_TILE_FADE_MS = 200;
constexpr double FLIP_MS = 250;

// ---- the time of day, apart from the screen ----

// "6:05pm" for (18, 5); "oops!" without an hour; a missing minute reads as 0.
std::string format_time_12h(std::optional<int> hour, std::optional<int> minute);

// The wheels' labels for a stored 24-hour time: {"6", "05", "PM"} for 18:05.
struct TimeLabels {
  std::string hour, minute, ampm;
};
TimeLabels time_labels(int hour, int minute);

struct Time24 {
  int hour = 0, minute = 0;
  bool operator==(const Time24&) const = default;
};
// The 24-hour time of the wheels' labels: "12" "30" "AM" is 0:30, "12" "30" "PM" 12:30.
// A third label other than "AM" or "PM" is logged as "ERROR AMPM" and taken as AM. Nothing
// when the hour or minute label is not a number in range (logged).
std::optional<Time24> time_from_labels(const std::string& h, const std::string& m, const std::string& p);

// A released slider's value: a number from 0 to 100, or 50 when it is none or outside.
double slider_volume(std::optional<double> v);

// The time picker's white box spans x from PICKER_BOX_RIGHT - PICKER_BOX_W to
// PICKER_BOX_RIGHT; the wheels and "Accept" keep their places relative to its right edge.
constexpr double PICKER_BOX_W = 320;
constexpr double PICKER_BOX_RIGHT = 260;
// How far the whole picker moves right so that its box lies inside the visible screen
// (left edge and width in content units): 0 when it already does.
double time_picker_shift(double screen_left, double screen_width);

// ---- the panel ----

// Weak handles of the panel's pieces (the names of the objects are the same).
struct SettingsPanel {
  std::weak_ptr<eng::Rect> settings_bg;        // the dimmer
  std::weak_ptr<eng::Group> settings_front;    // the paper sheet and everything on it
  std::weak_ptr<eng::Group> timetxt;           // the time tile (image and text)
  std::weak_ptr<eng::Text> timetxt_text;
  std::weak_ptr<eng::Slider> music_slider, sound_slider;
  // Yes/no tiles; their state is the field "status" of their props (true = yes).
  std::weak_ptr<eng::Group> reminder_switch, rate_switch, confirm_switch;
  std::weak_ptr<eng::Group> close_button;
  // The open time picker (all empty while it is closed).
  std::weak_ptr<eng::Group> timewheel;
  std::weak_ptr<eng::Rect> bgbg, bg;
  std::weak_ptr<eng::PickerWheel> picker;
  std::weak_ptr<eng::PushButton> btn;
  eng::TransitionHandle bg_fade, front_fade, time_fade;
};

// Builds the dimmer and the panel, both at alpha 0, into the menu's front group, from the
// stored settings.
void make_settings_panel(eng::Group& front);
// The panel fades in (dimmer to 0.25, panel to 1) over 250 ms, showing the stored values.
void show_settings();
// Sets the sliders, switches and time tile to the stored values.
void sync_settings_panel();
// Both fade to alpha 0 over 250 ms.
void hide_settings();
// The panel last built (its handles may have expired).
SettingsPanel& settings_panel();

// Slider actions, on release.
void on_music_slider(std::optional<double> v);
void on_sound_slider(std::optional<double> v);
// Switch actions (the tiles' taps).
void toggle_reminder();
void tap_rate();
void toggle_confirm();

// The time tile's tap: opens the picker at the stored time, above everything in the scene.
void open_time_picker();
// "Accept": stores the wheels' time (24-hour), reschedules the reminders, closes the picker.
void accept_time();
// Closes the open picker without storing anything; the panel stays open beneath.
void close_time_picker();

// Keys for the panel: with the picker open, Escape closes it unchanged and Return is
// "Accept"; otherwise Escape is "close" while the panel shows. True when the key acted.
bool settings_key(const std::string& key);

}  // namespace sg
