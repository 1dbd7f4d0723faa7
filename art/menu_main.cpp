// The main menu's own pictures: the column shade, the logo, the workout tile's label and
// silhouettes, the game tiles' labels and the settings panel's volume labels.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "art/art.h"
#include "art/menu_draw.h"

using namespace art::menu;

namespace {

// The logo's brush ring: a circle drawn in one stroke of a soft pink wash, starting at the
// lower left and running clockwise; `open` in [0, 1] is how much of it has been drawn.
void logo_ring(cairo_t* cr, double open) {
  const double cx = 80, cy = 45, r = 33;
  const double a0 = PI * 0.62, sweep = PI * 1.86 * open;
  const int n = std::max(2, static_cast<int>(90 * open));
  auto width = [](double t) { return 3.0 + 6.5 * std::sin(PI * std::min(1.0, 0.15 + t * 0.85)) * (1 - 0.35 * t); };
  auto stroke_path = [&](cairo_t* c) {
    std::vector<std::pair<double, double>> outer, inner;
    for (int i = 0; i <= n; ++i) {
      const double t = double(i) / n, a = a0 + sweep * t;
      const double w = width(t * open) * (open < 0.05 ? 0.6 : 1.0);
      const double rr = r + 1.5 * std::sin(3 * a);  // a hand-drawn, slightly uneven round
      outer.push_back({cx + (rr + w / 2) * std::cos(a), cy + (rr + w / 2) * std::sin(a)});
      inner.push_back({cx + (rr - w / 2) * std::cos(a), cy + (rr - w / 2) * std::sin(a)});
    }
    cairo_move_to(c, outer[0].first, outer[0].second);
    for (auto& p : outer) cairo_line_to(c, p.first, p.second);
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) cairo_line_to(c, it->first, it->second);
    cairo_close_path(c);
    cairo_fill(c);
    // the round press where the brush first touched the paper
    const double w0 = width(0);
    cairo_arc(c, cx + r * std::cos(a0), cy + r * std::sin(a0), w0 * 0.55, 0, 2 * PI);
    cairo_fill(c);
  };
  // A soft wash with a slightly darker, crisper body.
  soft_shadow(cr, 0, 0, 160, 90, 1.6, PINK, 0.55, stroke_path);
  cairo_push_group(cr);
  set_color(cr, mix(PINK, PINK_DARK, 0.35), 1.0);
  stroke_path(cr);
  // dry-brush streaks: thin lines of paper showing through along the stroke
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  Rng rng(9);
  for (int k = 0; k < 5; ++k) {
    const double off = rng.range(-3, 3), start = rng.range(0.2, 0.6);
    if (start >= open) continue;
    cairo_set_line_width(cr, rng.range(0.3, 0.7));
    cairo_arc(cr, cx, cy, r + off, a0 + sweep * (start / open), a0 + sweep);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_stroke(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.75);
}

// The workout silhouettes: a person stretching, from rest (pose 0) through arms out
// (pose 1) to arms overhead on tiptoe (pose 2).
void silhouette(cairo_t* cr, int pose) {
  const double cx = 200, foot_y = 266;
  const double rise = pose == 2 ? 4 : 0;
  const double head_y = 160 - rise, neck_y = 172 - rise, shoulder_y = 180 - rise, waist_y = 208 - rise,
               hip_y = 222 - rise;
  auto limb = [&](cairo_t* c, double x0, double y0, double x1, double y1, double x2, double y2, double w0,
                  double w1) {
    // two tapered segments with round joints
    auto seg = [&](double ax, double ay, double bx, double by, double wa, double wb) {
      const double dx = bx - ax, dy = by - ay, l = std::hypot(dx, dy), nx = -dy / l, ny = dx / l;
      polygon(c, {{ax + nx * wa / 2, ay + ny * wa / 2}, {bx + nx * wb / 2, by + ny * wb / 2},
                  {bx - nx * wb / 2, by - ny * wb / 2}, {ax - nx * wa / 2, ay - ny * wa / 2}});
      cairo_fill(c);
      cairo_arc(c, bx, by, wb / 2, 0, 2 * PI);
      cairo_fill(c);
    };
    const double wm = (w0 + w1) / 2;
    cairo_arc(c, x0, y0, w0 / 2, 0, 2 * PI);
    cairo_fill(c);
    seg(x0, y0, x1, y1, w0, wm);
    seg(x1, y1, x2, y2, wm, w1);
  };
  auto figure = [&](cairo_t* c) {
    cairo_arc(c, cx, head_y, 10, 0, 2 * PI);
    cairo_fill(c);
    // neck, and a torso that narrows from the shoulders to the waist and widens to the hips
    cairo_rectangle(c, cx - 3, head_y + 6, 6, neck_y - head_y);
    cairo_fill(c);
    cairo_move_to(c, cx - 13, shoulder_y);
    cairo_curve_to(c, cx - 13, shoulder_y - 6, cx + 13, shoulder_y - 6, cx + 13, shoulder_y);
    cairo_curve_to(c, cx + 11, shoulder_y + 12, cx + 8, waist_y - 6, cx + 8, waist_y);
    cairo_curve_to(c, cx + 9, waist_y + 5, cx + 11, hip_y - 4, cx + 11, hip_y);
    cairo_curve_to(c, cx + 11, hip_y + 6, cx - 11, hip_y + 6, cx - 11, hip_y);
    cairo_curve_to(c, cx - 11, hip_y - 4, cx - 9, waist_y + 5, cx - 8, waist_y);
    cairo_curve_to(c, cx - 8, waist_y - 6, cx - 11, shoulder_y + 12, cx - 13, shoulder_y);
    cairo_close_path(c);
    cairo_fill(c);
    // legs
    const double lift = pose == 2 ? 3 : 0;
    limb(c, cx - 6, hip_y + 1, cx - 8, (hip_y + foot_y) / 2, cx - 9, foot_y - lift, 9.5, 5);
    limb(c, cx + 6, hip_y + 1, cx + 8, (hip_y + foot_y) / 2, cx + 9, foot_y - lift, 9.5, 5);
    // arms
    const double sx = 11, sy = shoulder_y + 1;
    if (pose == 0) {
      limb(c, cx - sx, sy, cx - 16, sy + 21, cx - 17, sy + 40, 6.5, 4);
      limb(c, cx + sx, sy, cx + 16, sy + 21, cx + 17, sy + 40, 6.5, 4);
    } else if (pose == 1) {
      limb(c, cx - sx, sy, cx - 29, sy - 3, cx - 48, sy - 9, 6.5, 4);
      limb(c, cx + sx, sy, cx + 29, sy - 3, cx + 48, sy - 9, 6.5, 4);
    } else {
      limb(c, cx - sx + 1, sy - 1, cx - 20, sy - 20, cx - 25, sy - 41, 6.5, 4);
      limb(c, cx + sx - 1, sy - 1, cx + 20, sy - 20, cx + 25, sy - 41, 6.5, 4);
    }
  };
  // A faint ground shadow, then the figure in a soft, warm ink.
  soft_shadow(cr, 140, 255, 120, 25, 3, SHADOW, 0.16, [&](cairo_t* m) {
    cairo_save(m);
    cairo_translate(m, cx, foot_y + 3);
    cairo_scale(m, 28, 3.5);
    cairo_arc(m, 0, 0, 1, 0, 2 * PI);
    cairo_restore(m);
    cairo_fill(m);
  });
  cairo_push_group(cr);
  set_color(cr, mix(INK_SOFT, PINK_DARK, 0.3), 1.0);
  figure(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.78);
}

}  // namespace

