// Each game's full-screen background and the base pieces drawn on it (tables, boards, the
// rug): the images the games and the replay scene lay down first. Full-screen images are
// drawn at the widest background size (693 x 437 points) and stretched to narrower screens.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/style.h"

namespace {

using namespace art::style;
constexpr double PI = 3.14159265358979323846;
constexpr int BG_W = 693, BG_H = 437;

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Eased step from 0 at a to 1 at b, flat at both ends and clamped outside them. smooth(0, 1.6,
// 0.8) has t = 0.5 and gives 0.25 * 2 = 0.5. a and b must differ, since their distance is the
// divisor.
double smooth(double a, double b, double x) {
  double t = clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

// Fills with whatever operator is set on the context, which lets bonsai_bg use it once to lay a
// colour and once to multiply over the paper.
void linear_wash(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, double alpha = 1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // cairo_set_source took its own reference, so this drops just the one made here.
  cairo_pattern_destroy(p);
}

// ---- wood floor ---------------------------------------------------------------------

void wood_floor(cairo_t* cr, double w, double h) {
  WoodStyle st;
  st.light = rgb255(176, 124, 82);
  st.dark = rgb255(112, 72, 44);
  // A tenth of the 437-unit background height, so ten plank widths fit it exactly.
  st.plank = 43.7;
  st.knots = 0.25;
  wood(cr, 0, 0, w, h, 101, st);
  soft_light(cr, 0, 0, w, h, 0.12);
  vignette(cr, 0, 0, w, h, 0.45);
}

void retina_wood(cairo_t* cr, double w, double h) {
  WoodStyle st;
  st.light = rgb255(196, 150, 104);
  st.dark = rgb255(134, 92, 58);
  st.plank = 32;
  st.period = w;
  st.knots = 0.35;
  wood(cr, 0, 0, w, h, 202, st);
}

// ---- bamboo mat ---------------------------------------------------------------------

void bamboo_mat(cairo_t* cr, double w, double h) {
  const double slat = 8.6;
  // Rounded up so that a cut-off slat fills the bottom: 437 / 8.6 is 50.8, which gives 51 slats.
  const int n = static_cast<int>(std::ceil(h / slat));
  Rng rng(303);
  struct Slat {
    double tint, node0, node_gap;
  };
  std::vector<Slat> slats;
  // The slats are drawn at random before painting because the pixel function needs the same values
  // for every pixel of a slat. Braces evaluate left to right, so the order of the three draws is
  // fixed; adding or moving one changes all the later slats.
  for (int i = 0; i < n; ++i) slats.push_back({rng.range(-1, 1), rng.range(0, 160), rng.range(150, 230)});
  const double thread_gap = 115, thread_x0 = 44;
  paint_pixels(cr, 0, 0, w, h, [&](double x, double y) {
    // The clamp keeps the index inside slats at the bottom edge. For y = 20, the index is 2 and t
    // is (20 - 17.2) / 8.6, about 0.33.
    int i = std::clamp(static_cast<int>(y / slat), 0, n - 1);
    double t = (y - i * slat) / slat;  // 0..1 across the slat
    // Round slat: light along its upper middle, dark in the gaps.
    double round = std::sin(PI * t);
    // At the middle of a slat round is 1 and light is 1.0; at its edges round is 0 and light drops
    // to 0.37. The fractional power needs round to be non-negative, which holds while t stays
    // within 0..1.
    double light = 0.62 + 0.38 * std::pow(round, 0.6) - 0.25 * std::pow(1 - round, 6);
    double fib = value_noise(x / 26, y * 2.2, 300 + i) - 0.5;
    double speck = hash01(static_cast<int64_t>(x * 1.5), static_cast<int64_t>(y * 2), 31) - 0.5;
    Rgb c = mix(BAMBOO_DARK, BAMBOO_LIGHT, clamp01(0.55 + slats[i].tint * 0.12 + fib * 0.25));
    double f = light * (1 + speck * 0.05);
    // Nodes: darker rings across the slat.
    double np = std::fmod(x - slats[i].node0 + 1000 * slats[i].node_gap, slats[i].node_gap);
    // Distance to the nearest node on either side. fmod keeps the sign of its input, so the 1000
    // whole gaps added above make it positive without moving the nodes. With x = 10, node0 = 100
    // and a gap of 200, np is 110 and nd is 90.
    double nd = std::min(np, slats[i].node_gap - np);
    // On the node the factor is 0.72; it climbs to 1.06 at 1.6 units away, a thin bright rim, and
    // settles at 1 from 3.5 units on.
    f *= 1 - 0.28 * (1 - smooth(0.0, 1.6, nd)) + 0.06 * (1 - smooth(1.6, 3.5, nd)) * smooth(0.0, 1.6, nd);
    // Binding threads: pairs of cords running down the mat, over and under the slats.
    double tp = std::fmod(x - thread_x0 + 10 * thread_gap, thread_gap);
    // The two cords of a pair sit 5 units apart. At x = 160, tp is 1266 modulo 115, which is 1, so
    // the pixel lies 1 unit from the first cord.
    for (double cx : {0.0, 5.0}) {
      double d = std::abs(tp - cx);
      if (d < 1.6) {
        // The second cord's parity is shifted by one, so where one cord passes over a slat the
        // other passes under it. On slat 4 the first is over and the second under.
        bool over = ((i + (cx > 0 ? 1 : 0)) % 2) == 0;
        // Half-circle profile of a round cord: 1 at its centre, 0 at 1.6 units. The max guards the
        // square root against a tiny negative value.
        double cord = std::sqrt(std::max(0.0, 1 - (d / 1.6) * (d / 1.6)));
        if (over) {
          c = mix(rgb255(120, 98, 70), rgb255(190, 170, 130), cord);
          // Replaces the slat's shading instead of scaling it, so nodes and gaps do not show
          // through a cord on top. The cord beneath merely darkens the slat.
          f = 0.75 + 0.25 * cord;
        } else {
          f *= 0.85;
        }
      }
    }
    return Rgba{c.r * f, c.g * f, c.b * f, 1};
  });
  vignette(cr, 0, 0, w, h, 0.4);
  soft_light(cr, 0, 0, w, h, 0.1);
}

// ---- zen garden ---------------------------------------------------------------------

struct Rock {
  // Centre and radius in image units. The raking and the stone drawing both read them, so the
  // rings stay fitted to a rock that is moved or resized.
  double x, y, r;
  uint32_t seed;
};

void zen_garden(cairo_t* cr, double w, double h) {
  const Rock rocks[] = {{118, 58, 26, 11}, {150, 78, 12, 12}, {600, 296, 30, 13}, {556, 318, 11, 14}};
  const double spacing = 5.2;
  paint_pixels(cr, 0, 0, w, h, [&](double x, double y) {
    // Raked lines run across the garden and ripple in rings around the rocks.
    double phase = (y + (fbm(x, y, 160, 2, 7) - 0.5) * 10) / spacing;
    double weight = 0;
    double ring_phase = 0;
    for (const Rock& r : rocks) {
      // Distance from the rock's nominal edge, negative inside it; the 0.92 makes the rings
      // slightly wider than high.
      double d = std::hypot((x - r.x) * 0.92, y - r.y) - r.r;
      // For the rock of radius 26 the reach is 55.2: rings have full weight up to 45.2 units from
      // the edge and fade out over the last 10.
      double reach = r.r * 1.2 + 24;
      if (d < reach) {
        double k = 1 - smooth(reach - 10, reach, d);
        // The strongest rock wins instead of the weights being added. The first two rocks stand
        // close enough for their rings to meet, and a sum could pass 1 and break the blend below.
        if (k > weight) {
          weight = k;
          ring_phase = d / spacing;
        }
      }
    }
    // Blends the phases, not the brightness, so the straight lines bend into the rings. One whole
    // phase step is one ridge, 5.2 units wide outside the distortion.
    phase = phase * (1 - weight) + ring_phase * weight;
    double ridge = 0.5 + 0.5 * std::cos(2 * PI * phase);
    double grain_n = hash01(static_cast<int64_t>(x * 2.5), static_cast<int64_t>(y * 2.5), 3) - 0.5;
    double cloud = fbm(x, y, 80, 3, 9) - 0.5;
    double f = 0.9 + 0.1 * ridge + 0.06 * grain_n + 0.05 * cloud;
    // A light edge on the side of each ridge that faces the light.
    f += 0.05 * std::sin(2 * PI * phase + 0.9);
    Rgb c = SAND;
    return Rgba{c.r * f, c.g * f, c.b * f * 0.98, 1};
  });
  for (const Rock& r : rocks) {
    // The shadow, the clip and the inner shade all take this outline with the same seed, so they
    // describe one stone.
    auto shape = [&](cairo_t* c) { blob(c, r.x, r.y, r.r, 0.22, 2, r.seed); };
    soft_shadow(cr, shape, 3, 4, r.r * 0.25 + 2, 0.45);
    // The save and restore confine the clip to the texture; otherwise the inner shade, the next
    // rocks and the vignette would be cut to this stone.
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    paint_pixels(cr, r.x - r.r * 1.4, r.y - r.r * 1.4, r.r * 2.8, r.r * 2.8, [&](double x, double y) {
      double n = fbm(x, y, r.r * 0.5, 4, r.seed);
      // Light comes from the upper left. For r = 26, a point 13 left and 13 above the centre
      // reaches the cap of 1, the centre has 0.75, and the opposite point about 0.37.
      double lit = clamp01(0.75 - ((x - r.x) + (y - r.y)) / (r.r * 2.6));
      // Moss needs both a high noise value and enough light, so the shaded side stays bare.
      double moss = smooth(0.55, 0.7, fbm(x, y, r.r * 0.3, 3, r.seed + 5)) * smooth(0.2, 0.6, lit);
      Rgb stone = mix(shade(STONE_GREY, 0.55), lighten(STONE_GREY, 0.25), clamp01(0.35 * n + 0.7 * lit));
      Rgb c = mix(stone, MOSS_GREEN, moss * 0.8);
      return Rgba{c.r, c.g, c.b, 1};
    });
    cairo_restore(cr);
    inner_shade(cr, shape, r.r * 0.2, 0.35);
  }
  vignette(cr, 0, 0, w, h, 0.3);
}

// ---- misty bonsai -------------------------------------------------------------------

void bonsai_bg(cairo_t* cr, double w, double h) {
  linear_wash(cr, w, h, rgb255(226, 230, 220), rgb255(240, 232, 214));
  paper(cr, 0, 0, w, h, 404, {1, 1, 1}, 0);
  // paper() painted opaque white grain over the wash: tint it back with the wash.
  cairo_save(cr);
  // Set between save and restore, so the hills and everything after them are painted with the
  // normal operator again.
  cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
  linear_wash(cr, w, h, rgb255(222, 228, 218), rgb255(242, 232, 212));
  cairo_restore(cr);
  // Distant hills in ink wash, two layers.
  for (int layer = 0; layer < 2; ++layer) {
    // At height 437 the first layer sits at about 271 with an amplitude of 38, the second at about
    // 315 with 26. The higher, fainter one is drawn first so the nearer one overlaps it.
    double base = h * (0.62 + 0.1 * layer), amp = 38 - layer * 12;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 140; ++i) {
      double x = w * i / 140.0;
      double y = base - amp * (fbm(x, layer * 50.0, 140, 3, 40 + layer) - 0.3) * 1.6;
      cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, base - amp, 0, h);
    Rgb hill = mix(rgb255(150, 168, 160), rgb255(120, 140, 128), layer);
    cairo_pattern_add_color_stop_rgba(p, 0, hill.r, hill.g, hill.b, 0.26 + 0.06 * layer);
    // Fades to nothing at the bottom, so the layers do not pile up into a dark band there.
    cairo_pattern_add_color_stop_rgba(p, 1, hill.r, hill.g, hill.b, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // A low pale sun.
  cairo_pattern_t* sun = cairo_pattern_create_radial(150, 110, 0, 150, 110, 60);
  cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.92, 0.85, 0.45);
  cairo_pattern_add_color_stop_rgba(sun, 0.45, 1, 0.92, 0.85, 0.25);
  // The outermost stop is transparent and cairo extends it past the radius of 60, so filling the
  // whole rectangle leaves no visible edge around the sun.
  cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.92, 0.85, 0.0);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, sun);
  cairo_fill(cr);
  cairo_pattern_destroy(sun);

  // The bonsai at the right: a pot, a twisting trunk and cloud-like foliage pads.
  const double px = 600, py = 392;
  Rgb bark = mix(WOOD_DARK, INK_DARK, 0.5);
  // A trapezoid 124 units wide at the top and 104 at the foot. It starts its own path, so callers
  // need no cairo_new_path before it. All parts of the tree are placed from px and py, which are
  // fixed points and do not follow w and h.
  auto pot = [&](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, px - 62, py - 14);
    cairo_line_to(c, px + 62, py - 14);
    cairo_line_to(c, px + 52, py + 12);
    cairo_line_to(c, px - 52, py + 12);
    cairo_close_path(c);
  };
  soft_shadow(cr, pot, 2, 4, 5, 0.35);
  cairo_save(cr);
  pot(cr);
  cairo_clip(cr);
  cairo_pattern_t* pp = cairo_pattern_create_linear(px - 62, 0, px + 62, 0);
  Rgb glaze = rgb255(92, 120, 116);
  cairo_pattern_add_color_stop_rgb(pp, 0, glaze.r * 0.8, glaze.g * 0.8, glaze.b * 0.8);
  cairo_pattern_add_color_stop_rgb(pp, 0.35, glaze.r * 1.15, glaze.g * 1.15, glaze.b * 1.15);
  cairo_pattern_add_color_stop_rgb(pp, 1, glaze.r * 0.6, glaze.g * 0.6, glaze.b * 0.6);
  cairo_set_source(cr, pp);
  // Paints the whole clip, which is the pot at this point.
  cairo_paint(cr);
  cairo_pattern_destroy(pp);
  grain(cr, px - 62, py - 14, 124, 26, 5, 0.06);
  cairo_restore(cr);
  cairo_new_path(cr);
  // The rim is 132 wide and overhangs the pot by 4 on each side, so it has to come after the pot's
  // clip is undone.
  cairo_rectangle(cr, px - 66, py - 18, 132, 5);
  set_color(cr, shade(glaze, 0.7), 1);
  cairo_fill(cr);
  // Trunk and branches (brush strokes, thick to thin).
  brush_stroke(cr, {{px + 6, py - 16}, {px - 10, py - 60}, {px + 14, py - 110}, {px - 6, py - 160}, {px - 40, py - 196}},
               16, bark, 0.92, 7);
  brush_stroke(cr, {{px + 4, py - 96}, {px + 40, py - 120}, {px + 66, py - 118}}, 7, bark, 0.9, 8);
  brush_stroke(cr, {{px - 4, py - 70}, {px - 40, py - 84}, {px - 78, py - 80}}, 7, bark, 0.9, 9);
  brush_stroke(cr, {{px - 6, py - 150}, {px + 30, py - 176}, {px + 46, py - 200}}, 5, bark, 0.85, 10);
  // Foliage pads.
  struct Pad {
    double x, y, rx, ry;
  };
  // The pads are painted after the strokes and hide branch ends: the trunk stops at (px - 40, py -
  // 196), inside the first pad, centred at (px - 44, py - 206) with radii 42 and 18.
  const Pad pads[] = {{px - 44, py - 206, 42, 18}, {px + 50, py - 204, 32, 14}, {px + 70, py - 126, 36, 15},
                      {px - 82, py - 90, 38, 15},  {px + 10, py - 166, 26, 11}};
  int k = 0;
  for (const Pad& pd : pads) {
    // Raised before the outline is built, so pads use outline seeds 51 to 55 and texture seeds 61
    // to 65, and each pad keeps its own pair throughout.
    ++k;
    auto shape = [&](cairo_t* c) {
      cairo_save(c);
      cairo_translate(c, pd.x, pd.y);
      cairo_scale(c, pd.rx, pd.ry);
      blob(c, 0, 0, 1, 0.25, 5, 50 + k);
      // Restores the matrix but not the path, which cairo keeps outside the saved state. The unit
      // blob therefore remains as a stretched outline for the caller to fill or clip.
      cairo_restore(c);
    };
    soft_shadow(cr, shape, 1.5, 3, 4, 0.25);
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    // The box is larger than the pad's radii because the blob's outline is uneven; the clip trims
    // the surplus.
    paint_pixels(cr, pd.x - pd.rx * 1.3, pd.y - pd.ry * 1.4, pd.rx * 2.6, pd.ry * 2.8, [&](double x, double y) {
      double n = fbm(x, y, 4, 3, 60 + k);
      // Height counts more than side: straight above the centre the upper edge exceeds 1 and is
      // capped, while the lower edge gets 0.7 - 0.625 = 0.075.
      double lit = clamp01(0.7 - (y - pd.y) / (pd.ry * 1.6) - (x - pd.x) / (pd.rx * 4));
      Rgb c = mix(shade(MOSS_GREEN, 0.75), lighten(LEAF_GREEN, 0.2), clamp01(0.45 * n + 0.6 * lit));
      return Rgba{c.r, c.g, c.b, 1};
    });
    cairo_restore(cr);
  }
  vignette(cr, 0, 0, w, h, 0.25);
}

