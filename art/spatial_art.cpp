// The spatial game's images: the facelets of the corner pictures (one image per slot and
// colour, stacked by the scene into a cube seen from a corner), the pictures' shadow, the
// nets' shadows as they rise, the fold shading and the letter tiles with their marks.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/style.h"

namespace {

using namespace art::style;
constexpr double PI = 3.14159265358979323846;

// The palette of the cube, with the colour codes its file names carry.
struct Paint {
  const char* code;
  Rgb rgb;
};
constexpr std::array<Paint, 4> PAINTS = {{
    {"0.98_0_0.35", {0.98, 0, 0.35}},
    {"1_0.91_0.32", {1, 0.91, 0.32}},
    {"0.06_0.76_0.7", {0.06, 0.76, 0.7}},
    {"0.42_0.13_0.76", {0.42, 0.13, 0.76}},
}};

// ---- the corner picture -----------------------------------------------------------------
//
// A cube seen from a corner: the near corner N at the middle of a hexagon, the top face
// above it, the right face at the lower right and the left face at the lower left (the
// three faces clockwise round N, as the viewer sees them). Each face is N + s p + t q for
// s, t in [0, 1]; its four facelets are the quarters of that square, the near one (0, 0).

constexpr double EDGE = 44;
constexpr Pt N{50, 47};
constexpr double C30 = 0.86602540378443864676;

Pt hex(double dx, double dy) { return {N.x + dx * EDGE, N.y + dy * EDGE}; }
const Pt TOP = hex(0, -1), UR = hex(C30, -0.5), LR = hex(C30, 0.5), BOT = hex(0, 1), LL = hex(-C30, 0.5),
         UL = hex(-C30, -0.5);

struct Face {
  Pt p, q;       // edge vectors from N
  double light;  // > 1 lit, < 1 in shade
};
Pt minus(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
// Group 1 the top face, 2 the right face, 3 the left face.
const std::array<Face, 3> FACES = {{
    {minus(UR, N), minus(UL, N), 1.06},   // p along the right face, q along the left face
    {minus(UR, N), minus(BOT, N), 0.78},  // p along the top face, q along the left face
    {minus(BOT, N), minus(UL, N), 0.9},   // p along the right face, q along the top face
}};

// Slot -> its face (0..2) and quarter (i along p, j along q). Round each face from the near
// corner: the near quarter, the one along the previous face's edge, the far one, the one
// along the next face's edge.
struct Quarter {
  int face, i, j;
};
Quarter quarter_of(int slot) {
  switch (slot) {
    case 1: return {0, 1, 1};
    case 2: return {0, 1, 0};
    case 3: return {0, 0, 1};
    case 4: return {0, 0, 0};
    case 5: return {1, 1, 0};
    case 6: return {1, 1, 1};
    case 7: return {1, 0, 0};
    case 8: return {1, 0, 1};
    case 9: return {2, 0, 0};
    case 10: return {2, 1, 0};
    case 11: return {2, 0, 1};
    default: return {2, 1, 1};  // 12
  }
}

// Puts the face's (s, t) square into the user space of cr.
void face_space(cairo_t* cr, const Face& f) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, f.p.x, f.p.y, f.q.x, f.q.y, N.x, N.y);
  cairo_transform(cr, &m);
}

Pt on_face(const Face& f, double s, double t) { return {N.x + s * f.p.x + t * f.q.x, N.y + s * f.p.y + t * f.q.y}; }

// Fills the current path (kept) with a diagonal gradient from `hi` at (x0, y0) to `lo` at
// (x1, y1): the light falls from the upper left.
void fill_lit(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb hi, Rgb lo) {
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
}

const Rgb BODY = rgb255(96, 68, 48);  // the cube's walnut body between the facelets