ART_PRODUCT(menu_shade) {
  // The column's shade: darkest against the column (its right edge), fading to the left and
  // towards both ends.
  draw_png(ctx, "graphics/mm_shade.png", 10, 380, [](cairo_t* cr) {
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, 10, 0);
    cairo_pattern_add_color_stop_rgba(across, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(across, 0.6, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(across, 1, 0, 0, 0, 1);
    cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, 0, 380);
    cairo_pattern_add_color_stop_rgba(along, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(along, 0.12, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(along, 0.88, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(along, 1, 0, 0, 0, 0);
    cairo_push_group(cr);
    cairo_set_source(cr, across);
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, along);
    cairo_pattern_destroy(across);
    cairo_pattern_destroy(along);
  });
}

ART_PRODUCT(menu_logo) {
  // 16 frames of 160 x 90 on a 640 x 360 sheet: the brush ring is drawn, from the brush's
  // first touch (frame 1) to the whole ring (frame 16).
  draw_sheet(ctx, "graphics/mainmenu_logo.sprite.90.png", 160, 90, 16, 640, 360, [](cairo_t* cr, int i) {
    logo_ring(cr, 0.02 + 0.98 * ease_in_out(i / 15.0));
  });
  draw_png(ctx, "graphics/mainmenu_logotext.45.png", 190, 45, [](cairo_t* cr) {
    set_color(cr, INK, 0.92);
    cairo_select_font_face(cr, "Lato Light", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 36);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "serenigma", &e);
    const double size = 36 * std::min(176.0 / e.x_advance, 1.0);
    text_centered(cr, "serenigma", 95, 23, size);
  });
}

namespace {

// The app's icon in 100 x 100 units: the logo's brush ring on a tile of paper. Below 64
// pixels the ring is one even, darker stroke, so that it still reads at 16 pixels; the
// scalable icon uses that form too (it keeps to paths and gradients).
void app_icon(cairo_t* cr, bool detailed) {
  const double m = detailed ? 6 : 3, side = 100 - 2 * m, radius = side * 0.22;
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, m, 0, m + side);
  cairo_pattern_add_color_stop_rgb(fill, 0, IVORY.r, IVORY.g, IVORY.b);
  const Rgb low = mix(PAPER, WOOD_LIGHT, 0.25);
  cairo_pattern_add_color_stop_rgb(fill, 1, low.r, low.g, low.b);
  rounded_rect(cr, m, m, side, side, radius);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  // An edge that keeps the tile apart from a light panel.
  set_color(cr, WOOD_DARK, detailed ? 0.45 : 0.6);
  cairo_set_line_width(cr, detailed ? 1.5 : 4);
  cairo_stroke(cr);
  if (detailed) {
    // The logo's ring (drawn in its 160 x 90 frame around (80, 45), radius 33) to radius 29.
    const double k = 29.0 / 33.0;
    cairo_save(cr);
    cairo_translate(cr, 50 - 80 * k, 50 - 45 * k);
    cairo_scale(cr, k, k);
    logo_ring(cr, 1.0);
    cairo_restore(cr);
    return;
  }
  // The same ring as one stroke, open where the brush first touched the paper.
  const double a0 = PI * 0.62;
  cairo_new_path(cr);
  cairo_arc(cr, 50, 50, 28, a0, a0 + PI * 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 15);
  set_color(cr, mix(PINK, PINK_DARK, 0.7), 1.0);
  cairo_stroke(cr);
}

}  // namespace

