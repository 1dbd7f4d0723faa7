// The help overlay's greeting page: the developer's painted photo, her signature, and the
// pointing hand every game page shows.
#include <cmath>

#include "art/art.h"
#include "art/style.h"

using namespace art::style;

namespace {

constexpr double PI = 3.14159265358979323846;

Rgb skin() { return rgb255(244, 212, 184); }

// A soft watercolour wash of a band between two wavy lines.
void wash_band(cairo_t* cr, double w, double y0, double amp, double period, double phase, double bottom, Rgb c,
               double alpha) {
  cairo_move_to(cr, 0, bottom);
  for (double x = 0; x <= w + 0.5; x += 2)
    cairo_line_to(cr, x, y0 + amp * std::sin(x / period + phase) + 0.4 * amp * std::sin(x / (period * 0.37) + 2 * phase));
  cairo_line_to(cr, w, bottom);
  cairo_close_path(cr);
  set_color(cr, c, alpha);
  cairo_fill(cr);
}

void photo(cairo_t* cr) {
  const double w = 144, h = 100;
  // Evening sky.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.70, 0.80, 0.88);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.98, 0.86, 0.74);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.96, 0.78, 0.64);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  // The low sun.
  cairo_pattern_t* sun = cairo_pattern_create_radial(104, 48, 2, 104, 48, 30);
  cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.96, 0.85, 0.95);
  cairo_pattern_add_color_stop_rgba(sun, 0.3, 1, 0.90, 0.70, 0.6);
  cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.85, 0.65, 0);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, sun);
  cairo_fill(cr);
  cairo_pattern_destroy(sun);
  // Hills, far to near.
  wash_band(cr, w, 58, 4, 18, 0.3, h, mix(STONE_GREY, rgb255(150, 180, 210), 0.5), 0.55);
  wash_band(cr, w, 66, 3, 24, 1.7, h, mix(LEAF_GREEN, SAND, 0.45), 0.85);
  wash_band(cr, w, 76, 2.5, 30, 4.1, h, mix(LEAF_GREEN, MOSS_GREEN, 0.4), 0.95);
  // Grass blades along the near edge.
  Rng rng(77);
  for (int i = 0; i < 60; ++i) {
    double x = rng.range(0, w), y = rng.range(84, 100);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.range(-1.5, 1.5), y - rng.range(3, 7));
    set_color(cr, shade(MOSS_GREEN, 0.8), 0.5);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
  }
  // The developer, sitting, seen from behind, and her dog beside her.
  const Rgb figure = mix(INK_DARK, WOOD_DARK, 0.3);
  set_color(cr, figure, 0.92);
  cairo_save(cr);
  cairo_translate(cr, 58, 0);
  cairo_arc(cr, 0, 55, 5.2, 0, 2 * PI);  // head
  cairo_fill(cr);
  cairo_move_to(cr, -3, 58);  // hair falling to one side
  cairo_curve_to(cr, -8, 62, -7, 70, -4, 70);
  cairo_line_to(cr, -1, 60);
  cairo_fill(cr);
  cairo_move_to(cr, -5, 62);  // back and shoulders
  cairo_curve_to(cr, -11, 64, -13, 76, -12, 86);
  cairo_line_to(cr, 11, 86);
  cairo_curve_to(cr, 12, 76, 10, 64, 5, 62);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 80, 0);  // the dog, sitting upright
  cairo_move_to(cr, -6, 86);
  cairo_curve_to(cr, -7, 78, -4, 72, -1, 70);
  cairo_curve_to(cr, 0, 67, 1, 65, 2, 64);
  cairo_curve_to(cr, 3, 61, 7, 61, 8, 63);  // head
  cairo_line_to(cr, 11, 64.5);               // snout
  cairo_line_to(cr, 10, 66.5);
  cairo_curve_to(cr, 7, 67, 6, 69, 6, 72);
  cairo_curve_to(cr, 7, 78, 7, 83, 6, 86);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_move_to(cr, 3.5, 62.5);  // ear
  cairo_line_to(cr, 4.5, 58);
  cairo_line_to(cr, 6.5, 62);
  cairo_fill(cr);
  cairo_move_to(cr, -6, 85);  // tail along the grass
  cairo_curve_to(cr, -11, 86, -14, 84, -15, 81);
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
  grain(cr, 0, 0, w, h, 9, 0.035);
  vignette(cr, 0, 0, w, h, 0.25);
}