void facelet(cairo_t* cr, int slot, Rgb paint) {
  const Quarter qr = quarter_of(slot);
  const Face& f = FACES[static_cast<size_t>(qr.face)];
  const double s0 = qr.i * 0.5, t0 = qr.j * 0.5;
  // The body under the facelet, a hair wider than its quarter so that neighbouring images
  // join without a seam.
  {
    const double g = 0.006;
    cairo_save(cr);
    face_space(cr, f);
    cairo_rectangle(cr, s0 - g, t0 - g, 0.5 + 2 * g, 0.5 + 2 * g);
    cairo_restore(cr);
    set_color(cr, shade(BODY, 0.8 + 0.2 * f.light));
    cairo_fill(cr);
  }
  // The painted tile, inset, with rounded corners in the face's own plane.
  const double m = 0.045, r = 0.07;
  auto tile_path = [&](cairo_t* c) {
    cairo_save(c);
    face_space(c, f);
    rounded_rect(c, s0 + m, t0 + m, 0.5 - 2 * m, 0.5 - 2 * m, r);
    cairo_restore(c);
  };
  const Rgb base = f.light > 1 ? lighten(paint, f.light - 1) : shade(paint, f.light);
  tile_path(cr);
  const Pt a = on_face(f, s0 + m, t0 + m), b = on_face(f, s0 + 0.5 - m, t0 + 0.5 - m);
  const double lx = std::min(a.x, b.x), rx = std::max(a.x, b.x);
  const double ty = std::min({a.y, b.y, on_face(f, s0 + m, t0 + 0.5 - m).y, on_face(f, s0 + 0.5 - m, t0 + m).y});
  const double by = std::max({a.y, b.y, on_face(f, s0 + m, t0 + 0.5 - m).y, on_face(f, s0 + 0.5 - m, t0 + m).y});
  fill_lit(cr, lx, ty, rx, by, lighten(base, 0.12), shade(base, 0.93));
  cairo_save(cr);
  cairo_clip_preserve(cr);
  grain(cr, lx - 1, ty - 1, rx - lx + 2, by - ty + 2, static_cast<uint32_t>(900 + slot), 0.03);
  // A soft sheen near the tile's upper-left corner.
  const Pt g = on_face(f, s0 + 0.2, t0 + 0.2);
  cairo_pattern_t* sheen = cairo_pattern_create_radial(g.x - 2, g.y - 2, 0, g.x - 2, g.y - 2, 9);
  cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 0.97, 0.16);
  cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 0.97, 0);
  cairo_set_source(cr, sheen);
  cairo_paint(cr);
  cairo_pattern_destroy(sheen);
  cairo_restore(cr);
  set_color(cr, shade(BODY, 0.6), 0.45);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

// The cube's shadow on the ground: its footprint (the lower rhombus) cast towards the lower
// right, and a darker contact line along the bottom edges.
void picture_shadow(cairo_t* cr) {
  auto footprint = [](cairo_t* c, double dx, double dy) {
    cairo_move_to(c, LL.x + dx, LL.y + dy);
    cairo_line_to(c, N.x + dx, N.y + dy);
    cairo_line_to(c, LR.x + dx, LR.y + dy);
    cairo_line_to(c, BOT.x + dx, BOT.y + dy);
    cairo_close_path(c);
  };
  soft_shadow(
      cr,
      [&](cairo_t* c) {
        footprint(c, 0, 0);
        footprint(c, 5, 3);
        footprint(c, 9, 4.5);
      },
      0, 0, 3.2, 0.42);
  soft_shadow(cr, [&](cairo_t* c) { footprint(c, 0.8, 1.2); }, 0, 0, 1.2, 0.45);
}

// ---- the nets' shadows --------------------------------------------------------------------
//
// The net's squares lie 20 points apart, the net's origin at (CX - 130, 20) and its squares
// 20 lower until they rise; the shadow sprite is centred 70 (net 2: 68) right of the origin
// and 24 below it. In a frame's own units the square at (column, row) of the resting net is
// centred at (20 column + 100 + shift, 20 row + 166).

const std::array<std::array<const char*, 6>, 2> NET_ROWS = {{
    {"    AB  ", "    CD  ", "EFGHIJKL", "MNOPQRST", "    UV  ", "    WX  "},
    {"ABEF    ", "CDMN    ", "  GHIJ  ", "  OPQR  ", "    KLUV", "    STWX"},
}};

