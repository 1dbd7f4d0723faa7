/*
 * Builds the settings panel and its time picker, and writes what the user changes to the settings
 * files. One SettingsPanel record holds weak handles to the display objects, which the display
 * tree owns; the handlers lock a handle and give up when the object is gone. make_settings_panel
 * must run first and leaves the panel in place but transparent, after which show_settings and
 * hide_settings just fade it. A change goes through update_general or update_notifications, then
 * on to the audio channels or the notification schedule. Each opening reads the files again, so
 * the controls start from what is stored.
 */
#include "menus/mainmenu_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "app/app.h"
#include "app/audio.h"
#include "app/game.h"
#include "app/reminder.h"
#include "app/state_files.h"
#include "app/util.h"
#include "engine/log.h"

namespace sg {

using nlohmann::json;

namespace {

// One panel exists at a time: make_settings_panel replaces the whole record, and handles to an
// earlier panel are forgotten with it.
SettingsPanel g_panel;

const eng::Color TITLE_GREY = eng::Color::grey(80 / 255.0);
const eng::Color LABEL_GREY = eng::Color::grey(120 / 255.0);
const eng::Color SMALL_PRINT_GREY = eng::Color::grey(160 / 255.0);
const eng::Color TIME_TEXT = eng::Color::rgb255(80, 70, 70);

constexpr const char* YESNO_TILE_SHEET = "graphics/mainmenu/yesno_tile.sprite.50.png";
constexpr const char* YESNO_SHADOW_SHEET = "graphics/mainmenu/yesno_tilesh.sprite.50.png";

// A whole number as a json integer, any other number as it is.
json volume_json(double v) {
  // So 40.0 is written as 40 and 37.5 stays 37.5. The callers pass values from slider_volume, 0 to
  // 100, which fit an int.
  if (std::floor(v) == v) return json(static_cast<int>(v));
  return json(v);
}

void play_tile_sound() {
  if (auto& audio = app().services().audio) audio->play(TILE_SOUND, 0);
}

void send_event(const std::string& category, const std::string& action, const std::string& label) {
  if (auto& an = app().services().analytics) an->event(category, action, label);
}

// ---- yes/no tiles ----

std::vector<eng::SpriteSequence> flip_sequences() {
  // The two sequences are the same ten frames in opposite order, so the end of one is the start of
  // the other. Tile and shadow share them and stay in step.
  return {{"flip_f", srange(1, 10), FLIP_MS, 1}, {"flip_r", srange(10, 1), FLIP_MS, 1}};
}

// Plays the flip towards "yes" (forward) or back to "no" on both sprites of a tile.
void flip(eng::Group& tile, bool forward) {
  for (const auto& child : tile.children()) {
    // The kind is checked before the cast, since static_cast does not verify the type. Children
    // that are not sprites are left alone.
    if (child->kind != eng::Kind::Sprite) continue;
    auto& s = static_cast<eng::Sprite&>(*child);
    s.set_sequence(forward ? "flip_f" : "flip_r");
    s.play();
  }
}

// A tile at rest on "no" (frame 1), over its shadow; flipped to "yes" when `yes`.
eng::GroupPtr make_yesno_tile(eng::Group& parent, double x, double y, bool yes, const std::string& name) {
  auto g = eng::new_group(&parent);
  g->x = x;
  g->y = y;
  g->name = name;
  eng::SpriteSheet tile_sheet{YESNO_TILE_SHEET, 50, 50, 10, 200, 150};
  eng::SpriteSheet shadow_sheet{YESNO_SHADOW_SHEET, 50, 50, 10, 200, 150};
  // The shadow is made first so that the tile lies over it.
  auto shadow = eng::new_sprite(g.get(), shadow_sheet, flip_sequences(), 50, 50);
  shadow->alpha = 0.5;
  shadow->name = "yesno_shadow";
  auto tile = eng::new_sprite(g.get(), tile_sheet, flip_sequences(), 50, 50);
  tile->name = "yesno_tile";
  shadow->set_sequence("flip_f");
  tile->set_sequence("flip_f");
  // The status in props is the switch's logical state; the frames merely show it. Code that
  // changes one has to change the other, as toggle_switch and show_switch do.
  g->props["status"] = yes;
  if (yes) flip(*g, true);
  return g;
}

bool status_of(const eng::Group& tile) {
  auto it = tile.props.find("status");
  // A missing or non-boolean status reads as "no".
  return it != tile.props.end() && it->is_boolean() && it->get<bool>();
}

// Flips a switch to the other side and returns its new status (false when it is gone).
bool toggle_switch(const std::shared_ptr<eng::Group>& tile) {
  // The tile is dereferenced without a test, so callers lock their weak handle and return early
  // when it is empty.
  bool now = !status_of(*tile);
  flip(*tile, now);
  tile->props["status"] = now;
  return now;
}

std::shared_ptr<eng::Text> row_label(eng::Group& panel, const std::string& text, double y, const std::string& name) {
  auto t = eng::new_text(&panel, text, app().scene_state.font_HNL, 16);
  t->color = LABEL_GREY;
  t->anchorX = 1;  // right edge at x 120
  t->x = 120;
  t->y = y;
  t->name = name;
  return t;
}

eng::TransitionHandle fade(const std::shared_ptr<eng::DisplayObject>& obj, eng::TransitionHandle previous, double alpha,
                           double ms) {
  eng::Engine& e = app().engine;
  // The running fade is stopped first, or two tweens would pull the same alpha in different
  // directions when the panel is opened and closed quickly. The caller has to store the returned
  // handle, as it is the "previous" of the next call.
  e.cancel(previous);
  eng::Tween tw;
  tw.alpha = alpha;
  tw.time = ms;
  return e.to(obj, std::move(tw));
}

// The group of the scene that holds the front group: the object whose parent's parent is
// the stage (the scene's view), or the top of the tree when there is no stage above.
eng::Group* scene_root_of(eng::Group* g) {
  // Climbs until the object is a child or grandchild of the stage. A null start returns null, and
  // the limit of 64 steps ends the walk in any tree.
  for (int i = 0; g && i < 64; ++i) {
    eng::Group* p = g->parent();
    if (!p || p->is_stage) return g;
    if (p->parent() && p->parent()->is_stage) return g;
    g = p;
  }
  return g;
}

void install_swallow(eng::DisplayObject& obj) {
  obj.on_tap = do_nothing;
  obj.on_touch = do_nothing;
}

std::string lower(std::string s) {
  // The cast to unsigned char matters because std::tolower is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A whole number in lo..hi from a label of digits only.
std::optional<int> label_number(const std::string& s, int lo, int hi) {
  // The length limit keeps std::stoi from overflowing, and the digit check keeps it from throwing.
  // Leading zeros are fine: "05" gives 5. Signs and spaces are refused.
  if (s.empty() || s.size() > 3) return std::nullopt;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  int v = std::stoi(s);
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

// ---- the time of day ----

std::string format_time_12h(std::optional<int> hour, std::optional<int> minute) {
  // A missing hour shows as "oops!" whatever the minute is, while a missing minute counts as 0.
  if (!hour) return "oops!";
  const int h = *hour, m = minute.value_or(0);
  const std::string suffix = h < 12 ? "am" : "pm";
  // Hours are taken as 0 to 23 and not checked. 0 and 12 both show as 12, so 0:05 reads "12:05am",
  // 12:00 reads "12:00pm" and 13:07 reads "1:07pm".
  const int shown = (h == 0 || h == 12) ? 12 : (h > 12 ? h - 12 : h);
  const std::string min = (m < 10 ? "0" : "") + std::to_string(m);
  return std::to_string(shown) + ":" + min + suffix;
}

TimeLabels time_labels(int hour, int minute) {
  TimeLabels l;
  l.ampm = hour < 12 ? "AM" : "PM";
  // The same conversion as format_time_12h, but in the spelling of the wheels: 0:05 gives "12",
  // "05" and "AM". open_time_picker looks these strings up among the wheel labels, so the padding
  // of the minute must match there.
  const int shown = (hour == 0 || hour == 12) ? 12 : (hour > 12 ? hour - 12 : hour);
  l.hour = std::to_string(shown);
  l.minute = (minute < 10 ? "0" : "") + std::to_string(minute);
  return l;
}

std::optional<Time24> time_from_labels(const std::string& h, const std::string& m, const std::string& p) {
  // The way back from time_labels. The hour must be 1 to 12 and the minute 0 to 59, otherwise the
  // caller gets no time and stores nothing.
  auto hour = label_number(h, 1, 12);
  auto minute = label_number(m, 0, 59);
  if (!hour || !minute) {
    eng::log_line("time picker: labels \"" + h + "\" \"" + m + "\" are not a time; nothing stored");
    return std::nullopt;
  }
  Time24 t{*hour, *minute};
  if (p == "PM") {
    // 12 stays 12 in the afternoon and becomes 0 in the morning: "1" "07" "PM" gives 13:07, "12"
    // "30" "PM" gives 12:30 and "12" "30" "AM" gives 0:30. A third label that is neither AM nor PM
    // is logged and treated as AM.
    if (t.hour < 12) t.hour += 12;
  } else {
    if (p != "AM") eng::log_line("ERROR AMPM");
    if (t.hour == 12) t.hour = 0;
  }
  return t;
}

double slider_volume(std::optional<double> v) {
  // isfinite is needed for NaN, which would pass both range comparisons.
  if (!v || !std::isfinite(*v) || *v < 0 || *v > 100) {
    eng::log_line("settings: slider value " + (v ? std::to_string(*v) : std::string("none")) +
                  " is not a volume from 0 to 100; using 50");
    return 50;
  }
  return *v;
}

double time_picker_shift(double screen_left, double screen_width) {
  const double left = PICKER_BOX_RIGHT - PICKER_BOX_W;
  // A screen that starts 30 to the right of the box's usual left edge gives a shift of 30. One
  // that starts further left gives 0 and the box keeps its place.
  double dx = std::max(0.0, screen_left - left);
  // A screen narrower than the box (none is) keeps its left edge in view.
  const double right = screen_left + screen_width;
  // Reached when the box would pass the screen's right edge. If the box fits, the larger value is
  // the one that lines up the right edges, and it can be negative, moving the box left. If it does
  // not fit, the larger value lines up the left edges.
  if (PICKER_BOX_RIGHT + dx > right) dx = std::max(screen_left - left, right - PICKER_BOX_RIGHT);
  return dx;
}

// ---- the panel ----

SettingsPanel& settings_panel() { return g_panel; }

// A volume that could not be saved is not applied either: the channels keep the stored one.
void on_music_slider(std::optional<double> v) {
  const double vol = slider_volume(v);
  if (vol == 0) send_event("options", "music", "off");
  App& a = app();
  // The file is written first and its result decides what is heard. When the save fails, the
  // stored volume is read back and applied in place of the slider's.
  const bool kept = update_general(a.storage(), [&](json& g) { g["music_volume"] = volume_json(vol); });
  const double applied = kept ? vol : load_general(a.storage())["music_volume"].get<double>();
  // The volume goes in the third argument for the music channel and in the second for the effect
  // channels; the other one is 0.
  if (auto& audio = a.services().audio) audio->set_volume(MUSIC_CHANNEL, channel_volume(MUSIC_CHANNEL, 0, applied));
}

void on_sound_slider(std::optional<double> v) {
  const double vol = slider_volume(v);
  if (vol == 0) send_event("options", "sound", "off");
  App& a = app();
  const bool kept = update_general(a.storage(), [&](json& g) { g["sound_volume"] = volume_json(vol); });
  const double applied = kept ? vol : load_general(a.storage())["sound_volume"].get<double>();
  // The upper bound is included, as channels are numbered up to NUM_AUDIO_CHANNELS. Every effect
  // channel gets the new volume, so sounds on any of them follow the slider.
  if (auto& audio = a.services().audio)
    for (int ch = SFX_CHANNEL; ch <= NUM_AUDIO_CHANNELS; ++ch) audio->set_volume(ch, channel_volume(ch, applied, 0));
}

void toggle_reminder() {
  // No reminder switch is made on the desktop build, so the handle is empty there and nothing is
  // stored or scheduled.
  auto tile = g_panel.reminder_switch.lock();
  if (!tile) return;
  App& a = app();
  play_tile_sound();
  const bool on = toggle_switch(tile);
  // The time of day matters just while the reminder is on, so its tile fades in or out with the
  // switch. The handle is kept so that a quick second tap stops this fade before it starts its
  // own.
  if (auto tt = g_panel.timetxt.lock()) g_panel.time_fade = fade(tt, g_panel.time_fade, on ? 1 : 0, TIME_TILE_FADE_MS);
  update_notifications(a.storage(), [&](json& n) { n["notifications"] = on; });
  eng::log_line(std::string("settings: reminder ") + (on ? "on" : "off"));
  // Comes after the update, once the file has been given the new choice.
  refresh_notifications(a);
}

void toggle_confirm() {
  auto tile = g_panel.confirm_switch.lock();
  if (!tile) return;
  App& a = app();
  play_tile_sound();
  const bool on = toggle_switch(tile);
  // Only this key is set inside the update, which leaves the other general settings as they were.
  update_general(a.storage(), [&](json& g) { g["confirm_pass"] = on; });
}

void tap_rate() {
  App& a = app();
  json general = load_general(a.storage());
  // This switch moves one way. The first tap sends the event, flips the tile and stores rated;
  // later taps go straight to rate_app and do not flip it back. The stored flag also stops the
  // start-up rating prompt of the main menu.
  if (!general["rated"].get<bool>()) {
    send_event("share", "rate", "settings");
    play_tile_sound();
    if (auto tile = g_panel.rate_switch.lock()) {
      flip(*tile, true);
      tile->props["status"] = true;
    }
    update_general(a.storage(), [](json& g) { g["rated"] = true; });
    rate_app(a);
  } else {
    rate_app(a);
  }
}

void make_settings_panel(eng::Group& front) {
  App& a = app();
  const Globals& G = a.G;
  const SceneState& s = a.scene_state;
  const bool ipad = a.device.is_iPad;
  eng::Engine& e = a.engine;
  // Clears the handles of an earlier panel, so a control that this build does not make stays an
  // empty handle and its functions return early.
  g_panel = SettingsPanel{};

  // 1. The general settings, once.
  json general = load_general(a.storage());

  // 2. Dimmer, sheets, title, volume labels and sliders.
  auto dimmer = eng::new_rect(nullptr, 0, 0, G.bgX, G.bgY);
  dimmer->fill = eng::Color{0, 0, 0, 1};
  dimmer->name = "settings_bg";
  install_swallow(*dimmer);

  // Made without a parent, with its parts laid out around (0, 0). Placing the group at the centre
  // at the end moves them all together. Until it is inserted, the local pointer is what keeps it
  // alive.
  auto panel = eng::new_group();
  panel->name = "settings_front";
  auto shadow = eng::new_image(panel.get(), "graphics/paper_shadow.330.png", 480, 320);
  shadow->name = "settings_paper_shadow";
  auto paper = eng::new_image(panel.get(), "graphics/paper_bg.360.jpg", 430, 272);
  paper->name = "settings_paper";
  auto title = eng::new_text(panel.get(), "settings", s.font_HNUL, ipad ? 22 : 24);
  title->y = ipad ? -103 : -102;
  title->color = TITLE_GREY;
  title->name = "settings_title";

  // Drawn at a fifth of the picture's pixels: 414 x 55 gives 82.8 x 11. The sound label follows
  // the same scale.
  auto music_label = eng::new_image(panel.get(), "graphics/text_music_volume.414x55.png", 82.8, 11);
  music_label->x = -130;
  music_label->y = -50;
  music_label->name = "settings_music_label";
  eng::SliderOptions mo;
  mo.left = -180;
  mo.top = -40;
  mo.width = 100;
  mo.value = general["music_volume"].get<double>();
  mo.listener = [](const eng::SliderEvent& ev) {
    // The volume is stored and applied when the finger lifts, so a drag writes the file once and
    // not at each step.
    if (ev.phase == "ended") on_music_slider(ev.value);
  };
  auto music = eng::new_slider(e, panel.get(), mo);
  music->name = "music_slider";

  auto sound_label = eng::new_image(panel.get(), "graphics/text_sound_volume.437x56.png", 87.4, 11.2);
  sound_label->x = -130;
  sound_label->y = 15;
  sound_label->name = "settings_sound_label";
  eng::SliderOptions so;
  so.left = -180;
  so.top = 25;
  so.width = 100;
  so.value = general["sound_volume"].get<double>();
  so.listener = [](const eng::SliderEvent& ev) {
    if (ev.phase == "ended") on_sound_slider(ev.value);
  };
  auto sound = eng::new_slider(e, panel.get(), so);
  sound->name = "sound_slider";
  g_panel.music_slider = music;
  g_panel.sound_slider = sound;

  // 3. The reminder row (no reminders on the desktop build). The switch shows what the
  //    schedule does: only a stored true is on.
  if (!G.isMACOSX) {
    // The file is read twice on purpose. load_notifications fills in defaults, so the raw contents
    // are needed to tell a missing key from one that happens to hold the default.
    std::optional<json> raw = a.storage().load(NOTIFICATIONS_FILE);
    json notif = load_notifications(a.storage());
    const bool on = notif["notifications"].get<bool>();
    const bool raw_object = raw && raw->is_object();
    if (!raw_object || !raw->contains("notifications")) {
      eng::log_line("settings: settings_notifications.json has no notifications; the reminder shows off");
    } else if (!(*raw)["notifications"].is_boolean()) {
      eng::log_line("ERR notifications not in true|false");
      eng::log_line("settings: notifications " + (*raw)["notifications"].dump() + " reads as off, as the schedule reads it");
    }
    // Left empty when the file has no hour, so the tile reads "oops!" and does not pass the
    // default off as a chosen time.
    std::optional<int> hour;
    if (raw_object && raw->contains("notifications_hour")) hour = notif["notifications_hour"].get<int>();
    else eng::log_line("settings: settings_notifications.json has no notifications_hour");
    const int minute = notif["notifications_min"].get<int>();

    row_label(*panel, "Remind me to play", -49, "settings_reminder_label");
    auto sw = make_yesno_tile(*panel, 145, -49, on, "reminder_switch");
    sw->on_tap = [](eng::TapEvent&) {
      toggle_reminder();
      return true;
    };
    g_panel.reminder_switch = sw;

    auto tt = eng::new_group(panel.get());
    tt->x = 190;
    tt->y = -49;
    tt->name = "timetxt";
    auto tile_img = eng::new_image(tt.get(), "graphics/mainmenu/time_tile.png", 40, 20);
    tile_img->name = "time_tile";
    auto text = eng::new_text(tt.get(), format_time_12h(hour, minute), s.font_HN, 9);
    text->color = TIME_TEXT;
    text->name = "timetxt_text";
    // The tile is made even when the reminder is off, as toggle_reminder fades this same object in
    // later.
    tt->alpha = on ? 1 : 0;
    tt->on_tap = [](eng::TapEvent&) {
      open_time_picker();
      return true;
    };
    g_panel.timetxt = tt;
    g_panel.timetxt_text = text;
  }

  // 4. The rate row (not on the desktop build).
  if (!G.isMACOSX) {
    row_label(*panel, "Rate this app", 0, "settings_rate_label");
    auto sw = make_yesno_tile(*panel, 145, 0, general["rated"].get<bool>(), "rate_switch");
    sw->on_tap = [](eng::TapEvent&) {
      tap_rate();
      return true;
    };
    g_panel.rate_switch = sw;
  }

  // 5. The confirm row, read as the game buttons read it.
  {
    // The three rows of the full panel stand 49 apart, at -49, 0 and 49. On the desktop build this
    // row is the only one and moves up to -30.
    const double y = G.isMACOSX ? -30 : 49;
    row_label(*panel, "Confirm when you pass", y, "settings_confirm_label");
    auto sw = make_yesno_tile(*panel, 145, y, general["confirm_pass"].get<bool>(), "confirm_switch");
    sw->on_tap = [](eng::TapEvent&) {
      toggle_confirm();
      return true;
    };
    g_panel.confirm_switch = sw;
  }

  // 6. Sound credits and "close".
  auto heading = eng::new_text(panel.get(), "Sound credits", s.font_HNL, 12);
  heading->color = LABEL_GREY;
  heading->anchorX = 0;
  heading->x = -200;
  heading->y = 90;
  heading->name = "settings_credits";
  const std::string home = a.settings.web_home.empty() ? "the app's home page" : a.settings.web_home;
  const std::string credits[3] = {
      "Every sound effect and the music are synthesised for this app when it is built",
      "2026 Serenigma, " + home,
      "No recordings from other sources are used",
  };
  for (int i = 0; i < 3; ++i) {
    auto line = eng::new_text(panel.get(), credits[i], s.font_HN, 6);
    line->color = SMALL_PRINT_GREY;
    line->anchorX = 0;
    line->x = -200;
    // The lines stand at y 103, 113 and 123, below the heading at 90.
    line->y = 90 + 13 + 10 * i;
    line->name = "settings_credit_line";
  }

  const double bw = ipad ? 60 : 70, bh = ipad ? 24 : 32;
  auto close = eng::new_group(panel.get());
  // Groups are placed by their centre, so half the size is taken off the corner: a 70 x 32 button
  // has its centre at (175, -114), a 60 x 24 one at (180, -118).
  close->x = 210 - bw / 2;  // top-right corner at (210, -130)
  close->y = -130 + bh / 2;
  close->name = "settings_close";
  auto close_bg = eng::new_image(close.get(), "graphics/mainmenu/button_bg2.png", bw, bh);
  close_bg->alpha = 0.5;
  auto close_label = eng::new_text(close.get(), "close", s.font_HNUL, ipad ? 16 : 18);
  close_label->color = TITLE_GREY;
  close->on_touch = [](eng::TouchEvent& ev) { return touch_button_mm(*ev.target, ev); };
  close->on_tap = [](eng::TapEvent&) {
    hide_settings();
    return true;
  };
  g_panel.close_button = close;

  // 7. Both hidden at the centre; the dimmer first, then the panel.
  panel->x = CX;
  panel->y = CY;
  panel->alpha = 0;
  dimmer->x = CX;
  dimmer->y = CY;
  dimmer->alpha = 0;
  // The order of insertion puts the panel above its dimmer. From here on the front group owns both
  // and g_panel just refers to them.
  front.insert(dimmer);
  front.insert(panel);
  g_panel.settings_bg = dimmer;
  g_panel.settings_front = panel;
}

namespace {

// A switch shown at rest on the stored side (no flip is played).
void show_switch(const std::weak_ptr<eng::Group>& weak, bool yes) {
  auto tile = weak.lock();
  // A switch already on the right side is left untouched, so one that is still flipping towards
  // that side finishes undisturbed.
  if (!tile || status_of(*tile) == yes) return;
  for (const auto& child : tile->children()) {
    if (child->kind != eng::Kind::Sprite) continue;
    auto& sp = static_cast<eng::Sprite&>(*child);
    sp.set_sequence("flip_f");
    // Frame 10 of the forward flip is the "yes" side and frame 1 the "no" side. The frame is set
    // directly on both sprites, without playing.
    sp.set_frame(yes ? 10 : 1);
  }
  tile->props["status"] = yes;
}

}  // namespace

void sync_settings_panel() {
  App& a = app();
  // The document is const, so indexing cannot add a key: the keys read below must be present in
  // what load_general returns.
  const json general = load_general(a.storage());
  if (auto m = g_panel.music_slider.lock()) m->set_value(general["music_volume"].get<double>());
  if (auto so = g_panel.sound_slider.lock()) so->set_value(general["sound_volume"].get<double>());
  show_switch(g_panel.rate_switch, general["rated"].get<bool>());
  show_switch(g_panel.confirm_switch, general["confirm_pass"].get<bool>());
  // Skipped on the desktop build, where the reminder row does not exist.
  if (g_panel.reminder_switch.lock()) {
    const json notif = load_notifications(a.storage());
    const bool on = notif["notifications"].get<bool>();
    show_switch(g_panel.reminder_switch, on);
    const std::optional<json> raw = a.storage().load(NOTIFICATIONS_FILE);
    std::optional<int> hour;
    // The same rule as when the panel was made: the hour counts just when the file itself has it,
    // otherwise the tile shows "oops!".
    if (raw && raw->is_object() && raw->contains("notifications_hour")) hour = notif["notifications_hour"].get<int>();
    if (auto text = g_panel.timetxt_text.lock()) text->set_text(format_time_12h(hour, notif["notifications_min"].get<int>()));
    if (auto tt = g_panel.timetxt.lock()) {
      // A fade still running from the last tap would go on writing alpha over the value set on the
      // next line.
      a.engine.cancel(g_panel.time_fade);
      tt->alpha = on ? 1 : 0;
    }
  }
}

void show_settings() {
  auto bg = g_panel.settings_bg.lock();
  auto front = g_panel.settings_front.lock();
  if (!bg || !front) {
    eng::log_line("settings: show_settings without a panel");
    return;
  }
  // What the panel shows is what is stored (a change whose save failed is not kept).
  sync_settings_panel();
  // The dimmer stops at 0.25 so the menu shows through, while the panel becomes opaque. Both start
  // from their present alpha, so opening during a closing fade turns it round.
  g_panel.bg_fade = fade(bg, g_panel.bg_fade, 0.25, SETTINGS_FADE_MS);
  g_panel.front_fade = fade(front, g_panel.front_fade, 1, SETTINGS_FADE_MS);
}

void hide_settings() {
  auto bg = g_panel.settings_bg.lock();
  auto front = g_panel.settings_front.lock();
  // Calling this with the panel already hidden is harmless: the fades run from 0 to 0. The menu
  // relies on that when it hides the panel after leaving. An open time picker is not closed here.
  if (!bg || !front) return;
  g_panel.bg_fade = fade(bg, g_panel.bg_fade, 0, SETTINGS_FADE_MS);
  g_panel.front_fade = fade(front, g_panel.front_fade, 0, SETTINGS_FADE_MS);
}

// ---- the time picker ----

void open_time_picker() {
  // The group's handle doubles as the "open" flag, which keeps a second tap on the time tile from
  // stacking another picker.
  if (g_panel.timewheel.lock()) return;  // already open
  auto front = g_panel.settings_front.lock();
  if (!front || !front->parent()) {
    eng::log_line("time picker: no settings panel to open from");
    return;
  }
  App& a = app();
  const Globals& G = a.G;
  eng::Engine& e = a.engine;

  // 1. The picker's own group, above everything in the scene, and its dimmer.
  eng::Group* root = scene_root_of(front->parent());
  auto group = eng::new_group(root);
  group->name = "timewheel";
  auto dimmer = eng::new_rect(group.get(), CX, CY, G.bgX, G.bgY);
  dimmer->fill = eng::Color{0, 0, 0, 1};
  dimmer->alpha = 0.5;
  dimmer->name = "bgbg";
  install_swallow(*dimmer);

  // 2-3. The stored time (the default time where a key is missing) gives the start labels.
  json notif = load_notifications(a.storage());
  const TimeLabels start = time_labels(notif["notifications_hour"].get<int>(), notif["notifications_min"].get<int>());

  // 4. White backing, the three wheels and "Accept", all moved in together where the box
  //    would reach past the screen's left edge.
  const double dx = time_picker_shift(e.screen_origin_x(), e.actual_content_width());
  auto backing = eng::new_rect(group.get(), PICKER_BOX_RIGHT + dx, 0, PICKER_BOX_W, DH);
  backing->anchorX = 1;  // right edge at x 260
  backing->anchorY = 0;
  backing->fill = eng::Color{1, 1, 1, 1};
  backing->name = "bg";

  eng::PickerColumn hours, minutes, ampm;
  for (int h = 1; h <= 12; ++h) hours.labels.push_back(std::to_string(h));
  // Padded like the minute from time_labels; without the zero, "05" would not be found and the
  // wheel would start at the fallback.
  for (int m = 0; m < 60; ++m) minutes.labels.push_back((m < 10 ? "0" : "") + std::to_string(m));
  ampm.labels = {"AM", "PM"};
  hours.align = "right";
  hours.width = 100;
  minutes.align = "center";
  minutes.width = 100;
  ampm.align = "left";
  ampm.width = 80;
  auto index_of_label = [](const std::vector<std::string>& labels, const std::string& l) {
    auto i = indexOf(labels, l);
    // A label that is not on its wheel starts the wheel at index 1.
    return i ? *i : 1;
  };
  hours.startIndex = index_of_label(hours.labels, start.hour);
  minutes.startIndex = index_of_label(minutes.labels, start.minute);
  ampm.startIndex = index_of_label(ampm.labels, start.ampm);

  eng::PickerWheelOptions po;
  // The same dx goes into the backing, the wheels and the button. A part left out would stay
  // behind when the box is moved.
  po.left = -60 + dx;
  po.top = 0;
  po.columns = {hours, minutes, ampm};
  po.font = a.scene_state.font_HNL;
  auto picker = eng::new_picker_wheel(e, group.get(), po);
  picker->name = "picker";

  eng::PushButtonOptions bo;
  bo.label = "Accept";
  bo.x = 100 + dx;
  bo.y = 270;
  bo.font = a.scene_state.font_HNL;
  bo.on_release = [](const eng::ButtonEvent&) { accept_time(); };
  auto btn = eng::new_push_button(e, group.get(), bo);
  btn->name = "btn";

  // Set at the end, once the picker is complete. These handles are weak and the scene's group owns
  // the objects, so the picker outlives this function without being held here.
  g_panel.timewheel = group;
  g_panel.bgbg = dimmer;
  g_panel.bg = backing;
  g_panel.picker = picker;
  g_panel.btn = btn;
  eng::log_line("time picker: open at " + start.hour + ":" + start.minute + " " + start.ampm);
}

void accept_time() {
  auto picker = g_panel.picker.lock();
  if (!picker) {
    eng::log_line("time picker: accept without an open picker");
    return;
  }
  App& a = app();
  // 1. The wheels' labels.
  std::vector<eng::PickerValue> values = picker->get_values();
  while (values.size() < 3) values.push_back({"", 0});
  // These refer to strings in the local values list, not in the picker. A wheel that gave no value
  // was padded with an empty label above, and an empty hour or minute makes time_from_labels
  // return nothing.
  const std::string &h = values[0].value, &m = values[1].value, &p = values[2].value;

  // 2-4. The 24-hour time, shown on the tile and stored in the file as it is now.
  if (std::optional<Time24> t = time_from_labels(h, m, p)) {
    // With the wheels at "12", "30" and "AM" the time is 0:30, the tile reads "12:30am" and the
    // file gets hour 0 and minute 30. When the labels are no time, tile and file stay as they are
    // and the picker closes all the same.
    if (auto text = g_panel.timetxt_text.lock()) text->set_text(format_time_12h(t->hour, t->minute));
    update_notifications(a.storage(), [&](json& n) {
      n["notifications_hour"] = t->hour;
      n["notifications_min"] = t->minute;
    });
    eng::log_line("time picker: reminder at " + std::to_string(t->hour) + ":" + (t->minute < 10 ? "0" : "") +
                  std::to_string(t->minute) + " (" + h + ":" + m + lower(p) + ")");
    refresh_notifications(a);
  }

  // 5. The picker goes; the panel stays open beneath.
  close_time_picker();
}

void close_time_picker() {
  // The handles have different types, so each is turned into a weak DisplayObject to share one
  // loop. The parts go before the group that holds them, and a part already gone is passed over.
  for (auto w : {std::weak_ptr<eng::DisplayObject>(g_panel.bg), std::weak_ptr<eng::DisplayObject>(g_panel.btn),
                 std::weak_ptr<eng::DisplayObject>(g_panel.bgbg), std::weak_ptr<eng::DisplayObject>(g_panel.picker),
                 std::weak_ptr<eng::DisplayObject>(g_panel.timewheel)})
    if (auto o = w.lock()) o->remove_self();
  // The removed objects may still be held for a moment, for instance while the "Accept" button's
  // own handler runs. Resetting the handles makes the picker count as closed at once, so it can be
  // opened again.
  g_panel.bg.reset();
  g_panel.btn.reset();
  g_panel.bgbg.reset();
  g_panel.picker.reset();
  g_panel.timewheel.reset();
}

bool settings_key(const std::string& key) {
  eng::Engine& e = app().engine;
  // The picker lies over the panel and is asked first. While it is open, escape closes it alone
  // and the panel stays; a second escape then reaches the panel.
  if (g_panel.timewheel.lock()) {
    if (key == "escape") {
      eng::log_line("time picker: closed, nothing stored");
      close_time_picker();
      return true;
    }
    // Return goes through the button, so accepting by key follows the same path as a tap. Other
    // keys are reported as not handled.
    if (eng::Engine::is_return_key(key))
      if (auto btn = g_panel.btn.lock()) return e.tap_by_key(*btn);
    return false;
  }
  if (key == "escape")
    if (auto close = g_panel.close_button.lock()) return e.tap_by_key(*close);
  return false;
}

}  // namespace sg
