// The memory2 game's pictures: the two-sided disc (an ivory face and a rose face with a
// blossom) in its flip and spin frames, with its shadow; the lacquered playing field with
// the grid of every board size; the paper note that shows the pattern, and its shadow; and
// the brush-painted cross of a wrong choice.
//
// The disc sheet is also the main menu's memory2 tile: its sequence runs 8, then 48 down to
// 9, so frames 48 to 43 are a small wobble on the ivory face that leads into the spin.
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

// ---- the disc -------------------------------------------------------------------------------

// Frames of 40 x 44 points; the resting face is centred at (20, 24), the rim shows below it.
constexpr double FW = 40, FH = 44;
constexpr double DISC_X = 20, DISC_Y = 24, DISC_R = 17, RIM = 2.6;
constexpr double TILT = 0.94;  // the face seen a little from the front

constexpr Rgb FACE_IVORY = rgb255(247, 241, 226);
constexpr Rgb FACE_ROSE = rgb255(190, 84, 98);

double ease(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// The disc's pose in a frame (1-based): its turn about the horizontal axis (0: the ivory
// face up, pi: the rose face up) and its lift off the board.
struct Pose {
  double turn = 0, lift = 0;
};
Pose disc_pose(int frame) {
  if (frame >= 1 && frame <= 8) {  // 8 at rest on ivory ... 1 at rest on rose
    const double t = (8 - frame) / 7.0;
    return {PI * ease(t), 4.5 * std::sin(PI * t)};
  }
  if (frame >= 9 && frame <= 42) {  // 9 at rest on rose, two and a half turns up, 42 on ivory
    const double u = (frame - 9) / 33.0;
    return {5 * PI * (1 - ease(u)), 9 * std::sin(PI * u)};
  }
  // 43..48: a small rocking on the ivory face (48 first when played down).
  const double k = (48 - frame) / 5.0;
  return {0.22 * std::sin(PI * k) * std::sin(2 * PI * k), 0.8 * std::sin(PI * k)};
}

struct DiscShape {
  double cx = DISC_X, cy = DISC_Y;  // face centre
  double ry = DISC_R * TILT;        // the face's half height
  double rim = RIM;                 // the rim seen below the face
  bool rose = false;                // which face is up
  double light = 1;                 // the face's share of the light
};
DiscShape disc_shape(const Pose& p) {
  DiscShape d;
  const double c = std::cos(p.turn), s = std::abs(std::sin(p.turn));
  d.ry = std::max(0.35, DISC_R * TILT * std::abs(c));
  d.rim = RIM * (0.75 + 0.6 * s);
  d.rose = c < 0;
  d.light = 0.78 + 0.22 * std::abs(c);
  // Keep the whole disc inside the frame whatever the lift.
  const double lift = std::min(p.lift, DISC_Y - d.ry - 0.8);
  d.cy = DISC_Y - std::max(0.0, lift);
  return d;
}

void ellipse_path(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, std::max(ry, 0.05));
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
  cairo_restore(cr);
}

// The disc's outline: face and rim together.
void disc_silhouette(cairo_t* cr, const DiscShape& d) {
  ellipse_path(cr, d.cx, d.cy, DISC_R, d.ry);
  ellipse_path(cr, d.cx, d.cy + d.rim, DISC_R, d.ry);
  cairo_rectangle(cr, d.cx - DISC_R, d.cy, 2 * DISC_R, d.rim);
}

