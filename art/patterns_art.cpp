// The patterns game's images: six pebble outlines, each in four layers (the hollow it
// presses into the sand, the shadow it casts when lifted, the pale loose stone and the dark
// fixed stone), the sheet of 25 colour-and-shape symbols, the ropes of the three grids and
// the patch of sand over the rope ends.
//
// The five colours are chosen so that they also differ clearly in lightness (red darkest,
// then green, blue, orange, yellow), and every symbol has its own shape, so that no pair
// rests on hue alone.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "art/art.h"
#include "art/style.h"

namespace {

using namespace art::style;
constexpr double PI = 3.14159265358979323846;
constexpr double S = 45;  // pebble image size
constexpr double C = S / 2;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// ---- pebble outlines ----------------------------------------------------------------

struct Outline {
  double sx, sy, turn, irregularity;
  int lobes;
  uint32_t seed;
};
constexpr std::array<Outline, 6> OUTLINES = {{
    {1.00, 0.88, -0.2, 0.07, 3, 451},
    {0.93, 1.00, 0.5, 0.08, 4, 452},
    {1.04, 0.85, 0.1, 0.07, 5, 453},
    {0.92, 0.95, -0.6, 0.10, 3, 454},
    {1.02, 0.91, 0.9, 0.06, 2, 455},
    {0.97, 0.97, 0.3, 0.09, 5, 456},
}};
constexpr double STONE_R = 16.8;

// Adds outline k's path, centred in the image, offset by (dx, dy) and grown by `grow`.
void outline_path(cairo_t* cr, int k, double dx = 0, double dy = 0, double grow = 0) {
  const Outline& o = OUTLINES[static_cast<size_t>(k)];
  cairo_save(cr);
  cairo_translate(cr, C + dx, C + dy);
  cairo_rotate(cr, o.turn);
  cairo_scale(cr, o.sx, o.sy);
  blob(cr, 0, 0, STONE_R + grow, o.irregularity, o.lobes, o.seed);
  cairo_restore(cr);
}

// The hollow the stone leaves in raked sand: dark below and right, a light lip above and left.
void emboss(cairo_t* cr, int k) {
  soft_shadow(cr, [k](cairo_t* m) { outline_path(m, k, 0.9, 1.4, 0.4); }, 0, 0, 1.6, 0.7);
  soft_shadow(cr, [k](cairo_t* m) { outline_path(m, k, -1.0, -1.1, 0.2); }, 0, 0, 1.3, 0.55, rgb255(255, 250, 236));
}

// The shadow of a lifted stone, soft and full (the scene shows it at a low alpha).
void lift_shadow(cairo_t* cr, int k) {
  soft_shadow(cr, [k](cairo_t* m) { outline_path(m, k, 0, 0, 1.4); }, 0, 0, 3.0, 1.0);
}

struct StoneColours {
  Rgb light, dark;
  double mottle;
  uint32_t seed;
};

// A smooth river stone: lit from the top left, mottled, finely speckled, darker along its
// lower edge, with a faint gloss.
void stone(cairo_t* cr, int k, const StoneColours& sc) {
  const uint32_t seed = sc.seed + static_cast<uint32_t>(k) * 17;
  auto shape = [k](cairo_t* m) { outline_path(m, k); };
  soft_shadow(cr, shape, 0.4, 0.6, 0.8, 0.35);
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  const double ds = device_scale(cr);
  paint_pixels(cr, 0, 0, S, S, [&](double x, double y) {
    const double lit = std::hypot(x - (C - 7), y - (C - 8)) / (2.2 * STONE_R);
    const double t = clamp01(lit * lit * 1.1);
    Rgb c = mix(sc.light, sc.dark, t);
    const double m = fbm(x, y, 7, 3, seed) - 0.5;
    c = shade(c, 1 + sc.mottle * m);
    const double sp = hash01(static_cast<int64_t>(std::floor(x * ds)), static_cast<int64_t>(std::floor(y * ds)), seed + 3);
    if (sp > 0.965) c = shade(c, 0.9);
    if (sp < 0.02) c = lighten(c, 0.12);
    return Rgba{c.r, c.g, c.b, 1};
  });
  cairo_restore(cr);
  inner_shade(cr, shape, 3.2, 0.3);
  // Gloss: a soft oval of light near the top-left edge.
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(C - 6, C - 8, 0.5, C - 6, C - 8, 9);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.28);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  cairo_new_path(cr);
  shape(cr);
  set_color(cr, shade(sc.dark, 0.6), 0.45);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
}

