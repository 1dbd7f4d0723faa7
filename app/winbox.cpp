/*
 * Ends a game: works out the result line and badge changes, then shows them in a box with a
 * difficulty slider and buttons. do_win is the entry; it calls make_winbox, which builds the box
 * invisible, runs the badge rules through update_badges and inserts two named objects, which
 * do_win then finds by name and fades in. The badge rules work on plain json and touch no display
 * object. The tap handlers share the "done" property of the front group, so a box is left by one
 * route only.
 */
#include "app/winbox.h"

#include <array>
#include <cmath>

#include "app/app.h"
#include "app/catalog.h"
#include "app/game.h"
#include "app/slider.h"
#include "app/state_files.h"
#include "engine/log.h"

namespace sg {

using nlohmann::json;

namespace {

const eng::Color BROWN = eng::Color::rgb255(92, 64, 45);

// Only a json true counts: an absent key, the number 1 or the text "true" all read as false.
bool is_true(const json& result, const char* key) {
  auto it = result.find(key);
  return it != result.end() && it->is_boolean() && it->get<bool>();
}

// A whole, non-negative counter of the result; nothing when absent or not a count.
std::optional<long long> counter(const json& result, const char* key) {
  auto it = result.find(key);
  if (it == result.end()) return std::nullopt;
  std::optional<double> n = number_of(*it);
  // NaN, infinity and negative numbers are treated like an absent key. A fraction is rounded down,
  // so 2.7 counts as 2.
  if (!n || !std::isfinite(*n) || *n < 0) return std::nullopt;
  return static_cast<long long>(std::floor(*n));
}

// For counters whose absence shouldn't stop the outcome: the gap is logged and the badge rule
// still runs, unlike the counters that lead to missing().
long long counter_or_zero(const json& result, const char* key, const std::string& game) {
  if (auto n = counter(result, key)) return *n;
  eng::log_line("result box: " + game + " result has no " + key + "; read as 0");
  return 0;
}

std::string num(long long n) { return std::to_string(n); }

// Raises the game's badge to L when it is below.
void raise_badge(json& badges, const std::string& game, int L) {
  // A badge that is absent or not a number counts as level 0. "latest" is written only on a real
  // rise, so a good game at a lower level than the stored one changes neither key.
  int stored = badges.contains(game) && badges[game].is_number() ? badges[game].get<int>() : 0;
  if (stored < L) {
    badges[game] = L;
    badges["latest"] = json::array({L, game});
  }
}

// The streak at level L: reset, or one more (raising the badge from 3 on).
void streak(json& badges, const std::string& game, int L, bool perfect) {
  const std::string key = game + "_count";
  // One counter per badge level. A value of any other shape starts again as three zeros, which
  // makes the index L - 1 below valid for L from 1 to 3.
  if (!badges.contains(key) || !badges[key].is_array() || badges[key].size() != 3) badges[key] = json::array({0, 0, 0});
  json& c = badges[key][static_cast<size_t>(L - 1)];
  if (!perfect) {
    c = 0;
    return;
  }
  // The third perfect game in a row at this level raises the badge. From the fourth on the count
  // still grows, but raise_badge finds the level already stored. The counters of the other two
  // levels are left alone, so changing the difficulty doesn't break a streak.
  long long v = (c.is_number() ? c.get<long long>() : 0) + 1;
  c = v;
  if (v >= 3) raise_badge(badges, game, L);
}

// Callers return this before they change any badge. A set alert_title is the sign make_winbox
// tests to put the badges back and show the alert.
GameOutcome missing(const std::string& title, bool passed) {
  GameOutcome o;
  o.line = passed ? "you passed on the game" : "";
  o.alert_title = title;
  o.alert_text = "nil";
  return o;
}

// Needs n of 0 or more, which counter() ensures. Counts 0 to 3 pick a ready sentence; above that
// the number goes between pre and post, so 5 gives "you made 5 errors".
std::string by_count(long long n, const std::array<std::string, 4>& words, const std::string& pre, const std::string& post) {
  if (n <= 3) return words[static_cast<size_t>(n)];
  return pre + num(n) + post;
}

}  // namespace

int badge_level_of(int level) {
  if (level >= 8) return 3;
  if (level >= 4) return 2;
  return 1;
}

GameOutcome apply_game_result(json& badges, const std::string& game, const json& result, int L) {
  GameOutcome o;
  // streak() indexes its three counters with L - 1, so L must be 1, 2 or 3 before any rule runs.
  L = std::clamp(L, 1, 3);
  const bool passed = is_true(result, "pass");
  const std::string passed_line = "you passed on the game";

  // These four report no counter that matters here: any game not passed on adds to the streak, and
  // a pass resets it.
  if (game == "shapes" || game == "patterns" || game == "wordshapes" || game == "sets") {
    o.line = passed ? passed_line : "you won!";
    streak(badges, game, L, !passed);
  } else if (game == "logic") {
    long long r = counter_or_zero(result, "num_rounds", game);
    if (passed) o.line = "you passed after " + num(r) + (r == 1 ? " round" : " rounds");
    else o.line = "you won after " + num(r) + (r == 1 ? " round!" : " rounds!");
    streak(badges, game, L, !passed);
  } else if (game == "spatial") {
    auto n = counter(result, "spatial_num_errors");
    if (!n) return missing("spatial_num_errors nil", passed);
    if (passed) o.line = passed_line;
    else
      o.line = by_count(*n, {"you got it first time!", "you made one error", "you made two errors", "you made three errors"},
                        "you made ", " errors");
    // A win with even one error resets the streak, just as a pass does; only an error-free win
    // adds to it.
    streak(badges, game, L, !passed && *n == 0);
  } else if (game == "memory") {
    auto n = counter(result, "memory_symbols_missed");
    if (!n) return missing("memory_symbols_missed nil", passed);
    if (passed) o.line = passed_line;
    else
      o.line = by_count(*n,
                        {"you didn't make any mistakes!", "you missed a card once", "you missed a card twice",
                         "you missed a card three times"},
                        "you missed a card ", " times");
    // One flawless game is enough here, with no streak to build up. The words and numbers branches
    // follow the same rule with their own counters.
    if (!passed && *n == 0) raise_badge(badges, game, L);
  } else if (game == "words") {
    auto n = counter(result, "words_num_passes");
    if (!n) return missing("words_num_passes nil", passed);
    if (passed) o.line = passed_line;
    else
      o.line = by_count(*n,
                        {"you got all the words!", "you passed on one word", "you passed on two words",
                         "you passed on three words"},
                        "you passed on ", " words");
    if (!passed && *n == 0) raise_badge(badges, game, L);
  } else if (game == "numbers") {
    auto n = counter(result, "numbers_num_passes");
    if (!n) return missing("numbers_num_passes nil", passed);
    if (passed) o.line = passed_line;
    else
      o.line = by_count(*n,
                        {"you got all the number puzzles!", "you passed on one puzzle", "you passed on two puzzles",
                         "you passed on three puzzles"},
                        "you passed on ", " number puzzles");
    if (!passed && *n == 0) raise_badge(badges, game, L);
  } else if (game == "memory2") {
    auto p = counter(result, "num_passes");
    // The pass flag plays no part in this game's rule, so false is handed on and the result line
    // stays blank.
    if (!p) return missing("memory2 num_passes nil", false);
    long long l = counter_or_zero(result, "num_loses", game);
    // Passes and losses are added up: 1 pass and 2 losses read "you missed on 3 rounds". The badge
    // needs both to be 0, and a missing num_loses counts as 0.
    if (*p > 0 || l > 0) {
      o.line = "you missed on " + num(*p + l) + " rounds";
    } else {
      o.line = "you won all " + num(counter_or_zero(result, "num_rounds", game)) + " rounds!";
      raise_badge(badges, game, L);
    }
  } else if (game == "planning") {
    // A win over the move limit still gets its result line but no badge.
    const bool under = is_true(result, "under_limit");
    o.line = passed ? passed_line : (under ? "you won with minimal moves!" : "you won!");
    if (!passed && under) raise_badge(badges, game, L);
  } else {
    // Nothing has been written to badges at this point, so an unknown name leaves them unchanged.
    o.alert_title = "ERROR";
    o.alert_text = "Missing gamename: " + game;
  }
  return o;
}

// The count goes up on each call, so it must be called once per finished workout. make_winbox does
// so only when no game is left, and do_win turns away a second call for the same group.
int count_workout(json& badges) {
  long long count = (badges.contains("overall_count") && badges["overall_count"].is_number())
                        ? badges["overall_count"].get<long long>()
                        : 0;
  count += 1;
  badges["overall_count"] = count;
  struct Rung {
    int at;
    const char* type;
    int level;
  };
  static const Rung RUNGS[] = {{365, "overall2", 3}, {200, "overall2", 2}, {100, "overall2", 1},
                               {50, "overall", 3},   {25, "overall", 2},   {5, "overall", 1}};
  // Rungs run from highest to lowest and the loop stops at the first one reached. A count of 30
  // skips 365, 200, 100 and 50, stops at 25 and raises "overall" to 2 if it is lower; the rung at
  // 5 is never looked at.
  for (const Rung& r : RUNGS) {
    if (count < r.at) continue;
    int stored = badges.contains(r.type) && badges[r.type].is_number() ? badges[r.type].get<int>() : 0;
    if (stored < r.level) {
      badges[r.type] = r.level;
      badges["latest"] = json::array({r.level, r.type});
    }
    break;
  }
  return static_cast<int>(count);
}

std::string workout_count_line(int count) { return std::to_string(count) + (count == 1 ? " workout" : " workouts"); }

std::string current_gametype() { return app().scene_state.workout.empty() ? "pr" : "wo"; }

namespace {

std::string text_of(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool box_done(const eng::DisplayObject& front) { return front.props.value("done", false) == true; }

// The second button's tap: one accepted tap per clock second, and one way on per box.
bool way_on_tap(eng::TapEvent& ev, std::weak_ptr<eng::DisplayObject> weak_front, const std::string& gametype) {
  eng::DisplayObject* btn = ev.target;
  auto front = weak_front.lock();
  // The box may be gone by the time a tap arrives; the tap is then used up with no effect.
  if (!btn || !front) return true;
  App& a = app();
  const double now_s = static_cast<double>(a.engine.wall_time());
  auto it = btn->props.find("lock_time");
  if (it != btn->props.end() && it->is_number() && !(now_s > it->get<double>())) return true;
  // The lock is set before the checks below, so a tap they turn away also holds off the next one
  // within the same second.
  btn->props["lock_time"] = now_s;
  press_feedback(*btn, 0.8);
  if (box_done(*front)) {
    eng::log_line("result box: already on the way on; tap ignored");
    return true;
  }
  auto oit = btn->props.find("options");
  const std::string game = oit != btn->props.end() && oit->is_object() ? text_of(*oit, "gamename") : std::string();
  if (gametype == "pr") {
    front->props["done"] = true;
    eng::SceneOptions o;
    o.effect = eng::Effect::CrossFade;
    o.time = 1000;
    o.params = json{{"gamename", game}};
    a.engine.scenes().go_to("fakescreen", o);
  } else if (gametype == "wo") {
    SceneState& s = a.scene_state;
    // wo_game_num counts from 1, so in a workout of 3 after game 1, next is 2 and the entry read
    // below has index 1. Past the end, the box stays usable because "done" isn't set yet.
    const int next = s.wo_game_num + 1;
    if (next < 1 || next > static_cast<int>(s.workout.size())) {
      eng::log_line("AssertionError: no game " + std::to_string(next) + " in a workout of " +
                    std::to_string(s.workout.size()));
      return true;
    }
    front->props["done"] = true;
    mark_scene_leaving(*btn);
    eng::ObjPtr dim = dim_scene_of(*btn);
    // The position moves on at once, not when the timer fires. "done" is already set, so another
    // tap can't advance it twice.
    s.wo_game_num = next;
    const std::string scene = scene_of(s.workout[static_cast<size_t>(next - 1)]);
    // The callback holds a copy of the scene name and asks app() again, so it keeps no pointer to
    // the button or box, which may be gone 200 ms later.
    a.engine.after(
        200,
        [scene] {
          eng::SceneOptions o;
          o.effect = eng::Effect::SlideLeft;
          o.time = 400;
          app().engine.scenes().go_to(scene, o);
        },
        1, dim ? dim->weak() : eng::WeakObj{});
  } else {
    eng::log_line("AssertionError");
  }
  return true;
}

void toggle_minimised(eng::TapEvent& ev, std::weak_ptr<eng::DisplayObject> weak_front,
                      std::weak_ptr<eng::DisplayObject> weak_bg) {
  auto front = weak_front.lock();
  auto bg = weak_bg.lock();
  eng::DisplayObject* arrow = ev.target;
  if (!front || !bg || !arrow) return;
  auto& anim = app().engine.animator();
  // The fade-in from do_win may still be running; left alone, it would go on overwriting the alpha
  // values set below.
  anim.cancel_all_of(front.get());
  anim.cancel_all_of(bg.get());
  // The arrow's rotation is the only record of the state: 180 means open, as make_winbox sets it,
  // and 0 means minimised. The tolerance allows for a floating-point value.
  if (std::fabs(arrow->rotation - 180) < 1e-6) {
    front->props["restore_y"] = front->y;
    arrow->rotation = 0;
    bg->alpha = 0.05;
    front->alpha = 1;
    front->y = app().device.is_iPad ? WINBOX_MIN_Y_IPAD : WINBOX_MIN_Y;
  } else {
    // Back to the height saved on minimising, or the screen centre if none was saved. The backdrop
    // returns to 0.25, the same value do_win fades it to, so keep the two equal.
    arrow->rotation = 180;
    front->y = front->props.value("restore_y", CY);
    front->alpha = 1;
    bg->alpha = 0.25;
  }
  eng::DisplayObject::dirty_flag() = true;
}

}  // namespace

void make_winbox(eng::Group& group, const std::string& gametype, const std::string& gamename, const json& result) {
  App& a = app();
  const SceneState& s = a.scene_state;
  const bool ipad = a.device.is_iPad;

  // 1. Backdrop, box, decorations, hidden stamp, title, minimise arrow.
  auto bg = std::make_shared<eng::Rect>(a.G.bgX, a.G.bgY2);
  bg->x = CX;
  bg->y = CY;
  bg->name = "winbox_bg";
  bg->fill = eng::Color{0, 0, 0, 1};
  bg->alpha = 0;
  // The backdrop takes taps with a handler that does nothing, so they don't act on the game behind
  // the box.
  bg->on_tap = do_nothing;

  auto front = std::make_shared<eng::Group>();
  front->name = "winbox_front";
  front->x = CX;
  front->y = CY;
  front->alpha = 0;
  eng::new_image(front.get(), "graphics/paper_shadow.330.png", 460, 300)->name = "winbox_shadow";
  eng::new_image(front.get(), "graphics/paper_bg.360.jpg", 410, 252)->name = "winbox_paper";
  auto fl2 = eng::new_image(front.get(), "graphics/flower_stamp2.120.png", 180, 120);
  fl2->name = "flower_top_left";
  // Positions are relative to the box centre. The paper is 410 by 252, so its left edge is at -205
  // and its top at -126; half the 180 by 120 flower is added to put its corner on the paper's
  // corner, with its centre at (-115, -66).
  fl2->x = -205 + 90;
  fl2->y = -126 + 60;
  auto fl3 = eng::new_image(front.get(), "graphics/flower_stamp3.120.png", 180, 120);
  fl3->name = "flower_top_right";
  fl3->x = 205 - 90;
  fl3->y = -126 + 60;
  auto fl4 = eng::new_image(front.get(), "graphics/flower_stamp4.120.png", 180, 120);
  fl4->name = "flower_bottom_right";
  fl4->x = 205 - 90;
  fl4->y = 126 - 60;
  // Shown only at the end of a workout, together with the stamp.
  fl4->isVisible = false;

  auto stamp = eng::new_group(front.get());
  stamp->name = "stamp";
  stamp->x = -170;  // its two lines stay on the paper (left edge at -205) up to "365 workouts"
  stamp->y = 74;
  stamp->isVisible = false;
  eng::new_image(stamp.get(), "graphics/stamp_sil.200.png", 50, 50)->name = "stamp_image";
  auto count_line = eng::new_text(stamp.get(), "", s.font_HN, 12);
  count_line->name = "stamp_count";
  count_line->color = BROWN;
  count_line->y = 33;
  auto completed = eng::new_text(stamp.get(), "completed", s.font_HN, 12);
  completed->name = "stamp_completed";
  completed->color = BROWN;
  completed->y = 45;

  auto title = eng::new_group(front.get());
  title->name = "winbox_title";
  title->y = -108;  // stays on the screen with the arrow when minimised
  std::string title_text = gamename;
  bool raised_two = false;
  if (gamename == "wordshapes") title_text = "words", raised_two = true;
  if (gamename == "memory2") title_text = "memory", raised_two = true;
  auto t = eng::new_text(title.get(), title_text, s.font_HNUL, 30);
  t->name = "winbox_title_text";
  t->color = BROWN;
  if (raised_two) {
    auto two = eng::new_text(title.get(), "2", s.font_HNUL, 20);
    two->name = "winbox_title_two";
    two->color = BROWN;
    // Puts the small 2 one unit to the right of the word: with a word 80 wide and a digit 10 wide,
    // x is 40 + 5 + 1 = 46.
    two->x = t->width() / 2 + two->width() / 2 + 1;
    two->y = -8;
  }

  auto arrow = eng::new_image(front.get(), "graphics/up_arrow.15.png", 20, 15);
  arrow->name = "winbox_arrow";
  arrow->x = -205 + 18;
  arrow->y = -126 + 16;
  arrow->alpha = 0.8;
  arrow->rotation = 180;
  // The handlers hold weak pointers because front owns the arrow and the buttons, and they own
  // their handlers. A strong pointer to front in one of them would form a cycle and the box would
  // never be freed.
  std::weak_ptr<eng::DisplayObject> weak_front = front, weak_bg = bg;
  arrow->on_tap = [weak_front, weak_bg](eng::TapEvent& ev) {
    toggle_minimised(ev, weak_front, weak_bg);
    return true;
  };

  // 2-4. Badges: the level from the practice level, the game's rule, the result line.
  eng::Storage& storage = a.storage();
  // The badge level comes from the practice difficulty even for a workout game; "wo_diff" is used
  // only for the slider below.
  const int L = badge_level_of(level_of(load_game(storage)["pr_diff"], gamename));
  GameOutcome outcome;
  update_badges(storage, [&](json& badges) {
    // The copy lets an outcome with an alert put every badge key back, whatever the rule did
    // before it gave up. outcome is filled through the reference and read once update_badges
    // returns.
    json before = badges;
    outcome = apply_game_result(badges, gamename, result, L);
    if (outcome.alert_title) badges = before;
  });
  if (outcome.alert_title) {
    eng::log_line("result box: " + *outcome.alert_title + ": " + outcome.alert_text.value_or(""));
    if (auto& al = a.services().alerts) al->show(*outcome.alert_title, outcome.alert_text.value_or(""), {"OK"});
  }
  auto line = eng::new_text(front.get(), outcome.line, s.font_HNL, 17);
  line->name = "winbox_result";
  line->color = BROWN;
  line->y = -62;

  // 5. Hints.
  const double hint_size = ipad ? 10 : 12;
  auto hint1 = eng::new_text(front.get(), "Too easy or too hard? Change the difficulty for your next", s.font_HN, hint_size);
  hint1->name = "winbox_hint1";
  hint1->color = BROWN;
  hint1->y = 50;
  auto hint2 = eng::new_text(front.get(),
                             gametype == "wo" ? "daily workout. Press the triangle at the top left to show solution."
                                              : "practice game. Press the triangle at the top left to show solution.",
                             s.font_HN, hint_size);
  hint2->name = "winbox_hint2";
  hint2->color = BROWN;
  hint2->y = 64;

  // 6. The slider.
  json levels = load_game(storage);
  // The slider shows the difficulty of the mode just played, so a workout and a practice game may
  // open it at different values.
  const int value = level_of(levels[gametype == "wo" ? "wo_diff" : "pr_diff"], gamename);
  auto slider = make_slider(value, gametype, gamename);
  slider->y = 10;
  front->insert(slider);

  // 7. "main menu".
  auto menu = plate_button(*front, "winbox_mainmenu", "graphics/mainmenu/button_bg1.png", "main menu", -60, 98, 16);
  menu->props["options"] = result;
  menu->props["locked"] = false;
  menu->on_tap = [weak_front](eng::TapEvent& ev) {
    auto f = weak_front.lock();
    // A box already left through the other button ignores this one. "done" is set only inside the
    // action handed to setup_onetime_button, just before home_action runs.
    if (!f || !ev.target || box_done(*f)) return true;
    setup_onetime_button(*ev.target, ev,
                         [weak_front](eng::DisplayObject& b, eng::TapEvent& e) {
                           if (auto f2 = weak_front.lock()) f2->props["done"] = true;
                           return home_action(b, e);
                         },
                         false);
    return true;
  };

  // 8. The way on, or the end of the workout.
  const bool more_games = gametype == "pr" || s.wo_game_num < static_cast<int>(s.workout.size());
  if (more_games) {
    auto next = plate_button(*front, "winbox_next", "graphics/mainmenu/button_bg2.png",
                             gametype == "pr" ? "play again" : "next game", 60, 98, 16);
    next->props["options"] = result;
    next->on_tap = [weak_front, gametype](eng::TapEvent& ev) { return way_on_tap(ev, weak_front, gametype); };
  } else {
    int count = 0;
    // A second, separate badge update: the workout counts even when the last game's own result
    // ended in an alert.
    update_badges(storage, [&](json& badges) { count = count_workout(badges); });
    count_line->set_text(workout_count_line(count));
    stamp->isVisible = true;
    fl4->isVisible = true;
    // With no second button the menu button moves to the middle.
    menu->x = 0;
    // The hints make room for the stamp at the lower left.
    hint1->x = hint2->x = 28;
  }

  // 9. Into the front group.
  group.insert(bg);
  // The front goes in after the backdrop so that it lies over it. Both are still at alpha 0 here,
  // and do_win looks them up by their names.
  group.insert(front);
}

void do_win(eng::Group& group, const json& result) {
  // An existing box means the result has been recorded. Going on would raise streaks and the
  // workout count a second time.
  if (child_named(group, "winbox_front")) {
    eng::log_line("do_win: this game has already ended; ignored");
    return;
  }
  mark_game_over(group);
  // A result that isn't an object becomes an empty one, so the lookups that follow find no keys.
  // The missing game name then ends in the "ERROR" alert of apply_game_result.
  const json r = result.is_object() ? result : json::object();
  const std::string gamename = text_of(r, "gamename");
  if (gamename.empty()) eng::log_line("do_win: the result has no game name: " + r.dump());
  make_winbox(group, current_gametype(), gamename, r);
  auto& e = app().engine;
  // The backdrop stops at 0.25 so the finished game shows through, while the box goes to full
  // opacity.
  if (auto bg = child_named(group, "winbox_bg")) {
    eng::Tween tw;
    tw.alpha = 0.25;
    tw.time = 250;
    e.to(bg, tw);
  }
  if (auto front = child_named(group, "winbox_front")) {
    eng::Tween tw;
    tw.alpha = 1;
    tw.time = 250;
    e.to(front, tw);
  }
}

}  // namespace sg
