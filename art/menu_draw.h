#pragma once
// Drawing helpers shared by the main menu's products (art/menu_*.cpp): the palette of the
// menu art, blurred shadows, fitted text and a few small shapes. Colours, randomness,
// rounded rectangles and sprite sheets come from art/style.h and art/art.h.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/style.h"

namespace art::menu {

constexpr double PI = 3.14159265358979323846;

using style::Rgb;

// Palette: paper, ink and wood, with a few soft accents.
constexpr Rgb PAPER{0.965, 0.937, 0.878};
constexpr Rgb IVORY{0.975, 0.955, 0.900};
constexpr Rgb INK{0.300, 0.245, 0.205};
constexpr Rgb INK_SOFT{0.420, 0.370, 0.330};
constexpr Rgb SHADOW{0.180, 0.140, 0.110};
constexpr Rgb WOOD_LIGHT{0.835, 0.690, 0.500};
constexpr Rgb WOOD{0.720, 0.555, 0.375};
constexpr Rgb WOOD_DARK{0.540, 0.395, 0.260};
constexpr Rgb JADE{0.455, 0.650, 0.575};
constexpr Rgb JADE_DARK{0.320, 0.500, 0.440};
constexpr Rgb PINK{0.900, 0.650, 0.610};
constexpr Rgb PINK_DARK{0.780, 0.480, 0.450};
constexpr Rgb SKY{0.560, 0.680, 0.780};
constexpr Rgb SAND{0.880, 0.780, 0.560};
constexpr Rgb STONE{0.600, 0.610, 0.620};
constexpr Rgb GOLD{0.860, 0.690, 0.300};
constexpr Rgb SILVER{0.760, 0.770, 0.790};
constexpr Rgb BRONZE{0.730, 0.490, 0.310};

using style::device_scale;
using style::lighten;
using style::mix;
using style::rounded_rect;
using style::Rng;
using style::set_color;
// Moves the colour towards black by t in [0, 1].
inline Rgb darker(Rgb a, double t) { return style::shade(a, 1 - t); }

inline double ease_in_out(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Paints what `shape` fills (in any colour) as a soft, blurred shadow of colour c and alpha a,
// inside the box (x, y, w, h) in the current units. `radius` is the blur's reach: the menu
// art was drawn with box passes of half-width radius / 1.7 device pixels (at least 1), so
// the deviation asked of the style blur is the one that gives it that same half-width.
inline void soft_shadow(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb c, double a,
                        const std::function<void(cairo_t*)>& shape) {
  const double s = device_scale(cr);
  const double half_width = std::max(1.0, std::round(radius * s / 1.7));
  const double box = 2 * half_width + 0.25;
  const double deviation_px = std::sqrt(box * box - 1) / 2;
  style::soft_shadow_of(cr, x, y, w, h, shape, 2 * deviation_px / s, a, c);
}

inline void polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& pts) {
  if (pts.empty()) return;
  cairo_move_to(cr, pts[0].first, pts[0].second);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
  cairo_close_path(cr);
}

// Wood grain over the current clip: soft wavy lines of a darker tone across a box.
inline void wood_grain(cairo_t* cr, double x, double y, double w, double h, Rgb base, uint64_t seed,
                       bool vertical = false, double strength = 1.0) {
  Rng rng(seed);
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double len = vertical ? h : w, across = vertical ? w : h;
  const int lines = std::max(3, static_cast<int>(across / 2.2));
  for (int i = 0; i < lines; ++i) {
    const double off = (i + rng.range(-0.3, 0.3)) * across / lines;
    const double amp = rng.range(0.2, 0.9), ph = rng.range(0, 2 * PI), freq = rng.range(0.04, 0.12);
    set_color(cr, darker(base, rng.range(0.10, 0.22)), strength * rng.range(0.10, 0.28));
    cairo_set_line_width(cr, rng.range(0.25, 0.7));
    for (double t = 0; t <= len; t += 1.0) {
      const double o = off + amp * std::sin(ph + t * freq * 2 * PI);
      const double px = vertical ? x + o : x + t, py = vertical ? y + t : y + o;
      if (t == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Text in a Lato face, centred on (cx, cy) (by its ink box), at the given size.
inline void text_centered(cairo_t* cr, const std::string& s, double cx, double cy, double size,
                          const char* face = "Lato Light", bool bold = false) {
  cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_show_text(cr, s.c_str());
}

// A text label image: the text as large as fits the w x h box (its ink box with a small
// margin), centred, in ink at the given alpha.
inline void label_image(Context& ctx, const std::string& rel, int w, int h, const std::string& text,
                        const char* face = "Lato Light", Rgb colour = INK, double alpha = 0.85) {
  draw_png(ctx, rel, w, h, [=](cairo_t* cr) {
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 100);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Fit by the font's ascent + descent so labels of one row share a baseline feel.
    const double size = std::min(100.0 * (h - 1.0) / (fe.ascent + fe.descent) * 1.05,
                                 100.0 * (w - 2.0) / std::max(1.0, e.x_advance));
    cairo_set_font_size(cr, size);
    cairo_font_extents(cr, &fe);
    cairo_text_extents(cr, text.c_str(), &e);
    const double base = h / 2.0 + (fe.ascent - fe.descent) / 2.0;
    set_color(cr, colour, alpha);
    cairo_move_to(cr, (w - e.x_advance) / 2.0, base);
    cairo_show_text(cr, text.c_str());
  });
}

// One brush bar from a to b: a stroke that swells in the middle, tapers where the brush
// lifts and starts with the round press of the brush. Fills in the current source.
inline void brush_bar(cairo_t* cr, std::pair<double, double> a, std::pair<double, double> b, double width,
                      uint64_t seed) {
  using P = std::pair<double, double>;
  Rng rng(seed);
  const double dx = b.first - a.first, dy = b.second - a.second, len = std::hypot(dx, dy);
  const double nx = -dy / len, ny = dx / len;
  const int n = 24;
  std::vector<P> left, right;
  const double wob = rng.range(-0.6, 0.6);
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n;
    const double w = width * (0.78 + 0.3 * std::sin(PI * std::pow(t, 0.8))) * (t > 0.85 ? 1 - (t - 0.85) * 3.2 : 1.0);
    const double bend = wob * std::sin(PI * t);
    const double x = a.first + dx * t + nx * bend, y = a.second + dy * t + ny * bend;
    left.push_back({x + nx * w / 2, y + ny * w / 2});
    right.push_back({x - nx * w / 2, y - ny * w / 2});
  }
  cairo_move_to(cr, left[0].first, left[0].second);
  for (auto& p : left) cairo_line_to(cr, p.first, p.second);
  for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->first, it->second);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_arc(cr, a.first, a.second, width * 0.42, 0, 2 * PI);
  cairo_fill(cr);
}

// A brush-written arithmetic symbol ("plus", "minus", "multiply", "divide", "equals")
// centred in a 64 x 64 box, in the current source.
inline void brush_symbol(cairo_t* cr, const std::string& name) {
  const double c = 32, r = 17, w = 7.5;
  if (name == "plus") {
    brush_bar(cr, {c - r, c + 1}, {c + r, c - 1}, w, 1);
    brush_bar(cr, {c - 1, c - r}, {c + 1, c + r}, w, 2);
  } else if (name == "minus") {
    brush_bar(cr, {c - r, c + 1}, {c + r, c - 1}, w, 3);
  } else if (name == "multiply") {
    brush_bar(cr, {c - r * 0.75, c - r * 0.75}, {c + r * 0.75, c + r * 0.75}, w, 4);
    brush_bar(cr, {c + r * 0.75, c - r * 0.75}, {c - r * 0.75, c + r * 0.75}, w, 5);
  } else if (name == "divide") {
    brush_bar(cr, {c - r, c + 1}, {c + r, c - 1}, w, 6);
    cairo_arc(cr, c, c - 11, 4, 0, 2 * PI);
    cairo_fill(cr);
    cairo_arc(cr, c + 0.5, c + 12, 4, 0, 2 * PI);
    cairo_fill(cr);
  } else {  // equals
    brush_bar(cr, {c - r, c - 6}, {c + r, c - 7}, w * 0.9, 7);
    brush_bar(cr, {c - r, c + 7}, {c + r, c + 6}, w * 0.9, 8);
  }
}

}  // namespace art::menu