void net_outline(cairo_t* cr, int net, double dx, double dy) {
  const double shift = net == 2 ? 2 : 0;
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 8; ++col)
      if (NET_ROWS[static_cast<size_t>(net - 1)][static_cast<size_t>(row)][col] != ' ')
        cairo_rectangle(cr, 20 * col + 100 + shift - 10 + dx, 20 * row + 166 - 10 + dy, 20, 20);
}

// Frame k of 25: the net lifts off over frames 0..9 and its shadow stays on the ground,
// softening and fading a little; the later frames hold the last.
void net_shadow_frame(cairo_t* cr, int net, int k) {
  const double t = std::min(k, 9) / 9.0;
  const double e = t * t * (3 - 2 * t);
  soft_shadow(
      cr, [&](cairo_t* c) { net_outline(c, net, 0, 0); }, 1.2 + 2.3 * e, 1.6 + 3.2 * e, 1.2 + 4.8 * e,
      0.42 - 0.18 * e);
}

// ---- fold shading ---------------------------------------------------------------------------

// Dark along the bottom edge, fading out towards the top (drawn at a tenth of its strength).
void fold_shading(cairo_t* cr) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 10);
  cairo_pattern_add_color_stop_rgba(g, 0, SHADOW.r, SHADOW.g, SHADOW.b, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.6, SHADOW.r, SHADOW.g, SHADOW.b, 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, SHADOW.r, SHADOW.g, SHADOW.b, 1);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

// ---- the letter tiles ------------------------------------------------------------------------
//
// 42 frames of 100 x 100, seven to a row. 1-12: the letters a to f, two frames each (the tile
// raised, then settling); 15-22: the tile laid down and turning into the right mark (a tick
// on jade); 25-32: the same into the wrong mark (a cross on rose); 33-42: the tile's shadow,
// raised in 33, settling in 34, laid down from 35. 13, 14, 23 and 24 stay empty.

constexpr double TILE = 26, TILE_R = 5;
constexpr double LIFT = 1.6;  // how far a raised tile stands up and to the left

const Rgb TILE_IVORY = rgb255(248, 241, 226);
const Rgb TILE_JADE = rgb255(196, 228, 206);
const Rgb TILE_ROSE = rgb255(246, 212, 204);
const Rgb TICK = rgb255(40, 112, 78);
const Rgb CROSS = rgb255(168, 58, 66);

void tile_body(cairo_t* cr, double cx, double cy, Rgb face) {
  const double x = cx - TILE / 2, y = cy - TILE / 2;
  rounded_rect(cr, x, y, TILE, TILE, TILE_R);
  fill_lit(cr, x, y, x + TILE, y + TILE, lighten(face, 0.35), shade(face, 0.9));
  cairo_save(cr);
  cairo_clip_preserve(cr);
  grain(cr, x, y, TILE, TILE, 4242, 0.03);
  cairo_restore(cr);
  set_color(cr, shade(face, 0.55), 0.55);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // The rim catches the light along the top and left.
  inner_shade(cr, [&](cairo_t* c) { rounded_rect(c, x, y, TILE, TILE, TILE_R); }, 2.2, 0.18, shade(face, 0.5));
}

void letter_frame(cairo_t* cr, char letter, double lift) {
  const double cx = 50 - lift, cy = 50 - lift;
  tile_body(cr, cx, cy, TILE_IVORY);
  pressed_text(cr, std::string(1, letter), cx, cy + 0.5, 19, INK_BROWN, 1.0, FACE_REGULAR);
}

