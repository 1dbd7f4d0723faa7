// The logic game's pictures: the paper of the scrolling strips (the board's scroll and the
// sets column's paper), the wooden segments with their holes and shadows, the spheres at
// both sizes with their shadows, and the gold and silver coins with their shadow.
//
// Light falls from the upper right in this game: shadows lie to the lower left of what
// casts them (the sprites' offsets put them there), highlights sit at the upper right.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/style.h"
#include "games/logic_slots.h"

namespace {

using namespace art::style;
constexpr double PI = 3.14159265358979323846;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// ---- paper that tiles along one axis ------------------------------------------------

// Fibres of a sheet that repeats every `period` points along x (along_x) or y: each fibre is
// drawn again one period before and after, and the clip keeps what falls inside.
void tiled_fibres(cairo_t* cr, double w, double h, bool along_x, double period, uint32_t seed, int count) {
  Rng rng(seed);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < count; ++i) {
    const double x = rng.range(0, w), y = rng.range(0, h);
    const double len = rng.range(3, 9), a = rng.range(0, PI), bend = rng.range(-1.5, 1.5);
    const double alpha = rng.range(0.12, 0.3), width = rng.range(0.25, 0.5);
    for (int k = -1; k <= 1; ++k) {
      const double ox = along_x ? k * period : 0, oy = along_x ? 0 : k * period;
      const double x0 = x + ox, y0 = y + oy;
      const double x1 = x0 + len * std::cos(a), y1 = y0 + len * std::sin(a);
      cairo_move_to(cr, x0, y0);
      cairo_curve_to(cr, (x0 + x1) / 2 + bend, (y0 + y1) / 2 - bend, (x0 + x1) / 2 - bend, (y0 + y1) / 2 + bend, x1,
                     y1);
      set_color(cr, PAPER_SHADE, alpha);
      cairo_set_line_width(cr, width);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

// Cream paper whose texture repeats every `period` points along x or y; `edge(u)` (u the
// coordinate across, 0..1) darkens it towards its long edges.
template <class Edge>
void tiled_paper(cairo_t* cr, double w, double h, bool along_x, double period, uint32_t seed, Rgb base, Edge edge) {
  const double px = along_x ? period : 0, py = along_x ? 0 : period;
  paint_pixels(cr, 0, 0, w, h, [&](double x, double y) {
    const double cloud = fbm_tiled(x, y, 64, 3, seed, px, py) - 0.5;
    const double mottle = fbm_tiled(x, y, 8, 2, seed + 7, px, py) - 0.5;
    const double ds = 4.0;  // grain hashed on a fixed 4-per-point grid that wraps with the period
    int64_t gx = static_cast<int64_t>(std::floor(x * ds)), gy = static_cast<int64_t>(std::floor(y * ds));
    const int64_t n = static_cast<int64_t>(std::lround(period * ds));
    if (along_x)
      gx = ((gx % n) + n) % n;
    else
      gy = ((gy % n) + n) % n;
    const double fine = hash01(gx, gy, seed + 13) - 0.5;
    const double u = along_x ? y / h : x / w;
    const double e = edge(u);
    double f = (1 + cloud * 0.07 + mottle * 0.045 + fine * 0.03) * (1 - e);
    const Rgb c = mix(base, PAPER_SHADE, e * 1.6);
    return Rgba{c.r * f, c.g * f, c.b * (f - cloud * 0.02), 1};
  });
  tiled_fibres(cr, w, h, along_x, period, seed + 3, static_cast<int>(w * h / 900));
}

// The board's scroll: 256 x 256, repeating along x; its top and bottom edges roll softly
// under, as the edges of a scroll laid on a table.
void scroll_paper(cairo_t* cr) {
  tiled_paper(cr, 256, 256, true, 256, 1080, PAPER_CREAM, [](double u) {
    const double d = std::min(u, 1 - u) * 256;  // points from the nearer long edge
    const double roll = std::exp(-d / 3.5) * 0.22 + std::exp(-d / 16) * 0.06;
    // a faint light ridge where the paper turns over
    const double ridge = -0.05 * std::exp(-std::pow((d - 5) / 2.0, 2));
    return std::max(0.0, roll + ridge);
  });
}

// The sets column's paper: 100 across, 256 along y, repeating along y; a little whiter.
void column_paper(cairo_t* cr) {
  tiled_paper(cr, 100, 256, false, 256, 1081, lighten(PAPER_CREAM, 0.25), [](double u) {
    const double d = std::min(u, 1 - u) * 100;
    return std::exp(-d / 3.0) * 0.18 + std::exp(-d / 14) * 0.05;
  });
}

// ---- the segment: a wooden bar with a row of holes ----------------------------------

constexpr double SEG_FW = 69, SEG_FH = 201;  // frame
constexpr double SEG_W = 44, SEG_H = 194;    // the face
constexpr double SEG_DEPTH = 6;              // thickness seen edge-on
const Rgb BOARD_LIGHT = rgb255(214, 170, 116), BOARD_DARK = rgb255(168, 120, 74);

double hole_radius(int n) { return n <= 5 ? 15.5 : n == 6 ? 14.8 : n == 7 ? 12 : 11.5; }

// Wood grain running along the bar (vertical), with a few soft streaks.
void board_wood(cairo_t* cr, double x, double y, double w, double h, uint32_t seed) {
  paint_pixels(cr, x, y, w, h, [&](double ux, double uy) {
    const double u = ux - x;
    const double warp = (fbm(u, uy, 60, 2, seed) - 0.5) * 8;
    const double lines = 0.5 + 0.5 * std::sin((u + warp) * 2 * PI / 3.1);
    const double band = fbm(u * 3 + warp, uy * 0.08, 6, 2, seed + 5);
    double t = clamp01(0.45 + 0.35 * (band - 0.5) + 0.12 * std::pow(lines, 3));
    Rgb c = mix(BOARD_LIGHT, BOARD_DARK, t);
    const double speck = hash01(static_cast<int64_t>(ux * 6), static_cast<int64_t>(uy * 2), seed + 9) - 0.5;
    c = shade(c, 1 + speck * 0.04);
    return Rgba{c.r, c.g, c.b, 1};
  });
}

// A round recess lit from the upper right: dark inside, its lower-left wall catching light.
void hole(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * PI);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx + r * 0.25, cy - r * 0.25, r * 0.2, cx, cy, r * 1.05);
  const Rgb deep = shade(BOARD_DARK, 0.42), wall = shade(BOARD_DARK, 0.7);
  cairo_pattern_add_color_stop_rgb(g, 0, deep.r, deep.g, deep.b);
  cairo_pattern_add_color_stop_rgb(g, 0.75, wall.r, wall.g, wall.b);
  cairo_pattern_add_color_stop_rgb(g, 1, BOARD_DARK.r, BOARD_DARK.g, BOARD_DARK.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // the upper-right inner wall lies in shade, the lower-left one is lit
  cairo_pattern_t* l = cairo_pattern_create_linear(cx + r, cy - r, cx - r, cy + r);
  cairo_pattern_add_color_stop_rgba(l, 0, 0, 0, 0, 0.35);
  cairo_pattern_add_color_stop_rgba(l, 0.6, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(l, 1, 1, 0.95, 0.85, 0.22);
  cairo_set_source(cr, l);
  cairo_paint(cr);
  cairo_pattern_destroy(l);
  cairo_restore(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * PI);
  set_color(cr, shade(BOARD_DARK, 0.55), 0.6);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
}

// The bar turned by `turn` (0: facing the player, PI/2: edge-on) about its long axis, with
// n holes (0: none drawn) on its face.
void segment_frame(cairo_t* cr, int n, double turn) {
  const double cx = SEG_FW / 2, cy = SEG_FH / 2;
  const double face_w = SEG_W * std::cos(turn), side_w = SEG_DEPTH * std::sin(turn);
  const double total = face_w + side_w;
  const double x0 = cx - total / 2, y0 = cy - SEG_H / 2;
  const double r = std::min(7.0, std::max(1.0, face_w / 2));
  // the side (end grain) shows to the left as the bar turns
  if (side_w > 0.2) {
    rounded_rect(cr, x0, y0, side_w + r, SEG_H, std::min(2.5, side_w / 2 + r / 2));
    set_color(cr, shade(BOARD_DARK, 0.72));
    cairo_fill(cr);
  }
  if (face_w > 0.5) {
    const double fx = x0 + side_w;
    cairo_save(cr);
    rounded_rect(cr, fx, y0, face_w, SEG_H, r);
    cairo_clip(cr);
    cairo_save(cr);
    cairo_translate(cr, fx, 0);
    cairo_scale(cr, face_w / SEG_W, 1);
    board_wood(cr, 0, y0, SEG_W, SEG_H, 804);
    if (n > 0) {
      const double hr = hole_radius(n);
      for (double oy : sg::slot_offsets(n)) hole(cr, SEG_W / 2, cy + oy, hr);
    }
    cairo_restore(cr);
    // light from the right: the face darkens towards its left as it turns away
    cairo_pattern_t* g = cairo_pattern_create_linear(fx, 0, fx + face_w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.08 + 0.3 * std::sin(turn));
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.08);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    inner_shade(
        cr, [&](cairo_t* c) { rounded_rect(c, fx, y0, face_w, SEG_H, r); }, 2.5, 0.25, shade(BOARD_DARK, 0.5));
    rounded_rect(cr, fx + 0.3, y0 + 0.3, face_w - 0.6, SEG_H - 0.6, r);
    set_color(cr, shade(BOARD_DARK, 0.55), 0.55);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
  }
}

// Frames 1..14: for N = 2..8 the face with N holes (frame 2N - 3) and the bar a third of
// the way round (2N - 2); 15: nearly edge-on; 16: edge-on.
void segment_sheet_frame(cairo_t* cr, int k) {
  const int frame = k + 1;
  if (frame >= 15) {
    segment_frame(cr, 0, frame == 15 ? 1.25 : PI / 2);
    return;
  }
  const int n = (frame + 3) / 2;
  segment_frame(cr, n, frame % 2 == 1 ? 0 : 0.85);
}

// The bar's shadow: frames 1 (face on) to 4 (edge-on), centred 6 left of and 3 below the
// bar, cast 3 further to the left and 2 down.
void segment_shadow_frame(cairo_t* cr, int k) {
  const double turns[4] = {0, 0.85, 1.25, PI / 2};
  const double turn = turns[k];
  const double w = SEG_W * std::cos(turn) + SEG_DEPTH * std::sin(turn);
  const double cx = 36 + 6 - 3, cy = 102 - 3 + 2;
  soft_shadow_of(
      cr, 0, 0, 72, 204,
      [&](cairo_t* c) {
        rounded_rect(c, cx - w / 2, cy - SEG_H / 2, w, SEG_H, std::min(7.0, w / 2));
        cairo_fill(c);
      },
      2.2, 0.5);
}

// ---- spheres --------------------------------------------------------------------------

// The ten ball colours in the order of the sheet's frames, and the mark each carries so
// that balls are told apart by shape as well as by colour. The shades are spaced in
// lightness as well as in hue: red, green, fern and yellow (which a red-green
// colour-blind eye sees along one scale) are about 15 lightness steps apart, brown and
// black below them, and blue, pink and cyan apart on their own scale.
enum class Mark { Dot, Triangle, Square, Ring, Plus, Star, Heart, Diamond, TwoDots, Cross };
struct BallColour {
  const char* name;
  Rgb rgb;
  Mark mark;
};
const std::array<BallColour, 10> BALLS = {{
    {"red", rgb255(222, 66, 40), Mark::Dot},
    {"green", rgb255(66, 172, 98), Mark::Cross},
    {"blue", rgb255(40, 84, 186), Mark::Square},
    {"yellow", rgb255(254, 236, 120), Mark::Ring},
    {"pink", rgb255(232, 120, 170), Mark::Heart},
    {"cyan", rgb255(116, 216, 228), Mark::Diamond},
    {"brown", rgb255(92, 62, 44), Mark::TwoDots},
    {"fern", rgb255(172, 202, 90), Mark::Triangle},
    {"black", rgb255(36, 34, 38), Mark::Plus},
    {"white", rgb255(246, 242, 232), Mark::Star},
}};

double lightness(Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

void mark_path(cairo_t* cr, Mark m, double cx, double cy, double s) {
  switch (m) {
    case Mark::Dot: cairo_arc(cr, cx, cy, s * 0.42, 0, 2 * PI); break;
    case Mark::Ring:
      cairo_arc(cr, cx, cy, s * 0.55, 0, 2 * PI);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, cx, cy, s * 0.3, 2 * PI, 0);
      break;
    case Mark::Triangle:
      cairo_move_to(cr, cx, cy - s * 0.6);
      cairo_line_to(cr, cx + s * 0.58, cy + s * 0.42);
      cairo_line_to(cr, cx - s * 0.58, cy + s * 0.42);
      cairo_close_path(cr);
      break;
    case Mark::Square: cairo_rectangle(cr, cx - s * 0.42, cy - s * 0.42, s * 0.84, s * 0.84); break;
    case Mark::Diamond:
      cairo_move_to(cr, cx, cy - s * 0.62);
      cairo_line_to(cr, cx + s * 0.45, cy);
      cairo_line_to(cr, cx, cy + s * 0.62);
      cairo_line_to(cr, cx - s * 0.45, cy);
      cairo_close_path(cr);
      break;
    case Mark::Plus:
    case Mark::Cross: {
      const double a = m == Mark::Cross ? PI / 4 : 0, t = s * 0.17, l = s * 0.6;
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, a);
      cairo_rectangle(cr, -l, -t, 2 * l, 2 * t);
      cairo_rectangle(cr, -t, -l, 2 * t, 2 * l);
      cairo_restore(cr);
      break;
    }
    case Mark::Star:
      for (int i = 0; i < 10; ++i) {
        const double a = -PI / 2 + i * PI / 5, rr = (i % 2 == 0) ? s * 0.62 : s * 0.26;
        if (i == 0)
          cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
          cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
      }
      cairo_close_path(cr);
      break;
    case Mark::Heart:
      cairo_move_to(cr, cx, cy + s * 0.55);
      cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.05, cx - s * 0.35, cy - s * 0.75, cx, cy - s * 0.25);
      cairo_curve_to(cr, cx + s * 0.35, cy - s * 0.75, cx + s * 0.9, cy - s * 0.05, cx, cy + s * 0.55);
      cairo_close_path(cr);
      break;
    case Mark::TwoDots:
      cairo_arc(cr, cx, cy - s * 0.3, s * 0.22, 0, 2 * PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy + s * 0.3, s * 0.22, 0, 2 * PI);
      break;
  }
}

