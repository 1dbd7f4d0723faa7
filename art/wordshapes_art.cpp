// The wordshapes game's images: the seamless wood of the pieces, the slate the board lies
// on, the carved letters A to Z at the two sizes the levels use, and the fallen leaves with
// their shadows. The pieces' border overlays are the shapes game's.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/style.h"

namespace {

using namespace art::style;
constexpr double PI = 3.14159265358979323846;

// Honey wood whose grain repeats every 36 points both ways, so that the cells of a piece
// join without seams at any cell size.
void seamless_wood(cairo_t* cr) {
  const double P = 36;
  paint_pixels(cr, 0, 0, P, P, [&](double x, double y) {
    const double warp = fbm_tiled(x, y, 12, 3, 3601, P, P);
    const double fine = fbm_tiled(x * 1.0, y * 1.0, 3, 2, 3602, P, P);
    const double t = y / 6.0 + 1.6 * warp;  // six grain lines across the tile
    const double ring = 0.5 + 0.5 * std::sin(2 * PI * t);
    Rgb c = mix(rgb255(222, 182, 128), rgb255(188, 138, 86), std::pow(ring, 2.2));
    c = mix(c, rgb255(160, 112, 66), 0.25 * fine);
    const double speckle = hash01(static_cast<int64_t>(std::fmod(x * 8, P * 8)), static_cast<int64_t>(std::fmod(y * 8, P * 8)), 3603);
    c = shade(c, 0.97 + 0.06 * speckle);
    return Rgba{c.r, c.g, c.b, 1};
  });
}

// A slab of slate with soft rounded corners: cool grey stone with faint layers and a
// lighter, chipped rim.
void slate(cairo_t* cr, double w, double h) {
  auto shape = [w, h](cairo_t* c) { hand_rect(c, 1.5, 1.5, w - 3, h - 3, 10, 0.8, 1000); };
  cairo_save(cr);
  shape(cr);
  cairo_clip(cr);
  paint_pixels(cr, 0, 0, w, h, [&](double x, double y) {
    const double layers = fbm(x * 0.3, y * 1.4, 40, 4, 1001);
    const double cloud = fbm(x, y, 25, 3, 1002);
    Rgb c = mix(rgb255(58, 64, 70), rgb255(78, 86, 92), layers);
    c = mix(c, rgb255(46, 50, 56), 0.35 * cloud);
    c = shade(c, 0.96 + 0.08 * hash01(static_cast<int64_t>(x * 4), static_cast<int64_t>(y * 4), 1003));
    return Rgba{c.r, c.g, c.b, 1};
  });
  inner_shade(cr, shape, 6, 0.35);
  cairo_restore(cr);
  shape(cr);
  set_color(cr, rgb255(150, 158, 162), 0.5);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// A letter carved into the wood: dark, with a thin light edge below where the cut catches
// the light.
void carved_letter(cairo_t* cr, char letter, double size) {
  const std::string s(1, letter);
  cairo_select_font_face(cr, FACE_BOLD, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size * 0.82);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  const double x = size / 2 - e.x_bearing - e.width / 2, y = size / 2 - e.y_bearing - e.height / 2;
  const double px = std::max(0.35, size / 36);
  set_color(cr, rgb255(255, 236, 200), 0.55);
  cairo_move_to(cr, x + px, y + px);
  cairo_show_text(cr, s.c_str());
  set_color(cr, rgb255(62, 38, 22), 0.95);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, s.c_str());
}

// --- leaves --------------------------------------------------------------------------------

// A leaf's outline in a w x h box, its stem at the bottom: kind 1 narrow, 2 broad, 3 a
// willow, 4 a ginkgo fan.
void leaf_path(cairo_t* cr, int kind, double w, double h) {
  const double cx = w / 2;
  if (kind == 4) {
    cairo_move_to(cr, cx, h - 2);
    cairo_curve_to(cr, cx - 2, h * 0.7, 2, h * 0.45, 3, h * 0.25);
    cairo_curve_to(cr, w * 0.3, h * 0.05, w * 0.7, h * 0.05, w - 3, h * 0.25);
    cairo_line_to(cr, cx + 1.5, h * 0.3);  // the notch of the fan
    cairo_line_to(cr, w - 3, h * 0.25);
    cairo_curve_to(cr, w - 2, h * 0.45, cx + 2, h * 0.7, cx, h - 2);
    cairo_close_path(cr);
    return;
  }
  const double half = kind == 2 ? w * 0.46 : kind == 3 ? w * 0.3 : w * 0.38;
  const double tip = 2, base = h - 7;
  cairo_move_to(cr, cx, tip);
  cairo_curve_to(cr, cx + half * 1.1, h * 0.25, cx + half, h * 0.65, cx, base);
  cairo_curve_to(cr, cx - half, h * 0.65, cx - half * 1.1, h * 0.25, cx, tip);
  cairo_close_path(cr);
}

void leaf(cairo_t* cr, int kind, double w, double h, Rgb colour, uint32_t seed) {
  cairo_save(cr);
  leaf_path(cr, kind, w, h);
  cairo_clip_preserve(cr);
  set_color(cr, colour);
  cairo_fill(cr);
  paint_pixels(cr, 0, 0, w, h, [&](double x, double y) {
    const double n = fbm(x, y, 8, 3, seed);
    const Rgb c = n > 0.5 ? lighten(colour, (n - 0.5) * 0.5) : shade(colour, 0.8 + n * 0.4);
    return Rgba{c.r, c.g, c.b, 0.6};
  });
  // the midrib and a few veins
  set_color(cr, shade(colour, 0.7), 0.7);
  cairo_set_line_width(cr, 0.8);
  const double cx = w / 2;
  if (kind == 4) {
    for (int i = -3; i <= 3; ++i) {
      cairo_move_to(cr, cx, h - 4);
      cairo_line_to(cr, cx + i * w * 0.12, h * 0.18);
    }
    cairo_stroke(cr);
  } else {
    cairo_move_to(cr, cx, 3);
    cairo_line_to(cr, cx, h - 6);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.5);
    for (int i = 1; i <= 4; ++i) {
      const double y = h * (0.2 + 0.14 * i);
      cairo_move_to(cr, cx, y);
      cairo_line_to(cr, cx + w * 0.3, y - h * 0.1);
      cairo_move_to(cr, cx, y);
      cairo_line_to(cr, cx - w * 0.3, y - h * 0.1);
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // the stem
  set_color(cr, shade(colour, 0.6), 0.9);
  cairo_set_line_width(cr, 1.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx, h * (kind == 4 ? 0.9 : 0.8));
  cairo_curve_to(cr, cx, h - 3, cx + 1.5, h - 1.5, cx + 2.5, h - 1);
  cairo_stroke(cr);
}

// The leaf's shadow: its outline, blurred, centred in the (slightly larger) shadow box.
void leaf_shadow(cairo_t* cr, int kind, double w, double h, double sw, double sh) {
  soft_shadow(
      cr,
      [=](cairo_t* m) {
        cairo_save(m);
        cairo_translate(m, (sw - w) / 2, (sh - h) / 2);
        leaf_path(m, kind, w, h);
        cairo_restore(m);
      },
      0, 0, 1.6, 0.8);
}

}  // namespace

ART_PRODUCT(wordshapes_wood_slate) {
  art::draw_jpg(ctx, "graphics/wood36_seamless.jpg", 36, 36, seamless_wood);
  art::draw_png(ctx, "graphics/slate.1000.png", 250, 250, [](cairo_t* cr) { slate(cr, 250, 250); });
}

ART_PRODUCT(wordshapes_letters) {
  for (int size : {18, 14})
    for (char c = 'A'; c <= 'Z'; ++c)
      art::draw_png(ctx, std::string("graphics/wordshapes/ltr_") + c + "." + std::to_string(size) + ".png", size, size,
                    [c, size](cairo_t* cr) { carved_letter(cr, c, size); });
}

ART_PRODUCT(wordshapes_leaves) {
  struct Leaf {
    const char *image, *shadow;
    int kind;
    double w, h, sw, sh;
    Rgb colour;
  };
  const Leaf leaves[] = {
      {"graphics/leaf5.40.png", "graphics/leaf5_sha.44.png", 1, 30, 40, 33, 44, rgb255(168, 176, 92)},
      {"graphics/leaf7.40.png", "graphics/leaf7_sha.44.png", 2, 35, 40, 39, 44, rgb255(204, 150, 72)},
      {"graphics/leaf6.png", "graphics/leaf6_sha.png", 3, 30, 40, 33, 44, rgb255(128, 150, 84)},
      {"graphics/leaf1.40.png", "graphics/leaf1_sha.44.png", 4, 40, 40, 44, 44, rgb255(226, 192, 84)},
  };
  uint32_t seed = 4050;
  for (const Leaf& l : leaves) {
    const Leaf c = l;
    const uint32_t sd = ++seed;
    art::draw_png(ctx, c.image, static_cast<int>(c.w), static_cast<int>(c.h),
                  [c, sd](cairo_t* cr) { leaf(cr, c.kind, c.w, c.h, c.colour, sd); });
    art::draw_png(ctx, c.shadow, static_cast<int>(c.sw), static_cast<int>(c.sh),
                  [c](cairo_t* cr) { leaf_shadow(cr, c.kind, c.w, c.h, c.sw, c.sh); });
  }
}
