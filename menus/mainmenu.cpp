/*
 * Builds the hub scene once in create and then runs it as a series of showings. Each show "did"
 * unlocks launching, restores the column offset and schedules timed steps that add the tile rows,
 * reveal them, place the medal and open a prompt. Hide "will" takes the tiles away at once and
 * resets the medal, logo and settings panel later. The scheduled steps compare the number of the
 * showing they were made for with the current one, so a late step does not act on a newer showing.
 * MenuShared carries the engine, the launch lock and the timer and transition handles to the tiles
 * and the workout parts.
 */
#include "menus/mainmenu.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/game.h"
#include "app/reminder.h"
#include "app/state_files.h"
#include "app/util.h"
#include "engine/log.h"
#include "menus/mainmenu_settings.h"
#include "menus/mainmenu_tiles.h"
#include "menus/mainmenu_workout.h"

namespace sg {

eng::Point tile_place(int position) {
  // Integer division pairs the positions: 3 gives (3 + 1) / 2 = 2 and 4 gives 5 / 2 = 2, so both
  // land in row 2, at (50, 145) and (150, 145).
  const int k = (position + 1) / 2;  // row, from 1
  const bool left = position % 2 == 1;
  return {left ? 50.0 : 150.0, 45.0 + 100.0 * (k - 1)};
}

StartPrompt start_prompt(int seen, int num_plays, bool rated) {
  // The rating prompt needs exactly 4 plays at the second counted showing. Once seen reaches 2 no
  // prompt is due any more, whatever the number of plays.
  if (seen == 1) return (!rated && num_plays == 4) ? StartPrompt::Rate : StartPrompt::None;
  if (seen == 0 && num_plays == 1) return StartPrompt::Help;
  return StartPrompt::None;
}

double clamp_column_offset(double y, double view_height, double content_height) {
  // std::clamp would pass a NaN through, since its comparisons are all false, so a value that is
  // not finite goes back to the top here.
  if (!std::isfinite(y)) return 0;
  // Offsets run downwards from 0. A view of 320 over content of 600 gives lo = -280, so -400
  // becomes -280 and 15 becomes 0. A view taller than the content gives lo = 0 and the column
  // stays at the top.
  const double lo = std::min(0.0, view_height - content_height);
  return std::clamp(y, lo, 0.0);
}

// ---- MenuShared

eng::TimerHandle MenuShared::after(double ms, std::function<void()> fn, int iterations) {
  // Without an engine, before create or after destroy, nothing is scheduled and the caller gets an
  // empty handle. Otherwise the handle is also listed in menu_timers so that destroy can cancel
  // it.
  if (!engine) return {};
  auto h = engine->animator().after(ms, std::move(fn), iterations, owner);
  menu_timers.push_back(h);
  return h;
}

eng::TransitionHandle MenuShared::to(const eng::ObjPtr& obj, eng::Tween tw) {
  if (!engine || !obj) return {};
  auto h = engine->to(obj, std::move(tw));
  menu_transitions.push_back(h);
  return h;
}

void MenuShared::launch(const std::string& scene_name) {
  // The launch lock is not touched here: the tap that leads to a launch has to take it first.
  if (!engine || scene_name.empty()) return;
  eng::SceneOptions o;
  o.effect = eng::Effect::SlideLeft;
  o.time = LAUNCH_EFFECT_MS;
  engine->scenes().go_to(scene_name, o);
}

// ---- the scene

namespace {

// Handles kept over a long session stay bounded: finished ones are dropped now and then.
template <class H, class Pred>
void prune(std::vector<H>& list, Pred still_there) {
  // Below 512 handles the list is left alone, so a usual showing pays nothing for the sweep.
  if (list.size() < 512) return;
  std::erase_if(list, [&](const H& h) { return !still_there(h); });
}

eng::GroupPtr make_menu_button(eng::Group& parent, const std::string& image, const std::string& label, bool ipad,
                               const std::string& font) {
  // The group is left at its default place; the caller sets x and y. The label also makes the
  // names of the group and its two children.
  auto g = eng::new_group(&parent);
  g->name = label + "_button";
  auto bg = eng::new_image(g.get(), image, ipad ? 60 : 70, ipad ? 24 : 32);
  bg->name = label + "_bg";
  bg->tint = eng::Color::rgb255(250, 180, 170);
  bg->alpha = 0.3;
  auto t = eng::new_text(g.get(), label, font, ipad ? 14 : 18);
  t->name = label + "_label";
  t->color = eng::Color::grey(20 / 255.0);
  t->alpha = 0.5;
  return g;
}

int whole_second(eng::Engine& e) { return static_cast<int>(std::floor(e.now_ms() / 1000.0)); }

// The one-tap-a-second rule of the bottom and medal buttons.
bool accept_second(eng::DisplayObject& button, eng::Engine& e) {
  const int now = whole_second(e);
  auto it = button.props.find("lock_time");
  // The lock goes by whole seconds, not by time elapsed: a tap at 1900 ms stores 1, one at 1990 ms
  // is refused and one at 2000 ms is accepted. The stamp lives in the button's own props, so one
  // button does not block another.
  if (it != button.props.end() && it->is_number() && now <= it->get<int>()) return false;
  button.props["lock_time"] = now;
  return true;
}

}  // namespace

// The self link is weak, as a shared one would make the record own itself and never be freed.
MainMenu::MainMenu() : shared_(std::make_shared<MenuShared>()) { shared_->self = shared_; }

MainMenu::~MainMenu() = default;

eng::Group* MainMenu::tile(const std::string& game) const {
  auto it = tiles_.find(game);
  if (it == tiles_.end()) return nullptr;
  auto t = it->second.lock();
  // A tile can still be held elsewhere after it left the tree, so a live pointer is not enough and
  // is_removed is asked too.
  return t && !t->is_removed() ? t.get() : nullptr;
}

eng::Group* MainMenu::workout_popup() const { return front_ ? find_workout_popup(*front_) : nullptr; }

void MainMenu::create(const nlohmann::json&) {
  App& a = app();
  eng::Engine& e = engine();
  // The shared record is filled before any part is made, because reveal_tiles below starts its
  // transitions through it and MenuShared does nothing without an engine.
  shared_->engine = &e;
  shared_->owner = view().weak();
  shared_->launch_locked = true;

  const double left = e.screen_origin_x(), top = e.screen_origin_y();
  const double sw = e.actual_content_width();
  // The centre of what the tile column leaves free. A screen starting at x -44 and 568 wide leaves
  // -44 to 324, so c_ is (-88 + 568 - 200) / 2 = 140.
  c_ = (2 * left + sw - COLUMN_WIDTH) / 2;
  bottom_y_ = DH - top - 16;

  back_ = eng::new_group(&view());
  back_->name = "mainmenu_back";
  front_ = eng::new_group(&view());
  front_->name = "mainmenu_front";
  shared_->front = front_;

  auto bg = eng::new_image(back_.get(), "graphics/paper_bg.360.jpg", a.G.bgX, a.G.bgY);
  bg->name = "mainmenu_bg";
  bg->x = CX;
  bg->y = CY;
  make_game_column();
  make_bottom_buttons();

  make_settings_panel(*front_);

  make_logo();
  const bool ipad = a.device.is_iPad;
  gsil_ = make_workout_tile(*back_, c_, top + CY + (ipad ? 40 : 20));
  // No row is built yet, so this call finds no game tile and arms the workout tile alone.
  reveal_tiles();

  if (!a.G.sgRELEASE) {
    auto outline = eng::new_rect(&view(), CX, CY, DW, DH);
    outline->name = "content_outline";
    outline->fill.reset();
    outline->stroke = eng::Color{1, 1, 0, 1};
    outline->stroke_width = 1;
  }
}

void MainMenu::make_game_column() {
  eng::Engine& e = engine();
  const double right = e.screen_origin_x() + e.actual_content_width();
  eng::ScrollViewOptions o;
  o.left = right - COLUMN_WIDTH;
  o.top = e.screen_origin_y();
  o.width = COLUMN_WIDTH;
  o.height = e.actual_content_height();
  o.scrollWidth = COLUMN_WIDTH;
  o.scrollHeight = COLUMN_HEIGHT;
  o.horizontalScrollDisabled = true;
  o.hideBackground = true;
  // Where the finger lifts is where the column comes back; coasting after that is not kept.
  o.listener = [](const eng::ScrollEvent& ev) {
    // The offset goes to the app's scene state, where show reads it back. The handler captures
    // nothing of the menu and checks has_app before it reaches for the app.
    if (ev.phase != "ended" || !ev.target || !has_app()) return;
    app().scene_state.mm_remember_scrollView_y = ev.target->get_content_position().y;
  };
  column_ = eng::new_scroll_view(e, back_.get(), o);
  column_->name = "scroll";
  auto shade = eng::new_image(back_.get(), "graphics/mm_shade.png", 10, 380);
  shade->name = "mm_shade";
  shade->alpha = 0.15;
  shade->x = o.left - 5;
  shade->y = CY;
}

void MainMenu::make_bottom_buttons() {
  App& a = app();
  const bool ipad = a.device.is_iPad;
  settings_btn_ = make_menu_button(*back_, "graphics/mainmenu/button_bg1.png", "settings", ipad, a.scene_state.font_HNUL);
  help_btn_ = make_menu_button(*back_, "graphics/mainmenu/button_bg2.png", "help", ipad, a.scene_state.font_HNUL);
  const bool very_wide = a.device.isApple && a.G.bgX > 570;
  // The factors 0.65 and 1.35 keep the pair symmetrical about c_: with c_ = 140 the centres are 91
  // and 189.
  settings_btn_->x = 0.65 * c_;
  settings_btn_->y = bottom_y_ - (very_wide ? 130 : 0);
  help_btn_->x = 1.35 * c_;
  help_btn_->y = bottom_y_ - (very_wide ? 90 : 0);
  settings_btn_->on_tap = [this](eng::TapEvent&) { return tap_bottom_button(*settings_btn_, "settings"); };
  help_btn_->on_tap = [this](eng::TapEvent&) { return tap_bottom_button(*help_btn_, "help"); };
}

bool MainMenu::tap_bottom_button(eng::DisplayObject& button, const std::string& label) {
  // No overlay opens while a launch is under way: the scene is about to change.
  if (shared_->launch_locked) return true;
  // Asked after the launch lock, so a tap refused for a launch does not use up the button's
  // second.
  if (!accept_second(button, engine())) return true;
  App& a = app();
  if (a.services().analytics) a.services().analytics->event("mainmenu", "tap", label);
  press_feedback(button, 0.8);
  std::weak_ptr<MenuShared> w = shared_;
  MainMenu* self = this;
  // The 100 ms leave time for the press feedback. A tile can be tapped or the menu hidden within
  // them, so the lock and the showing are tested again in the callback. The shared record is
  // tested first, and the raw self pointer is read just when that record still exists.
  engine().after(
      100,
      [w, self, label] {
        auto s = w.lock();
        if (!s || s->launch_locked || !self->is_shown()) return;
        if (label == "settings")
          show_settings();
        else
          self->open_help();
      },
      1, view().weak());
  return true;
}

void MainMenu::make_logo() {
  App& a = app();
  eng::Engine& e = engine();
  logo_ = eng::new_group(back_.get());
  logo_->name = "logo";
  logo_->x = c_;
  logo_->y = e.screen_origin_y() + CY - (a.device.is_iPad ? 86 : 96);
  eng::SpriteSheet sheet;
  sheet.path = "graphics/mainmenu_logo.sprite.90.png";
  // Frames of 160 x 90 on a sheet of 640 x 360 make 4 columns by 4 rows, which is the 16 frames.
  sheet.frame_w = 160;
  sheet.frame_h = 90;
  sheet.num_frames = 16;
  sheet.sheet_w = 640;
  sheet.sheet_h = 360;
  // The tap sequence runs from 16 back to 1 and then from 2 up to 16, 31 steps in all. Starting
  // the second half at 2 keeps frame 1 from showing twice, and the logo ends on the frame where
  // "open" leaves it.
  std::vector<int> tapf = srange(16, 1);
  for (int f : srange(2, 16)) tapf.push_back(f);
  logo_sprite_ = eng::new_sprite(logo_.get(), sheet, {{"open", srange(1, 16), 700, 1}, {"tapf", tapf, 600, 1}}, 160, 90);
  logo_sprite_->name = "logo_sprite";
  logo_sprite_->y = -8;
  logo_sprite_->alpha = 0.85;
  logo_sprite_->set_sequence("open");
  auto text = eng::new_image(logo_.get(), "graphics/mainmenu_logotext.45.png", 190, 45);
  text->name = "logo_text";
  std::weak_ptr<eng::Sprite> ws = logo_sprite_;
  logo_->on_tap = [ws](eng::TapEvent&) {
    if (auto s = ws.lock()) {
      s->set_sequence("tapf");
      s->play();
    }
    return true;
  };
}

void MainMenu::make_medal_button(const std::string& level_name, const std::string& type) {
  App& a = app();
  // Each showing can make a medal anew, so the last one leaves the tree first and two never lie on
  // top of each other.
  if (medal_) medal_->remove_self();
  medal_ = eng::new_group(back_.get());
  medal_->name = "medal";
  auto lv = eng::new_image(medal_.get(), "graphics/medals/medal_" + level_name + ".40.png", 40, 40);
  lv->name = "medal_level";
  auto ty = eng::new_image(medal_.get(), "graphics/medals/medal_" + type + ".40.png", 40, 40);
  ty->name = "medal_type";
  // The same test as in make_bottom_buttons, so the medal changes its place on the screens where
  // those buttons are raised.
  if (a.device.isApple && a.G.bgX > 570) {
    medal_->x = 2.2 * c_ + 20;
    medal_->y = bottom_y_ - 170;
  } else {
    medal_->x = 0.4 * c_ - 16;
    medal_->y = DH - 60;
  }
  // A raw pointer is enough, as the handler belongs to the medal itself. A shared one would make
  // the medal keep itself alive.
  eng::DisplayObject* raw = medal_.get();
  medal_->on_tap = [this, raw](eng::TapEvent&) {
    if (shared_->launch_locked || !shown_) return true;
    if (!accept_second(*raw, engine())) return true;
    if (app().services().analytics) app().services().analytics->event("mainmenu", "tap", "medal");
    press_feedback(*raw, 0.8);
    open_badges();
    return true;
  };
}

void MainMenu::reveal_tiles() {
  // Runs from create, from show "will" and again at REVEAL_MS. Hiding has removed the tiles before
  // a new "will", so it is the last of these that finds the column filled, 100 ms after the sixth
  // row.
  if (gsil_) arm_workout_tile(*shared_, *gsil_);
  for (const auto& game : app().scene_state.all_games) {
    eng::Group* t = tile(game);
    if (!t || t->num_children() == 0) continue;
    auto icon = std::dynamic_pointer_cast<eng::Group>(t->child(0));
    if (!icon) continue;
    arm_icon(*shared_, game, *icon);
    // This icon is opaque at once, so the fade below does not change how it looks.
    if (game == "sets") icon->alpha = 1;
    eng::Tween tw;
    tw.alpha = 1;
    tw.time = ICON_FADE_MS;
    shared_->to(icon, tw);
  }
}

void MainMenu::build_row(int row) {
  const auto& games = app().scene_state.all_games;
  // Row 2 covers positions 3 and 4. With an odd number of games the last row stops after its left
  // tile, and a row past the end builds nothing. Six rows have room for 12 games.
  for (int p = 2 * row - 1; p <= 2 * row && p <= static_cast<int>(games.size()); ++p) {
    const std::string& game = games[static_cast<size_t>(p - 1)];
    eng::Point at = tile_place(p);
    if (auto t = place_tile(*shared_, column_->content(), game, at.x, at.y)) tiles_[game] = t;
  }
}

void MainMenu::remove_tiles() {
  // tiles_ holds weak pointers, so a tile that is already gone is passed over. The map is cleared
  // after the loop, not during it.
  for (auto& [game, w] : tiles_)
    if (auto t = w.lock()) t->remove_self();
  tiles_.clear();
}

void MainMenu::open_help() {
  if (!engine().scenes().is_registered("instructions")) return;
  // The sg:: prefix is needed: inside the class the plain name finds the member, which takes no
  // argument.
  sg::open_help("all");
}

void MainMenu::open_badges() {
  if (!engine().scenes().is_registered("mm_badges")) return;
  eng::SceneOptions o;
  o.effect = eng::Effect::ZoomInOut;
  o.time = 200;
  o.modal = true;
  engine().scenes().show_overlay("mm_badges", o);
}

void MainMenu::show_start_prompts(bool may_open) {
  App& a = app();
  const nlohmann::json general = load_general(a.storage());
  const int num_plays = general.value("num_plays", 0);
  const bool rated = general.value("rated", false);
  const StartPrompt prompt = start_prompt(a.G.sgSEEN_MAINMENU, num_plays, rated);
  // A step aimed at a showing that has ended opens nothing over the scene that followed.
  // A prompt held back so is not counted as shown: it comes at a later showing.
  if (!may_open || !shown_) {
    if (prompt != StartPrompt::None) {
      eng::log_line("mainmenu: a start-up prompt is held back for a later showing");
      return;
    }
  } else {
    switch (prompt) {
      case StartPrompt::Rate: show_rate_modal(a); break;
      case StartPrompt::Help: open_help(); break;
      case StartPrompt::None: break;
    }
  }
  // Also reached when no prompt is due, even for a showing that has already ended. A first showing
  // with 1 play opens help and moves the count from 0 to 1; a later one with 4 plays and no rating
  // then asks for a rating and moves it to 2.
  a.G.sgSEEN_MAINMENU += 1;
}

void MainMenu::show(eng::Phase phase, const nlohmann::json&) {
  App& a = app();
  if (phase == eng::Phase::Will) {
    shown_ = true;
    // Counted at "will", so steps left over from the last showing are out of date before "did"
    // schedules new ones.
    ++showing_;
    if (logo_sprite_) logo_sprite_->set_sequence("open");
    reveal_tiles();
    return;
  }
  shown_ = true;
  shared_->launch_locked = false;
  engine().scenes().remove_hidden();

  const double remembered = a.scene_state.mm_remember_scrollView_y.value_or(0);
  // The range is known before any tile exists, because the column has a fixed scroll height. The
  // offset can thus be set before the rows arrive.
  const double y = clamp_column_offset(remembered, column_->view_height(), column_->content_height());
  if (y != remembered) eng::log_line("mainmenu: scroll offset " + std::to_string(remembered) + " clamped to " + std::to_string(y));
  column_->scroll_to_position(y, 0);

  prune(shared_->menu_timers, [&](eng::TimerHandle h) { return engine().animator().is_pending(h); });
  prune(shared_->menu_transitions, [&](eng::TransitionHandle h) { return engine().animator().is_running(h); });

  const int showing = showing_;
  // Both tests are needed. After a quick hide and show shown_ is true again, but a step made for
  // showing 3 finds showing_ at 4 and does nothing.
  auto live = [this, showing] { return shown_ && showing_ == showing; };
  for (int row = 1; row <= 6; ++row)
    shared_->after(ROW_TIMES_MS[row - 1], [this, row, live] {
      if (live()) build_row(row);
    });
  shared_->after(REVEAL_MS, [this, live] {
    if (live()) reveal_tiles();
  });
  shared_->after(MEDAL_MS, [this, live] {
    if (!live()) return;
    const nlohmann::json badges = load_badges(app().storage());
    auto it = badges.find("latest");
    // The entry must be a pair of a level counted from 1 and a type name. Anything else, or a
    // level outside badge_levels, leaves the medal as it is, and the logo still plays.
    if (it != badges.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number_integer() &&
        (*it)[1].is_string()) {
      const int level = (*it)[0].get<int>();
      if (level >= 1 && level <= static_cast<int>(badge_levels.size()))
        make_medal_button(badge_levels[static_cast<size_t>(level - 1)], (*it)[1].get<std::string>());
    }
    if (logo_sprite_) {
      logo_sprite_->set_sequence("open");
      logo_sprite_->play();
    }
  });
  // No prompt opens over a launch under way: the scene is about to change.
  shared_->after(PROMPT_MS, [this, live] { show_start_prompts(live() && !shared_->launch_locked); });
}

void MainMenu::hide(eng::Phase phase) {
  if (phase != eng::Phase::Will) return;
  shown_ = false;
  // Rows still waiting on their timers find shown_ false, so none comes back after this.
  remove_tiles();
  if (front_) remove_workout_popup(*front_);
  const int showing = showing_;
  // HIDE_STEP_MS is 1300 and the launch slide takes 800, so these changes come after the slide has
  // ended.
  shared_->after(HIDE_STEP_MS, [this, showing] {
    // Shown again meanwhile: the new showing keeps its medal, logo and panel.
    if (shown_ || showing_ != showing) return;
    if (medal_) medal_->alpha = 0;
    if (logo_sprite_) logo_sprite_->set_sequence("open");
    hide_settings();
  });
}

void MainMenu::destroy() {
  cancel_all_timers(&shared_->menu_timers);
  cancel_all_transitions(&shared_->menu_transitions);
  // With no engine, a later call to after, to or launch on the shared record does nothing, even if
  // a tile callback still holds it.
  shared_->engine = nullptr;
}

bool MainMenu::key(const std::string& key) { return settings_key(key); }

std::unique_ptr<eng::Scene> make_mainmenu() { return std::make_unique<MainMenu>(); }

MainMenu* find_mainmenu(eng::Engine& e) { return dynamic_cast<MainMenu*>(e.scenes().get(MAINMENU_SCENE)); }

}  // namespace sg
