/*
 * Converts between levels, puck positions and bar segments, and runs the drag that picks a level.
 * make_slider builds the images and the puck, connects the touch handler and calls show_level,
 * which sets level_ and redraws to match. During a drag on_puck_touch snaps each move to a level
 * through show_level, and the release stores that level with update_game.
 */
#include "app/slider.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/catalog.h"
#include "app/state_files.h"
#include "engine/log.h"

namespace sg {

int slider_segment_width(int n) { return n > 0 ? static_cast<int>(std::floor(220.0 / n)) : 0; }

// The n - 1 segments are centred on 0: for n = 10 the width is 22, so segment 1 sits at -88,
// segment 5 at 0 and segment 9 at 88.
double slider_segment_x(int n, int k) {
  const double w = slider_segment_width(n);
  return -w * (n - 2) / 2.0 + w * (k - 1);
}

double slider_puck_x(int n, int v) { return -SLIDER_HALF_RANGE + (v - 0.5) * 2 * SLIDER_HALF_RANGE / n; }

int slider_level_at(int n, double x) {
  // std::clamp would let a NaN through, and casting that to int is undefined, so a non-finite x
  // counts as the left end, level 1.
  if (!std::isfinite(x)) x = -SLIDER_HALF_RANGE;
  x = std::clamp(x, -SLIDER_HALF_RANGE, SLIDER_HALF_RANGE);
  // The 0.1 makes a level start slightly early: for n = 10, level 2 begins at x = -82 instead of
  // -80. At x = 100 the sum gives 11, which the last clamp brings back to 10.
  int v = 1 + static_cast<int>(std::floor(0.1 + n * (x + SLIDER_HALF_RANGE) / (2 * SLIDER_HALF_RANGE)));
  return std::clamp(v, 1, n);
}

void Slider::show_level(int v) {
  level_ = std::clamp(v, 1, MAX_VAL);
  for (int k = 1; k <= MAX_VAL - 1; ++k) {
    // Of the two images stacked at each segment one is visible; level 4 shows the filled image for
    // segments 1 to 3 and the empty one for the rest.
    const bool filled = slider_segment_filled(level_, k);
    bar1[static_cast<size_t>(k - 1)]->alpha = filled ? 1 : 0;
    bar2[static_cast<size_t>(k - 1)]->alpha = filled ? 0 : 1;
  }
  puck->x = slider_puck_x(MAX_VAL, level_);
  number->set_text(std::to_string(level_));
  eng::DisplayObject::dirty_flag() = true;
}

bool Slider::on_puck_touch(eng::TouchEvent& ev) {
  eng::Engine& e = app().engine;
  if (ev.phase == "began") {
    e.set_focus(puck.get());
    // Moves are measured from where the puck stood at the touch, not from the last snapped place,
    // so snapping errors do not add up.
    drag_start_x_ = puck->x;
    return true;
  }
  if (e.focus() != puck.get()) return true;
  if (ev.phase == "moved") {
    const double x = std::clamp(ev.x - ev.xStart + drag_start_x_, -SLIDER_HALF_RANGE, SLIDER_HALF_RANGE);
    show_level(slider_level_at(MAX_VAL, x));
    return true;
  }
  if (ev.phase == "ended" || ev.phase == "cancelled") {
    e.set_focus(nullptr);
    // The puck rests at the centre of a level, and slider_level_at maps that centre back to the
    // same level. A cancelled touch is saved like a normal release.
    const int v = slider_level_at(MAX_VAL, puck->x);
    const std::string type = gametype, game = gamename;
    update_game(app().storage(), [&](nlohmann::json& g) {
      auto* an = app().services().analytics.get();
      if (type == "pr") {
        g["pr_diff"][game] = v;
        if (an) an->event("change_difficulty_pr", game, std::to_string(v));
      } else if (type == "wo") {
        g["wo_diff"][game] = v;
        if (an) an->event("change_difficulty_wo", game, std::to_string(v));
      } else {
        eng::log_line("ValueError: slider drag event had an error");
      }
    });
  }
  return true;
}

std::shared_ptr<Slider> make_slider(int value, const std::string& gametype, const std::string& gamename) {
  App& a = app();
  auto s = std::make_shared<Slider>();
  s->name = "slider";
  s->gametype = gametype;
  s->gamename = gamename;
  int n = num_diffs_of(gamename);
  // Fewer than two levels would leave the bar without a segment.
  if (n < 2) {
    eng::log_line("make_slider: no levels for a game named \"" + gamename + "\"; showing 10");
    n = 10;
  }
  s->MAX_VAL = n;
  s->props["gametype"] = gametype;
  s->props["gamename"] = gamename;
  s->props["MAX_VAL"] = n;

  const double w = slider_segment_width(n);
  for (int k = 1; k <= n - 1; ++k) {
    const char* part = k == 1 ? "start" : (k == n - 1 ? "end" : "mid");
    const double x = slider_segment_x(n, k);
    auto filled = eng::new_image(s.get(), std::string("graphics/slider_bar1_") + part + ".200.png", w, 50);
    filled->x = x;
    filled->name = "bar1_" + std::to_string(k);
    auto empty = eng::new_image(s.get(), std::string("graphics/slider_bar2_") + part + ".200.png", w, 50);
    empty->x = x;
    empty->name = "bar2_" + std::to_string(k);
    s->bar1.push_back(filled);
    s->bar2.push_back(empty);
  }

  s->puck = eng::new_group(s.get());
  s->puck->name = "puck";
  s->puck->props["extrema"] = {-SLIDER_HALF_RANGE, SLIDER_HALF_RANGE};
  nlohmann::json choices = nlohmann::json::array();
  for (int v = 1; v <= n; ++v) choices.push_back(v);
  s->puck->props["choices"] = choices;
  auto img = eng::new_image(s->puck.get(), "graphics/slider_puck.28.png", 28, 28);
  img->name = "puck_image";
  s->number = eng::new_text(s->puck.get(), "", a.scene_state.font_HNUL, a.device.isAndroid ? 18 : 15);
  s->number->name = "puck_number";
  s->number->y = -24;
  s->number->color = eng::Color::rgb255(58, 38, 26);

  Slider* raw = s.get();  // the slider owns the puck, so the handler never outlives it
  s->puck->on_touch = [raw](eng::TouchEvent& ev) { return raw->on_puck_touch(ev); };

  // This clamp affects the display; the stored level changes when a drag ends.
  int v = value;
  if (v < 1 || v > n) {
    eng::log_line("make_slider: level " + std::to_string(value) + " of " + gamename + " is out of range; showing " +
                  std::to_string(std::clamp(v, 1, n)));
    v = std::clamp(v, 1, n);
  }
  s->show_level(v);
  return s;
}

}  // namespace sg
