// The shapes game's images: the jade and ivory cell faces, the 256 border overlays that
// draw a piece's edge, the piece shadow tile, the pencil-drawn frame and the crane.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "art/art.h"
#include "art/style.h"

namespace {

using namespace art::style;
constexpr double PI = 3.14159265358979323846;
constexpr double CELL = 30;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double smoothstep(double e0, double e1, double x) {
  const double t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// A stone texture that repeats every CELL points in both directions, so that the cells of
// a piece join without seams: a sum of waves whose periods divide the cell, and speckle
// hashed on the wrapped pixel grid.
struct Wave {
  int kx, ky;
  double phase, weight;
};
std::vector<Wave> make_waves(uint32_t seed, int count) {
  Rng rng(seed);
  std::vector<Wave> waves;
  for (int i = 0; i < count; ++i) {
    const int kx = rng.below(7) - 3, ky = rng.below(7) - 3;
    if (kx == 0 && ky == 0) continue;
    const double f = std::hypot(kx, ky);
    waves.push_back({kx, ky, rng.range(0, 2 * PI), 1.0 / f});
  }
  return waves;
}
double waves_at(const std::vector<Wave>& waves, double x, double y) {
  double v = 0, total = 0;
  for (const Wave& w : waves) {
    v += w.weight * std::sin(2 * PI * (w.kx * x + w.ky * y) / CELL + w.phase);
    total += w.weight;
  }
  return total > 0 ? v / total : 0;  // about -1..1
}
double wrapped_speckle(cairo_t* cr, double x, double y, uint32_t seed) {
  const double ds = device_scale(cr);
  const int64_t n = static_cast<int64_t>(std::lround(CELL * ds));
  auto wrap = [n](int64_t v) { return ((v % n) + n) % n; };
  return hash01(wrap(static_cast<int64_t>(std::floor(x * ds))), wrap(static_cast<int64_t>(std::floor(y * ds))), seed);
}

void stone_face(cairo_t* cr, Rgb deep, Rgb mid, Rgb light, uint32_t seed, double vein_strength) {
  const auto broad = make_waves(seed, 12);
  const auto fine = make_waves(seed + 1, 12);
  paint_pixels(cr, 0, 0, CELL, CELL, [&](double x, double y) {
    const double b = waves_at(broad, x, y);
    // Fine waves at double frequency: the cloudy inner structure of the stone.
    const double f = waves_at(fine, 2 * x, 2 * y);
    double t = 0.52 + 0.2 * b + 0.16 * f;
    Rgb c = t < 0.5 ? mix(deep, mid, clamp01(t * 2)) : mix(mid, light, clamp01(t * 2 - 1));
    // Soft veins where the broad field crosses zero.
    const double vein = std::exp(-std::pow(b * 9, 2)) * vein_strength;
    c = mix(c, light, vein);
    const double sp = wrapped_speckle(cr, x, y, seed + 7) - 0.5;
    c = shade(c, 1 + sp * 0.06);
    return Rgba{c.r, c.g, c.b, 1.0};
  });
}

// --- border overlays ---------------------------------------------------------------------

// The nine digits of a border code: up-left, up, up-right, left, the cell, right, down-left,
// down, down-right; true where the neighbour belongs to the same piece.
using Code = std::array<bool, 9>;
std::string code_name(const Code& c) {
  std::string s;
  for (bool b : c) s += b ? '1' : '0';
  return s;
}

constexpr double OUTLINE = 0.9;  // the dark line on the piece's edge
constexpr double BEVEL = 5.0;    // how far the raised edge reaches into the piece

// Distance from (x, y) in the middle cell to the nearest cell of another piece, and the unit
// direction from that cell towards the point.
void nearest_other(const Code& code, double x, double y, double& dist, double& ux, double& uy) {
  dist = 1e9;
  ux = uy = 0;
  for (int k = 0; k < 9; ++k) {
    if (code[static_cast<size_t>(k)]) continue;
    const double x0 = (k % 3 - 1) * CELL, y0 = (k / 3 - 1) * CELL;
    const double qx = std::clamp(x, x0, x0 + CELL), qy = std::clamp(y, y0, y0 + CELL);
    const double d = std::hypot(x - qx, y - qy);
    if (d < dist) {
      dist = d;
      if (d > 1e-9) {
        ux = (x - qx) / d;
        uy = (y - qy) / d;
      } else {
        // On the boundary itself: the direction away from the other cell's centre.
        const double cx = x0 + CELL / 2, cy = y0 + CELL / 2;
        const double n = std::max(1e-9, std::hypot(x - cx, y - cy));
        ux = (x - cx) / n;
        uy = (y - cy) / n;
      }
    }
  }
}

void border_overlay(cairo_t* cr, const Code& code) {
  const double px = 1.0 / device_scale(cr);
  paint_pixels(cr, 0, 0, CELL, CELL, [&](double x, double y) {
    double d, ux, uy;
    nearest_other(code, x, y, d, ux, uy);
    if (d >= BEVEL + px) return Rgba{0, 0, 0, 0};
    // Light from the top left: edges facing up and left catch it, the others fall in shade.
    const double light = 0.8 * uy + 0.6 * ux;
    const double t = 1 - smoothstep(0, BEVEL, d);
    const double band = t * t;
    double a_light = light > 0 ? 0.5 * band * light : 0;
    double a_dark = light < 0 ? 0.42 * band * -light : 0;
    // A thin dark line right on the edge, antialiased to the pixel.
    const double line = clamp01((OUTLINE - d) / px + 0.5);
    a_dark = std::max(a_dark, 0.55 * line);
    if (line > 0.01) a_light *= 1 - line;
    // Composite the white highlight and the dark shade into one pixel.
    const double a = a_light + a_dark * (1 - a_light);
    if (a <= 0) return Rgba{0, 0, 0, 0};
    const Rgb ink = shade(JADE_DARK, 0.35);
    const double w = a_light / a;
    const Rgb c = mix(ink, rgb255(255, 252, 240), w);
    return Rgba{c.r, c.g, c.b, a};
  });
}

// --- shadow, pencil, crane ---------------------------------------------------------------

// One segment's shadow: a 30 x 30 square softened into the 4-point margin, with an edge
// profile that sums evenly where the tiles of neighbouring segments overlap.
void segment_shadow(cairo_t* cr) {
  const double sigma = 1.5;
  auto edge = [sigma](double v) { return 0.5 * std::erfc(-v / (sigma * std::sqrt(2.0))); };
  paint_pixels(cr, 0, 0, 38, 38, [&](double x, double y) {
    const double ax = edge(15 - std::abs(x - 19)), ay = edge(15 - std::abs(y - 19));
    return Rgba{SHADOW.r, SHADOW.g, SHADOW.b, 0.85 * ax * ay};
  });
}

// A hand-drawn graphite line from a to b: a slightly bowed stroke laid down in short dabs
// of uneven pressure, drawn twice with a small offset.
void pencil_line(cairo_t* cr, Pt a, Pt b, double width, Rng& rng) {
  const Rgb graphite = rgb255(74, 72, 78);
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  const double nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    const double bow = rng.range(-0.6, 0.6), shift = pass == 0 ? 0 : rng.range(-0.45, 0.45);
    const double pressure = pass == 0 ? 0.62 : 0.3;
    const int steps = std::max(8, static_cast<int>(len / 1.5));
    double wob = 0;
    for (int i = 0; i < steps; ++i) {
      const double t0 = static_cast<double>(i) / steps, t1 = static_cast<double>(i + 1) / steps;
      wob = 0.8 * wob + rng.range(-0.08, 0.08);
      auto at = [&](double t) {
        const double off = bow * std::sin(PI * t) + shift + wob;
        return Pt{a.x + (b.x - a.x) * t + nx * off, a.y + (b.y - a.y) * t + ny * off};
      };
      const Pt p = at(t0), q = at(t1);
      // Lighter where the pencil lifts at the ends.
      const double ends = smoothstep(0, 0.08, t0) * smoothstep(0, 0.08, 1 - t1);
      set_color(cr, graphite, pressure * (0.55 + 0.45 * rng.uniform()) * (0.5 + 0.5 * ends));
      cairo_set_line_width(cr, width * (pass == 0 ? 1.0 : 0.7) * rng.range(0.85, 1.1));
      cairo_move_to(cr, p.x, p.y);
      cairo_line_to(cr, q.x, q.y);
      cairo_stroke(cr);
    }
  }
}

void pencil_square(cairo_t* cr, double size) {
  Rng rng(1004);
  const double in = 2.2, lo = in, hi = size - in, over = 3.5;
  // Each side runs a little past the corners, as a quick hand draws a box.
  pencil_line(cr, {lo - over * 0.4, lo}, {hi + over, lo + 0.3}, 1.6, rng);
  pencil_line(cr, {hi, lo - over}, {hi - 0.3, hi + over * 0.5}, 1.6, rng);
  pencil_line(cr, {hi + over * 0.3, hi}, {lo - over, hi - 0.25}, 1.6, rng);
  pencil_line(cr, {lo, hi + over * 0.6}, {lo + 0.3, lo - over}, 1.6, rng);
}

// The crane: an origami crane in profile, its facets relative to its base point (y up is
// negative). Rocks on its base like a toy.
struct Facet {
  std::vector<Pt> pts;
  Rgb colour;
};
std::vector<Facet> crane_shape() {
  const Rgb pale = rgb255(250, 236, 228), rose = rgb255(242, 204, 196), deep = rgb255(222, 164, 160);
  const Rgb shadowed = rgb255(206, 146, 146);
  return {
      // tail, rising to the right
      {{{8, -16}, {50, -62}, {20, -12}}, rose},
      // neck and head, rising to the left, the head bent down
      {{{-8, -16}, {-42, -66}, {-30, -20}}, pale},
      {{{-42, -66}, {-54, -60}, {-38, -58}}, deep},
      // body: the folded diamond
      {{{-30, -20}, {0, -30}, {0, 0}}, rose},
      {{{0, -30}, {30, -18}, {0, 0}}, shadowed},
      // far wing, behind
      {{{-4, -28}, {14, -90}, {20, -26}}, deep},
      // near wing, raised high
      {{{-14, -24}, {-20, -94}, {10, -26}}, pale},
      {{{-14, -24}, {-20, -94}, {-24, -30}}, rose},
  };
}
// The rocking angle of frame k (0..30): a damped swing that starts and ends at rest.
double crane_tilt(int k) {
  const double t = k / 30.0;
  return 0.2 * std::sin(2 * PI * 1.5 * t) * std::pow(1 - t, 1.3);
}
std::vector<Pt> turned(const std::vector<Pt>& pts, double a, double bx, double by) {
  std::vector<Pt> out;
  const double c = std::cos(a), s = std::sin(a);
  for (const Pt& p : pts) out.push_back({bx + p.x * c - p.y * s, by + p.x * s + p.y * c});
  return out;
}
void polygon(cairo_t* cr, const std::vector<Pt>& pts) {
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  cairo_close_path(cr);
}

// Crane frames are 129 x 107 with the base point at (64, 103), low in the frame so that the
// wing tips stay on screen near the top edge; the shadow sprite sits 6 left of and 25 below
// the crane, so in its 119 x 98 frames the base point is (65, 73.5).
constexpr double CRANE_BX = 64, CRANE_BY = 103;
constexpr double SHADOW_BX = 65, SHADOW_BY = 73.5;

void crane_frame(cairo_t* cr, int k) {
  const double scale = 0.86;
  for (const Facet& f : crane_shape()) {
    std::vector<Pt> pts;
    for (const Pt& p : f.pts) pts.push_back({p.x * scale, p.y * scale});
    polygon(cr, turned(pts, crane_tilt(k), CRANE_BX, CRANE_BY));
    set_color(cr, f.colour);
    cairo_fill_preserve(cr);
    set_color(cr, rgb255(176, 112, 112), 0.55);
    cairo_set_line_width(cr, 0.7);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
}

void crane_shadow_frame(cairo_t* cr, int k) {
  // The crane's outline cast on the paper towards the lower right, flattened.
  soft_shadow(
      cr,
      [k](cairo_t* m) {
        for (const Facet& f : crane_shape()) {
          std::vector<Pt> pts = turned(f.pts, crane_tilt(k), 0, 0);
          for (Pt& p : pts) p = {p.x * 0.86, p.y * 0.86};
          for (Pt& p : pts) p = {SHADOW_BX + 0.72 * p.x - 0.25 * p.y, SHADOW_BY + 0.3 * p.y};
          polygon(m, pts);
        }
      },
      0, 0, 2.4, 0.6);
}

}  // namespace

ART_PRODUCT(shapes_faces) {
  art::draw_png(ctx, "graphics/jade.30.png", 30, 30, [](cairo_t* cr) {
    stone_face(cr, JADE_DARK, JADE, JADE_LIGHT, 301, 0.3);
  });
  art::draw_png(ctx, "graphics/jade_ivory.30.png", 30, 30, [](cairo_t* cr) {
    stone_face(cr, rgb255(222, 208, 180), rgb255(238, 228, 206), IVORY, 302, 0.25);
  });
  art::draw_png(ctx, "graphics/tablesh.38.png", 38, 38, [](cairo_t* cr) { segment_shadow(cr); });
  art::draw_png(ctx, "graphics/pencil_square.1004.png", 150, 150, [](cairo_t* cr) { pencil_square(cr, 150); });
  // the boxes of the numbers game's row
  art::draw_png(ctx, "graphics/pencil_square.40.png", 40, 40, [](cairo_t* cr) { pencil_square(cr, 40); });
}

ART_PRODUCT(shapes_borders) {
  for (int bits = 0; bits < 256; ++bits) {
    Code code{};
    int b = 0;
    for (int k = 0; k < 9; ++k) code[static_cast<size_t>(k)] = k == 4 ? true : ((bits >> b++) & 1) != 0;
    art::draw_png(ctx, "graphics/shade/" + code_name(code) + ".30.png", 30, 30,
                  [&code](cairo_t* cr) { border_overlay(cr, code); });
  }
}

ART_PRODUCT(shapes_crane) {
  art::draw_sheet(ctx, "graphics/crane.sprite.200.png", 129, 107, 31, 903, 535, crane_frame);
  art::draw_sheet(ctx, "graphics/cranesh_sha.sprite.200.png", 119, 98, 31, 833, 490, crane_shadow_frame);
}