const StoneColours LOOSE_STONE{rgb255(234, 232, 225), rgb255(178, 175, 166), 0.08, 900};
const StoneColours FIXED_STONE{rgb255(118, 110, 104), rgb255(64, 58, 55), 0.12, 950};

// ---- symbols ------------------------------------------------------------------------

// Blue, green, orange, red, yellow, in the game's order. Their lightness (CIE L*) is about
// 59, 46, 72, 25 and 90: every pair at least 10 apart, and red, green, orange and yellow
// stay at least 15 apart under a red-green colour-blindness simulation.
constexpr std::array<Rgb, 5> SYMBOL_COLOURS = {
    rgb255(80, 146, 226),  // blue
    rgb255(40, 124, 60),   // green
    rgb255(246, 158, 38),  // orange
    rgb255(118, 16, 28),   // red
    rgb255(252, 230, 92),  // yellow
};

void star_path(cairo_t* cr, double cx, double cy, double ro, double ri) {
  for (int i = 0; i < 10; ++i) {
    const double a = -PI / 2 + i * PI / 5, r = i % 2 == 0 ? ro : ri;
    const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// Star, triangle, circle, diamond, square, centred at (10, 10) of a 20 x 20 frame.
void symbol_path(cairo_t* cr, int shape) {
  const double c = 10;
  switch (shape) {
    case 0: star_path(cr, c, c + 0.6, 8.4, 3.6); break;
    case 1:
      cairo_move_to(cr, c, c - 7.6);
      cairo_line_to(cr, c + 7.8, c + 6.0);
      cairo_line_to(cr, c - 7.8, c + 6.0);
      cairo_close_path(cr);
      break;
    case 2: cairo_arc(cr, c, c, 6.3, 0, 2 * PI); break;
    case 3:
      cairo_move_to(cr, c, c - 8.4);
      cairo_line_to(cr, c + 5.6, c);
      cairo_line_to(cr, c, c + 8.4);
      cairo_line_to(cr, c - 5.6, c);
      cairo_close_path(cr);
      break;
    default: rounded_rect(cr, c - 6.5, c - 6.5, 13, 13, 1.0); break;
  }
}

void symbol(cairo_t* cr, int colour, int shape) {
  const Rgb col = SYMBOL_COLOURS[static_cast<size_t>(colour)];
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // A soft pale inlay and a halo, so that the shape reads on the dark fixed stone as on
  // the pale one.
  cairo_pattern_t* inlay = cairo_pattern_create_radial(10, 10, 5.5, 10, 10, 10);
  cairo_pattern_add_color_stop_rgba(inlay, 0, 0.99, 0.97, 0.93, 0.8);
  cairo_pattern_add_color_stop_rgba(inlay, 1, 0.99, 0.97, 0.93, 0);
  cairo_set_source(cr, inlay);
  cairo_paint(cr);
  cairo_pattern_destroy(inlay);
  cairo_new_path(cr);
  symbol_path(cr, shape);
  set_color(cr, rgb255(252, 248, 236), 0.75);
  cairo_set_line_width(cr, 2.8);
  cairo_stroke(cr);
  // The body: its colour, a little lighter towards the top.
  cairo_new_path(cr);
  symbol_path(cr, shape);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 18);
  const Rgb top = lighten(col, 0.18), bottom = shade(col, 0.9);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // A dark rim in the colour's own deep shade.
  set_color(cr, shade(col, 0.42), 0.95);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// ---- ropes and sand -----------------------------------------------------------------

// A twisted hemp rope running down the middle of a 10-point wide strip of `len` points,
// with a soft shadow to its right (below, once turned for the horizontal ropes).
void rope(cairo_t* cr, double len) {
  const double cx = 5, r = 2.3, pitch = 3.4;
  const Rgb hemp = rgb255(178, 146, 98), hemp_dark = rgb255(118, 90, 58), hemp_light = rgb255(222, 196, 150);
  auto body = [&](cairo_t* m) { rounded_rect(m, cx - r, 1.5, 2 * r, len - 3, r); };
  soft_shadow(cr, body, 1.3, 0, 1.1, 0.45);
  cairo_save(cr);
  cairo_new_path(cr);
  body(cr);
  cairo_clip(cr);
  paint_pixels(cr, cx - r, 0, 2 * r, len, [&](double x, double y) {
    const double u = (x - cx) / r;  // -1..1 across
    // Strands lie diagonally; each one is rounded, so it is lit along its upper-left side.
    const double ph = (y + u * r * 1.1) / pitch;
    const double f = ph - std::floor(ph);
    const double strand = std::sin(PI * f);
    const double round = std::sqrt(std::max(0.0, 1 - u * u));
    double t = 0.35 + 0.45 * strand * round - 0.25 * std::max(0.0, u);
    const double fibre = fbm(x * 3, y * 0.6, 2, 2, 77) - 0.5;
    t = clamp01(t + 0.15 * fibre);
    const Rgb c = t < 0.5 ? mix(hemp_dark, hemp, t * 2) : mix(hemp, hemp_light, t * 2 - 1);
    return Rgba{c.r, c.g, c.b, 1};
  });
  cairo_restore(cr);
}

// A small heap of sand that buries the ends of two ropes, raked in rings like the sand
// round the garden's rocks: opaque in the middle, fading into the garden at its rim.
void sand_patch(cairo_t* cr) {
  const double c = 27.5, spacing = 5.2;
  const double ds = device_scale(cr);
  paint_pixels(cr, 0, 0, 55, 55, [&](double x, double y) {
    const double d = std::hypot(x - c, y - c) + (fbm(x, y, 10, 2, 561) - 0.5) * 4;
    const double a = 1 - clamp01((d - 12.5) / 9);
    if (a <= 0) return Rgba{0, 0, 0, 0};
    const double phase = d / spacing;
    const double ridge = 0.5 + 0.5 * std::cos(2 * PI * phase);
    const double g = hash01(static_cast<int64_t>(x * ds), static_cast<int64_t>(y * ds), 562) - 0.5;
    // The heap is lit on its upper-left slope.
    const double slope = -((x - c) + (y - c)) / 55 * clamp01(d / 10);
    double f = 0.92 + 0.08 * ridge + 0.05 * g + 0.05 * std::sin(2 * PI * phase + 0.9) + 0.08 * slope;
    f += 0.04 * (fbm(x, y, 8, 2, 563) - 0.5);
    const Rgb s = SAND;
    return Rgba{clamp01(s.r * f), clamp01(s.g * f), clamp01(s.b * f * 0.98), a * a * (3 - 2 * a)};
  });
}

}  // namespace

ART_PRODUCT(patterns_pebbles) {
  for (int k = 0; k < static_cast<int>(OUTLINES.size()); ++k) {
    const std::string n = std::to_string(k);
    art::draw_png(ctx, "graphics/pebble/pebble_emboss_" + n + ".45.png", 45, 45, [k](cairo_t* cr) { emboss(cr, k); });
    art::draw_png(ctx, "graphics/pebble/pebble_shadow_" + n + ".45.png", 45, 45,
                  [k](cairo_t* cr) { lift_shadow(cr, k); });
    art::draw_png(ctx, "graphics/pebble/pebble_gfree_" + n + ".45.png", 45, 45,
                  [k](cairo_t* cr) { stone(cr, k, LOOSE_STONE); });
    art::draw_png(ctx, "graphics/pebble/pebble_bfree_" + n + ".45.png", 45, 45,
                  [k](cairo_t* cr) { stone(cr, k, FIXED_STONE); });
  }
}

ART_PRODUCT(patterns_symbols) {
  art::draw_sheet(ctx, "graphics/shapes_rl.sprite.20.png", 20, 20, 25, 300, 40,
                  [](cairo_t* cr, int frame) { symbol(cr, frame / 5, frame % 5); });
}

ART_PRODUCT(patterns_ropes) {
  for (int n = 3; n <= 5; ++n) {
    const double len = 40.0 * n + 25;
    art::draw_png(ctx, "graphics/rope_" + std::to_string(n) + ".10.png", 10, static_cast<int>(len),
                  [len](cairo_t* cr) { rope(cr, len); });
  }
  art::draw_png(ctx, "graphics/sand_overlay.55.png", 55, 55, [](cairo_t* cr) { sand_patch(cr); });
}