// ---- green wash (words) -------------------------------------------------------------

void green_bg(cairo_t* cr, double w, double h) {
  Rgb base = rgb255(150, 178, 140);
  paint_pixels(cr, 0, 0, w, h, [&](double x, double y) {
    double cloud = fbm(x, y, 120, 4, 71) - 0.5;
    double mottle = fbm(x, y, 10, 2, 72) - 0.5;
    double fine = hash01(static_cast<int64_t>(x * 2.5), static_cast<int64_t>(y * 2.5), 73) - 0.5;
    // A diagonal sweep of lighter green, like light through leaves.
    double sweep = 0.5 + 0.5 * std::sin((x * 0.6 + y) / 170.0 + cloud * 2.0);
    double f = 0.9 + cloud * 0.16 + mottle * 0.05 + fine * 0.035 + sweep * 0.1;
    Rgb c = mix(base, rgb255(120, 156, 118), clamp01(0.5 - cloud));
    return Rgba{c.r * f, c.g * f, c.b * f, 1};
  });
  paper_fibres(cr, 0, 0, w, h, 74, 0.5, rgb255(96, 130, 92), 0.3);
  // Faint leaf shadows falling across the corners.
  Rng rng(75);
  for (int i = 0; i < 14; ++i) {
    // Even leaves go to the top left corner and odd ones to the bottom right, seven each. The
    // ranges reach 20 units past the edges so some leaves are cut off by the picture's border.
    bool left = i % 2 == 0;
    double cx = left ? rng.range(-20, 110) : rng.range(w - 110, w + 20);
    double cy = left ? rng.range(-20, 140) : rng.range(h - 140, h + 20);
    auto leaf = [&](cairo_t* c) {
      cairo_save(c);
      cairo_translate(c, cx, cy);
      cairo_rotate(c, rng.range(0, 2 * PI));
      cairo_new_path(c);
      cairo_move_to(c, -26, 0);
      cairo_curve_to(c, -8, -12, 12, -10, 26, 0);
      cairo_curve_to(c, 12, 10, -8, 12, -26, 0);
      cairo_restore(c);
    };
    // The leaf itself is not filled. With no offset, its blurred shadow is the whole mark.
    soft_shadow(cr, leaf, 0, 0, 6, 0.12, rgb255(40, 66, 40));
  }
  vignette(cr, 0, 0, w, h, 0.4, rgb255(30, 50, 30));
}

