// The planning game's images: the eleven track blocks (the blank, two straights, four
// curves, two double curves and the entry and exit stubs), the wooden border halves, the
// red chancery digits of the move note, the win roll and the undo and reset buttons with
// their shadows.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <functional>
#include <vector>

#include "art/art.h"
#include "art/style.h"

namespace {

using namespace art::style;
constexpr double PI = 3.14159265358979323846;
constexpr double B = 60;  // a block's side

const WoodStyle BLOCK_WOOD{rgb255(226, 192, 140), rgb255(196, 150, 96), 0, true, 0.8, 0.2, 0};
constexpr Rgb GROOVE = rgb255(120, 78, 44);
constexpr Rgb GROOVE_DEEP = rgb255(84, 52, 30);

// The blocks' connection codes, as the puzzles name them, and the stubs'.
constexpr const char* BLOCK_CODES[] = {"0000",   "-1010",  "0-101",      "-1001",      "-100-1",
                                       "1001",   "100-1",  "-100-11001", "-1001100-1"};

struct Side {
  int x = 0, y = 0;
};
struct Connection {
  Side a, b;
};
// A code written out as its sides' numbers, two numbers a side, two sides a connection.
std::vector<Connection> connections_of(const std::string& code) {
  std::vector<int> n;
  for (size_t i = 0; i < code.size();) {
    const int sign = code[i] == '-' ? -1 : 1;
    if (code[i] == '-') ++i;
    if (i < code.size()) n.push_back(sign * (code[i] - '0'));
    ++i;
  }
  std::vector<Connection> out;
  for (size_t k = 0; k + 3 < n.size(); k += 4) out.push_back({{n[k], n[k + 1]}, {n[k + 2], n[k + 3]}});
  return out;
}

// The middle of a side of the block.
Pt side_point(const Side& s) { return {B / 2 + s.x * B / 2, B / 2 + s.y * B / 2}; }

// The track of one connection as a path: a straight line between opposite sides, else a
// quarter circle around the corner the two sides share.
void connection_path(cairo_t* cr, const Connection& c) {
  const Pt a = side_point(c.a), b = side_point(c.b);
  if (c.a.x == -c.b.x && c.a.y == -c.b.y) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    return;
  }
  const double cx = c.a.x != 0 ? a.x : b.x, cy = c.a.y != 0 ? a.y : b.y;
  const double a0 = std::atan2(a.y - cy, a.x - cx), a1 = std::atan2(b.y - cy, b.x - cx);
  double d = a1 - a0;
  while (d > PI) d -= 2 * PI;
  while (d < -PI) d += 2 * PI;
  cairo_new_sub_path(cr);
  if (d > 0)
    cairo_arc(cr, cx, cy, B / 2, a0, a0 + d);
  else
    cairo_arc_negative(cr, cx, cy, B / 2, a0, a0 + d);
}

// A carved groove along the path just added: a dark channel with a lit lower rim.
void groove(cairo_t* cr, const std::function<void(cairo_t*)>& path) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  path(cr);
  set_color(cr, rgb255(250, 226, 186), 0.7);
  cairo_set_line_width(cr, 24);
  cairo_save(cr);
  cairo_translate(cr, 0.6, 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
  path(cr);
  set_color(cr, GROOVE);
  cairo_set_line_width(cr, 22);
  cairo_stroke(cr);
  path(cr);
  set_color(cr, GROOVE_DEEP, 0.55);
  cairo_set_line_width(cr, 12);
  cairo_stroke(cr);
}