// A glossy sphere of radius r centred in a frame of `size`, with its mark pressed in.
void sphere(cairo_t* cr, double size, const BallColour& b) {
  const double c = size / 2, r = size / 2 - 0.6;
  const Rgb base = b.rgb;
  const bool dark = lightness(base) < 0.45;
  cairo_arc(cr, c, c, r, 0, 2 * PI);
  cairo_pattern_t* g = cairo_pattern_create_radial(c + r * 0.35, c - r * 0.38, r * 0.05, c, c, r);
  const Rgb hi = lighten(base, dark ? 0.32 : 0.42), lo = shade(base, dark ? 0.55 : 0.72);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // the mark, slightly below the middle so it reads as printed on the ball's front
  const double ms = r * 0.62;
  mark_path(cr, b.mark, c - r * 0.04, c + r * 0.06, ms);
  if (dark)
    set_color(cr, rgb255(250, 244, 230), 0.62);
  else
    set_color(cr, shade(base, 0.3), 0.55);
  cairo_fill(cr);
  // a soft specular spot, and a faint rim of reflected light at the lower left
  cairo_pattern_t* s = cairo_pattern_create_radial(c + r * 0.38, c - r * 0.42, 0, c + r * 0.38, c - r * 0.42, r * 0.38);
  cairo_pattern_add_color_stop_rgba(s, 0, 1, 1, 1, 0.85);
  cairo_pattern_add_color_stop_rgba(s, 1, 1, 1, 1, 0);
  cairo_arc(cr, c, c, r, 0, 2 * PI);
  cairo_set_source(cr, s);
  cairo_fill(cr);
  cairo_pattern_destroy(s);
  cairo_arc(cr, c, c, r - 0.4, 0.6 * PI, 1.05 * PI);
  set_color(cr, lighten(base, 0.5), 0.3);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_arc(cr, c, c, r, 0, 2 * PI);
  set_color(cr, shade(base, 0.4), 0.45);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

// The ball's shadow for frames 1..8: 1 sunk in a hole, 2 settling, 3 resting on the paper,
// 4..8 ever higher. The frame is centred (ox, oy) from the ball, so the ball's centre lies
// at (fw / 2 - ox, fh / 2 - oy) in it.
void sphere_shadow(cairo_t* cr, int k, double fw, double fh, double ox, double oy, double r) {
  const double bx = fw / 2 - ox, by = fh / 2 - oy;
  // height of the ball above the surface, in ball radii (negative: inside the hole)
  const double heights[8] = {-0.35, -0.15, 0, 0.18, 0.36, 0.55, 0.75, 1.0};
  const double h = heights[k];
  const double reach = std::max(0.0, h);
  const double dx = -(0.18 + 0.62 * reach) * r * 1.55, dy = (0.14 + 0.5 * reach) * r * 1.45;
  const double blur = r * (0.1 + 0.22 * reach) + (h < 0 ? 0.4 : 0.8);
  const double alpha = h < 0 ? 0.42 + 0.3 * h : 0.52 - 0.14 * reach;
  const double rr = r * (h < 0 ? 0.92 + 0.1 * h : 0.95 + 0.08 * reach);
  soft_shadow_of(
      cr, 0, 0, fw, fh,
      [&](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, bx + dx, by + dy);
        cairo_scale(c, 1.0, 0.86);
        cairo_arc(c, 0, 0, rr, 0, 2 * PI);
        cairo_restore(c);
        cairo_fill(c);
      },
      blur, alpha);
}