ART_PRODUCT(app_icon) {
  // The icon theme's sizes: icons/hicolor/<n>x<n>/apps/serenigma.png, and the scalable one.
  for (int px : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string size = std::to_string(px) + "x" + std::to_string(px);
    draw_png_1x(ctx, "icons/hicolor/" + size + "/apps/serenigma.png", px, px, [px](cairo_t* cr) {
      cairo_scale(cr, px / 100.0, px / 100.0);
      app_icon(cr, px >= 64);
    });
  }
  draw_svg(ctx, "icons/hicolor/scalable/apps/serenigma.svg", 100, 100, [](cairo_t* cr) { app_icon(cr, false); });
}

ART_PRODUCT(menu_workout) {
  label_image(ctx, "graphics/mainmenu_daily_workout.18.png", 97, 18, "daily workout");
  const char* files[3] = {"graphics/mainmenu/sil_1.400.png", "graphics/mainmenu/sil_2.400.png",
                          "graphics/mainmenu/sil_4.400.png"};
  for (int pose = 0; pose < 3; ++pose)
    draw_png(ctx, files[pose], 400, 400, [pose](cairo_t* cr) { silhouette(cr, pose); });
}

ART_PRODUCT(menu_labels) {
  struct Label {
    const char* file;
    int w, h;
    const char* text;
    const char* raised;  // a small raised "2" after the name, or nothing
  };
  const Label labels[] = {
      {"graphics/mainmenu_shapes_txt.18.png", 54, 18, "shapes", nullptr},
      {"graphics/mainmenu_patterns_txt.17.png", 60, 17, "patterns", nullptr},
      {"graphics/mainmenu_spatial_txt.18.png", 46, 18, "spatial", nullptr},
      {"graphics/mainmenu_memory_txt.15.png", 62, 15, "memory", nullptr},
      {"graphics/mainmenu_words_txt.15.png", 47, 15, "words", nullptr},
      {"graphics/mainmenu_numbers_txt.15.png", 66, 15, "numbers", nullptr},
      {"graphics/mainmenu_logic_txt.17.png", 33, 17, "logic", nullptr},
      {"graphics/mainmenu_wordshapes_txt.16.png", 52, 16, "words", "2"},
      {"graphics/mainmenu_planning_txt.17.png", 60, 17, "planning", nullptr},
      {"graphics/mainmenu_memory2_txt.19.png", 68, 19, "memory", "2"},
      {"graphics/mainmenu_sets_txt.13.png", 30, 13, "sets", nullptr},
  };
  for (const Label& l : labels) {
    if (!l.raised) {
      label_image(ctx, l.file, l.w, l.h, l.text);
      continue;
    }
    // The name with a small raised "2", the pair centred as one.
    draw_png(ctx, l.file, l.w, l.h, [l](cairo_t* cr) {
      cairo_select_font_face(cr, "Lato Light", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      const double size = l.h * 0.95;
      cairo_set_font_size(cr, size);
      cairo_text_extents_t e, e2;
      cairo_text_extents(cr, l.text, &e);
      cairo_set_font_size(cr, size * 0.6);
      cairo_text_extents(cr, l.raised, &e2);
      double scale = std::min(1.0, (l.w - 2.0) / (e.x_advance + 1 + e2.x_advance));
      cairo_font_extents_t fe;
      cairo_set_font_size(cr, size * scale);
      cairo_font_extents(cr, &fe);
      const double total = (e.x_advance + 1 + e2.x_advance) * scale;
      const double x0 = (l.w - total) / 2, base = l.h / 2.0 + (fe.ascent - fe.descent) / 2.0;
      set_color(cr, INK, 0.85);
      cairo_move_to(cr, x0, base);
      cairo_show_text(cr, l.text);
      set_color(cr, INK_SOFT, 0.85);
      cairo_set_font_size(cr, size * 0.6 * scale);
      cairo_move_to(cr, x0 + (e.x_advance + 1) * scale, base - fe.ascent * 0.45);
      cairo_show_text(cr, l.raised);
    });
  }
}

ART_PRODUCT(menu_volume_labels) {
  // Drawn 82.8 x 11 and 87.4 x 11.2 on the panel; the plain files are those sizes rounded.
  label_image(ctx, "graphics/text_music_volume.414x55.png", 83, 11, "music volume", "Lato", INK, 0.75);
  label_image(ctx, "graphics/text_sound_volume.437x56.png", 87, 11, "sound volume", "Lato", INK, 0.75);
}
