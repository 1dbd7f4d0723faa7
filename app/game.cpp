/*
 * Gives the game scenes their shared behaviour: corner buttons, the "are you sure?" dialog,
 * leaving, help, and the bookkeeping on entry. A tap passes through setup_onetime_button, which
 * locks the button and then either runs its action or opens the dialog, whose "yes" runs that
 * action. State travels in the props of the display objects: "locked", "options" and "feedback" on
 * buttons, "game_over" on the game's group and "leaving" on the scene's view. enter_scene builds
 * the dialog, so confirmed taps are ignored until it has run.
 */
#include "app/game.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/state_files.h"
#include "engine/log.h"

namespace sg {

using nlohmann::json;

namespace {

const eng::Color BROWN = eng::Color::rgb255(92, 64, 45);
const eng::Color PINK = eng::Color::rgb255(255, 196, 206);

// A missing or non-boolean "locked" counts as unlocked, so a button works without setting it up.
bool is_locked(const eng::DisplayObject& o) {
  auto it = o.props.find("locked");
  return it != o.props.end() && it->is_boolean() && it->get<bool>();
}

json options_of(const eng::DisplayObject& o) {
  auto it = o.props.find("options");
  return (it != o.props.end() && it->is_object()) ? *it : json::object();
}

// A dialog button: a pink-tinted plate with its label, named `name`.
std::shared_ptr<eng::Group> dialog_button(eng::Group& parent, const std::string& name, const std::string& plate,
                                          const std::string& label, double x, double y) {
  auto b = plate_button(parent, name, plate, label, x, y, 18);
  // Finds the plate by the "_plate" name that plate_button gives it; the two must stay in step.
  if (auto img = child_named(*b, name + "_plate")) img->tint = PINK;
  return b;
}

// Fades both parts to alpha 0 but leaves them in the group, so show_dialog can use them again.
// Transitions still running are cancelled first, so that they do not compete with the fade.
void fade_dialog(eng::Group& group, double time, double delay = 0) {
  auto& e = app().engine;
  for (const char* n : {"areyousure_front", "areyousure_bg"}) {
    if (auto o = child_named(group, n)) {
      e.animator().cancel_all_of(o.get());
      eng::Tween tw;
      tw.alpha = 0;
      tw.time = time;
      tw.delay = delay;
      e.to(o, tw);
    }
  }
}

// A corner button of the front group.
std::shared_ptr<eng::Image> corner_button(eng::Group& group, const std::string& name, const std::string& path, double w,
                                          double h, double x, double y, double alpha) {
  auto b = eng::new_image(&group, path, w, h);
  b->name = name;
  b->x = x;
  b->y = y;
  b->alpha = alpha;
  b->props["locked"] = false;
  return b;
}

struct Edges {
  double left, top, right, bottom;
};

Edges screen_edges() {
  auto& e = app().engine;
  return {e.screen_origin_x(), e.screen_origin_y(), e.screen_origin_x() + e.actual_content_width(),
          e.screen_origin_y() + e.actual_content_height()};
}

bool confirm_pass_setting() {
  // Callers read this while building their buttons and keep the answer, so a changed setting takes
  // effect when the buttons are next built.
  json g = load_general(app().storage());
  return g.value("confirm_pass", false) == true;
}

}  // namespace

eng::ObjPtr child_named(eng::Group& group, const std::string& name) {
  // Looks at direct children only and returns the first match; deeper objects are not found.
  for (const auto& c : group.children())
    if (c->name == name) return c;
  return nullptr;
}

// Nudges the button by one point and changes its alpha for 50 ms, then brings both back in 250 ms.
// The resting values and the transition handles are kept in props["feedback"], where the next
// press finds them.
void press_feedback(eng::DisplayObject& button, double alpha_factor) {
  auto& e = app().engine;
  auto& anim = e.animator();
  // A feedback still under way is cut short and the button put back where it rests, so
  // quick presses never leave it moved or faded.
  json& fb = button.props["feedback"];
  if (fb.is_object() && fb.contains("handles")) {
    bool running = false;
    for (const auto& id : fb["handles"]) {
      eng::TransitionHandle h{id.get<uint64_t>()};
      if (anim.is_running(h)) {
        running = true;
        anim.cancel(h);
      }
    }
    // The stored rest is restored only after an interruption. Otherwise the present position
    // counts as the rest, so a button moved since its last press stays where it is. For a button
    // resting at x = 100 and caught at 100.4, skipping this would make 100.4 the new rest.
    if (running) {
      button.x = fb.value("x", button.x);
      button.y = fb.value("y", button.y);
      button.alpha = fb.value("alpha", button.alpha);
    }
  }
  const double rx = button.x, ry = button.y, ra = button.alpha;
  fb = json{{"x", rx}, {"y", ry}, {"alpha", ra}, {"handles", json::array()}};

  eng::ObjPtr b = button.ptr();
  // The callbacks hold the button weakly, so a running feedback does not keep a removed button
  // alive.
  std::weak_ptr<eng::DisplayObject> weak = b;
  auto start = [weak](eng::Tween back) {
    if (auto o = weak.lock()) {
      eng::TransitionHandle h = app().engine.to(o, std::move(back));
      // The return transition is recorded too, so a press during the way back can cancel it.
      o->props["feedback"]["handles"].push_back(h.id);
    }
  };

  eng::Tween move;
  move.x = rx + 1;
  move.y = ry + 1;
  move.time = 50;
  move.on_complete = [start, rx, ry] {
    eng::Tween back;
    back.x = rx;
    back.y = ry;
    back.time = 250;
    start(back);
  };
  fb["handles"].push_back(e.to(b, move).id);

  eng::Tween fade;
  // Capped at full opacity: a factor of 1.5 on alpha 0.85 would give 1.275 and becomes 1.
  fade.alpha = std::min(1.0, alpha_factor * ra);
  fade.time = 50;
  fade.on_complete = [start, ra] {
    eng::Tween back;
    back.alpha = ra;
    back.time = 250;
    start(back);
  };
  button.props["feedback"]["handles"].push_back(e.to(b, fade).id);
}

// Returns the action's result, or nullopt when no action ran: the button is locked, the tap was
// refused, the dialog was opened, or the action is empty. With confirm set, the action is handed
// to the dialog and runs from its "yes" button.
std::optional<bool> setup_onetime_button(eng::DisplayObject& button, eng::TapEvent& event, const ButtonAction& action,
                                         bool confirm) {
  if (is_locked(button)) return std::nullopt;
  eng::Group* parent = button.parent();
  if (confirm && parent != nullptr && game_is_over(*parent)) {
    // Nothing is left to confirm: the result box is on its way.
    eng::log_line("setup_onetime_button: the game is over; " + button.name + " asks nothing");
    return std::nullopt;
  }
  if (confirm && (parent == nullptr || !child_named(*parent, "areyousure_front"))) {
    // The scene is still coming in: its dialog is built when it has fully shown.
    eng::log_line("setup_onetime_button: the dialog of " + button.name + " is not ready; tap ignored");
    return std::nullopt;
  }
  // Locked only after the refusals above, so a refused tap leaves the button usable at once.
  button.props["locked"] = true;
  std::weak_ptr<eng::DisplayObject> weak = button.ptr();
  app().engine.after(
      BUTTON_LOCK_MS,
      [weak] {
        // The timer frees the button whatever the action did; actions need not unlock it
        // themselves.
        if (auto b = weak.lock()) b->props["locked"] = false;
      },
      1, weak);
  press_feedback(button);
  if (confirm) {
    // parent cannot be null here, since the confirm checks above have already returned in that
    // case.
    show_dialog(*parent, button, action);
    return std::nullopt;
  }
  if (!action) return std::nullopt;
  return action(button, event);
}

// Gives press feedback at most once per clock value: after a touch at 100, another at 100 is
// ignored and one at 101 counts. The return value is false either way and does not tell whether
// feedback ran.
bool touch_button_mm(eng::DisplayObject& button, eng::TouchEvent& event) {
  const double now_s = static_cast<double>(app().engine.wall_time());
  auto it = button.props.find("lock_time");
  bool open = it == button.props.end() || !it->is_number() || now_s > it->get<double>();
  if (!open) return false;
  button.props["lock_time"] = now_s;
  press_feedback(button, 0.8);
  return false;
}

// The children sit at the group's origin, so moving the group moves plate and label together. The
// label is created after the plate and lies above it.
std::shared_ptr<eng::Group> plate_button(eng::Group& parent, const std::string& name, const std::string& plate,
                                         const std::string& label, double x, double y, double label_size) {
  auto b = eng::new_group(&parent);
  b->name = name;
  b->x = x;
  b->y = y;
  auto img = eng::new_image(b.get(), plate, 90, 36);
  img->alpha = 0.5;
  img->name = name + "_plate";
  auto t = eng::new_text(b.get(), label, app().scene_state.font_HNUL, label_size);
  t->color = eng::Color::rgb255(58, 38, 26);
  t->name = name + "_label";
  return b;
}

void build_dialog(eng::Group& group) {
  // Can be called repeatedly: an existing dialog is only raised above newer objects, backdrop
  // first so that the front stays on top of it.
  if (auto bg = child_named(group, "areyousure_bg")) {
    bg->to_front();
    if (auto front = child_named(group, "areyousure_front")) front->to_front();
    return;
  }
  App& a = app();
  const bool ipad = a.device.is_iPad;
  auto bg = eng::new_rect(&group, CX, CY, a.G.bgX, a.G.bgY2);
  bg->name = "areyousure_bg";
  bg->fill = eng::Color{0, 0, 0, 1};
  // Both parts start invisible; show_dialog raises their alpha when a question is asked.
  bg->alpha = 0;
  bg->on_tap = do_nothing;

  auto front = eng::new_group(&group);
  front->name = "areyousure_front";
  front->x = CX;
  front->y = CY;
  front->alpha = 0;
  auto shadow = eng::new_image(front.get(), "graphics/paper_shadow.330.png", 250, 135);
  shadow->alpha = 0.5;
  eng::new_image(front.get(), "graphics/paper_bg.360.jpg", 225, 113);
  const double size = ipad ? 18 : 20;
  // Left empty here because show_dialog writes the question that fits the tapped button.
  auto line1 = eng::new_text(front.get(), "", a.scene_state.font_HNL, size);
  line1->name = "areyousure_line1";
  line1->color = BROWN;
  line1->y = -32;
  auto line2 = eng::new_text(front.get(), "are you sure?", a.scene_state.font_HNL, size);
  line2->name = "areyousure_line2";
  line2->color = BROWN;
  line2->y = -8;
  dialog_button(*front, "no", "graphics/mainmenu/button_bg1.png", "no", -55, 30)->props["locked"] = false;
  dialog_button(*front, "yes", "graphics/mainmenu/button_bg3.png", "yes", 55, 30)->props["locked"] = false;
}

// Shows the dialog built by build_dialog and points "yes" at the given action, replacing the
// handler of the last question. Returns false and changes nothing if either part is missing.
bool show_dialog(eng::Group& group, eng::DisplayObject& tapped, const ButtonAction& action) {
  auto bg = child_named(group, "areyousure_bg");
  auto front_obj = child_named(group, "areyousure_front");
  auto front = std::dynamic_pointer_cast<eng::Group>(front_obj);
  if (!bg || !front) return false;
  auto& anim = app().engine.animator();
  // A fade left from the last closing would otherwise carry on and hide the dialog just opened.
  anim.cancel_all_of(bg.get());
  anim.cancel_all_of(front.get());
  bg->alpha = 0.25;
  front->alpha = 1;
  if (auto t = std::dynamic_pointer_cast<eng::Text>(front->find("areyousure_line1")))
    t->set_text(tapped.name == "pass_button" ? "pass this round" : "go to main menu");

  // The handlers belong to buttons inside this group, so a strong pointer to it would form a cycle
  // and keep the group alive.
  std::weak_ptr<eng::DisplayObject> weak_group = group.ptr();
  if (auto yes = front->find("yes")) {
    // The action receives the "yes" button, not the tapped one, so it needs the tapped button's
    // options copied there.
    yes->props["options"] = options_of(tapped);
    yes->on_tap = [action, weak_group](eng::TapEvent& ev) {
      auto g = std::dynamic_pointer_cast<eng::Group>(weak_group.lock());
      // A "yes" tapped while the dialog closes under a game that has just ended does nothing.
      if (g && game_is_over(*g)) return true;
      // Passing confirm as false runs the action now; true would ask the question again.
      if (ev.target) setup_onetime_button(*ev.target, ev, action, false);
      if (g) fade_dialog(*g, 150);
      return true;
    };
  }
  if (auto no = front->find("no")) {
    no->on_tap = [weak_group](eng::TapEvent& ev) {
      // Closing goes through the one-time path as well, which gives "no" its press feedback and
      // its lock. The fade waits 100 ms and takes 200 ms.
      ButtonAction close = [weak_group](eng::DisplayObject&, eng::TapEvent&) {
        if (auto g = std::dynamic_pointer_cast<eng::Group>(weak_group.lock())) fade_dialog(*g, 200, 100);
        return true;
      };
      if (ev.target) setup_onetime_button(*ev.target, ev, close, false);
      return true;
    };
  }
  return true;
}

// Makes buttons that ask for confirmation ignore taps from now on and closes an open dialog.
// Buttons without confirmation, such as help, keep working. A second call does nothing.
void mark_game_over(eng::Group& group) {
  if (game_is_over(group)) return;
  group.props["game_over"] = true;
  auto front = child_named(group, "areyousure_front");
  if (front && front->alpha > 0) fade_dialog(group, 150);
}

bool game_is_over(eng::Group& group) { return group.props.value("game_over", false) == true; }

void add_home_button(eng::Group& group, const json& options) {
  App& a = app();
  // The wide layout moves the buttons inwards. Positions are centres: the 40-point home button at
  // left + 20 touches the screen edge, and at left + 45 it leaves a gap of 25.
  const bool wide = a.G.bgX > 570;
  const bool confirm = confirm_pass_setting();
  const Edges ed = screen_edges();
  const json opts = options.is_object() ? options : json::object();

  auto home = corner_button(group, "home_button", "graphics/home_button.40.png", 40, 40, ed.left + (wide ? 45 : 20),
                            ed.top + (wide ? 25 : 20), 0.7);
  // Both buttons carry the options; help_action takes the game's name from them.
  home->props["options"] = opts;
  home->on_tap = [confirm](eng::TapEvent& ev) {
    if (ev.target) setup_onetime_button(*ev.target, ev, home_action, confirm);
    return true;
  };

  auto help = corner_button(group, "help_button", "graphics/help_button.30.png", 70, 30, ed.left + (wide ? 55 : 35),
                            ed.bottom - (wide ? 25 : 20), 0.85);
  help->props["options"] = opts;
  // Help never asks for confirmation, whatever the setting, so it also works before the dialog is
  // built.
  help->on_tap = [](eng::TapEvent& ev) {
    if (ev.target) setup_onetime_button(*ev.target, ev, help_action, false);
    return true;
  };
}

void add_pass_button(eng::Group& group, ButtonAction pass_action) {
  App& a = app();
  const bool wide = a.G.bgX > 570;
  const bool confirm = confirm_pass_setting();
  const Edges ed = screen_edges();
  auto pass = corner_button(group, "pass_button", "graphics/pass_button.30.png", 70, 30, ed.right - (wide ? 55 : 35),
                            ed.bottom - (wide ? 25 : 20), 0.85);
  // The action is moved into the handler, which keeps it for as long as the button has that
  // handler.
  pass->on_tap = [confirm, pass_action = std::move(pass_action)](eng::TapEvent& ev) {
    if (ev.target) setup_onetime_button(*ev.target, ev, pass_action, confirm);
    return true;
  };
}

// Climbs to the ancestor that lies two levels below the stage, which is the scene's view. For
// "yes" in a group placed directly in the view, the path is yes, front, group, view. Gives null
// for a detached object, for a match that is not a group, or after 21 steps without a match.
eng::Group* scene_view_of(eng::DisplayObject& obj) {
  eng::DisplayObject* o = &obj;
  for (int level = 0; o != nullptr && level <= 20; ++level) {
    eng::Group* p = o->parent();
    if (p == nullptr) return nullptr;
    if (p->parent() != nullptr && p->parent()->is_stage) return o->kind == eng::Kind::Group ? static_cast<eng::Group*>(o) : nullptr;
    o = p;
  }
  return nullptr;
}

eng::ObjPtr dim_scene_of(eng::DisplayObject& obj) {
  eng::Group* view = scene_view_of(obj);
  if (view == nullptr) {
    eng::log_line("home: " + obj.name + " is not inside a scene; nothing to dim");
    return nullptr;
  }
  const Globals& G = app().G;
  // Added to the view itself, so it covers the scene's earlier contents and goes away together
  // with the view.
  auto dim = eng::new_rect(view, CX, CY, G.bgX, G.bgY2);
  dim->name = "dim_screen";
  dim->fill = eng::Color::rgb255(20, 20, 20);
  dim->alpha = 0.35;
  return dim;
}

bool scene_is_leaving(eng::DisplayObject& obj) {
  eng::Group* view = scene_view_of(obj);
  // An object outside a scene counts as not leaving, so home_action still works for it.
  return view != nullptr && view->props.value("leaving", false) == true;
}

void mark_scene_leaving(eng::DisplayObject& obj) {
  if (eng::Group* view = scene_view_of(obj)) view->props["leaving"] = true;
}

// Dims the scene, waits 250 ms and slides to the main menu in 400 ms. The "leaving" flag on the
// view guards against a second start from a different button, which a lock on one button could not
// do.
bool home_action(eng::DisplayObject& button, eng::TapEvent&) {
  if (scene_is_leaving(button)) {
    eng::log_line("home: the scene is already on its way out");
    return true;
  }
  mark_scene_leaving(button);
  eng::ObjPtr dim = dim_scene_of(button);
  app().engine.after(
      250,
      [] {
        eng::SceneOptions o;
        o.effect = eng::Effect::SlideRight;
        o.time = 400;
        app().engine.scenes().go_to("mainmenu", o);
      },
      1, dim ? dim->weak() : eng::WeakObj{});
  return true;
}

void open_help(const std::string& gamename) {
  eng::SceneOptions o;
  o.effect = eng::Effect::ZoomInOut;
  o.time = 200;
  o.modal = true;
  // The overlay's parameter is called "game", while the buttons' options use "gamename".
  o.params = json{{"game", gamename}};
  app().engine.scenes().show_overlay("instructions", o);
}

bool help_action(eng::DisplayObject& button, eng::TapEvent&) {
  json opts = options_of(button);
  auto it = opts.find("gamename");
  // Without a usable name the help still opens, with an empty game name.
  open_help(it != opts.end() && it->is_string() ? it->get<std::string>() : std::string());
  return true;
}

// Accepts null for a scene without timers. The list is not changed, so its handles stay in it
// after cancelling. The log counts from 1: index 2 appears as timer 3.
void cancel_all_timers(const std::vector<eng::TimerHandle>* timers) {
  if (timers == nullptr) return;
  auto& e = app().engine;
  for (size_t k = 0; k < timers->size(); ++k) {
    eng::log_line("Cancel timer " + std::to_string(k + 1) + " " + std::to_string((*timers)[k].id));
    e.cancel((*timers)[k]);
  }
}

void cancel_all_transitions(const std::vector<eng::TransitionHandle>* transitions) {
  if (transitions == nullptr) return;
  auto& e = app().engine;
  for (const auto& h : *transitions) e.cancel(h);
}

// Either list may be null, and the other is still cancelled.
void exit_scene(const std::vector<eng::TimerHandle>* timers, const std::vector<eng::TransitionHandle>* transitions) {
  cancel_all_timers(timers);
  cancel_all_transitions(transitions);
}

void refresh_settings() {
  App& a = app();
  // Without a stored file the levels in memory stay as they are.
  if (!a.storage().exists(GAME_FILE)) return;
  json g = load_game(a.storage());
  a.scene_state.wo_diff = g["wo_diff"];
  a.scene_state.pr_diff = g["pr_diff"];
}

std::string scene_of(const std::string& gamename) {
  const auto& m = app().scene_state.wo_map;
  auto it = m.find(gamename);
  return it == m.end() ? std::string() : it->second;
}

int current_level(const std::string& gamename) {
  const SceneState& s = app().scene_state;
  // An empty workout means practice, so the practice levels apply; otherwise those of the workout.
  return level_of(s.workout.empty() ? s.pr_diff : s.wo_diff, gamename);
}

// Prepares a game scene on entry: reports the view, readies the dialog, removes the other games'
// scenes and counts the play. On the first counted play of a game it also opens the help.
void enter_scene(const std::string& gamename, eng::Group& group) {
  App& a = app();
  if (auto& an = a.services().analytics) an->screen_view(gamename);
  build_dialog(group);
  // A view that is kept and shown again would still carry the flag from its last exit, and its
  // home button would then do nothing.
  if (eng::Group* view = scene_view_of(group)) view->props.erase("leaving");
  for (const auto& [game, scene] : a.scene_state.wo_map)
    if (game != gamename) a.engine.scenes().remove_scene(scene);

  bool first = false;
  update_general(a.storage(), [&](json& g) {
    if (!g.contains("num_plays_per_game") || !g["num_plays_per_game"].is_object()) {
      if (g.contains("num_plays_per_game"))
        eng::log_line("enter_scene: num_plays_per_game is not a map (" + g["num_plays_per_game"].dump() + "); starting anew");
      g["num_plays_per_game"] = json::object();
    }
    json& plays = g["num_plays_per_game"];
    // A missing entry marks the first play. An unusable count is still an entry, so it restarts at
    // 1 without opening the help.
    if (!plays.contains(gamename)) {
      first = true;
      plays[gamename] = 1;
      return;
    }
    std::optional<double> n = number_of(plays[gamename]);
    if (!n || !std::isfinite(*n) || *n < 0) {
      eng::log_line("enter_scene: play count of " + gamename + " is not a count (" + plays[gamename].dump() + "); counting from 0");
      n = 0;
    }
    // Fractions are dropped before counting: 4.7 becomes 4 and is stored as 5.
    plays[gamename] = static_cast<long long>(std::floor(*n)) + 1;
  });
  // Opened after update_general has returned, so the overlay does not start in the middle of the
  // settings update.
  if (first) open_help(gamename);
}

}  // namespace sg