// ---- coins ----------------------------------------------------------------------------

struct Metal {
  Rgb light, mid, dark, ink;
};
const Metal GOLD{rgb255(250, 224, 130), rgb255(220, 176, 64), rgb255(150, 108, 30), rgb255(96, 62, 16)};
const Metal SILVER{rgb255(246, 246, 244), rgb255(196, 198, 202), rgb255(122, 126, 134), rgb255(52, 56, 66)};

constexpr double COIN_R = 10;

// A coin turned by `turn` about its vertical axis (0 face on, PI/2 edge-on), showing `digit`
// (or nothing when it is below 0) in a 22 x 24 frame.
void coin_frame(cairo_t* cr, const Metal& m, double turn, int digit) {
  const double cx = 11, cy = 12;
  const double sx = std::max(0.06, std::cos(turn));
  const double edge = 1.8 * std::sin(turn);
  // the rim seen as the coin turns, to the left
  if (edge > 0.05) {
    cairo_save(cr);
    cairo_translate(cr, cx - edge / 2, cy);
    cairo_scale(cr, sx, 1);
    cairo_arc(cr, 0, 0, COIN_R, 0, 2 * PI);
    cairo_restore(cr);
    set_color(cr, m.dark);
    cairo_fill(cr);
  }
  const double fx = cx + edge / 2;
  cairo_save(cr);
  cairo_translate(cr, fx, cy);
  cairo_scale(cr, sx, 1);
  cairo_arc(cr, 0, 0, COIN_R, 0, 2 * PI);
  cairo_pattern_t* g = cairo_pattern_create_linear(COIN_R, -COIN_R, -COIN_R, COIN_R);
  cairo_pattern_add_color_stop_rgb(g, 0, m.light.r, m.light.g, m.light.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, m.mid.r, m.mid.g, m.mid.b);
  cairo_pattern_add_color_stop_rgb(g, 1, m.dark.r, m.dark.g, m.dark.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // a raised rim: a thin dark ring inside the edge and a light line within it
  cairo_arc(cr, 0, 0, COIN_R - 1.6, 0, 2 * PI);
  cairo_restore(cr);
  set_color(cr, m.dark, 0.55);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, fx, cy);
  cairo_scale(cr, sx, 1);
  cairo_arc(cr, 0, 0, COIN_R - 0.3, 0, 2 * PI);
  cairo_restore(cr);
  set_color(cr, m.dark, 0.8);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  if (digit >= 0 && sx > 0.3) {
    cairo_save(cr);
    cairo_translate(cr, fx, cy);
    cairo_scale(cr, sx, 1);
    const std::string t = std::to_string(digit);
    // embossed: a light copy below and left, the ink above it
    text(cr, t, -0.45, 0.55, 13, m.light, 0.9, FACE_BOLD, Align::Centre, true);
    text(cr, t, 0, 0, 13, m.ink, 0.95, FACE_BOLD, Align::Centre, true);
    cairo_restore(cr);
  }
}

