// The main menu's own pictures: the column shade, the logo, the workout tile's label and
// silhouettes, the game tiles' labels and the settings panel's volume labels.
#include <cmath>
#include <string>

#include "art/art.h"
#include "art/menu_draw.h"

using namespace art::menu;

namespace {

// One watercolour swash: overlapping soft blobs along a gentle curve, revealed from the
// middle outwards; `open` in [0, 1] is how much of it shows.
void logo_swash(cairo_t* cr, double open) {
  const double cx = 80, cy = 45;
  const double half = 72 * (0.08 + 0.92 * open);
  Rng rng(77);
  soft_shadow(cr, 0, 0, 160, 90, 3.0, PINK, 0.55 + 0.25 * open, [&](cairo_t* m) {
    for (int i = 0; i <= 60; ++i) {
      const double u = (i / 60.0) * 2 - 1;  // -1 .. 1 along the stroke
      const double jitter = rng.range(-1.5, 1.5);
      const double rr = rng.range(0.85, 1.15);
      if (std::abs(u) * 72 > half) continue;
      const double x = cx + u * half;
      const double taper = std::sqrt(std::max(0.0, 1 - u * u * 0.85));
      const double y = cy + 4 * u * u - 2 + jitter * 0.5;
      cairo_arc(m, x, y, (6 + 13 * taper) * rr * (0.6 + 0.4 * open), 0, 2 * PI);
      cairo_fill(m);
    }
  });
  // Two small leaves that unfold above the swash as it opens.
  for (int side = -1; side <= 1; side += 2) {
    const double t = ease_in_out((open - 0.35) / 0.65);
    if (t <= 0) continue;
    cairo_save(cr);
    cairo_translate(cr, cx + side * 52, cy - 18);
    cairo_rotate(cr, side * (0.9 - 0.5 * t));
    cairo_scale(cr, t, t);
    set(cr, JADE, 0.75);
    cairo_move_to(cr, 0, 6);
    cairo_curve_to(cr, -6, 0, -4, -10, 0, -14);
    cairo_curve_to(cr, 4, -10, 6, 0, 0, 6);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

// The workout silhouettes: a person stretching, from rest (pose 0) to arms overhead (pose 2).
void silhouette(cairo_t* cr, int pose) {
  const double cx = 200;
  const double head_y = 158 - (pose == 2 ? 4 : 0), shoulder_y = 183 - (pose == 2 ? 3 : 0);
  const double hip_y = 224 - (pose == 2 ? 2 : 0), foot_y = 266;
  auto limb = [&](double x0, double y0, double x1, double y1, double x2, double y2, double w) {
    cairo_set_line_width(cr, w);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
  };
  auto figure = [&](cairo_t* c) {
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    cairo_arc(c, cx, head_y, 11, 0, 2 * PI);
    cairo_fill(c);
    cairo_t* keep = cr;
    cr = c;
    // trunk
    cairo_set_line_width(c, 17);
    cairo_move_to(c, cx, shoulder_y + 4);
    cairo_line_to(c, cx, hip_y - 4);
    cairo_stroke(c);
    // legs: a little apart, on tiptoe at full stretch
    const double lift = pose == 2 ? 4 : 0;
    limb(cx - 5, hip_y, cx - 10, (hip_y + foot_y) / 2, cx - 13, foot_y - lift, 9);
    limb(cx + 5, hip_y, cx + 10, (hip_y + foot_y) / 2, cx + 13, foot_y - lift, 9);
    // arms
    if (pose == 0) {
      limb(cx - 9, shoulder_y + 2, cx - 17, shoulder_y + 22, cx - 21, shoulder_y + 42, 7.5);
      limb(cx + 9, shoulder_y + 2, cx + 17, shoulder_y + 22, cx + 21, shoulder_y + 42, 7.5);
    } else if (pose == 1) {
      limb(cx - 9, shoulder_y + 2, cx - 28, shoulder_y - 2, cx - 47, shoulder_y - 8, 7.5);
      limb(cx + 9, shoulder_y + 2, cx + 28, shoulder_y - 2, cx + 47, shoulder_y - 8, 7.5);
    } else {
      limb(cx - 8, shoulder_y, cx - 20, shoulder_y - 18, cx - 30, shoulder_y - 38, 7.5);
      limb(cx + 8, shoulder_y, cx + 20, shoulder_y - 18, cx + 30, shoulder_y - 38, 7.5);
    }
    cr = keep;
  };
  // A faint ground shadow, then the figure in soft ink with a touch of warmth.
  soft_shadow(cr, 140, 255, 120, 25, 3, SHADOW, 0.18, [&](cairo_t* m) {
    cairo_save(m);
    cairo_translate(m, cx, foot_y + 2);
    cairo_scale(m, 32, 4);
    cairo_arc(m, 0, 0, 1, 0, 2 * PI);
    cairo_restore(m);
    cairo_fill(m);
  });
  cairo_push_group(cr);
  set(cr, mix(INK_SOFT, PINK_DARK, 0.25), 1.0);
  figure(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.82);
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
  // 16 frames of 160 x 90 on a 640 x 360 sheet: the swash blooms open (frame 1 closed).
  draw_sheet(ctx, "graphics/mainmenu_logo.sprite.90.png", 160, 90, 16, 640, 360, [](cairo_t* cr, int i) {
    logo_swash(cr, ease_in_out(i / 15.0) * 0.9 + 0.1 * (i / 15.0));
  });
  draw_png(ctx, "graphics/mainmenu_logotext.45.png", 190, 45, [](cairo_t* cr) {
    set(cr, INK, 0.92);
    cairo_select_font_face(cr, "Lato Light", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 36);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "serenigma", &e);
    const double size = 36 * std::min(176.0 / e.x_advance, 1.0);
    text_centered(cr, "serenigma", 95, 23, size);
  });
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
      set(cr, INK, 0.85);
      cairo_move_to(cr, x0, base);
      cairo_show_text(cr, l.text);
      set(cr, INK_SOFT, 0.85);
      cairo_set_font_size(cr, size * 0.6 * scale);
      cairo_move_to(cr, x0 + (e.x_advance + 1) * scale, base - fe.ascent * 0.45);
      cairo_show_text(cr, l.raised);
    });
  }
}

ART_PRODUCT(menu_volume_labels) {
  // Drawn 82.8 x 11 and 87.4 x 11.2 on the panel; the plain files are those sizes rounded.
  label_image(ctx, "graphics/text_music_volume.414x55.png", 83, 11, "music volume", "Lato Light", INK, 0.8);
  label_image(ctx, "graphics/text_sound_volume.437x56.png", 87, 11, "sound volume", "Lato Light", INK, 0.8);
}
