// The framework's images: the corner buttons, the paper card of dialogs and the result box,
// its flower decorations and workout stamp, the plates of text buttons, the minimise arrow
// and the difficulty slider.
#include <cmath>
#include <string>

#include "art/art.h"
#include "art/style.h"

namespace {

using namespace art::style;
constexpr double PI = 3.14159265358979323846;

// A round, slightly domed paper button with a soft shadow, centred in a w x h image.
void round_plate(cairo_t* cr, double cx, double cy, double r, uint32_t seed) {
  auto disc = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_arc(c, cx, cy, r, 0, 2 * PI);
  };
  soft_shadow(cr, disc, 0.6, 1.2, 2.2, 0.45);
  cairo_save(cr);
  disc(cr);
  cairo_clip(cr);
  paper(cr, cx - r, cy - r, 2 * r, 2 * r, seed, PAPER_CREAM, 0);
  // Dome: light from the top left, a warm shade to the bottom right.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.97, 0.45);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 0.97, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 1, WOOD_MID.r, WOOD_MID.g, WOOD_MID.b, 0.35);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r - 0.4, 0, 2 * PI);
  set_color(cr, INK_SOFT, 0.55);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
}

// A soft rounded pill plate with a label, for the help and pass buttons.
void label_plate(cairo_t* cr, double w, double h, const std::string& label, uint32_t seed) {
  double m = 2.0;
  double x = m, y = m, pw = w - 2 * m - 0.5, ph = h - 2 * m - 0.8;
  auto shape = [&](cairo_t* c) { rounded_rect(c, x, y, pw, ph, ph / 2); };
  soft_shadow(cr, shape, 0.5, 1.0, 1.8, 0.4);
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  paper(cr, x, y, pw, ph, seed, PAPER_CREAM, 0);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + ph);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.97, 0.4);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 0.97, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 1, WOOD_MID.r, WOOD_MID.g, WOOD_MID.b, 0.28);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  cairo_new_path(cr);
  rounded_rect(cr, x + 0.35, y + 0.35, pw - 0.7, ph - 0.7, ph / 2 - 0.35);
  set_color(cr, INK_SOFT, 0.5);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
  pressed_text(cr, label, x + pw / 2, y + ph / 2 + 0.3, ph * 0.66, INK_BROWN, 1.0, FACE_REGULAR);
}

