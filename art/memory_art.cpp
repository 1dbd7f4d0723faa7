// The memory game's pictures: the card sheet (the back turning, then each of the twelve
// faces turning up), the sheet of the cards' shadows, the loose rose petals with their
// shadows and the heaps of petals beside the card table. The floor and the table are
// drawn with the other backgrounds.
//
// The twelve symbols differ in outline first (circle, square, triangle, diamond, star,
// heart, crescent, flower, cross, drop, hexagon, leaf) and in colour and lightness second,
// so that they read apart in any light and without colour.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "art/art.h"
#include "art/style.h"

namespace {

using namespace art::style;
constexpr double PI = 3.14159265358979323846;

// Frame cells of both sheets, and the card inside a cell.
constexpr double FW = 50, FH = 70;
constexpr double CARD_X = 2, CARD_Y = 2, CARD_W = 46, CARD_H = 66, CARD_R = 5;
// The turn: five steps from flat to nearly edge-on.
constexpr double TURN_STEP_DEG = 20;

// ---- symbols ------------------------------------------------------------------------------

// Each symbol is a path in a box of about -1..1 around (0, 0), y down.
void circle_path(cairo_t* cr) { cairo_arc(cr, 0, 0, 0.82, 0, 2 * PI); }

void rounded_polygon(cairo_t* cr, const std::vector<Pt>& pts, double r) {
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const Pt p0 = pts[(i + n - 1) % n], p1 = pts[i], p2 = pts[(i + 1) % n];
    const double a1 = std::atan2(p0.y - p1.y, p0.x - p1.x), a2 = std::atan2(p2.y - p1.y, p2.x - p1.x);
    const double l1 = std::hypot(p0.x - p1.x, p0.y - p1.y), l2 = std::hypot(p2.x - p1.x, p2.y - p1.y);
    const double d = std::min({r, l1 / 2, l2 / 2});
    const Pt in{p1.x + d * std::cos(a1), p1.y + d * std::sin(a1)};
    const Pt out{p1.x + d * std::cos(a2), p1.y + d * std::sin(a2)};
    if (i == 0)
      cairo_move_to(cr, in.x, in.y);
    else
      cairo_line_to(cr, in.x, in.y);
    cairo_curve_to(cr, (in.x + 2 * p1.x) / 3, (in.y + 2 * p1.y) / 3, (out.x + 2 * p1.x) / 3, (out.y + 2 * p1.y) / 3,
                   out.x, out.y);
  }
  cairo_close_path(cr);
}

std::vector<Pt> regular(int n, double r, double start_deg) {
  std::vector<Pt> pts;
  for (int i = 0; i < n; ++i) {
    const double a = (start_deg + 360.0 * i / n) * PI / 180;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

void square_path(cairo_t* cr) { rounded_polygon(cr, {{-0.72, -0.72}, {0.72, -0.72}, {0.72, 0.72}, {-0.72, 0.72}}, 0.16); }
void triangle_path(cairo_t* cr) { rounded_polygon(cr, {{0, -0.9}, {0.92, 0.72}, {-0.92, 0.72}}, 0.14); }
void diamond_path(cairo_t* cr) { rounded_polygon(cr, {{0, -1.0}, {0.66, 0}, {0, 1.0}, {-0.66, 0}}, 0.1); }
void hexagon_path(cairo_t* cr) { rounded_polygon(cr, regular(6, 0.86, 0), 0.12); }

void star_path(cairo_t* cr) {
  std::vector<Pt> pts;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? 0.98 : 0.42, a = (-90 + 36.0 * i) * PI / 180;
    pts.push_back({r * std::cos(a), r * std::sin(a) + 0.06});
  }
  rounded_polygon(cr, pts, 0.07);
}

void heart_path(cairo_t* cr) {
  cairo_move_to(cr, 0, 0.86);
  cairo_curve_to(cr, -0.34, 0.56, -0.96, 0.18, -0.92, -0.28);
  cairo_curve_to(cr, -0.88, -0.74, -0.26, -0.92, 0, -0.46);
  cairo_curve_to(cr, 0.26, -0.92, 0.88, -0.74, 0.92, -0.28);
  cairo_curve_to(cr, 0.96, 0.18, 0.34, 0.56, 0, 0.86);
  cairo_close_path(cr);
}

void crescent_path(cairo_t* cr) {
  // The outer arc of a disc and, back the other way, the arc of a smaller disc set off to
  // the upper right: what remains is a waxing moon.
  const double R = 0.86, r = 0.7, ox = 0.42, oy = -0.22;
  // Where the two circles meet.
  const double d = std::hypot(ox, oy);
  const double a = (R * R - r * r + d * d) / (2 * d), h = std::sqrt(std::max(0.0, R * R - a * a));
  const double ux = ox / d, uy = oy / d;
  const Pt p1{a * ux - h * uy, a * uy + h * ux}, p2{a * ux + h * uy, a * uy - h * ux};
  const double s1 = std::atan2(p1.y, p1.x), s2 = std::atan2(p2.y, p2.x);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, R, s1, s2 + (s2 < s1 ? 2 * PI : 0));
  const double t2 = std::atan2(p2.y - oy, p2.x - ox), t1 = std::atan2(p1.y - oy, p1.x - ox);
  cairo_arc_negative(cr, ox, oy, r, t2, t1);
  cairo_close_path(cr);
}

