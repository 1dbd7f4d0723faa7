// The game column's tile pictures, first half: the folding crane (shapes), the pebble
// (patterns), the cube (spatial), the turning card (memory), the word tile (words) and the
// brush symbols (numbers). Each sprite sheet has its shadow sheet with the same frames.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "art/art.h"
#include "art/menu_draw.h"

using namespace art::menu;

namespace {

using Pt = std::pair<double, double>;
using Poly = std::vector<Pt>;

Poly rotated(const Poly& p, double a, double ox, double oy) {
  Poly r;
  const double c = std::cos(a), s = std::sin(a);
  for (auto [x, y] : p) r.push_back({ox + x * c - y * s, oy + x * s + y * c});
  return r;
}

// ---- shapes: the folding crane ---------------------------------------------------------

struct Facet {
  Poly pts;  // relative to the crane's base point, y up is negative
  Rgb colour;
};

std::vector<Facet> crane_facets() {
  const Rgb a = PINK, b = lighten(PINK, 0.35), c = PINK_DARK, d = lighten(PINK, 0.6);
  return {
      {{{4, -15}, {18, -13}, {12, -48}}, d},           // far wing
      {{{14, -12}, {7, -8}, {34, -40}}, c},            // tail
      {{{-14, -12}, {-7, -8}, {-27, -38}}, c},         // neck
      {{{-27, -38}, {-35, -35}, {-24, -33}}, a},       // head
      {{{-15, -12}, {0, 0}, {0, -19}}, a},             // body, left half
      {{{0, -19}, {0, 0}, {15, -12}}, b},              // body, right half
      {{{-8, -16}, {8, -14}, {-4, -54}}, b},           // near wing
      {{{-8, -16}, {-1, -15}, {-4, -54}}, lighten(PINK, 0.15)},  // the wing's fold
  };
}

// The rock: a swing that dies down and ends upright (k from 0 to 30).
double crane_angle(int k) { return 0.24 * std::sin(2 * PI * k / 30.0) * (1 - 0.45 * k / 30.0); }

// ---- spatial: the cube -------------------------------------------------------------------

struct V3 {
  double x, y, z;
};

void draw_cube(cairo_t* cr, double cx, double cy, double edge, double yaw, double pitch, bool silhouette_only) {
  const double h = edge / 2;
  const std::array<V3, 8> v{{{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                             {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}};
  // y is up in cube space; faces as vertex indices (counter-clockwise seen from outside).
  struct Face {
    std::array<int, 4> idx;
    V3 n;
    Rgb colour;
    int mark;  // 0 none, 1 dot, 2 stripe, 3 ring
  };
  const std::array<Face, 6> faces{{
      {{0, 1, 2, 3}, {0, 0, -1}, PINK, 1},       // front
      {{5, 4, 7, 6}, {0, 0, 1}, SAND, 2},        // back
      {{1, 5, 6, 2}, {1, 0, 0}, JADE, 3},        // right
      {{4, 0, 3, 7}, {-1, 0, 0}, SKY, 2},        // left
      {{3, 2, 6, 7}, {0, 1, 0}, IVORY, 0},       // top
      {{4, 5, 1, 0}, {0, -1, 0}, WOOD_LIGHT, 0}, // bottom
  }};
  auto xf = [&](V3 p) {
    const double cy_ = std::cos(yaw), sy_ = std::sin(yaw);
    V3 q{p.x * cy_ + p.z * sy_, p.y, -p.x * sy_ + p.z * cy_};
    const double cp = std::cos(pitch), sp = std::sin(pitch);
    return V3{q.x, q.y * cp - q.z * sp, q.y * sp + q.z * cp};
  };
  const V3 light{-0.45, 0.75, -0.5};
  for (const Face& f : faces) {
    const V3 n = xf(f.n);
    if (n.z >= -1e-6) continue;  // faces the viewer when its normal points to -z
    std::array<Pt, 4> p;
    for (int i = 0; i < 4; ++i) {
      const V3 q = xf(v[f.idx[i]]);
      p[i] = {cx + q.x, cy - q.y};
    }
    cairo_move_to(cr, p[0].first, p[0].second);
    for (int i = 1; i < 4; ++i) cairo_line_to(cr, p[i].first, p[i].second);
    cairo_close_path(cr);
    if (silhouette_only) {
      cairo_fill(cr);
      continue;
    }
    const double lit = std::clamp(0.55 + 0.45 * (n.x * light.x + n.y * light.y + n.z * light.z), 0.35, 1.0);
    set_color(cr, darker(f.colour, (1 - lit) * 0.45));
    cairo_fill_preserve(cr);
    set_color(cr, darker(f.colour, 0.35), 0.55);
    cairo_set_line_width(cr, 0.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The face's mark, drawn in its own plane (bilinear on the projected corners).
    auto at = [&](double u, double w) {  // u, w in [0, 1]
      const double x = (1 - w) * ((1 - u) * p[0].first + u * p[1].first) + w * ((1 - u) * p[3].first + u * p[2].first);
      const double y = (1 - w) * ((1 - u) * p[0].second + u * p[1].second) + w * ((1 - u) * p[3].second + u * p[2].second);
      return Pt{x, y};
    };
    set_color(cr, lighten(f.colour, 0.55), 0.9);
    if (f.mark == 1 || f.mark == 3) {
      for (int i = 0; i <= 24; ++i) {
        const double t = 2 * PI * i / 24;
        auto [x, y] = at(0.5 + 0.2 * std::cos(t), 0.5 + 0.2 * std::sin(t));
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
      }
      cairo_close_path(cr);
      if (f.mark == 1) {
        cairo_fill(cr);
      } else {
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
      }
    } else if (f.mark == 2) {
      auto [x0, y0] = at(0.2, 0.42);
      auto [x1, y1] = at(0.8, 0.42);
      auto [x2, y2] = at(0.8, 0.58);
      auto [x3, y3] = at(0.2, 0.58);
      polygon(cr, {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}});
      cairo_fill(cr);
    }
  }
}

double cube_yaw(int k) { return 0.52 + 0.7 * std::sin(2 * PI * k / 48.0) * (1 - 0.35 * k / 48.0); }
constexpr double CUBE_PITCH = -0.42;

// ---- memory: the turning card ------------------------------------------------------------

// The card turns once round its upright axis over the 16 frames; frame 16 is upright again.
void draw_card(cairo_t* cr, double cx, double cy, double angle, double lift, bool silhouette_only) {
  const double w = 40, h = 56;
  const double sx = std::cos(angle);
  const double s = 1 + 0.06 * lift;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, std::max(std::abs(sx), 0.04) * s, s);
  rounded_rect(cr, -w / 2, -h / 2, w, h, 5);
  if (silhouette_only) {
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  const bool back = sx >= 0;  // the back faces the player at rest
  const double shade = 0.12 * (1 - std::abs(sx));
  if (back) {
    set_color(cr, darker(WOOD_LIGHT, shade));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    wood_grain(cr, -w / 2, -h / 2, w, h, WOOD_LIGHT, 11, true, 0.8);
    cairo_restore(cr);
    set_color(cr, WOOD_DARK, 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // A soft diamond lattice inside a thin border.
    rounded_rect(cr, -w / 2 + 4, -h / 2 + 4, w - 8, h - 8, 3);
    set_color(cr, IVORY, 0.55);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    set_color(cr, PINK, 0.7);
    for (int i = -1; i <= 1; ++i) {
      polygon(cr, {{0, i * 15.0 - 6}, {5, i * 15.0}, {0, i * 15.0 + 6}, {-5, i * 15.0}});
      cairo_fill(cr);
    }
  } else {
    set_color(cr, darker(IVORY, shade));
    cairo_fill_preserve(cr);
    set_color(cr, WOOD_DARK, 0.5);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The face: a five-petalled flower.
    for (int i = 0; i < 5; ++i) {
      cairo_save(cr);
      cairo_rotate(cr, 2 * PI * i / 5);
      cairo_scale(cr, 0.55, 1);
      cairo_arc(cr, 0, -8, 7, 0, 2 * PI);
      cairo_restore(cr);
      set_color(cr, PINK, 0.85);
      cairo_fill(cr);
    }
    cairo_arc(cr, 0, 0, 3.5, 0, 2 * PI);
    set_color(cr, GOLD, 0.9);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

double card_angle(int k) { return 2 * PI * ease_in_out(k / 15.0); }
double card_lift(int k) { return std::sin(PI * k / 15.0); }

// ---- words: the word tile ------------------------------------------------------------------

// The tile turns head over heels once; 21 frames of the full turn, the 22nd is frame 1 again.
void draw_word_tile(cairo_t* cr, double cx, double cy, double angle, bool silhouette_only) {
  const double size = 40;
  const double sy = std::cos(angle);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1, std::max(std::abs(sy), 0.05));
  rounded_rect(cr, -size / 2, -size / 2, size, size, 5);
  if (silhouette_only) {
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  const double shade = 0.15 * (1 - std::abs(sy));
  set_color(cr, darker(WOOD_LIGHT, shade));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  wood_grain(cr, -size / 2, -size / 2, size, size, WOOD_LIGHT, 23, false, 0.9);
  // a soft bevel
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -size / 2, 0, size / 2);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.25);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.12);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  set_color(cr, WOOD_DARK, 0.7);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  if (sy > 0) {
    set_color(cr, INK, 0.85);
    text_centered(cr, "W", 0, 0, 24, "Lato");
  } else {
    set_color(cr, INK, 0.25);
    cairo_arc(cr, 0, 0, 3, 0, 2 * PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

double word_angle(int k) { return 2 * PI * k / 21.0; }

// ---- numbers: the brush symbols ------------------------------------------------------------

// One brush stroke from a to b: full at its start, swelling a little and lifting at its end.
}  // namespace

ART_PRODUCT(menu_tile_shapes) {
  // Crane: frames 86 x 71, 31 frames on 602 x 355 (7 across, 5 down); base point (43, 60).
  const auto facets = crane_facets();
  draw_sheet(ctx, "graphics/crane.sprite.71.png", 86, 71, 31, 602, 355, [&](cairo_t* cr, int k) {
    const double a = crane_angle(k);
    for (const Facet& f : facets) {
      polygon(cr, rotated(f.pts, a, 43, 60));
      set_color(cr, f.colour);
      cairo_fill_preserve(cr);
      set_color(cr, PINK_DARK, 0.45);
      cairo_set_line_width(cr, 0.5);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
  });
  // Shadow: frames 77 x 64 on 539 x 320, placed 5 left and 17 below the crane; the crane's
  // base point falls on (43.5, 37.5). The crane's outline laid flat on the ground.
  draw_sheet(ctx, "graphics/cranesh_sha.sprite.64.png", 77, 64, 31, 539, 320, [&](cairo_t* cr, int k) {
    const double a = crane_angle(k);
    soft_shadow(cr, 0, 0, 77, 64, 2.2, SHADOW, 0.75, [&](cairo_t* m) {
      for (const Facet& f : facets) {
        Poly p = rotated(f.pts, a, 0, 0);
        for (auto& [x, y] : p) {
          x = 42 + x - y * 0.08;
          y = 37.5 + y * 0.3;
        }
        polygon(m, p);
        cairo_fill(m);
      }
    });
  });
}

ART_PRODUCT(menu_tile_patterns) {
  auto pebble_path = [](cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A smooth, slightly tilted oval, a little flatter on its lower side.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.12);
    cairo_move_to(cr, -rx, 0);
    cairo_curve_to(cr, -rx, -ry * 0.58, -rx * 0.55, -ry, 0, -ry);
    cairo_curve_to(cr, rx * 0.6, -ry, rx, -ry * 0.55, rx, 0);
    cairo_curve_to(cr, rx, ry * 0.6, rx * 0.5, ry * 0.95, 0, ry * 0.95);
    cairo_curve_to(cr, -rx * 0.55, ry * 0.95, -rx, ry * 0.55, -rx, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
  };
  draw_png(ctx, "graphics/mainmenu_pebble.90.png", 90, 90, [&](cairo_t* cr) {
    pebble_path(cr, 45, 45, 31, 27);
    cairo_pattern_t* g = cairo_pattern_create_radial(36, 34, 3, 45, 45, 36);
    const Rgb hi = lighten(JADE, 0.45), lo = darker(JADE, 0.18);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, JADE.r, JADE.g, JADE.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set_color(cr, JADE_DARK, 0.5);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // a soft gloss
    cairo_save(cr);
    cairo_translate(cr, 35, 31);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 10, 4.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    set_color(cr, {1, 1, 1}, 0.22);
    cairo_fill(cr);
  });
  draw_png(ctx, "graphics/mainmenu_shape.36.png", 36, 36, [](cairo_t* cr) {
    // A rounded triangle in ivory: the pebble's shape.
    polygon(cr, {{18, 7}, {29, 27}, {7, 27}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    set_color(cr, IVORY, 0.95);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
  });
  draw_png(ctx, "graphics/mainmenu_pebble_shadow.85.png", 85, 85, [&](cairo_t* cr) {
    soft_shadow(cr, 0, 0, 85, 85, 4, SHADOW, 0.45, [&](cairo_t* m) {
      pebble_path(m, 42.5, 44, 30, 26);
      cairo_fill(m);
    });
  });
}

ART_PRODUCT(menu_tile_spatial) {
  // Cube: frames 73 x 73, 49 frames on 511 x 511 (7 by 7): it rocks from side to side.
  draw_sheet(ctx, "graphics/mainmenu/mmcube.sprite.73.png", 73, 73, 49, 511, 511, [](cairo_t* cr, int k) {
    draw_cube(cr, 36.5, 38, 30, cube_yaw(k), CUBE_PITCH, false);
  });
  // Its shadow, drawn at the cube's own place: the cube's outline pushed down to the right.
  draw_sheet(ctx, "graphics/mainmenu/mmcubesh.sprite.73.png", 73, 73, 49, 511, 511, [](cairo_t* cr, int k) {
    soft_shadow(cr, 0, 0, 73, 73, 3, SHADOW, 0.5, [k](cairo_t* m) {
      cairo_save(m);
      cairo_translate(m, 36.5 + 4, 38 + 8);
      cairo_scale(m, 1.0, 0.8);
      draw_cube(m, 0, 0, 30, cube_yaw(k), CUBE_PITCH, true);
      cairo_restore(m);
    });
  });
}

ART_PRODUCT(menu_tile_memory) {
  // Card: frames 64 x 79, 16 frames on 256 x 316 (4 by 4).
  draw_sheet(ctx, "graphics/mainmenu/card_rot.sprite.70.png", 64, 79, 16, 256, 316, [](cairo_t* cr, int k) {
    draw_card(cr, 32, 40 - 3 * card_lift(k), card_angle(k), card_lift(k), false);
  });
  // Shadow: same frame size, 31 frames on 448 x 395 (7 across): the turn, then the turn
  // played back, so any of its frames follows the card.
  draw_sheet(ctx, "graphics/mainmenu/cardsh_rot.sprite.70.png", 64, 79, 31, 448, 395, [](cairo_t* cr, int i) {
    const int k = i < 16 ? i : 30 - i;
    soft_shadow(cr, 0, 0, 64, 79, 2.5, SHADOW, 0.6, [k](cairo_t* m) {
      draw_card(m, 32 + 2 * card_lift(k), 40 + 1.5 * card_lift(k), card_angle(k), 0, true);
    });
  });
}

ART_PRODUCT(menu_tile_words) {
  // Tile: frames 64 x 64, 21 frames on 384 x 256 (6 across); sprite at (0, -2).
  draw_sheet(ctx, "graphics/mainmenu/mm_tile.sprite.64.png", 64, 64, 21, 384, 256, [](cairo_t* cr, int k) {
    const double lift = 7 * std::sin(PI * k / 21.0);
    draw_word_tile(cr, 32, 33 - lift, word_angle(k), false);
  });
  // Shadow: frames 72 x 72 on 432 x 288, at (2, 2) of the icon: the tile's centre falls on
  // (34, 32). The shadow stays on the ground, softer and smaller as the tile rises.
  draw_sheet(ctx, "graphics/mainmenu/mm_tilesh.sprite.72.png", 72, 72, 21, 432, 288, [](cairo_t* cr, int k) {
    const double lift = std::sin(PI * k / 21.0);
    soft_shadow(cr, 0, 0, 72, 72, 2.5 + 2 * lift, SHADOW, 0.7 - 0.25 * lift, [k, lift](cairo_t* m) {
      cairo_save(m);
      cairo_translate(m, 34 + 2 * lift, 33);
      cairo_scale(m, 1 - 0.12 * lift, 1 - 0.12 * lift);
      draw_word_tile(m, 0, 0, word_angle(k), true);
      cairo_restore(m);
    });
  });
}

ART_PRODUCT(menu_tile_numbers) {
  for (const char* name : {"plus", "minus", "multiply", "divide", "equals"}) {
    const std::string n = name;
    draw_png(ctx, "graphics/mainmenu/mm_brush_" + n + ".64.png", 64, 64, [n](cairo_t* cr) {
      // drawn opaque into a group, so strokes that cross do not darken each other
      cairo_push_group(cr);
      set_color(cr, INK);
      brush_symbol(cr, n);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 0.9);
    });
    draw_png(ctx, "graphics/mainmenu/mm_brush_" + n + "_sh.64.png", 64, 64, [n](cairo_t* cr) {
      soft_shadow(cr, 0, 0, 64, 64, 2.2, SHADOW, 0.4, [n](cairo_t* m) { brush_symbol(m, n); });
    });
  }
}
