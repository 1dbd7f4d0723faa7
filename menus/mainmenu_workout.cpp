/*
 * Runs the daily workout from the tap on its tile to the launch of its first game. tap_workout
 * closes the launch lock, animates the silhouettes and later calls show_workout_popup, which
 * builds or reuses the popup, draws the games, plays their icons in turn through tap_tile and
 * schedules the scene change. The drawn list is kept in scene_state as stored_workout and copied
 * to workout. Timers hold the menu and its objects weakly, so steps that outlive them do nothing.
 */
#include "menus/mainmenu_workout.h"

#include <algorithm>

#include "app/app.h"
#include "app/game.h"
#include "engine/log.h"
#include "menus/mainmenu_tiles.h"

namespace sg {

namespace {

template <class T>
std::shared_ptr<T> child_as(eng::Group& g, const std::string& name) {
  for (const auto& c : g.children())
    if (c->name == name) return std::dynamic_pointer_cast<T>(c);
  return nullptr;
}

void fade(MenuShared& shared, const eng::ObjPtr& obj, double alpha, double time, double delay = 0) {
  if (!obj) return;
  eng::Tween tw;
  tw.alpha = alpha;
  tw.time = time;
  tw.delay = delay;
  shared.to(obj, tw);
}

}  // namespace

// Draws at random and discards repeats until enough different games are found, keeping the order
// of drawing. A name listed twice in games is twice as likely to come up on each draw, but appears
// once in the result.
std::vector<std::string> draw_workout(int n, Random& rng, const std::vector<std::string>& games) {
  std::vector<std::string> distinct;
  for (const auto& g : games)
    if (std::find(distinct.begin(), distinct.end(), g) == distinct.end()) distinct.push_back(g);
  // The cap is what lets the loop below end: asking for 4 from 3 different games gives 3. A
  // negative n counts as 0, and an empty list gives 0, so the generator is never asked for a
  // number from an empty range.
  const size_t want = std::min(static_cast<size_t>(std::max(n, 0)), distinct.size());
  if (want < static_cast<size_t>(std::max(n, 0)))
    eng::log_line("draw_workout: only " + std::to_string(distinct.size()) + " different games for " +
                  std::to_string(n));
  std::vector<std::string> out;
  while (out.size() < want) {
    const int k = rng.integer(1, static_cast<int>(games.size()));
    const std::string& g = games[static_cast<size_t>(k - 1)];
    if (std::find(out.begin(), out.end(), g) == out.end()) out.push_back(g);
  }
  return out;
}

std::vector<std::string> draw_workout(int n) { return draw_workout(n, app().random(), app().scene_state.all_games); }

// The first character appears one step after start_delay: with 600 and 20 it shows at 620 ms, the
// second at 640. Prefixes are cut by bytes, so the text must consist of single-byte characters. An
// empty string sets no timers and leaves the text as it is.
void type_text(MenuShared& shared, eng::Text& text, const std::string& s, double start_delay, double step) {
  std::weak_ptr<eng::Text> wt = std::static_pointer_cast<eng::Text>(text.ptr());
  // One timer a character, each at its own time from now, so frames do not add up.
  for (size_t k = 1; k <= s.size(); ++k)
    shared.after(start_delay + step * static_cast<double>(k), [wt, prefix = s.substr(0, k)] {
      if (auto t = wt.lock()) t->set_text(prefix);
    });
}

eng::GroupPtr make_workout_tile(eng::Group& back, double x, double y) {
  auto tile = eng::new_group(&back);
  tile->name = "gsil";
  tile->x = x;
  tile->y = y;
  auto label = eng::new_image(tile.get(), "graphics/mainmenu_daily_workout.18.png", 97, 18);
  label->x = 2;
  label->y = 80;
  label->name = "gsil_txt";
  const char* files[3] = {"graphics/mainmenu/sil_1.400.png", "graphics/mainmenu/sil_2.400.png",
                          "graphics/mainmenu/sil_4.400.png"};
  const char* names[3] = {"sil1", "sil2", "sil4"};
  for (int i = 0; i < 3; ++i) {
    auto s = eng::new_image(tile.get(), files[i], 400, 400);
    s->name = names[i];
    // All three silhouettes start hidden; arm_workout_tile shows the first.
    s->alpha = 0;
  }
  // A fixed, almost invisible area takes the taps, so the tappable region does not depend on which
  // silhouette is showing.
  auto hit = eng::new_rect(tile.get(), 0, 15, 114, 150);
  hit->name = "gsil_hit";
  hit->fill = eng::Color{1, 1, 1, 1};
  hit->alpha = 0.01;
  return tile;
}

void arm_workout_tile(MenuShared& shared, eng::Group& tile) {
  if (auto s1 = child_as<eng::Image>(tile, "sil1")) s1->alpha = 1;
  auto hit = child_as<eng::Rect>(tile, "gsil_hit");
  if (!hit) return;
  std::weak_ptr<MenuShared> wshared = shared.self;
  eng::WeakObj wtile = tile.weak();
  hit->on_tap = [wshared, wtile](eng::TapEvent&) {
    auto s = wshared.lock();
    auto t = std::dynamic_pointer_cast<eng::Group>(wtile.lock());
    if (s && t) tap_workout(*s, *t);
    return true;
  };
}

// Returns false, with no sound or event, while another launch is under way.
bool tap_workout(MenuShared& shared, eng::Group& tile) {
  if (shared.launch_locked) return false;
  shared.launch_locked = true;
  App& a = app();
  a.audio().play(WORKOUT_SOUND, 0);
  if (a.services().analytics) a.services().analytics->event("mainmenu", "tap", "workout");
  // u is about 500 ms. sil2 peaks then and fades over 2250 ms while sil1 returns over 750 ms; sil4
  // peaks at 750 ms and is gone by about 1250 ms, just as sil1 is fully back.
  const double t = 750, u = 0.6667 * t;
  auto s1 = child_as<eng::Image>(tile, "sil1");
  auto s2 = child_as<eng::Image>(tile, "sil2");
  auto s4 = child_as<eng::Image>(tile, "sil4");
  fade(shared, s1, 0, t);
  fade(shared, s4, 1, t);
  fade(shared, s2, 1, u);
  std::weak_ptr<MenuShared> wshared = shared.self;
  std::weak_ptr<eng::Image> w1 = s1, w2 = s2, w4 = s4;
  shared.after(u, [wshared, w1, w2, t] {
    auto s = wshared.lock();
    if (!s) return;
    fade(*s, w2.lock(), 0, 3 * t);
    fade(*s, w1.lock(), 1, t);
  });
  shared.after(t, [wshared, w4, u] {
    if (auto s = wshared.lock()) fade(*s, w4.lock(), 0, u);
  });
  shared.after(WORKOUT_POPUP_DELAY_MS, [wshared] {
    auto s = wshared.lock();
    if (!s) return;
    // The front group is looked up when the timer fires, as it may have gone since the tap.
    if (auto f = s->front.lock()) show_workout_popup(*s, *f);
  });
  return true;
}

// The pointer is borrowed from the front group and is valid only while the popup stays there. The
// cast relies on the name "wo" being given to groups alone.
eng::Group* find_workout_popup(eng::Group& front) {
  for (const auto& c : front.children())
    if (c->name == "wo") return static_cast<eng::Group*>(c.get());
  return nullptr;
}

eng::Group* popup_icon(eng::Group& popup, const std::string& game) {
  auto fr = child_as<eng::Group>(popup, "front");
  if (!fr) return nullptr;
  const std::string field = icon_field(game);
  // The kind is tested before the name because the sheet also holds images and texts, for which
  // the cast would be wrong.
  for (const auto& c : fr->children())
    if (c->kind == eng::Kind::Group && c->name == field) return static_cast<eng::Group*>(c.get());
  return nullptr;
}

eng::GroupPtr make_workout_popup(MenuShared& shared, eng::Group& front) {
  App& a = app();
  auto wo = eng::new_group(&front);
  wo->name = "wo";
  wo->x = CX;
  wo->y = CY;
  auto bg0 = eng::new_rect(wo.get(), 0, 0, a.G.bgX, a.G.bgY);
  bg0->name = "bg0";
  bg0->fill = eng::Color{0, 0, 0, 1};
  bg0->alpha = 0;
  // Both handlers do nothing and return true, as the tile handlers do for a tap they have taken.
  bg0->on_tap = [](eng::TapEvent&) { return true; };
  bg0->on_touch = [](eng::TouchEvent&) { return true; };
  auto fr = eng::new_group(wo.get());
  fr->name = "front";
  fr->alpha = 0;
  auto shadow = eng::new_image(fr.get(), "graphics/paper_shadow.330.png", 460, 260);
  shadow->name = "wo_shadow";
  auto paper = eng::new_image(fr.get(), "graphics/paper_bg.360.jpg", 410, 222);
  paper->name = "wo_paper";
  // Left-aligned text boxes 200 wide, placed by their centres.
  auto text_box = [&](const std::string& name, double x, double y) {
    auto t = eng::new_text(fr.get(), "", a.scene_state.font_HNUL, 18);
    t->name = name;
    t->color = eng::Color::grey(80 / 255.0);
    t->align = "left";
    t->anchorX = 0;
    // x is the centre of a 200 wide box, but the anchor is the left edge: a centre of -80 becomes
    // -180.
    t->x = x - 100;
    t->y = y;
    return t;
  };
  auto txt1 = text_box("txt1", -80, -80);
  auto txt2 = text_box("txt2", 180, 86);
  // Every known game gets an icon, not just the drawn ones, so a reused popup can show a new draw
  // by changing positions and alphas.
  for (const auto& game : a.scene_state.all_games) {
    auto icon = make_tile_icon(game, true);
    if (!icon) continue;
    fr->insert(icon);
    icon->y = 0;
    arm_icon(shared, game, *icon);
  }
  if (a.device.isWindowsPhone) {
    txt1->set_text(WORKOUT_TITLE);
    txt2->set_text(WORKOUT_STARTING);
  } else {
    type_text(shared, *txt1, WORKOUT_TITLE, 0, 20);
    type_text(shared, *txt2, WORKOUT_STARTING, 600, 20);
  }
  return wo;
}

// Makes a new draw at each call and overwrites stored_workout, so callers must read the list
// afterwards.
void place_workout_icons(eng::Group& popup) {
  App& a = app();
  a.scene_state.stored_workout = draw_workout(4);
  const auto& drawn = a.scene_state.stored_workout;
  for (const auto& game : a.scene_state.all_games) {
    eng::Group* icon = popup_icon(popup, game);
    if (!icon) continue;
    auto it = std::find(drawn.begin(), drawn.end(), game);
    // The place in the draw selects the slot: the third game drawn takes WORKOUT_ICON_X[2]. The
    // bound keeps the index within four slots.
    if (it != drawn.end() && it - drawn.begin() < 4) {
      icon->x = WORKOUT_ICON_X[it - drawn.begin()];
      icon->alpha = 1;
    } else {
      icon->alpha = 0;
    }
  }
}

void show_workout_popup(MenuShared& shared, eng::Group& front) {
  App& a = app();
  eng::Group* wo = find_workout_popup(front);
  // The raw pointer outlives the returned handle because the popup was created inside front, which
  // holds it.
  if (!wo) wo = make_workout_popup(shared, front).get();
  place_workout_icons(*wo);
  // Must follow place_workout_icons, which makes the draw being copied.
  a.scene_state.workout = a.scene_state.stored_workout;
  a.scene_state.wo_game_num = 1;
  fade(shared, child_as<eng::Rect>(*wo, "bg0"), 0.25, WORKOUT_FADE_MS);
  fade(shared, child_as<eng::Group>(*wo, "front"), 1, WORKOUT_FADE_MS);
  std::weak_ptr<MenuShared> wshared = shared.self;
  eng::WeakObj wwo = wo->weak();
  const auto workout = a.scene_state.workout;
  for (size_t i = 0; i < workout.size() && i < 4; ++i) {
    const std::string game = workout[i];
    shared.after(200 + WORKOUT_ICON_STEP_MS * static_cast<double>(i + 1), [wshared, wwo, game] {
      auto s = wshared.lock();
      auto p = std::dynamic_pointer_cast<eng::Group>(wwo.lock());
      if (!s || !p) return;
      // These icons are inert, so tap_tile accepts them despite the closed lock and launches
      // nothing itself.
      if (eng::Group* icon = popup_icon(*p, game)) tap_tile(*s, game, *icon);
    });
  }
  // With no games drawn the popup still opens but nothing is launched; front() on an empty list
  // would be undefined.
  if (workout.empty()) return;
  const std::string first = scene_of(workout.front());
  // Depends only on the menu's state, so removing the popup does not cancel the launch.
  shared.after(WORKOUT_LAUNCH_MS, [wshared, first] {
    if (auto s = wshared.lock()) s->launch(first);
  });
}

void remove_workout_popup(eng::Group& front) {
  eng::Group* wo = find_workout_popup(front);
  if (!wo) return;
  if (auto fr = child_as<eng::Group>(*wo, "front"))
    for (const auto& c : fr->children()) {
      // Handlers are cleared first, so an icon still held elsewhere no longer reacts once the
      // popup is removed.
      c->on_tap = nullptr;
      c->on_touch = nullptr;
    }
  wo->remove_self();
}

}  // namespace sg