// Frames: for k = 0..8, 3k+1 the face showing k, 3k+2 a little turned, 3k+3 half turned;
// 28 to 30 ever nearer edge-on, blank.
void coin_sheet_frame(cairo_t* cr, const Metal& m, int i) {
  const int frame = i + 1;
  if (frame >= 28) {
    const double turns[3] = {1.15, 1.35, PI / 2};
    coin_frame(cr, m, turns[frame - 28], -1);
    return;
  }
  const int k = (frame - 1) / 3, phase = (frame - 1) % 3;
  const double turns[3] = {0, 0.55, 0.9};
  coin_frame(cr, m, turns[phase], k);
}

// The coin's shadow: frame 1 face on to 6 edge-on, centred 3 below the coin, cast a little
// to the lower left.
void coin_shadow_frame(cairo_t* cr, int i) {
  const double turns[6] = {0, 0.55, 0.9, 1.15, 1.35, PI / 2};
  const double sx = std::max(0.08, std::cos(turns[i])) + 0.1 * std::sin(turns[i]);
  soft_shadow_of(
      cr, 0, 0, 30, 32,
      [&](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, 15 - 1.8, 13 + 1.6);
        cairo_scale(c, sx, 0.92);
        cairo_arc(c, 0, 0, COIN_R, 0, 2 * PI);
        cairo_restore(c);
        cairo_fill(c);
      },
      1.3, 0.45);
}

}  // namespace