void signature(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 6, 22);
  cairo_rotate(cr, -0.06);
  cairo_select_font_face(cr, "Lato", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 17);
  set_color(cr, INK_DARK, 0.9);
  cairo_move_to(cr, 0, 0);
  cairo_show_text(cr, "Ilse Varnom");
  cairo_restore(cr);
  // A light flourish under the name.
  brush_stroke(cr, {{10, 26}, {45, 24.5}, {80, 25.5}, {112, 22}}, 1.3, INK_DARK, 0.6, 4);
}

// The index finger points straight up (before the lean); the top 4 points stay free.
void hand_shape(cairo_t* cr) {
  // Index finger.
  rounded_rect(cr, 35, 6, 15, 62, 7.5);
  // Palm with the folded fingers.
  rounded_rect(cr, 26, 50, 46, 52, 11);
  // Thumb, across the palm's left side.
  cairo_save(cr);
  cairo_translate(cr, 27, 72);
  cairo_rotate(cr, -0.5);
  cairo_scale(cr, 1, 0.55);
  cairo_arc(cr, 0, 0, 13, 0, 2 * PI);
  cairo_restore(cr);
}

// The hand leans left, so that its finger points up and to the left: at the picture
// beside it rather than at the text above it.
void hand(cairo_t* cr) {
  cairo_translate(cr, 49, 105);
  cairo_rotate(cr, -0.35);
  cairo_translate(cr, -49, -105);
  soft_shadow(cr, [](cairo_t* c) { hand_shape(c); }, 2, 3, 3, 0.3);
  // The cuff of a sleeve.
  rounded_rect(cr, 26, 98, 46, 22, 3);
  set_color(cr, rgb255(170, 200, 214));
  cairo_fill_preserve(cr);
  set_color(cr, INK_BROWN, 0.7);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  cairo_new_path(cr);
  hand_shape(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_pattern_t* g = cairo_pattern_create_linear(20, 0, 76, 0);
  const Rgb a = lighten(skin(), 0.25), b = shade(skin(), 0.92);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Outlines: the finger, the palm's outer edge, the thumb and the folded knuckles.
  set_color(cr, INK_BROWN, 0.75);
  cairo_set_line_width(cr, 1.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 35, 60);
  cairo_line_to(cr, 35, 13.5);
  cairo_arc(cr, 42.5, 13.5, 7.5, PI, 2 * PI);
  cairo_line_to(cr, 50, 56);
  cairo_stroke(cr);
  cairo_move_to(cr, 50, 52);
  cairo_line_to(cr, 61, 52);
  cairo_arc(cr, 61, 61, 9, -PI / 2, 0);
  cairo_line_to(cr, 72, 90);
  cairo_arc(cr, 61, 91, 11, 0, PI / 2);
  cairo_line_to(cr, 37, 102);
  cairo_arc(cr, 37, 91, 11, PI / 2, PI);
  cairo_line_to(cr, 26, 80);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {  // knuckle creases of the folded fingers
    double y = 62 + i * 9;
    cairo_move_to(cr, 52, y);
    cairo_curve_to(cr, 58, y - 1.5, 64, y - 1.5, 70, y);
    cairo_stroke(cr);
  }
  cairo_save(cr);  // thumb
  cairo_translate(cr, 27, 72);
  cairo_rotate(cr, -0.5);
  cairo_scale(cr, 1, 0.55);
  cairo_arc(cr, 0, 0, 13, PI * 0.55, PI * 2.05);
  cairo_restore(cr);
  cairo_stroke(cr);
  cairo_move_to(cr, 39, 10);  // nail
  cairo_curve_to(cr, 40, 7.8, 45, 7.8, 46, 10);
  set_color(cr, INK_BROWN, 0.35);
  cairo_stroke(cr);
}

}  // namespace

ART_PRODUCT(help_greeting) {
  draw_jpg(ctx, "graphics/ilse_and_runa.jpg", 144, 100, photo);
  draw_png(ctx, "graphics/ilse_varnom_signature.png", 120, 30, signature);
  draw_png(ctx, "graphics/hand.123.png", 88, 123, hand);
}