void flower_path(cairo_t* cr) {
  // Five round petals about a middle, as one outline (petal arcs joined in the valleys).
  const int n = 5;
  const double rc = 0.5, rp = 0.4;
  for (int i = 0; i < n; ++i) {
    const double a = (-90 + 360.0 * i / n) * PI / 180;
    const double cx = rc * std::cos(a), cy = rc * std::sin(a);
    const double half = 360.0 / n / 2 * PI / 180;
    // Each petal circle from its left valley to its right valley, outside the middle.
    const double from = a - PI / 2 - half * 0.9, to = a + PI / 2 + half * 0.9;
    if (i == 0) cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, rp, from, to);
  }
  cairo_close_path(cr);
}

void cross_path(cairo_t* cr) {
  const double a = 0.3, b = 0.88;
  rounded_polygon(cr, {{-a, -b}, {a, -b}, {a, -a}, {b, -a}, {b, a}, {a, a}, {a, b}, {-a, b}, {-a, a}, {-b, a},
                       {-b, -a}, {-a, -a}},
                  0.1);
}

void drop_path(cairo_t* cr) {
  cairo_move_to(cr, 0, -0.98);
  cairo_curve_to(cr, 0.22, -0.6, 0.74, -0.12, 0.74, 0.3);
  cairo_curve_to(cr, 0.74, 0.72, 0.4, 0.92, 0, 0.92);
  cairo_curve_to(cr, -0.4, 0.92, -0.74, 0.72, -0.74, 0.3);
  cairo_curve_to(cr, -0.74, -0.12, -0.22, -0.6, 0, -0.98);
  cairo_close_path(cr);
}

void leaf_path(cairo_t* cr) {
  // A pointed leaf leaning to the right, with a short stalk.
  cairo_save(cr);
  cairo_rotate(cr, 35 * PI / 180);
  cairo_move_to(cr, 0, -0.98);
  cairo_curve_to(cr, 0.62, -0.5, 0.62, 0.42, 0, 0.76);
  cairo_curve_to(cr, -0.62, 0.42, -0.62, -0.5, 0, -0.98);
  cairo_close_path(cr);
  cairo_restore(cr);
}

struct Symbol {
  void (*path)(cairo_t*);
  Rgb colour;
  double scale;  // optical size: spiky and thin shapes a little larger
};