// ---- grass (wordshapes) -------------------------------------------------------------

void grass(cairo_t* cr, double w, double h) {
  paint_pixels(cr, 0, 0, w, h, [&](double x, double y) {
    double n = fbm(x, y, 60, 4, 81);
    double f = fbm(x, y, 6, 2, 82);
    Rgb c = mix(rgb255(70, 104, 50), rgb255(118, 152, 76), clamp01(0.3 + 0.6 * n + 0.2 * (f - 0.5)));
    return Rgba{c.r, c.g, c.b, 1};
  });
  Rng rng(83);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // One blade for every 9 square units, 33649 on the full background. w and h are plain units, so
  // the larger scales get the same number of blades and not a denser lawn.
  const int blades = static_cast<int>(w * h / 9);
  for (int i = 0; i < blades; ++i) {
    // Roots start outside the picture as well, so the borders are not left thin. The bottom margin
    // is the widest because blades grow upwards into view from below.
    double x = rng.range(-4, w + 4), y = rng.range(-2, h + 10);
    // The random part varies single blades, while the slow noise bends neighbours the same way,
    // like grass pushed by wind.
    double len = rng.range(5, 11), lean = rng.range(-0.5, 0.5) + (fbm(x, y, 90, 2, 84) - 0.5) * 1.4;
    // Takes the scale 60 and seed 81 of the ground noise, so light blades tend to stand on light
    // ground.
    double n = fbm(x, y, 60, 3, 81);
    Rgb c = mix(rgb255(58, 92, 42), rgb255(150, 182, 96), clamp01(rng.range(0.0, 0.8) * 0.7 + n * 0.5));
    // y grows downwards, so the length is subtracted. A lean of 0 points straight up; a lean of
    // 0.5 with length 10 puts the tip about 4.8 to the right and 8.8 up.
    double tipx = x + std::sin(lean) * len, tipy = y - std::cos(lean) * len;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    // The first control point stays near the root's x, so a blade leaves the ground almost upright
    // and bends towards its tip.
    cairo_curve_to(cr, x + (tipx - x) * 0.2, y - len * 0.5, tipx - (tipx - x) * 0.3, tipy + len * 0.2, tipx, tipy);
    set_color(cr, c, rng.range(0.45, 0.85));
    cairo_set_line_width(cr, rng.range(0.5, 1.0));
    cairo_stroke(cr);
  }
  // Soft light patches, as of sun through trees.
  paint_pixels(cr, 0, 0, w, h, [&](double x, double y) {
    double n = fbm(x, y, 150, 3, 85);
    // Opacity runs from 0 at noise 0.45 to 0.16 at 0.75. This pass follows the blades so that the
    // light falls on them too.
    double a = smooth(0.45, 0.75, n) * 0.16;
    return Rgba{1, 0.98, 0.8, a};
  });
  vignette(cr, 0, 0, w, h, 0.45, rgb255(20, 36, 16));
}