ART_PRODUCT(logic_paper) {
  art::draw_jpg(ctx, "graphics/scroll.256.jpg", 256, 256, [](cairo_t* cr) { scroll_paper(cr); });
  art::draw_jpg(ctx, "graphics/paper_texture2.jpg", 100, 256, [](cairo_t* cr) { column_paper(cr); });
}

ART_PRODUCT(logic_board) {
  art::draw_sheet(ctx, "graphics/mmind/board.sprite.804.png", 69, 201, 16, 276, 804, segment_sheet_frame);
  art::draw_sheet(ctx, "graphics/mmind/boardsh_sha.sprite.804.png", 72, 204, 4, 288, 204, segment_shadow_frame);
}

ART_PRODUCT(logic_spheres) {
  art::draw_sheet(ctx, "graphics/mmind/sphere.sprite.1600.png", 28, 28, 10, 112, 84,
                  [](cairo_t* cr, int k) { sphere(cr, 28, BALLS[static_cast<size_t>(k)]); });
  art::draw_sheet(ctx, "graphics/mmind/sphere.sprite.21.png", 21, 21, 10, 105, 42,
                  [](cairo_t* cr, int k) { sphere(cr, 21, BALLS[static_cast<size_t>(k)]); });
  art::draw_sheet(ctx, "graphics/mmind/spheresh_sha.sprite.1600.png", 52, 42, 8, 208, 84,
                  [](cairo_t* cr, int k) { sphere_shadow(cr, k, 52, 42, -13, 8, 14); });
  art::draw_sheet(ctx, "graphics/mmind/sphere_sha.sprite.32.png", 40, 32, 8, 160, 64,
                  [](cairo_t* cr, int k) { sphere_shadow(cr, k, 40, 32, -9, 6, 10.5); });
}

ART_PRODUCT(logic_coins) {
  art::draw_sheet(ctx, "graphics/mmind/coin_gold.sprite.24.png", 22, 24, 30, 132, 120,
                  [](cairo_t* cr, int k) { coin_sheet_frame(cr, GOLD, k); });
  art::draw_sheet(ctx, "graphics/mmind/coin_silver.sprite.24.png", 22, 24, 30, 132, 120,
                  [](cairo_t* cr, int k) { coin_sheet_frame(cr, SILVER, k); });
  art::draw_sheet(ctx, "graphics/mmind/coin_sha.sprite.32.png", 30, 32, 6, 90, 64, coin_shadow_frame);
}