// A brush-drawn house: roof, walls and a door, in ink.
void house_icon(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  set_color(cr, INK_BROWN, 0.9);
  // Roof.
  cairo_new_path(cr);
  cairo_move_to(cr, -8.6, -0.4);
  cairo_line_to(cr, 0, -8.4);
  cairo_line_to(cr, 8.6, -0.4);
  cairo_set_line_width(cr, 1.9);
  cairo_stroke(cr);
  // Walls.
  cairo_new_path(cr);
  cairo_move_to(cr, -5.8, -2.4);
  cairo_line_to(cr, -5.8, 7.2);
  cairo_line_to(cr, 5.8, 7.2);
  cairo_line_to(cr, 5.8, -2.4);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // Door.
  cairo_new_path(cr);
  rounded_rect(cr, -1.7, 2.1, 3.4, 5.1, 0.8);
  set_color(cr, INK_BROWN, 0.75);
  cairo_fill(cr);
  // Chimney.
  cairo_new_path(cr);
  cairo_move_to(cr, 4.2, -5.2);
  cairo_line_to(cr, 4.2, -7.6);
  set_color(cr, INK_BROWN, 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A five-petalled blossom of radius r at (cx, cy), turned by `turn` radians.
void blossom(cairo_t* cr, double cx, double cy, double r, double turn, double alpha, uint32_t seed) {
  Rng rng(seed);
  Rgb petal = mix(PINK_TINT, IVORY, rng.range(0.05, 0.35));
  Rgb deep = mix(PINK_DEEP, PINK_TINT, rng.range(0.0, 0.4));
  for (int i = 0; i < 5; ++i) {
    double a = turn + i * 2 * PI / 5 + rng.range(-0.08, 0.08);
    double pr = r * rng.range(0.9, 1.05);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    cairo_new_path(cr);
    // A rounded petal with a small notch at its tip.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, pr * 0.55, -pr * 0.55, pr * 1.05, -pr * 0.42, pr * 1.0, -pr * 0.08);
    cairo_line_to(cr, pr * 0.88, 0);
    cairo_line_to(cr, pr * 1.0, pr * 0.08);
    cairo_curve_to(cr, pr * 1.05, pr * 0.42, pr * 0.55, pr * 0.55, 0, 0);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, pr);
    cairo_pattern_add_color_stop_rgba(p, 0, deep.r, deep.g, deep.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.45, petal.r, petal.g, petal.b, alpha * 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, petal.r, petal.g, petal.b, alpha * 0.85);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_color(cr, PINK_DEEP, alpha * 0.35);
    cairo_set_line_width(cr, std::max(0.25, r * 0.04));
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // Stamens.
  for (int i = 0; i < 7; ++i) {
    double a = turn + i * 2 * PI / 7 + 0.3;
    double len = r * rng.range(0.3, 0.45);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
    set_color(cr, shade(PINK_DEEP, 0.8), alpha * 0.6);
    cairo_set_line_width(cr, std::max(0.2, r * 0.035));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx + std::cos(a) * len, cy + std::sin(a) * len, std::max(0.25, r * 0.06), 0, 2 * PI);
    set_color(cr, rgb255(222, 170, 80), alpha * 0.9);
    cairo_fill(cr);
  }
}

// A bud: a small closed pink drop.
void bud(cairo_t* cr, double cx, double cy, double r, double turn, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, turn);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, r);
  cairo_curve_to(cr, r * 0.9, r * 0.4, r * 0.6, -r * 0.8, 0, -r);
  cairo_curve_to(cr, -r * 0.6, -r * 0.8, -r * 0.9, r * 0.4, 0, r);
  set_color(cr, mix(PINK_DEEP, PINK_TINT, 0.3), alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A branch of blossoms entering the 180 x 120 image from its corner (sx, sy) = (+-1, +-1):
// (-1, -1) top left, (1, -1) top right, (1, 1) bottom right.
// `shallow`: nothing reaches further than 52 units from the top or bottom edge it hangs
// from (the lower right corner of the result box has two lines of text just above that).
void flower_corner(cairo_t* cr, double w, double h, int sx, int sy, uint32_t seed, bool shallow = false) {
  cairo_save(cr);
  // Draw as if for the top-left corner and mirror.
  if (sx > 0) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  if (sy > 0) {
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
  }
  Rng rng(seed);
  Rgb bark = mix(WOOD_DARK, INK_DARK, 0.4);
  // Main branch: in from the side edge below the corner (the corner itself stays clear
  // for the controls placed there), sweeping along the top.
  std::vector<Pt> main = {{-6, 34}, {26, 30}, {64, 18}, {108, 24}, {150, 16}};
  for (auto& p : main) p.y += rng.range(-1.5, 1.5);
  brush_stroke(cr, main, 5.5, bark, 0.78, seed + 1);
  // Short twigs.
  if (shallow)
    brush_stroke(cr, {{22, 31}, {29, 40}, {27, 47}}, 3.0, bark, 0.7, seed + 2);
  else
    brush_stroke(cr, {{22, 31}, {30, 48}, {26, 66}}, 3.0, bark, 0.7, seed + 2);
  brush_stroke(cr, {{82, 19}, {94, 34}, {108, 40}}, 2.4, bark, 0.65, seed + 3);
  // Blossoms along the branch.
  struct B {
    double x, y, r;
  };
  const B flowers[] = {{50, 16, 9.5}, {38, 40, 8.0}, {74, 32, 7.0}, {28, 64, 6.5}, {104, 40, 6.0},
                       {126, 18, 5.5}, {10, 36, 6.5}};
  for (const B& f : flowers) {
    if (shallow && f.y + f.r > 50) continue;
    soft_shadow(
        cr, [&](cairo_t* c) {
          cairo_new_sub_path(c);
          cairo_arc(c, f.x, f.y, f.r * 0.9, 0, 2 * PI);
        },
        0.8, 1.2, 2.0, 0.15);
    blossom(cr, f.x, f.y, f.r, rng.range(0, 2 * PI), 0.92, static_cast<uint32_t>(rng.next()));
  }
  bud(cr, 148, 15, 3.0, -1.2, 0.85);
  bud(cr, 112, 30, 2.6, 0.9, 0.8);
  if (shallow)
    bud(cr, 28, 48, 2.4, 2.6, 0.8);
  else
    bud(cr, 32, 74, 2.4, 2.6, 0.8);
  bud(cr, 88, 12, 2.4, -0.6, 0.8);
  // A few loose petals drifting away from the corner.
  for (int i = 0; i < 3; ++i) {
    double px = rng.range(60, 140), py = shallow ? rng.range(40, 48) : rng.range(48, 76);
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_rotate(cr, rng.range(0, 2 * PI));
    cairo_new_path(cr);
    cairo_scale(cr, 2.6, 1.6);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    set_color(cr, PINK_TINT, 0.55);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// The workout stamp: a vermilion seal with a blossom and a ring of dots, softly pressed.
void seal(cairo_t* cr, double w, double h) {
  double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2.5;
  Rgb red = rgb255(196, 74, 60);
  auto outline = [&](cairo_t* c) { blob(c, cx, cy, r, 0.035, 5, 77); };
  soft_shadow(cr, outline, 0.4, 0.8, 1.2, 0.25);
  cairo_save(cr);
  cairo_push_group(cr);
  cairo_new_path(cr);
  outline(cr);
  set_color(cr, red, 1);
  cairo_fill(cr);
  // Carved lines (knocked out of the ink): an inner ring and a five-petal flower.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_set_line_width(cr, r * 0.07);
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    double a = -PI / 2 + i * 2 * PI / 5;
    cairo_new_path(cr);
    cairo_arc(cr, cx + std::cos(a) * r * 0.3, cy + std::sin(a) * r * 0.3, r * 0.22, 0, 2 * PI);
    cairo_fill(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.13, 0, 2 * PI);
  set_color(cr, red, 1);
  cairo_fill(cr);
  // Uneven ink: the press leaves lighter patches.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  paint_pixels(cr, 0, 0, w, h, [](double x, double y) {
    double n = fbm(x, y, 9, 3, 31);
    double speck = hash01(static_cast<int64_t>(x * 3), static_cast<int64_t>(y * 3), 5);
    return Rgba{0, 0, 0, std::max(0.0, (n - 0.55) * 1.4) + (speck > 0.97 ? 0.5 : 0.0)};
  });
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.92);
  cairo_restore(cr);
}