// Colours run from light to dark across similar outlines, so that no two neighbours in
// shape share a lightness.
const Symbol SYMBOLS[12] = {
    {circle_path, rgb255(232, 168, 44), 1.0},    // 1 amber disc (light)
    {square_path, rgb255(58, 88, 152), 0.95},    // 2 slate blue square (dark)
    {triangle_path, rgb255(36, 118, 82), 1.0},   // 3 jade triangle (dark)
    {diamond_path, rgb255(238, 146, 160), 1.0},  // 4 rose diamond (light)
    {star_path, rgb255(70, 56, 132), 1.08},      // 5 indigo star (dark)
    {heart_path, rgb255(156, 30, 46), 1.0},      // 6 crimson heart (dark)
    {crescent_path, rgb255(104, 170, 222), 1.0}, // 7 sky-blue moon (light)
    {flower_path, rgb255(166, 104, 188), 1.05},  // 8 lilac flower (middle)
    {cross_path, rgb255(18, 112, 122), 0.95},    // 9 teal cross (dark)
    {drop_path, rgb255(206, 96, 30), 1.0},       // 10 orange drop (middle)
    {hexagon_path, rgb255(150, 104, 62), 0.98},  // 11 walnut hexagon (middle)
    {leaf_path, rgb255(128, 170, 64), 1.05},     // 12 leaf green leaf (light)
};

// A symbol of size `r` (half its width) centred on (cx, cy): its soft shadow, the body
// shaded from the top left, a darker rim and a thin highlight.
void draw_symbol(cairo_t* cr, int k, double cx, double cy, double r) {
  const Symbol& s = SYMBOLS[k - 1];
  const double rr = r * s.scale;
  auto shape = [&](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, cx, cy);
    cairo_scale(c, rr, rr);
    s.path(c);
    cairo_restore(c);
  };
  soft_shadow(cr, shape, 0.5, 0.9, 1.2, 0.3);
  cairo_new_path(cr);
  shape(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(cx - rr, cy - rr, cx + rr, cy + rr);
  const Rgb hi = lighten(s.colour, 0.22), lo = shade(s.colour, 0.82);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  set_color(cr, shade(s.colour, 0.55), 0.9);
  cairo_set_line_width(cr, std::max(0.6, r * 0.07));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  inner_shade(cr, shape, r * 0.18, 0.22, rgb255(255, 250, 238));
  if (k == 12) {  // the leaf's vein
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rr, rr);
    cairo_rotate(cr, 35 * PI / 180);
    cairo_move_to(cr, 0, -0.7);
    cairo_curve_to(cr, 0.06, -0.2, 0.04, 0.4, 0, 1.0);
    cairo_restore(cr);
    set_color(cr, shade(s.colour, 0.5), 0.8);
    cairo_set_line_width(cr, std::max(0.5, r * 0.06));
    cairo_stroke(cr);
  }
  if (k == 8) {  // the flower's heart
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, rr * 0.22, 0, 2 * PI);
    set_color(cr, rgb255(246, 214, 120));
    cairo_fill_preserve(cr);
    set_color(cr, shade(s.colour, 0.55), 0.7);
    cairo_set_line_width(cr, std::max(0.4, r * 0.05));
    cairo_stroke(cr);
  }
}

// ---- the card ----------------------------------------------------------------------------

auto card_shape(double inset = 0) {
  return [inset](cairo_t* c) {
    rounded_rect(c, CARD_X + inset, CARD_Y + inset, CARD_W - 2 * inset, CARD_H - 2 * inset, CARD_R - inset * 0.5);
  };
}

// The face: cream paper with the symbol in the middle and a faint pencil frame.
void draw_face(cairo_t* cr, int k) {
  CardStyle st;
  st.radius = CARD_R;
  st.shadow_alpha = 0;
  st.vignette = 0.12;
  card(cr, CARD_X, CARD_Y, CARD_W, CARD_H, 700 + static_cast<uint32_t>(k), st);
  cairo_new_path(cr);
  rounded_rect(cr, CARD_X + 3.5, CARD_Y + 3.5, CARD_W - 7, CARD_H - 7, CARD_R - 2);
  set_color(cr, INK_SOFT, 0.28);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
  draw_symbol(cr, k, FW / 2, FH / 2, 17);
}