// Five petals round a small heart, in the face's own (flattened) plane.
void blossom(cairo_t* cr, const DiscShape& d, Rgb petal, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, d.cx, d.cy);
  cairo_scale(cr, 1, d.ry / DISC_R);
  for (int i = 0; i < 5; ++i) {
    const double a = -PI / 2 + i * 2 * PI / 5;
    cairo_save(cr);
    cairo_rotate(cr, a);
    cairo_translate(cr, DISC_R * 0.3, 0);
    cairo_scale(cr, DISC_R * 0.24, DISC_R * 0.15);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
  }
  set_color(cr, petal, alpha);
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, DISC_R * 0.11, 0, 2 * PI);
  set_color(cr, shade(petal, 0.86), alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

void draw_disc(cairo_t* cr, const DiscShape& d) {
  const Rgb up = d.rose ? FACE_ROSE : FACE_IVORY, down = d.rose ? FACE_IVORY : FACE_ROSE;
  // The rim: the upper layer in the colour of the face that is up, the lower in the other.
  cairo_save(cr);
  cairo_new_path(cr);
  disc_silhouette(cr, d);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, FW, FH);
  set_color(cr, shade(down, 0.72));
  cairo_fill(cr);
  ellipse_path(cr, d.cx, d.cy + d.rim * 0.5, DISC_R, d.ry);
  cairo_rectangle(cr, d.cx - DISC_R, d.cy, 2 * DISC_R, d.rim * 0.5);
  set_color(cr, shade(up, 0.74));
  cairo_fill(cr);
  cairo_restore(cr);
  // The face, lit from the top left.
  cairo_new_path(cr);
  ellipse_path(cr, d.cx, d.cy, DISC_R, d.ry);
  const Rgb base = shade(up, d.light);
  cairo_pattern_t* g = cairo_pattern_create_radial(d.cx - DISC_R * 0.4, d.cy - d.ry * 0.45, DISC_R * 0.1, d.cx,
                                                   d.cy, DISC_R * 1.05);
  const Rgb hi = lighten(base, d.rose ? 0.22 : 0.5), lo = shade(base, d.rose ? 0.86 : 0.9);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  set_color(cr, shade(up, 0.5), 0.45);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  if (d.ry < 2) return;
  // The ivory face has a faint turned ring; the rose face carries the blossom.
  if (d.rose) {
    blossom(cr, d, lighten(FACE_ROSE, 0.42), 0.75);
  } else {
    ellipse_path(cr, d.cx, d.cy, DISC_R * 0.62, d.ry * 0.62);
    set_color(cr, shade(FACE_IVORY, 0.8), 0.35);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  // A soft gleam on the upper left of the face.
  cairo_save(cr);
  ellipse_path(cr, d.cx, d.cy, DISC_R, d.ry);
  cairo_clip(cr);
  cairo_new_path(cr);
  ellipse_path(cr, d.cx - DISC_R * 0.32, d.cy - d.ry * 0.42, DISC_R * 0.42, d.ry * 0.22);
  set_color(cr, rgb255(255, 255, 255), d.rose ? 0.16 : 0.28);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Shadow frames are 60 x 60 and sit a quarter of the tile right of and below the disc's
// frame: a disc-frame point (x, y) falls on (x, y - 2) here.
void draw_disc_shadow(cairo_t* cr, int frame) {
  const Pose p = disc_pose(frame);
  const DiscShape d = disc_shape(p);
  const double lift = DISC_Y - d.cy;
  DiscShape ground = d;
  ground.cy = DISC_Y - 2 + 1.6 + lift * 0.5;  // on the board, drifting off as the disc rises
  ground.ry = std::max(d.ry, DISC_R * TILT * 0.35);  // a turned disc still shades a round patch
  const double dx = 1.2 + lift * 0.45;
  const double alpha = 0.42 * (1 - lift / 22);
  soft_shadow_of(
      cr, 0, 0, 60, 60,
      [&](cairo_t* m) {
        DiscShape s = ground;
        s.cx += dx;
        disc_silhouette(m, s);
        set_color(m, SHADOW);
        cairo_fill(m);
      },
      1.6 + lift * 0.25, alpha);
}

// ---- the board's field and grid ----------------------------------------------------------------

// The board image is 293 x 330 points, centred 4 points below the screen centre; the field is
// drawn over it at the same place and size.
constexpr double BW = 293, BH = 330;
constexpr double BOARD_SCALE = 293 / 293.125;  // the image is drawn 293.125 points wide
constexpr double FIELD_IN = 12;                // inside the board's wooden rim

struct Grid {
  int N;
  double pitch_x, pitch_y, offset_y;
};
constexpr std::array<Grid, 7> GRIDS = {{{2, 110, 112, -10},
                                        {3, 72, 71, -10},
                                        {4, 54, 54, -11},
                                        {5, 43, 43, -10.5},
                                        {6, 35.5, 36, -10.5},
                                        {7, 30.5, 30.5, -10.5},
                                        {8, 27, 27, -10}}};

// Screen offset from the centre -> image point.
Pt board_point(double dx, double dy) { return {BW / 2 + dx * BOARD_SCALE, BH / 2 + (dy - 4) * BOARD_SCALE}; }

constexpr Rgb LACQUER = rgb255(40, 80, 66);
constexpr Rgb LACQUER_DEEP = rgb255(26, 56, 46);

void field(cairo_t* cr, const Grid& g) {
  auto surface = [](cairo_t* c) { rounded_rect(c, FIELD_IN, FIELD_IN, BW - 2 * FIELD_IN, BH - 2 * FIELD_IN, 5); };
  // A deep green lacquer with a soft cloudy depth and fine grain.
  cairo_save(cr);
  cairo_new_path(cr);
  surface(cr);
  cairo_clip(cr);
  paint_pixels(cr, 0, 0, BW, BH, [](double x, double y) {
    const double cloud = fbm(x, y, 90, 4, 1201) - 0.5;
    const double fine = hash01(static_cast<int64_t>(x * 3), static_cast<int64_t>(y * 3), 1202) - 0.5;
    Rgb c = mix(LACQUER_DEEP, LACQUER, std::clamp(0.6 + cloud * 0.9, 0.0, 1.0));
    c = shade(c, 1 + fine * 0.05);
    return Rgba{c.r, c.g, c.b, 1};
  });
  soft_light(cr, 0, 0, BW, BH, 0.12);
  cairo_restore(cr);
  inner_shade(cr, surface, 5, 0.55, rgb255(10, 20, 16));

  // The cells' grooves: a dark cut with a faint light edge below and right of it.
  const double w = g.N * g.pitch_x, h = g.N * g.pitch_y;
  const Pt tl = board_point(-w / 2, -h / 2 + g.offset_y);
  const double sw = w * BOARD_SCALE, sh = h * BOARD_SCALE;
  auto grooves = [&](double shift, Rgb colour, double alpha, double width) {
    cairo_new_path(cr);
    for (int k = 1; k < g.N; ++k) {
      const double x = tl.x + k * g.pitch_x * BOARD_SCALE + shift, y = tl.y + k * g.pitch_y * BOARD_SCALE + shift;
      cairo_move_to(cr, x, tl.y + 1.5);
      cairo_line_to(cr, x, tl.y + sh - 1.5);
      cairo_move_to(cr, tl.x + 1.5, y);
      cairo_line_to(cr, tl.x + sw - 1.5, y);
    }
    set_color(cr, colour, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  };
  const double cut = g.N >= 7 ? 0.8 : 1.0;
  grooves(0.7, rgb255(150, 196, 172), 0.16, cut * 0.7);
  grooves(0, rgb255(8, 22, 17), 0.7, cut);
  // The border of the cells: a double line, the inner one light.
  cairo_new_path(cr);
  rounded_rect(cr, tl.x - 3, tl.y - 3, sw + 6, sh + 6, 3);
  set_color(cr, rgb255(8, 22, 17), 0.65);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_new_path(cr);
  rounded_rect(cr, tl.x - 1.6, tl.y - 1.6, sw + 3.2, sh + 3.2, 2);
  set_color(cr, rgb255(150, 196, 172), 0.22);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  // Small inlaid dots where the lines of the central square meet, as on a go or draughts board.
  if (g.N >= 6) {
    const int a = g.N / 2 - (g.N >= 8 ? 2 : 1), b = g.N - a;
    for (int i : {a, b})
      for (int j : {a, b}) {
        cairo_new_path(cr);
        cairo_arc(cr, tl.x + i * g.pitch_x * BOARD_SCALE, tl.y + j * g.pitch_y * BOARD_SCALE, 1.6, 0, 2 * PI);
        set_color(cr, rgb255(176, 150, 96), 0.8);
        cairo_fill(cr);
      }
  }
}

// ---- the paper note and its shadow -------------------------------------------------------------

constexpr double NOTE_W = 205, NOTE_H = 58;

void note_shape(cairo_t* cr) { hand_rect(cr, 2.5, 2.5, NOTE_W - 5, NOTE_H - 5, 3, 0.6, 1301); }

void note(cairo_t* cr) {
  cairo_save(cr);
  cairo_new_path(cr);
  note_shape(cr);
  cairo_clip(cr);
  paper(cr, 0, 0, NOTE_W, NOTE_H, 1302, PAPER_CREAM, 0.18);
  cairo_restore(cr);
  cairo_new_path(cr);
  note_shape(cr);
  set_color(cr, PAPER_SHADE, 0.8);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
  // Two small discs, one of each face, then the words.
  const double k = 0.5;
  for (const auto& [x, turn] : {std::pair{18.0, 0.0}, std::pair{33.0, PI}}) {
    cairo_save(cr);
    cairo_translate(cr, x - DISC_X * k, NOTE_H / 2 - DISC_Y * k);
    cairo_scale(cr, k, k);
    draw_disc(cr, disc_shape({turn, 0}));
    cairo_restore(cr);
  }
  text(cr, "show the pattern", 123, NOTE_H / 2, 19, INK_BROWN, 0.95, FACE_LIGHT);
}

// The note's shadow image (222 x 63) is drawn 16 points right of and below the note's
// centre; its silhouette lies 4 right of and 6 below the note, so only the rim beyond the
// note's right and lower edges shows.
void note_shadow(cairo_t* cr) {
  const double ox = -(16 - 111) - NOTE_W / 2, oy = -(16 - 31.5) - NOTE_H / 2;  // note's top-left here
  soft_shadow_of(
      cr, 0, 0, 222, 63,
      [&](cairo_t* m) {
        rounded_rect(m, ox + 4 + 2.5, oy + 6 + 2.5, NOTE_W - 5, NOTE_H - 5, 3);
        set_color(m, SHADOW);
        cairo_fill(m);
      },
      3.5, 0.5);
}

// ---- the cross ---------------------------------------------------------------------------------

// Frames of 45 x 40: the first stroke (top left to bottom right) over frames 1 to 4, the
// second over 5 to 8, painted with a loaded brush in dark ink over a pale halo: round at
// the start, thinning a little towards its end, with a few dry streaks along it.
void cross_frame(cairo_t* cr, int k) {
  const double p = (k + 1) / 8.0;
  const std::array<std::array<Pt, 2>, 2> strokes = {{{{{9, 7}, {36, 33}}}, {{{36, 7.5}, {9.5, 33}}}}};
  const Rgb ink = rgb255(52, 28, 28);
  Rng rng(1401);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int s = 0; s < 2; ++s) {
    const double f = std::clamp(p * 2 - s, 0.0, 1.0);
    if (f <= 0) continue;
    const Pt a = strokes[static_cast<size_t>(s)][0], b = strokes[static_cast<size_t>(s)][1];
    const Pt e{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
    // The halo, then the ink in short dabs whose width falls from 6.5 to 4.8 along the stroke.
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, e.x, e.y);
    set_color(cr, IVORY, 0.45);
    cairo_set_line_width(cr, 9.5);
    cairo_stroke(cr);
    const int dabs = std::max(1, static_cast<int>(14 * f));
    for (int i = 0; i < dabs; ++i) {
      const double t0 = f * i / dabs, t1 = f * (i + 1) / dabs;
      cairo_move_to(cr, a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0);
      cairo_line_to(cr, a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1);
      set_color(cr, ink, 0.95);
      cairo_set_line_width(cr, 6.5 - 1.7 * t1);
      cairo_stroke(cr);
    }
    // Dry streaks: thin lighter lines along the stroke.
    const double nx = -(b.y - a.y), ny = b.x - a.x, nl = std::hypot(nx, ny);
    for (int i = 0; i < 3; ++i) {
      const double off = rng.range(-1.8, 1.8), from = rng.range(0.15, 0.45);
      if (from >= f) continue;
      const double to = std::min(f, from + rng.range(0.25, 0.5));
      cairo_move_to(cr, a.x + (b.x - a.x) * from + nx / nl * off, a.y + (b.y - a.y) * from + ny / nl * off);
      cairo_line_to(cr, a.x + (b.x - a.x) * to + nx / nl * off, a.y + (b.y - a.y) * to + ny / nl * off);
      set_color(cr, rgb255(120, 84, 80), 0.45);
      cairo_set_line_width(cr, 0.45);
      cairo_stroke(cr);
    }
  }
}

}  // namespace

ART_PRODUCT(memory2_discs) {
  art::draw_sheet(ctx, "graphics/memory2/reversi.sprite.630.png", 40, 44, 48, 320, 264,
                  [](cairo_t* cr, int i) { draw_disc(cr, disc_shape(disc_pose(i + 1))); });
  // The same discs at twice the frame size, for the larger tiles.
  art::draw_sheet(ctx, "graphics/memory2/reversi_large.sprite.630.png", 80, 88, 48, 640, 528, [](cairo_t* cr, int i) {
    cairo_scale(cr, 2, 2);
    draw_disc(cr, disc_shape(disc_pose(i + 1)));
  });
  art::draw_sheet(ctx, "graphics/memory2/reversish_sha.sprite.630.png", 60, 60, 48, 480, 360,
                  [](cairo_t* cr, int i) { draw_disc_shadow(cr, i + 1); });
}

ART_PRODUCT(memory2_boards) {
  for (const Grid& g : GRIDS) {
    const std::string n = std::to_string(g.N);
    art::draw_png(ctx, "graphics/memory2/reversi_board_" + n + "x" + n + ".1600.png", 293, 330,
                  [&g](cairo_t* cr) { field(cr, g); });
  }
}

ART_PRODUCT(memory2_note) {
  art::draw_png(ctx, "graphics/memory2/reversi_paper.800.png", 205, 58, note);
  art::draw_png(ctx, "graphics/memory2/reversi_papersh.800.png", 222, 63, note_shadow);
  art::draw_sheet(ctx, "graphics/xx4.png", 45, 40, 8, 360, 40, cross_frame);
}