// A text-button plate: a soft, slightly hand-cut light card, nearly white so that the
// scenes' tints (pink, rose) colour it. Variants differ in their cut and texture.
void button_plate(cairo_t* cr, double w, double h, int variant) {
  uint32_t seed = 400 + variant * 17;
  double m = 2.5;
  double x = m, y = m, pw = w - 2 * m, ph = h - 2 * m - 0.5;
  double radius = variant == 2 ? ph / 2 : (variant == 1 ? 7 : 5);
  auto shape = [&](cairo_t* c) { hand_rect(c, x, y, pw, ph, radius, 0.45, seed); };
  soft_shadow(cr, shape, 0.6, 1.1, 1.8, 0.35);
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  paper(cr, x, y, pw, ph, seed, lighten(PAPER_CREAM, 0.55), 0);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + ph);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 1, PAPER_SHADE.r, PAPER_SHADE.g, PAPER_SHADE.b, 0.45);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  inner_shade(cr, shape, 2.0, 0.16, WOOD_MID);
  cairo_new_path(cr);
  shape(cr);
  set_color(cr, INK_SOFT, 0.35);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
}

// Slider bar segment: a groove 10 points high across the middle of a 22 x 50 image;
// `end` -1 rounds the left end, +1 the right end, 0 neither. `filled` inks it.
void slider_segment(cairo_t* cr, double w, double h, int end, bool filled) {
  double bh = 10, y = (h - bh) / 2;
  double x0 = end < 0 ? 3 : 0, x1 = end > 0 ? w - 3 : w;
  double r = bh / 2;
  auto shape = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    if (end < 0) {
      cairo_arc(c, x0 + r, y + r, r, PI / 2, 3 * PI / 2);
    } else {
      cairo_move_to(c, x0, y + bh);
      cairo_line_to(c, x0, y);
    }
    if (end > 0) {
      cairo_arc(c, x1 - r, y + r, r, -PI / 2, PI / 2);
    } else {
      cairo_line_to(c, x1, y);
      cairo_line_to(c, x1, y + bh);
    }
    cairo_close_path(c);
  };
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  if (filled) {
    Rgb top = rgb255(232, 150, 142), bottom = rgb255(196, 108, 104);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + bh);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    grain(cr, x0, y, x1 - x0, bh, 91, 0.05);
    // A glossy streak along the top.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, y + 1.4, w, 2.0);
    set_color(cr, IVORY, 0.35);
    cairo_fill(cr);
  } else {
    set_color(cr, mix(PAPER_SHADE, PAPER_WARM, 0.4), 1);
    cairo_paint(cr);
    grain(cr, x0, y, x1 - x0, bh, 92, 0.04);
  }
  cairo_restore(cr);
  // The groove is pressed into the paper: a shade along its inside edge. Cut ends join the
  // next segment, so the shade is worked out on a groove running on past them.
  auto shade_shape = [&](cairo_t* c) {
    cairo_new_path(c);
    if (end == 0) {
      cairo_rectangle(c, -20, y, w + 40, bh);
    } else if (end < 0) {
      cairo_arc(c, x0 + r, y + r, r, PI / 2, 3 * PI / 2);
      cairo_line_to(c, w + 20, y);
      cairo_line_to(c, w + 20, y + bh);
      cairo_close_path(c);
    } else {
      cairo_move_to(c, -20, y + bh);
      cairo_line_to(c, -20, y);
      cairo_arc(c, x1 - r, y + r, r, -PI / 2, PI / 2);
      cairo_close_path(c);
    }
  };
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  inner_shade(cr, shade_shape, 2.2, filled ? 0.35 : 0.45, filled ? INK_DARK : WOOD_DARK);
  cairo_restore(cr);
  // Bright lip below the groove.
  cairo_new_path(cr);
  cairo_move_to(cr, end < 0 ? x0 + r : 0, y + bh + 0.5);
  cairo_line_to(cr, end > 0 ? x1 - r : w, y + bh + 0.5);
  set_color(cr, IVORY, 0.6);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void puck(cairo_t* cr, double w, double h) {
  double cx = w / 2, cy = h / 2, r = w / 2 - 3;
  auto disc = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_arc(c, cx, cy, r, 0, 2 * PI);
  };
  soft_shadow(cr, disc, 0.7, 1.4, 2.0, 0.5);
  cairo_save(cr);
  disc(cr);
  cairo_clip(cr);
  // An ivory pebble with a jade heart.
  paper(cr, cx - r, cy - r, 2 * r, 2 * r, 12, IVORY, 0);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.8);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 1, WOOD_MID.r, WOOD_MID.g, WOOD_MID.b, 0.45);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.36, 0, 2 * PI);
  cairo_pattern_t* j = cairo_pattern_create_radial(cx - r * 0.12, cy - r * 0.14, 0, cx, cy, r * 0.36);
  cairo_pattern_add_color_stop_rgb(j, 0, JADE_LIGHT.r, JADE_LIGHT.g, JADE_LIGHT.b);
  cairo_pattern_add_color_stop_rgb(j, 1, JADE.r, JADE.g, JADE.b);
  cairo_set_source(cr, j);
  cairo_fill(cr);
  cairo_pattern_destroy(j);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r - 0.3, 0, 2 * PI);
  set_color(cr, INK_SOFT, 0.45);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
}

}  // namespace