// The back: a deep rose card with a cream border, a fine lattice and a small rosette.
void draw_back(cairo_t* cr) {
  const Rgb rose = rgb255(150, 56, 64), rose_dark = rgb255(112, 36, 46), cream = rgb255(240, 226, 200);
  cairo_new_path(cr);
  card_shape()(cr);
  set_color(cr, cream);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_new_path(cr);
  card_shape()(cr);
  cairo_clip(cr);
  paper(cr, CARD_X, CARD_Y, CARD_W, CARD_H, 761, cream, 0.1);
  cairo_restore(cr);

  const double in = 3.2;
  auto panel = [&](cairo_t* c) {
    rounded_rect(c, CARD_X + in, CARD_Y + in, CARD_W - 2 * in, CARD_H - 2 * in, CARD_R - 2);
  };
  cairo_save(cr);
  cairo_new_path(cr);
  panel(cr);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(CARD_X, CARD_Y, CARD_X + CARD_W, CARD_Y + CARD_H);
  const Rgb top = lighten(rose, 0.08);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, rose_dark.r, rose_dark.g, rose_dark.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  grain(cr, CARD_X, CARD_Y, CARD_W, CARD_H, 762, 0.05);
  // Lattice of fine diagonal lines.
  set_color(cr, cream, 0.16);
  cairo_set_line_width(cr, 0.45);
  for (double d = -FH; d < FW + FH; d += 5.5) {
    cairo_move_to(cr, d, 0);
    cairo_line_to(cr, d + FH, FH);
    cairo_move_to(cr, d + FH, 0);
    cairo_line_to(cr, d, FH);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  inner_shade(cr, panel, 2.2, 0.35);
  cairo_new_path(cr);
  rounded_rect(cr, CARD_X + in + 2, CARD_Y + in + 2, CARD_W - 2 * in - 4, CARD_H - 2 * in - 4, CARD_R - 3);
  set_color(cr, cream, 0.55);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);

  // The rosette: eight cream petals round a rose middle.
  const double cx = FW / 2, cy = FH / 2;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 9.5, 0, 2 * PI);
  set_color(cr, rose_dark, 0.9);
  cairo_fill(cr);
  for (int i = 0; i < 8; ++i) {
    const double a = i * PI / 4;
    cairo_save(cr);
    cairo_translate(cr, cx + 4.4 * std::cos(a), cy + 4.4 * std::sin(a));
    cairo_rotate(cr, a);
    cairo_scale(cr, 3.6, 1.9);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    set_color(cr, cream, 0.85);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 2.2, 0, 2 * PI);
  set_color(cr, rgb255(214, 150, 120));
  cairo_fill(cr);
  cairo_new_path(cr);
  card_shape()(cr);
  inner_shade(cr, card_shape(), 1.2, 0.2, WOOD_MID);
  cairo_new_path(cr);
  rounded_rect(cr, CARD_X + 0.4, CARD_Y + 0.4, CARD_W - 0.8, CARD_H - 0.8, CARD_R - 0.4);
  set_color(cr, shade(cream, 0.8), 0.7);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

// A flat picture of a cell (the back, or a face), drawn once per scale and symbol.
class Faces {
 public:
  cairo_surface_t* get(cairo_t* cr, int k) {
    const double ds = device_scale(cr);
    auto key = std::make_pair(ds, k);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second.get();
    const int w = static_cast<int>(std::lround(FW * ds)), h = static_cast<int>(std::lround(FH * ds));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* c = cairo_create(s);
    cairo_scale(c, ds, ds);
    if (k == 0)
      draw_back(c);
    else
      draw_face(c, k);
    cairo_destroy(c);
    cache_[key].reset(s);
    return s;
  }

 private:
  struct Free {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  };
  std::map<std::pair<double, int>, std::unique_ptr<cairo_surface_t, Free>> cache_;
};