// Mark frame m (0..7): the face tints over the first frames and the mark is drawn in.
void mark_frame(cairo_t* cr, bool right, int m) {
  const double t = std::min(1.0, (m + 1) / 6.0);
  const Rgb face = mix(TILE_IVORY, right ? TILE_JADE : TILE_ROSE, std::min(1.0, (m + 1) / 3.0));
  tile_body(cr, 50, 50, face);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 3.2);
  set_color(cr, right ? TICK : CROSS);
  if (right) {
    // A tick: the short stroke down, then the long one up.
    const Pt a{41.5, 50.5}, b{47.5, 56.5}, c{59, 43};
    const double l1 = std::hypot(b.x - a.x, b.y - a.y), l2 = std::hypot(c.x - b.x, c.y - b.y);
    const double len = t * (l1 + l2);
    cairo_move_to(cr, a.x, a.y);
    if (len <= l1) {
      cairo_line_to(cr, a.x + (b.x - a.x) * len / l1, a.y + (b.y - a.y) * len / l1);
    } else {
      cairo_line_to(cr, b.x, b.y);
      const double u = (len - l1) / l2;
      cairo_line_to(cr, b.x + (c.x - b.x) * u, b.y + (c.y - b.y) * u);
    }
    cairo_stroke(cr);
  } else {
    // A cross: one stroke, then the other.
    const double d = 7;
    const double u1 = std::min(1.0, t * 2), u2 = std::max(0.0, t * 2 - 1);
    cairo_move_to(cr, 50 - d, 50 - d);
    cairo_line_to(cr, 50 - d + 2 * d * u1, 50 - d + 2 * d * u1);
    cairo_stroke(cr);
    if (u2 > 0) {
      cairo_move_to(cr, 50 + d, 50 - d);
      cairo_line_to(cr, 50 + d - 2 * d * u2, 50 - d + 2 * d * u2);
      cairo_stroke(cr);
    }
  }
}

// Shadow frame n (0..9): raised, settling, then laid down.
void tile_shadow_frame(cairo_t* cr, int n) {
  const double raised = n == 0 ? 1.0 : n == 1 ? 0.45 : 0.0;
  const double lift = LIFT * raised;
  soft_shadow(
      cr, [&](cairo_t* c) { rounded_rect(c, 50 - TILE / 2 - lift, 50 - TILE / 2 - lift, TILE, TILE, TILE_R); },
      0.8 + 2.4 * raised, 1.2 + 3.0 * raised, 1.0 + 2.2 * raised, 0.42 - 0.08 * raised);
}

void label_frame(cairo_t* cr, int index) {
  const int f = index + 1;
  if (f <= 12) {
    letter_frame(cr, static_cast<char>('a' + (f - 1) / 2), (f - 1) % 2 == 0 ? LIFT : LIFT * 0.45);
  } else if (f >= 15 && f <= 22) {
    mark_frame(cr, true, f - 15);
  } else if (f >= 25 && f <= 32) {
    mark_frame(cr, false, f - 25);
  } else if (f >= 33) {
    tile_shadow_frame(cr, f - 33);
  }
}

}  // namespace

ART_PRODUCT(spatial_facelets) {
  for (int slot = 1; slot <= 12; ++slot)
    for (const Paint& p : PAINTS)
      art::draw_png(ctx, "graphics/cube/cube." + std::to_string(slot) + "__" + p.code + ".100.png", 100, 100,
                    [slot, &p](cairo_t* cr) { facelet(cr, slot, p.rgb); });
  art::draw_png(ctx, "graphics/cube/cube.shadow.100.png", 100, 100, picture_shadow);
}

ART_PRODUCT(spatial_net_shadow_1) {
  art::draw_sheet(ctx, "graphics/cube/cube_flat_sh_1.sprite.340.png", 340, 340, 25, 1700, 1700,
                  [](cairo_t* cr, int k) { net_shadow_frame(cr, 1, k); });
}

ART_PRODUCT(spatial_net_shadow_2) {
  art::draw_sheet(ctx, "graphics/cube/cube_flat_sh_2.sprite.340.png", 340, 340, 25, 1700, 1700,
                  [](cairo_t* cr, int k) { net_shadow_frame(cr, 2, k); });
}

ART_PRODUCT(spatial_labels) {
  art::draw_png(ctx, "graphics/shading_bottom.10.png", 40, 10, fold_shading);
  art::draw_sheet(ctx, "graphics/cube/cube_label.sprite.100.png", 100, 100, 42, 700, 600, label_frame);
}
