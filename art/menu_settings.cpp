// The settings panel's pieces: the yes/no tiles with their shadows and the time tile.
#include <cmath>

#include "art/art.h"
#include "art/menu_draw.h"

using namespace art::menu;

namespace {

constexpr double TILE = 30;

// Frame k (0 to 9) of the flip from "no" (frame 1) to "yes" (frame 10): half a turn about
// the upright axis, the tile lifting a little on the way.
double flip_angle(int k) { return PI * ease_in_out(k / 9.0); }

void yesno_tile(cairo_t* cr, double cx, double cy, int k, bool silhouette_only) {
  const double a = flip_angle(k), sx = std::cos(a);
  const double lift = std::sin(a);
  cairo_save(cr);
  cairo_translate(cr, cx, cy - 2 * lift);
  cairo_scale(cr, std::max(std::abs(sx), 0.05) * (1 + 0.05 * lift), 1 + 0.05 * lift);
  rounded_rect(cr, -TILE / 2, -TILE / 2, TILE, TILE, 4.5);
  if (silhouette_only) {
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  const bool yes = sx < 0;
  const Rgb base = yes ? lighten(JADE, 0.15) : WOOD_LIGHT;
  set_color(cr, darker(base, 0.15 * lift));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  wood_grain(cr, -TILE / 2, -TILE / 2, TILE, TILE, base, yes ? 61 : 62, false, yes ? 0.5 : 0.9);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -TILE / 2, 0, TILE / 2);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.25);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.10);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  set_color(cr, darker(base, 0.35), 0.6);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
  set_color(cr, yes ? IVORY : INK, yes ? 0.95 : 0.8);
  text_centered(cr, yes ? "yes" : "no", 0, 0.5, 12, "Lato");
  cairo_restore(cr);
}

}  // namespace

ART_PRODUCT(menu_settings) {
  // Both sheets: frames 50 x 50, 10 frames on 200 x 150 (4 across, 3 down).
  draw_sheet(ctx, "graphics/mainmenu/yesno_tile.sprite.50.png", 50, 50, 10, 200, 150,
             [](cairo_t* cr, int k) { yesno_tile(cr, 25, 25, k, false); });
  draw_sheet(ctx, "graphics/mainmenu/yesno_tilesh.sprite.50.png", 50, 50, 10, 200, 150, [](cairo_t* cr, int k) {
    soft_shadow(cr, 0, 0, 50, 50, 2.2, SHADOW, 0.7, [k](cairo_t* m) { yesno_tile(m, 27, 27.5, k, true); });
  });
  // The time tile, 40 x 20: a small ivory plate for the reminder's time.
  draw_png(ctx, "graphics/mainmenu/time_tile.png", 40, 20, [](cairo_t* cr) {
    soft_shadow(cr, 0, 0, 40, 20, 1.2, SHADOW, 0.25, [](cairo_t* m) {
      rounded_rect(m, 2, 2.5, 37, 16.5, 4);
      cairo_fill(m);
    });
    rounded_rect(cr, 1.5, 1.5, 37, 16.5, 4);
    set_color(cr, IVORY);
    cairo_fill_preserve(cr);
    set_color(cr, WOOD, 0.6);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  });
}