// The card turned by `deg` about its upright middle line: narrowed, lifted a little, and
// darker as it tilts away from the light.
void draw_turned(cairo_t* cr, cairo_surface_t* flat, double deg) {
  const double ds = device_scale(cr);
  const double a = deg * PI / 180, sx = std::cos(a), lift = 1 + 0.035 * std::sin(a);
  cairo_save(cr);
  cairo_translate(cr, FW / 2, FH / 2);
  cairo_scale(cr, sx * lift, lift);
  cairo_translate(cr, -FW / 2, -FH / 2);
  cairo_save(cr);
  cairo_scale(cr, 1 / ds, 1 / ds);
  cairo_set_source_surface(cr, flat, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  if (deg > 0) {
    cairo_new_path(cr);
    card_shape()(cr);
    set_color(cr, SHADOW, 0.28 * std::sin(a));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

double frame_angle(int frame0) {
  // Frames 1-5 (the back) tilt away, 0 to 80 degrees; in each face's five frames the
  // face comes back from 80 degrees to flat.
  if (frame0 < 5) return frame0 * TURN_STEP_DEG;
  return (4 - (frame0 - 5) % 5) * TURN_STEP_DEG;
}

void card_frame(cairo_t* cr, int frame0, Faces& faces) {
  const int k = frame0 < 5 ? 0 : (frame0 - 5) / 5 + 1;
  draw_turned(cr, faces.get(cr, k), frame_angle(frame0));
}

// The shadow cells: 1-10 follow the turn (the back's five, then a face's five); 11-19
// the card lifting away, the shadow growing softer and fainter; 20 empty.
void shadow_frame(cairo_t* cr, int frame0) {
  if (frame0 >= 19) return;
  double sx = 1, grow = 1, blur = 1.6, alpha = 1.0;
  if (frame0 < 10) {
    sx = std::cos(frame_angle(frame0) * PI / 180);
  } else {
    const double t = (frame0 - 10 + 1) / 9.0;
    grow = 1 - 0.1 * t;
    blur = 1.6 + 1.6 * t;
    alpha = (1 - t) * (1 - t) + 0.04;
  }
  soft_shadow(
      cr,
      [&](cairo_t* c) {
        const double w = (CARD_W - 6) * sx * grow, h = (CARD_H - 6) * grow;
        rounded_rect(c, FW / 2 - w / 2, FH / 2 - h / 2, w, h, std::min(CARD_R, w / 2));
      },
      0, 0, blur, alpha);
}

// ---- petals -------------------------------------------------------------------------------

struct PetalLook {
  Rgb base, edge;
  double w, h, bend;
};
const PetalLook PETALS[4] = {
    {rgb255(214, 96, 116), rgb255(150, 44, 70), 26, 21, 0.16},    // deep rose
    {rgb255(240, 168, 176), rgb255(200, 104, 124), 24, 19, 0.1},  // pale pink
    {rgb255(226, 122, 118), rgb255(168, 64, 70), 22, 22, -0.12},  // coral
    {rgb255(246, 204, 206), rgb255(214, 140, 152), 27, 18, 0.2},  // blush
};

// A petal's outline: broad and round at its outer edge with a shallow notch, narrowing to
// the base where it grew, around (0, 0) in a box of w x h.
void petal_path(cairo_t* cr, const PetalLook& p) {
  const double w = p.w / 2, h = p.h / 2, b = p.bend * w;
  cairo_move_to(cr, -w * 0.9, -h * 0.1 + b);
  cairo_curve_to(cr, -w * 1.05, -h * 0.9, -w * 0.2, -h * 1.05, 0, -h * 0.78);
  cairo_curve_to(cr, w * 0.2, -h * 1.05, w * 1.05, -h * 0.9, w * 0.92, -h * 0.05 - b);
  cairo_curve_to(cr, w * 0.8, h * 0.62, w * 0.22, h * 1.0, 0, h * 1.0);
  cairo_curve_to(cr, -w * 0.22, h * 1.0, -w * 0.8, h * 0.62, -w * 0.9, -h * 0.1 + b);
  cairo_close_path(cr);
}

void draw_petal(cairo_t* cr, const PetalLook& p, double cx, double cy, double angle, double scale, uint32_t seed) {
  auto shape = [&](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, cx, cy);
    cairo_rotate(c, angle);
    cairo_scale(c, scale, scale);
    petal_path(c, p);
    cairo_restore(c);
  };
  cairo_new_path(cr);
  shape(cr);
  cairo_save(cr);
  cairo_clip(cr);
  // Deeper colour towards the base, light at the rounded edge.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, p.w * 0.6 * scale);
  const Rgb light = lighten(p.base, 0.28);
  cairo_pattern_add_color_stop_rgb(g, 0, p.base.r, p.base.g, p.base.b);
  cairo_pattern_add_color_stop_rgb(g, 1, light.r, light.g, light.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Fine veins fanning from the base.
  Rng rng(seed);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, scale, scale);
  for (int i = 0; i < 7; ++i) {
    const double t = -0.8 + 1.6 * i / 6 + rng.range(-0.06, 0.06);
    cairo_move_to(cr, 0, p.h * 0.48);
    cairo_curve_to(cr, t * p.w * 0.15, p.h * 0.1, t * p.w * 0.35, -p.h * 0.2, t * p.w * 0.42, -p.h * 0.4);
  }
  cairo_restore(cr);
  set_color(cr, p.edge, 0.18);
  cairo_set_line_width(cr, 0.35 * scale);
  cairo_stroke(cr);
  cairo_restore(cr);
  inner_shade(cr, shape, 2.2 * scale, 0.25, p.edge);
  cairo_new_path(cr);
  shape(cr);
  set_color(cr, p.edge, 0.45);
  cairo_set_line_width(cr, 0.4);
  cairo_stroke(cr);
}

void petal_image(cairo_t* cr, int k) {
  draw_petal(cr, PETALS[k], 20, 20, (k * 47 - 20) * PI / 180, 1.0, 800 + static_cast<uint32_t>(k));
}

void petal_shadow_image(cairo_t* cr, int k) {
  soft_shadow(
      cr,
      [k](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, 20, 20);
        cairo_rotate(c, (k * 47 - 20) * PI / 180);
        petal_path(c, PETALS[k]);
        cairo_restore(c);
      },
      0, 0, 1.6, 0.9);
}

// A loose heap of petals, thick in the middle and thinning out, with soft shadows.
void petal_heap(cairo_t* cr, double w, double h) {
  Rng rng(2300);
  struct Placed {
    int look;
    double x, y, angle, scale;
  };
  std::vector<Placed> heap;
  for (int i = 0; i < 46; ++i) {
    const double r = std::pow(rng.uniform(), 0.8), a = rng.range(0, 2 * PI);
    const double x = w / 2 + std::cos(a) * r * (w / 2 - 26), y = h / 2 + std::sin(a) * r * (h / 2 - 24);
    heap.push_back({rng.below(4), x, y, rng.range(0, 2 * PI), rng.range(0.8, 1.15) * (1.05 - 0.2 * r)});
  }
  // Outer petals first, the middle ones on top.
  std::sort(heap.begin(), heap.end(), [&](const Placed& a, const Placed& b) {
    return std::hypot(a.x - w / 2, a.y - h / 2) > std::hypot(b.x - w / 2, b.y - h / 2);
  });
  uint32_t seed = 2301;
  for (const Placed& p : heap) {
    soft_shadow(
        cr,
        [&](cairo_t* c) {
          cairo_save(c);
          cairo_translate(c, p.x, p.y);
          cairo_rotate(c, p.angle);
          cairo_scale(c, p.scale, p.scale);
          petal_path(c, PETALS[p.look]);
          cairo_restore(c);
        },
        1.2, 1.6, 1.8, 0.32);
    draw_petal(cr, PETALS[p.look], p.x, p.y, p.angle, p.scale, seed++);
  }
}

}  // namespace

ART_PRODUCT(memory_cards) {
  Faces faces;
  art::draw_sheet(ctx, "graphics/card.sprite.70.png", 50, 70, 65, 450, 560,
                  [&faces](cairo_t* cr, int i) { card_frame(cr, i, faces); });
  art::draw_sheet(ctx, "graphics/cardsh.sprite.70.png", 50, 70, 20, 250, 280, shadow_frame);
}

ART_PRODUCT(memory_petals) {
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k + 1);
    art::draw_png(ctx, "graphics/rose_petal_" + n + ".40.png", 40, 40, [k](cairo_t* cr) { petal_image(cr, k); });
    art::draw_png(ctx, "graphics/rose_petal_sh_" + n + ".40.png", 40, 40,
                  [k](cairo_t* cr) { petal_shadow_image(cr, k); });
  }
  art::draw_png(ctx, "graphics/rose_petals.230.png", 240, 230, [](cairo_t* cr) { petal_heap(cr, 240, 230); });
}
