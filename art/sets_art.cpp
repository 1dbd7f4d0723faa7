// The sets game's images: the blank card, the 27 card symbols (three shapes, three
// colours, three fills) at the large and the small size, and the handwritten row numbers
// of the found-sets column. The card shadow is the memory game's sheet.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/art.h"
#include "art/style.h"

namespace {

using namespace art::style;
constexpr double PI = 3.14159265358979323846;

// The three colours, apart in lightness as well as in hue: a deep brick red, a light leaf
// green and a dark ink blue stay three different greys to an eye that cannot tell red from
// green.
constexpr Rgb SET_COLOURS[3] = {rgb255(186, 52, 44), rgb255(96, 178, 92), rgb255(38, 64, 156)};

// The symbol's outline in a box of `size` around (cx, cy); shapes numbered as on the sheet:
// 0 square, 1 triangle, 2 circle.
void symbol_path(cairo_t* cr, int shape, double cx, double cy, double size) {
  const double r = size * 0.4;
  if (shape == 0) {
    rounded_rect(cr, cx - r * 0.9, cy - r * 0.9, r * 1.8, r * 1.8, r * 0.12);
  } else if (shape == 1) {
    const double h = r * 1.9;
    cairo_move_to(cr, cx, cy - h * 0.55);
    cairo_line_to(cr, cx + r * 1.08, cy + h * 0.45);
    cairo_line_to(cr, cx - r * 1.08, cy + h * 0.45);
    cairo_close_path(cr);
  } else {
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
  }
}

// One symbol: empty (a bold outline), half (the outline with close stripes inside) or full.
void symbol(cairo_t* cr, int shape, int colour, int fill, double size, double line) {
  const double cx = size / 2, cy = size / 2;
  const Rgb c = SET_COLOURS[colour];
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (fill == 2) {
    symbol_path(cr, shape, cx, cy, size);
    set_color(cr, c);
    cairo_fill(cr);
  } else if (fill == 1) {
    symbol_path(cr, shape, cx, cy, size);
    cairo_clip(cr);
    set_color(cr, c, 0.9);
    cairo_set_line_width(cr, line * 0.55);
    const double step = std::max(line * 1.35, size / 9);
    for (double x = -size; x < 2 * size; x += step) {
      cairo_move_to(cr, x, size);
      cairo_line_to(cr, x + size, 0);
    }
    cairo_stroke(cr);
    cairo_reset_clip(cr);
  }
  symbol_path(cr, shape, cx, cy, size);
  set_color(cr, shade(c, 0.85));
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Frame k (0-based) of a symbol sheet: fill k % 3, colour (k / 3) % 3, shape k / 9.
void symbol_frame(cairo_t* cr, int k, double size, double line) {
  symbol(cr, k / 9, (k / 3) % 3, k % 3, size, line);
}

void blank_card(cairo_t* cr, double w, double h) {
  auto shape = [w, h](cairo_t* c) { rounded_rect(c, 0.6, 0.6, w - 1.2, h - 1.2, 4.5); };
  shape(cr);
  cairo_save(cr);
  cairo_clip(cr);
  paper(cr, 0, 0, w, h, 7011, PAPER_CREAM, 0.15);
  cairo_restore(cr);
  inner_shade(cr, shape, 2.5, 0.18);
  shape(cr);
  set_color(cr, PAPER_SHADE, 0.9);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// A handwritten digit in a 16 x 20 frame, slanted like a chancery hand.
void chancery_digit(cairo_t* cr, int k) {
  const int d = k % 10;
  const Rgb ink = k < 10 ? INK_DARK : INK_SOFT;
  cairo_select_font_face(cr, FACE_REGULAR, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 17);
  const std::string s = std::to_string(d);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  set_color(cr, ink, 0.92);
  cairo_move_to(cr, 8 - e.x_bearing - e.width / 2, 10 - e.y_bearing - e.height / 2);
  cairo_show_text(cr, s.c_str());
}

}  // namespace

ART_PRODUCT(sets_cards) {
  art::draw_png(ctx, "graphics/card_blank.png", 48, 68, [](cairo_t* cr) { blank_card(cr, 48, 68); });
  art::draw_sheet(ctx, "graphics/sets_icon_large.png", 40, 40, 27, 240, 200,
                  [](cairo_t* cr, int k) { symbol_frame(cr, k, 40, 3.0); });
  // Drawn as small as 7 points: bolder lines and wider stripes.
  art::draw_sheet(ctx, "graphics/sets_icon_small.png", 16, 16, 27, 96, 80,
                  [](cairo_t* cr, int k) { symbol_frame(cr, k, 16, 1.8); });
  art::draw_sheet(ctx, "graphics/chancery_black.png", 16, 20, 20, 160, 40, chancery_digit);
}