// ---- black bamboo (sets) ------------------------------------------------------------

void bamboo_stalk(cairo_t* cr, double x, double w, double h, double lean, Rgb col, double alpha, uint32_t seed) {
  Rng rng(seed);
  double seg = rng.range(60, 90);
  double y = h + 20 - rng.range(0, seg);
  cairo_save(cr);
  // Puts the origin at the stalk's point on the top edge, so the lean swings the lower end. A lean
  // of 0.04 over 437 units moves the foot about 17 units to the left.
  cairo_translate(cr, x, 0);
  cairo_rotate(cr, lean);
  // The segments and rings overlap. Drawing them opaque into a group and fading the group once
  // keeps the overlaps from showing as denser patches in faint stalks.
  cairo_push_group(cr);
  // Climbs until a joint lies more than a segment above the picture, which leaves spare length for
  // leaning stalks. With seg = 80 and a first joint at 450, the joints are 450, 370 and so on to
  // -30, and -110 ends the loop.
  for (double top = y; top > -seg - 20; top -= seg) {
    // Each end is cut by 1.6, which leaves a 3.2-unit gap between segments. The 4.8-unit ring
    // drawn at the joint covers it.
    double y0 = top - seg + 1.6, y1 = top - 1.6;
    cairo_new_path(cr);
    rounded_rect(cr, -w / 2, y0, w, y1 - y0, w * 0.18);
    cairo_pattern_t* p = cairo_pattern_create_linear(-w / 2, 0, w / 2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, col.r * 0.7, col.g * 0.7, col.b * 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0.3, lighten(col, 0.25).r, lighten(col, 0.25).g, lighten(col, 0.25).b);
    cairo_pattern_add_color_stop_rgb(p, 1, col.r * 0.55, col.g * 0.55, col.b * 0.55);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The node: a slightly wider ring.
    cairo_new_path(cr);
    rounded_rect(cr, -w / 2 - w * 0.08, top - 2.4, w * 1.16, 4.8, 2.2);
    set_color(cr, shade(col, 0.8), 1);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -w / 2, top - 2.6);
    cairo_line_to(cr, w / 2, top - 2.6);
    set_color(cr, lighten(col, 0.35), 0.6);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  // Has to come before the restore: it closes the group opened above and makes it the source for
  // the fade.
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void bamboo_leaves(cairo_t* cr, double cx, double cy, double size, Rgb col, double alpha, uint32_t seed) {
  Rng rng(seed);
  int n = 4 + rng.below(3);
  double base = rng.range(0, 2 * PI);
  for (int i = 0; i < n; ++i) {
    // The leaves share a base direction. Odd ones turn 45 degrees one way and even ones 27 degrees
    // the other, giving two loose fans, and each leaf then strays by up to 0.9 radians.
    double a = base + rng.range(-0.9, 0.9) + (i % 2 ? PI * 0.25 : -PI * 0.15);
    double len = size * rng.range(0.7, 1.1);
    // The added y makes the leaf droop more towards its tip: at length 30 the middle sinks by 1.8
    // units and the tip by 5.4.
    std::vector<Pt> pts = {{cx, cy},
                           {cx + std::cos(a) * len * 0.5, cy + std::sin(a) * len * 0.5 + len * 0.06},
                           {cx + std::cos(a) * len, cy + std::sin(a) * len + len * 0.18}};
    brush_stroke(cr, pts, len * 0.2, col, alpha, static_cast<uint32_t>(rng.next()));
  }
}

void black_bamboo(cairo_t* cr, double w, double h) {
  paint_pixels(cr, 0, 0, w, h, [&](double x, double y) {
    double n = fbm(x, y, 140, 4, 91) - 0.5;
    // A soft glow left of and above the middle: 1 at its centre, and about 0.37 half a picture
    // width to either side.
    double glow = std::exp(-std::pow((x - w * 0.45) / (w * 0.5), 2) - std::pow((y - h * 0.4) / (h * 0.6), 2));
    Rgb c = mix(rgb255(22, 26, 24), rgb255(52, 60, 54), clamp01(0.35 + n * 0.5 + glow * 0.4));
    double fine = hash01(static_cast<int64_t>(x * 2), static_cast<int64_t>(y * 2), 92) - 0.5;
    double f = 1 + fine * 0.04;
    return Rgba{c.r * f, c.g * f, c.b * f, 1};
  });
  Rng rng(93);
  // Far stalks: faint and thin; near stalks: darker, at the sides so the middle stays calm.
  for (int i = 0; i < 9; ++i) {
    double x = rng.range(0, w);
    bamboo_stalk(cr, x, rng.range(7, 11), h, rng.range(-0.04, 0.04), rgb255(70, 82, 74), 0.35, 100 + i);
  }
  for (int i = 0; i < 10; ++i) {
    double x = rng.range(0, w), y = rng.range(0, h);
    bamboo_leaves(cr, x, y, rng.range(20, 34), rgb255(66, 80, 70), 0.35, 200 + i);
  }
  // Fixed positions for the 693-unit width: two stalks within 82 units of the left edge and two
  // within 83 of the right.
  const double near_x[] = {34, 82, 610, 662};
  for (int i = 0; i < 4; ++i)
    bamboo_stalk(cr, near_x[i], rng.range(15, 21), h, rng.range(-0.03, 0.03), rgb255(36, 40, 36), 0.95, 300 + i);
  for (int i = 0; i < 8; ++i) {
    // The first four clusters hang on the left and the last four on the right, over the near
    // stalks because they are drawn after them.
    double x = i < 4 ? rng.range(10, 130) : rng.range(w - 130, w - 10);
    bamboo_leaves(cr, x, rng.range(10, h - 40), rng.range(30, 46), rgb255(28, 34, 30), 0.9, 400 + i);
  }
  vignette(cr, 0, 0, w, h, 0.5, {0, 0, 0});
}

// ---- table pieces -------------------------------------------------------------------

// A square card table: a walnut frame around muted jade felt.
void card_table(cairo_t* cr, double w, double h) {
  const double m = 3, r = 18;
  auto outer = [&](cairo_t* c) { rounded_rect(c, m, m, w - 2 * m, h - 2 * m, r); };
  // At 320 units the frame starts at 3 and the felt at 20, which leaves 280 units of felt. The
  // corner radius drops from 18 to 10 with the inset.
  auto inner = [&](cairo_t* c) { rounded_rect(c, m + 17, m + 17, w - 2 * m - 34, h - 2 * m - 34, r - 8); };
  cairo_save(cr);
  cairo_new_path(cr);
  outer(cr);
  cairo_clip(cr);
  WoodStyle st;
  st.light = rgb255(150, 96, 58);
  st.dark = rgb255(86, 50, 30);
  st.knots = 0.1;
  wood(cr, 0, 0, w, h, 501, st);
  cairo_restore(cr);
  inner_shade(cr, outer, 4, 0.3, {1, 0.95, 0.85});
  // Felt.
  cairo_save(cr);
  cairo_new_path(cr);
  inner(cr);
  cairo_clip(cr);
  paint_pixels(cr, 0, 0, w, h, [](double x, double y) {
    double n = fbm(x, y, 40, 3, 502) - 0.5;
    double fuzz = hash01(static_cast<int64_t>(x * 3), static_cast<int64_t>(y * 3), 503) - 0.5;
    Rgb c = mix(rgb255(72, 118, 98), rgb255(92, 140, 116), clamp01(0.5 + n * 0.6));
    double f = 1 + fuzz * 0.07;
    return Rgba{c.r * f, c.g * f, c.b * f, 1};
  });
  cairo_restore(cr);
  // Drawn after the felt's clip is released, it darkens the felt's rim so the frame seems to stand
  // above it.
  inner_shade(cr, inner, 9, 0.55);
  cairo_new_path(cr);
  // Runs half a unit outside the felt with a radius larger by the same half, so it stays parallel
  // at the corners. At 0.8 wide it covers the strip from 0.1 to 0.9 units outside the felt, on the
  // wood.
  rounded_rect(cr, m + 16.5, m + 16.5, w - 2 * m - 33, h - 2 * m - 33, r - 7.5);
  set_color(cr, rgb255(230, 190, 130), 0.45);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// The memory2 board: a light wooden board with a bevelled rim (the grid is drawn on it).
void reversi_board(cairo_t* cr, double w, double h) {
  const double m = 2, r = 10;
  auto outer = [&](cairo_t* c) { rounded_rect(c, m, m, w - 2 * m, h - 2 * m, r); };
  cairo_save(cr);
  cairo_new_path(cr);
  outer(cr);
  cairo_clip(cr);
  WoodStyle st;
  st.light = rgb255(222, 184, 134);
  st.dark = rgb255(176, 130, 84);
  st.knots = 0.15;
  st.horizontal = false;
  wood(cr, 0, 0, w, h, 601, st);
  soft_light(cr, 0, 0, w, h, 0.18);
  cairo_restore(cr);
  inner_shade(cr, outer, 6, 0.4, WOOD_DARK);
  cairo_new_path(cr);
  rounded_rect(cr, m + 9, m + 9, w - 2 * m - 18, h - 2 * m - 18, r - 5);
  set_color(cr, WOOD_DARK, 0.35);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // A light line one unit inside the dark one, with the radius reduced to match, makes the pair
  // read as a groove cut into the board.
  rounded_rect(cr, m + 10, m + 10, w - 2 * m - 20, h - 2 * m - 20, r - 6);
  set_color(cr, IVORY, 0.35);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // Traced last, over the clipped edge, to give the board a crisp outline. Half its width falls
  // outside the edge, which the 2-unit margin leaves room for.
  cairo_new_path(cr);
  outer(cr);
  set_color(cr, WOOD_DARK, 0.6);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// The planning game's rug: a woven rug with a cream border and a simple lattice pattern.
void carpet(cairo_t* cr, double w, double h) {
  const double m = 6, r = 6;
  // The 6-unit margin leaves space for the cast shadow inside the picture.
  auto outer = [&](cairo_t* c) { hand_rect(c, m, m, w - 2 * m, h - 2 * m, r, 0.5, 701); };
  soft_shadow(cr, outer, 1.5, 2.5, 4, 0.5);
  const Rgb field = rgb255(168, 92, 80), border = rgb255(226, 206, 170), dark = rgb255(110, 58, 54);
  const double bw = 22;
  cairo_save(cr);
  cairo_new_path(cr);
  outer(cr);
  cairo_clip(cr);
  paint_pixels(cr, 0, 0, w, h, [&](double x, double y) {
    // ex and ey are the distances to the nearest upright and level edge, and e is the smaller.
    // Comparing ex with ey tells which side a border pixel belongs to, so the band turns at the
    // corners along the diagonal.
    double ex = std::min(x - m, w - m - x), ey = std::min(y - m, h - m - y), e = std::min(ex, ey);
    Rgb c;
    if (e < bw) {
      // Border band with a row of small diamonds along its middle.
      double along = ex < ey ? y : x;
      double across = e - bw / 2;
      // Position within a 14-unit repeat, from -7 to 7; the 1000 keeps fmod's input positive. At
      // 57 along the edge, 1057 modulo 14 is 7, so dpos is 0, the middle of a diamond.
      double dpos = std::fmod(along + 1000, 14.0) - 7;
      // Diamonds reach 5.2 units along the band and about 4.7 across, leaving 3.6 units between
      // neighbours.
      bool diamond = std::abs(dpos) + std::abs(across) * 1.1 < 5.2;
      bool line = std::abs(e - 3) < 0.9 || std::abs(e - (bw - 3)) < 0.9;
      c = diamond ? mix(field, dark, 0.3) : (line ? dark : border);
    } else {
      // Field: a soft lattice of rhombi.
      double u = (x - w / 2) / 26, v = (y - h / 2) / 18;
      // Whole values of a and b form two sets of slanting lines, which cross to make rhombi 26
      // units wide and 18 high.
      double a = u + v, b = u - v;
      // Distance to the nearest whole number: 0 on a lattice line, 0.5 midway between two.
      double la = std::abs(a - std::round(a)), lb = std::abs(b - std::round(b));
      double lat = std::min(la, lb);
      c = lat < 0.06 ? mix(field, border, 0.45) : field;
      // 0 or 1 by the parity of the cell, like a chessboard. The sum is negative over part of the
      // rug; adding 1000, an even number, makes it positive without changing the parity.
      double cell = std::abs(std::fmod(std::floor(a) + std::floor(b) + 1000, 2.0));
      if (lat >= 0.06 && cell < 0.5) c = mix(c, dark, 0.12);
    }
    // Weave: tiny alternating threads and some wear.
    double weave = ((static_cast<int>(std::floor(x * 1.5)) + static_cast<int>(std::floor(y * 1.5))) & 1) ? 0.04 : -0.04;
    double wear = fbm(x, y, 50, 3, 702) - 0.5;
    double f = 1 + weave + wear * 0.14;
    return Rgba{c.r * f, c.g * f, c.b * f, 1};
  });
  cairo_restore(cr);
  inner_shade(cr, outer, 3, 0.3);
}

// The soft shadow that tables and boards cast (stretched to each piece's size).
void table_shadow(cairo_t* cr, double w, double h) {
  // At 400 units this is a square from 40 to 360 with a blur size of 20, so the margin gives the
  // soft edge room to fade.
  soft_shadow(cr, [&](cairo_t* c) { rounded_rect(c, w * 0.1, w * 0.1, w * 0.8, h * 0.8, w * 0.06); }, 0, 0, w * 0.05,
              0.85);
}

}  // namespace

// The drawing functions hold their generators and styles in locals, which lets these products run
// in parallel. The two pictures within this one are drawn in turn.
ART_PRODUCT(bg_wood) {
  art::draw_jpg(ctx, "graphics/wood_floor.jpg", BG_W, BG_H, [](cairo_t* cr) { wood_floor(cr, BG_W, BG_H); });
  art::draw_jpg(ctx, "graphics/retina_wood.256.jpg", 256, 256, [](cairo_t* cr) { retina_wood(cr, 256, 256); });
}
ART_PRODUCT(bg_bamboo_mat) {
  art::draw_jpg(ctx, "graphics/bamboo_mat.380.jpg", BG_W, BG_H, [](cairo_t* cr) { bamboo_mat(cr, BG_W, BG_H); });
}
ART_PRODUCT(bg_zen_garden) {
  // This one is 360 units high; the rocks' fixed positions lie within that height.
  art::draw_jpg(ctx, "graphics/zen_garden.360.jpg", BG_W, 360, [](cairo_t* cr) { zen_garden(cr, BG_W, 360); });
}
ART_PRODUCT(bg_bonsai) {
  // The size drawn comes from the arguments, not from the number in the name: this picture is 437
  // units high.
  art::draw_jpg(ctx, "graphics/bg_bonsai.360.jpg", BG_W, BG_H, [](cairo_t* cr) { bonsai_bg(cr, BG_W, BG_H); });
}
ART_PRODUCT(bg_green) {
  art::draw_jpg(ctx, "graphics/green_bg.360.jpg", BG_W, BG_H, [](cairo_t* cr) { green_bg(cr, BG_W, BG_H); });
}
ART_PRODUCT(bg_grass) {
  art::draw_jpg(ctx, "graphics/GrassLarge3.jpg", BG_W, BG_H, [](cairo_t* cr) { grass(cr, BG_W, BG_H); });
}
ART_PRODUCT(bg_black_bamboo) {
  art::draw_jpg(ctx, "graphics/black_bamboo.jpg", BG_W, BG_H, [](cairo_t* cr) { black_bamboo(cr, BG_W, BG_H); });
}
ART_PRODUCT(bg_tables) {
  // The tables are drawn at fixed sizes because their margins and frame widths are in units and do
  // not grow with the piece.
  art::draw_png(ctx, "graphics/cardtable.320.png", 320, 320, [](cairo_t* cr) { card_table(cr, 320, 320); });
  art::draw_png(ctx, "graphics/tablesh.500.png", 400, 400, [](cairo_t* cr) { table_shadow(cr, 400, 400); });
  art::draw_png(ctx, "graphics/memory2/reversi_board.1600.png", 293, 330,
                [](cairo_t* cr) { reversi_board(cr, 293, 330); });
  art::draw_png(ctx, "graphics/carpet_cutout.png", 420, 290, [](cairo_t* cr) { carpet(cr, 420, 290); });
}