ART_PRODUCT(framework_buttons) {
  art::draw_png(ctx, "graphics/home_button.40.png", 40, 40, [](cairo_t* cr) {
    round_plate(cr, 20, 19.5, 16.5, 3);
    house_icon(cr, 20, 19.8, 1.0);
  });
  art::draw_png(ctx, "graphics/help_button.30.png", 70, 30,
                [](cairo_t* cr) { label_plate(cr, 70, 30, "help", 5); });
  art::draw_png(ctx, "graphics/pass_button.30.png", 70, 30,
                [](cairo_t* cr) { label_plate(cr, 70, 30, "pass", 6); });
  for (int v = 1; v <= 3; ++v)
    art::draw_png(ctx, "graphics/mainmenu/button_bg" + std::to_string(v) + ".png", 90, 36,
                  [v](cairo_t* cr) { button_plate(cr, 90, 36, v); });
  art::draw_png(ctx, "graphics/up_arrow.15.png", 20, 15, [](cairo_t* cr) {
    auto tri = [](cairo_t* c) {
      cairo_new_path(c);
      cairo_move_to(c, 10, 2.2);
      cairo_line_to(c, 17.6, 12.6);
      cairo_line_to(c, 2.4, 12.6);
      cairo_close_path(c);
    };
    soft_shadow(cr, tri, 0.3, 0.7, 0.9, 0.3);
    tri(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.8);
    set_color(cr, INK_BROWN, 0.9);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  });
}

