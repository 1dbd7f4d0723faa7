// The numbers game's images: the flipping digit tiles, the question mark of an empty box,
// the brush-written digits, operators, "=" and brackets of the row, the rocking inkwell
// with its shadow, and the ink blots on the mat.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/menu_draw.h"
#include "art/style.h"

namespace {

using namespace art::style;
constexpr double PI = 3.14159265358979323846;

constexpr Rgb INK_NUMBERS = rgb255(38, 34, 44);  // the blue-black of the inkwell's ink
constexpr Rgb TILE_FACE = rgb255(247, 240, 224);
constexpr Rgb TILE_SIDE = rgb255(214, 196, 164);

// --- tiles ---------------------------------------------------------------------------------

// A tile of the sheet, turned about its vertical axis by `turn` (0 flat, towards pi/2 edge
// on): its face (digit >= 0) or its jade back (digit < 0), squeezed by cos(turn), with the
// tile's edge showing on one side.
void tile_frame(cairo_t* cr, int digit, double turn) {
  const double size = 32, r = 6, depth = 3.2;
  const double f = std::max(0.05, std::cos(turn));
  const double side = depth * std::sin(turn);
  cairo_save(cr);
  cairo_translate(cr, 20, 20);
  // the edge of the tile, seen as it turns
  if (side > 0.2) {
    rounded_rect(cr, -size * f / 2 - side, -size / 2, size * f + side, size, r * f + 1);
    set_color(cr, shade(TILE_SIDE, 0.85));
    cairo_fill(cr);
  }
  cairo_scale(cr, f, 1);
  auto face = [&](cairo_t* c) { rounded_rect(c, -size / 2, -size / 2, size, size, r); };
  if (digit >= 0) {
    face(cr);
    set_color(cr, TILE_FACE);
    cairo_fill(cr);
    // soft light from the top left, a darker rim along the lower edges
    cairo_pattern_t* g = cairo_pattern_create_linear(-size / 2, -size / 2, size / 2, size / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, TILE_SIDE.r, TILE_SIDE.g, TILE_SIDE.b, 0.45);
    face(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    inner_shade(cr, face, 2.2, 0.25);
    {
      cairo_select_font_face(cr, FACE_REGULAR, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, 25);
      const std::string s = std::to_string(digit);
      cairo_text_extents_t e;
      cairo_text_extents(cr, s.c_str(), &e);
      const double x = -e.x_bearing - e.width / 2, y = -e.y_bearing - e.height / 2;
      set_color(cr, IVORY, 0.6);
      cairo_move_to(cr, x + 0.5, y + 0.6);
      cairo_show_text(cr, s.c_str());
      set_color(cr, INK_NUMBERS, 0.92);
      cairo_move_to(cr, x, y);
      cairo_show_text(cr, s.c_str());
    }
  } else {
    face(cr);
    set_color(cr, JADE);
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(-size / 2, -size / 2, size / 2, size / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, JADE_LIGHT.r, JADE_LIGHT.g, JADE_LIGHT.b, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, JADE_DARK.r, JADE_DARK.g, JADE_DARK.b, 0.8);
    face(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    inner_shade(cr, face, 2.5, 0.3);
    // a small carved knot in the middle of the back
    set_color(cr, JADE_DARK, 0.45);
    cairo_set_line_width(cr, 1.2);
    cairo_arc(cr, 0, 0, 6, 0, 2 * PI);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, 2.2, 0, 2 * PI);
    cairo_fill(cr);
  }
  // the thin dark line round the tile
  face(cr);
  cairo_restore(cr);
  cairo_save(cr);
  set_color(cr, shade(TILE_SIDE, digit >= 0 ? 0.6 : 0.45), 0.6);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Frames 1..100: digit (k-1)/10, turned (j-1)/10 of a right angle for j = 1..10 (j = 1 flat);
// frames 101..110: the back, 110 flat and 101 nearly edge on.
void tile_sheet_frame(cairo_t* cr, int k) {
  const int frame = k + 1;
  if (frame <= 100) {
    const int digit = (frame - 1) / 10, j = (frame - 1) % 10 + 1;
    tile_frame(cr, digit, (j - 1) / 10.0 * PI / 2);
  } else {
    const int m = frame - 101;
    tile_frame(cr, -1, (9 - m) / 10.0 * PI / 2);
  }
}

// --- brush writing -------------------------------------------------------------------------

// Text laid down as a brush would: the glyphs' path filled in ink with a wavering edge and
// dry streaks where the brush ran out.
void brush_text(cairo_t* cr, const std::string& s, double cx, double cy, double size, uint32_t seed) {
  cairo_select_font_face(cr, "Lato Black", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  const double x = cx - e.x_bearing - e.width / 2, y = cy - e.y_bearing - e.height / 2;
  Rng rng(seed);
  cairo_push_group(cr);
  // a few passes, each a little off, give the soft, uneven edge of wet ink
  for (int pass = 0; pass < 3; ++pass) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + rng.range(-0.5, 0.5), y + rng.range(-0.5, 0.5));
    cairo_text_path(cr, s.c_str());
    set_color(cr, INK_NUMBERS, pass == 0 ? 0.9 : 0.35);
    cairo_fill(cr);
  }
  // dry streaks along the stroke direction
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  const double left = cx - e.width / 2 - 2, top = cy - e.height / 2 - 2;
  paint_pixels(cr, left, top, e.width + 4, e.height + 4, [&](double ux, double uy) {
    const double streak = fbm(ux * 0.35 + uy * 0.9, uy * 0.2, 3.0, 3, seed + 11);
    const double a = std::clamp((streak - 0.62) * 2.4, 0.0, 0.55);
    return Rgba{0, 0, 0, a};
  });
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

// The round brackets: one curved stroke, thick in the middle, `dir` -1 opening, +1 closing.
void brush_paren(cairo_t* cr, int dir, uint32_t seed) {
  std::vector<Pt> pts;
  for (int i = 0; i <= 10; ++i) {
    const double t = i / 10.0;
    const double y = 5 + 60 * t;
    const double bow = std::sin(PI * t) * 6.5;
    pts.push_back({6.5 + dir * (bow - 3.2), y});
  }
  brush_stroke(cr, pts, 3.6, INK_NUMBERS, 0.9, seed);
}

// --- inkwell -------------------------------------------------------------------------------

// The inkwell's rocking angle of frame k (0..24): a damped swing that starts and ends at rest.
double inkwell_tilt(int k) {
  const double t = k / 24.0;
  return 0.16 * std::sin(2 * PI * 1.5 * t) * std::pow(1 - t, 1.4);
}

// The pot's outline relative to its base point (y up is negative): a squat glass body, a
// short neck and a rim.
void pot_path(cairo_t* cr) {
  cairo_move_to(cr, -30, -2);
  cairo_curve_to(cr, -37, -14, -36, -34, -24, -42);
  cairo_line_to(cr, -12, -46);
  cairo_line_to(cr, -12, -52);
  cairo_line_to(cr, -15, -54);
  cairo_line_to(cr, -15, -58);
  cairo_line_to(cr, 15, -58);
  cairo_line_to(cr, 15, -54);
  cairo_line_to(cr, 12, -52);
  cairo_line_to(cr, 12, -46);
  cairo_line_to(cr, 24, -42);
  cairo_curve_to(cr, 36, -34, 37, -14, 30, -2);
  cairo_curve_to(cr, 20, 1, -20, 1, -30, -2);
  cairo_close_path(cr);
}

// The brush standing in the pot, leaning right: bamboo handle and a dark tip in the ink.
void brush_in_pot(cairo_t* cr) {
  cairo_save(cr);
  cairo_rotate(cr, 0.42);
  rounded_rect(cr, -2.4, -96, 4.8, 50, 2.2);
  set_color(cr, BAMBOO_LIGHT);
  cairo_fill_preserve(cr);
  set_color(cr, BAMBOO_DARK, 0.8);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
  for (double y : {-84.0, -66.0}) {  // the joints of the bamboo
    cairo_move_to(cr, -2.4, y);
    cairo_line_to(cr, 2.4, y);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void inkwell_body(cairo_t* cr, double bx, double by, double tilt) {
  cairo_save(cr);
  cairo_translate(cr, bx, by);
  cairo_rotate(cr, tilt);
  brush_in_pot(cr);
  pot_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(-36, 0, 36, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.20, 0.22, 0.30);
  cairo_pattern_add_color_stop_rgb(g, 0.35, 0.10, 0.11, 0.17);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.05, 0.09);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  set_color(cr, INK_DARK, 0.8);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // glass highlights from the top left
  set_color(cr, IVORY, 0.55);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, -26, -12);
  cairo_curve_to(cr, -30, -22, -28, -32, -20, -38);
  cairo_stroke(cr);
  set_color(cr, IVORY, 0.35);
  cairo_arc(cr, -8, -48, 1.4, 0, 2 * PI);
  cairo_fill(cr);
  // the rim catches the light
  rounded_rect(cr, -15, -58, 30, 4, 1.5);
  set_color(cr, rgb255(120, 124, 140), 0.8);
  cairo_fill(cr);
  cairo_restore(cr);
}

constexpr double INK_BX = 57, INK_BY = 100;  // base point in the 114 x 110 frame
// The shadow frame is 200 x 137 and its sprite sits 18 left of and 11 above the inkwell's,
// so the base point falls at (118, 124.5) there; the shadow lies a little right and below.
constexpr double SH_BX = 118 + 4, SH_BY = 124.5 + 3;

void inkwell_shadow(cairo_t* cr, int k) {
  soft_shadow(
      cr,
      [k](cairo_t* m) {
        cairo_save(m);
        cairo_translate(m, SH_BX, SH_BY);
        cairo_rotate(m, inkwell_tilt(k));
        cairo_scale(m, 1.05, 1.0);
        pot_path(m);
        cairo_restore(m);
      },
      0, 0, 3.0, 0.5);
}

// --- ink blots -----------------------------------------------------------------------------

void ink_blot(cairo_t* cr, double w, double h, uint32_t seed, int drops) {
  Rng rng(seed);
  const double cx = w * 0.46, cy = h * 0.52, r = std::min(w, h) * 0.3;
  cairo_push_group(cr);
  blob(cr, cx, cy, r, 0.35, 7, seed);
  set_color(cr, INK_NUMBERS, 0.78);
  cairo_fill(cr);
  for (int i = 0; i < drops; ++i) {
    const double a = rng.range(0, 2 * PI), d = r * rng.range(1.15, 1.55);
    const double dr = r * rng.range(0.05, 0.16);
    const double x = std::clamp(cx + d * std::cos(a), dr + 1, w - dr - 1);
    const double y = std::clamp(cy + d * std::sin(a), dr + 1, h - dr - 1);
    cairo_arc(cr, x, y, dr, 0, 2 * PI);
    cairo_fill(cr);
  }
  // the paler rim where the ink soaked into the mat
  blob(cr, cx, cy, r * 0.78, 0.3, 6, seed + 3);
  set_color(cr, INK_NUMBERS, 0.2);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.85);
}

}  // namespace

ART_PRODUCT(numbers_tiles) {
  art::draw_sheet(ctx, "graphics/tile_conmath_flip.sprite.40.png", 40, 40, 110, 440, 400, tile_sheet_frame);
  art::draw_png(ctx, "graphics/question_mark.40.png", 40, 40, [](cairo_t* cr) {
    text(cr, "?", 20, 21, 22, INK_SOFT, 0.55, FACE_LIGHT);
  });
}

ART_PRODUCT(numbers_brush) {
  for (int d = 0; d <= 9; ++d)
    art::draw_png(ctx, "graphics/brush_num_" + std::to_string(d) + ".50.png", 50, 50,
                  [d](cairo_t* cr) { brush_text(cr, std::to_string(d), 25, 25, 40, 500 + d); });
  struct Sym {
    const char* name;
    const char* file;
  };
  for (const Sym& s : {Sym{"plus", "graphics/brush_plus.30.png"}, Sym{"minus", "graphics/brush_minus.30.png"},
                       Sym{"multiply", "graphics/brush_multiply.30.png"}, Sym{"divide", "graphics/brush_divide.30.png"}}) {
    const std::string name = s.name;
    art::draw_png(ctx, s.file, 30, 30, [name](cairo_t* cr) {
      cairo_push_group(cr);
      cairo_translate(cr, 15, 15);
      cairo_scale(cr, 0.62, 0.62);
      cairo_translate(cr, -32, -32);
      set_color(cr, INK_NUMBERS);
      art::menu::brush_symbol(cr, name);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 0.88);
    });
  }
  art::draw_png(ctx, "graphics/brush_equals.40.png", 30, 40, [](cairo_t* cr) {
    cairo_push_group(cr);
    cairo_translate(cr, 15, 20);
    cairo_scale(cr, 0.72, 0.72);
    cairo_translate(cr, -32, -32);
    set_color(cr, INK_NUMBERS);
    art::menu::brush_symbol(cr, "equals");
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.88);
  });
  art::draw_png(ctx, "graphics/brush_paren1.70.png", 13, 70, [](cairo_t* cr) { brush_paren(cr, -1, 71); });
  art::draw_png(ctx, "graphics/brush_paren2.70.png", 13, 70, [](cairo_t* cr) { brush_paren(cr, 1, 72); });
}

ART_PRODUCT(numbers_inkwell) {
  art::draw_sheet(ctx, "graphics/inkwell.sprite.200.png", 114, 110, 25, 570, 550,
                  [](cairo_t* cr, int k) { inkwell_body(cr, INK_BX, INK_BY, inkwell_tilt(k)); });
  art::draw_sheet(ctx, "graphics/inkwellsh_sha.sprite.200.png", 200, 137, 25, 1000, 685, inkwell_shadow);
  art::draw_png(ctx, "graphics/ink_blot1.120.png", 136, 120, [](cairo_t* cr) { ink_blot(cr, 136, 120, 901, 6); });
  art::draw_png(ctx, "graphics/ink_blot2.90.png", 90, 90, [](cairo_t* cr) { ink_blot(cr, 90, 90, 902, 4); });
  art::draw_png(ctx, "graphics/ink_blot3.30.png", 36, 30, [](cairo_t* cr) { ink_blot(cr, 36, 30, 903, 2); });
}