void block_base(cairo_t* cr, uint32_t seed) {
  auto shape = [](cairo_t* c) { rounded_rect(c, 1, 1, B - 2, B - 2, 5); };
  cairo_save(cr);
  shape(cr);
  cairo_clip(cr);
  wood(cr, 0, 0, B, B, seed, BLOCK_WOOD);
  cairo_restore(cr);
  inner_shade(cr, shape, 3, 0.3);
  shape(cr);
  set_color(cr, rgb255(140, 96, 58), 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void track_block(cairo_t* cr, const std::string& code, uint32_t seed) {
  block_base(cr, seed);
  const auto conns = connections_of(code);
  cairo_save(cr);
  rounded_rect(cr, 1, 1, B - 2, B - 2, 5);
  cairo_clip(cr);
  for (const auto& c : conns) {
    if (c.a.x == 0 && c.a.y == 0 && c.b.x == 0 && c.b.y == 0) continue;  // the blank
    groove(cr, [&c](cairo_t* m) { connection_path(m, c); });
  }
  cairo_restore(cr);
}

// A stub outside the board: half a block whose groove runs from its middle to one side.
void stub_block(cairo_t* cr, int side_x) {
  auto shape = [](cairo_t* c) { rounded_rect(c, 8, 10, B - 16, B - 20, 6); };
  cairo_save(cr);
  shape(cr);
  cairo_clip(cr);
  wood(cr, 0, 0, B, B, 2200 + side_x, BLOCK_WOOD);
  groove(cr, [side_x](cairo_t* m) {
    cairo_move_to(m, B / 2, B / 2);
    cairo_line_to(m, B / 2 + side_x * B / 2, B / 2);
  });
  cairo_restore(cr);
  inner_shade(cr, shape, 3, 0.3);
  shape(cr);
  set_color(cr, rgb255(140, 96, 58), 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// One half of the wooden frame round the board: `top` the half behind the blocks (the top
// bar and the upper side bars), else the half in front (the lower side bars and the bottom
// bar). `bar` is how far the frame reaches in from the top or bottom edge.
// `notch_y` (image y, or < 0) is the row where a stub's track passes through the side bar,
// on the left (`notch_left`) or the right.
void border_half(cairo_t* cr, double w, double h, double side, double bar, bool top, uint32_t seed, double notch_y,
                 bool notch_left) {
  const double r = 12;
  auto outer = [&](cairo_t* c) {
    if (top)
      rounded_rect(c, 0, 0, w, h + r, r);
    else
      rounded_rect(c, 0, -r, w, h + r, r);
  };
  auto inner = [&](cairo_t* c) {
    if (top)
      cairo_rectangle(c, side, bar, w - 2 * side, h);
    else
      cairo_rectangle(c, side, -1, w - 2 * side, h - bar + 1);
  };
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  cairo_push_group(cr);
  outer(cr);
  cairo_clip(cr);
  wood(cr, 0, 0, w, h, seed, WoodStyle{rgb255(170, 118, 72), rgb255(120, 78, 46), 0, true, 1.0, 0.3, 0});
  inner_shade(cr, outer, 4, 0.35);
  inner(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  auto notch = [&](cairo_t* c) {
    if (notch_y >= 0) cairo_rectangle(c, notch_left ? -1 : w - side - 1, notch_y - 15, side + 2, 30);
  };
  notch(cr);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // The bevel of the opening and of the notch.
  notch(cr);
  inner(cr);
  set_color(cr, rgb255(64, 40, 24), 0.6);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
}

void chancery_digit(cairo_t* cr, int k) {
  const int d = k % 10;
  const bool over = k >= 10;  // style "b": more moves than the minimum
  cairo_select_font_face(cr, FACE_REGULAR, CAIRO_FONT_SLANT_ITALIC, over ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 21);
  const std::string s = std::to_string(d);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  set_color(cr, over ? rgb255(212, 52, 40) : rgb255(128, 38, 32), 0.95);
  cairo_move_to(cr, 10 - e.x_bearing - e.width / 2, 12 - e.y_bearing - e.height / 2);
  cairo_show_text(cr, s.c_str());
}

// The win roll: a paper streamer that unrolls to the right of the exit, frame k of 12.
void streamer(cairo_t* cr, int k, double ox, double oy) {
  const double t = k / 11.0;
  const double len = 12 + 66 * t;
  const double roll = 7 * (1 - 0.6 * t);
  cairo_save(cr);
  cairo_translate(cr, ox, oy);
  cairo_move_to(cr, 0, -5);
  for (double x = 0; x <= len; x += 2) cairo_line_to(cr, x, -5 + 1.5 * std::sin(x / 9 + k));
  for (double x = len; x >= 0; x -= 2) cairo_line_to(cr, x, 5 + 1.5 * std::sin(x / 9 + k));
  cairo_close_path(cr);
  set_color(cr, PINK_TINT);
  cairo_fill_preserve(cr);
  set_color(cr, PINK_DEEP, 0.7);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_arc(cr, len, 0, roll, 0, 2 * PI);
  set_color(cr, lighten(PINK_TINT, 0.3));
  cairo_fill_preserve(cr);
  set_color(cr, PINK_DEEP, 0.7);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A round wooden button pressed in by frame k (0..5), with its arrow; frames 352 x 224.
void button_frame(cairo_t* cr, int k, bool undo) {
  const double press = k / 5.0;
  const double cx = 176, cy = 112 + 10 * press, rx = 150, ry = 90;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
  cairo_restore(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
  const Rgb top = mix(rgb255(236, 208, 160), rgb255(210, 176, 124), press), bottom = rgb255(170, 122, 76);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  set_color(cr, rgb255(120, 80, 46));
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
  // The arrow, in ink.
  set_color(cr, INK_BROWN, 0.9);
  cairo_set_line_width(cr, 16);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (undo) {
    cairo_arc_negative(cr, cx + 10, cy + 18, 48, 0.2, -PI * 0.95);
    cairo_stroke(cr);
    const double ax = cx + 10 + 48 * std::cos(-PI * 0.95), ay = cy + 18 + 48 * std::sin(-PI * 0.95);
    cairo_move_to(cr, ax - 24, ay + 4);
    cairo_line_to(cr, ax, ay + 30);
    cairo_line_to(cr, ax + 22, ay + 2);
    cairo_stroke(cr);
  } else {
    // Reset: a circle of arrow closing on itself.
    cairo_arc(cr, cx, cy, 50, -PI * 0.35, PI * 1.45);
    cairo_stroke(cr);
    const double ax = cx + 50 * std::cos(-PI * 0.35), ay = cy + 50 * std::sin(-PI * 0.35);
    cairo_move_to(cr, ax - 26, ay - 18);
    cairo_line_to(cr, ax + 4, ay - 4);
    cairo_line_to(cr, ax - 10, ay + 26);
    cairo_stroke(cr);
  }
}

void button_shadow_frame(cairo_t* cr, int k) {
  const double press = k / 5.0;
  soft_shadow(
      cr,
      [press](cairo_t* m) {
        cairo_save(m);
        cairo_translate(m, 212, 97);
        cairo_scale(m, 150 - 8 * press, 84 - 6 * press);
        cairo_arc(m, 0, 0, 1, 0, 2 * PI);
        cairo_restore(m);
      },
      0, 0, 10, 0.45 * (1 - 0.5 * press));
}

}  // namespace

ART_PRODUCT(planning_tiles) {
  uint32_t seed = 2100;
  for (const char* code : BLOCK_CODES) {
    const std::string c = code;
    const uint32_t sd = ++seed;
    art::draw_png(ctx, "graphics/slide_tile." + c + ".240.png", 60, 60, [c, sd](cairo_t* cr) { track_block(cr, c, sd); });
  }
  art::draw_png(ctx, "graphics/slide_tile.1000.240.png", 60, 60, [](cairo_t* cr) { stub_block(cr, 1); });
  art::draw_png(ctx, "graphics/slide_tile.-1000.240.png", 60, 60, [](cairo_t* cr) { stub_block(cr, -1); });
}

ART_PRODUCT(planning_border) {
  // 4 columns: the opening is 4 x 55 + 6 wide; the bars reach 28 in from the top and bottom.
  // The entry's notch lies in the back half's left bar at the first row, the exit's in the
  // front half's right bar at the last row (the same image rows on 4 x 3 and 4 x 4).
  art::draw_png(ctx, "graphics/slide_border_4-0.png", 278, 140,
                [](cairo_t* cr) { border_half(cr, 278, 140, 26, 28, true, 2301, 59, true); });
  art::draw_png(ctx, "graphics/slide_border_4-1.png", 278, 140,
                [](cairo_t* cr) { border_half(cr, 278, 140, 26, 24, false, 2302, 85, false); });
  // 3 x 3: a broader frame round the smaller board; the stubs lie in its notches.
  art::draw_png(ctx, "graphics/slide_border_3-0.png", 284, 140,
                [](cairo_t* cr) { border_half(cr, 284, 140, 56, 58, true, 2303, 88, true); });
  art::draw_png(ctx, "graphics/slide_border_3-1.png", 284, 140,
                [](cairo_t* cr) { border_half(cr, 284, 140, 56, 53, false, 2304, 56, false); });
}

ART_PRODUCT(planning_note) {
  art::draw_sheet(ctx, "graphics/chancery_red.png", 20, 24, 20, 400, 24, chancery_digit);
  art::draw_sheet(ctx, "graphics/slide_winroll.sprite.400.png", 88, 27, 12, 352, 81,
                  [](cairo_t* cr, int k) { streamer(cr, k, 3, 13.5); });
  art::draw_sheet(ctx, "graphics/slide_winrollsh_sha.sprite.400.png", 128, 63, 12, 512, 189, [](cairo_t* cr, int k) {
    // The streamer's shadow: its sprite sits 16 left and 1 below the streamer's.
    soft_shadow_of(
        cr, 0, 0, 128, 63, [k](cairo_t* m) { streamer(m, k, 20 + 3 + 1.5, 31.5 + 1 + 1.5); }, 1.5, 0.4);
  });
}

ART_PRODUCT(planning_buttons) {
  art::draw_sheet(ctx, "graphics/slide_btn.undo.sprite.500.png", 352, 224, 6, 1056, 448,
                  [](cairo_t* cr, int k) { button_frame(cr, k, true); });
  art::draw_sheet(ctx, "graphics/slide_btn.reset.sprite.500.png", 352, 224, 6, 1056, 448,
                  [](cairo_t* cr, int k) { button_frame(cr, k, false); });
  art::draw_sheet(ctx, "graphics/slide_btnsh_sha.sprite.500.png", 424, 194, 6, 1272, 388, button_shadow_frame);
}