ART_PRODUCT(framework_paper) {
  // The sheet of dialogs, the result box, the menu and the help pages (stretched to each).
  art::draw_jpg(ctx, "graphics/paper_bg.360.jpg", 640, 360, [](cairo_t* cr) {
    paper(cr, 0, 0, 640, 360, 1, PAPER_CREAM, 0.28);
  });
  // The sheet of the shapes, numbers and planning boards.
  art::draw_jpg(ctx, "graphics/paper_bg.278.jpg", 430, 278, [](cairo_t* cr) {
    paper(cr, 0, 0, 430, 278, 2, PAPER_CREAM, 0.25);
  });
  // The shadow under those sheets: a sheet of 430 x 278 lifted off the surface.
  art::draw_png(ctx, "graphics/paper_shadow.330.png", 484, 330, [](cairo_t* cr) {
    soft_shadow(cr, [](cairo_t* c) { rounded_rect(c, 34, 33, 416, 266, 6); }, 0, 3, 17, 0.62);
    soft_shadow(cr, [](cairo_t* c) { rounded_rect(c, 30, 30, 424, 272, 2); }, 0, 1, 3, 0.3);
  });
}

ART_PRODUCT(framework_stamps) {
  const char* names[3] = {"graphics/flower_stamp2.120.png", "graphics/flower_stamp3.120.png",
                          "graphics/flower_stamp4.120.png"};
  const int sx[3] = {-1, 1, 1}, sy[3] = {-1, -1, 1};
  for (int i = 0; i < 3; ++i)
    art::draw_png(ctx, names[i], 180, 120, [i, &sx, &sy](cairo_t* cr) {
      flower_corner(cr, 180, 120, sx[i], sy[i], 20 + i * 11, sy[i] > 0);
    });
  art::draw_png(ctx, "graphics/stamp_sil.200.png", 50, 50, [](cairo_t* cr) { seal(cr, 50, 50); });
  // The sets game's blossom on the bamboo: one open flower with two buds.
  art::draw_png(ctx, "graphics/blossom2.png", 100, 100, [](cairo_t* cr) {
    bud(cr, 22, 26, 7, -0.6, 0.9);
    bud(cr, 80, 78, 6, 2.4, 0.85);
    blossom(cr, 50, 50, 30, 0.2, 1.0, 77);
  });
}

ART_PRODUCT(framework_slider) {
  const char* parts[3] = {"start", "mid", "end"};
  for (int filled = 1; filled <= 2; ++filled)
    for (int k = 0; k < 3; ++k) {
      std::string name = "graphics/slider_bar" + std::to_string(filled) + "_" + parts[k] + ".200.png";
      art::draw_png(ctx, name, 22, 50, [k, filled](cairo_t* cr) { slider_segment(cr, 22, 50, k - 1, filled == 1); });
    }
  art::draw_png(ctx, "graphics/slider_puck.28.png", 28, 28, [](cairo_t* cr) { puck(cr, 28, 28); });
}
