// The words game's letter tiles: ivory tiles with a celadon glaze at their edges and a
// dark green-brown capital, in four sheets: the turn as a tile rises onto the rack (its
// blank back turning, then its lettered face coming round), the resting face with its soft
// sheen, the lit face of the success sweep, and the shadow left on the table as a tile lifts.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/art.h"
#include "art/style.h"

namespace {

using namespace art::style;
constexpr double PI = 3.14159265358979323846;

constexpr double FRAME = 50;
constexpr double BODY = 44;                   // the tile, inside its 50 x 50 frame
constexpr double RADIUS = 6;
constexpr double CENTRE_X = 25, CENTRE_Y = 24;  // room below for the tile's own shadow
constexpr double LETTER_SIZE = 29;

const Rgb FACE_TOP = rgb255(252, 248, 236);
const Rgb FACE_BOTTOM = rgb255(236, 228, 206);
const Rgb GLAZE = rgb255(150, 188, 160);      // the celadon glaze at the rim
const Rgb RIM_DARK = rgb255(70, 104, 82);
const Rgb INK = rgb255(44, 58, 42);           // the letters: deep green-brown
const Rgb EDGE = rgb255(176, 194, 168);       // the tile's side, seen as it turns

enum class Look { Plain, Sheen, Lit };

void body_path(cairo_t* cr, double w, double h) { rounded_rect(cr, -w / 2, -h / 2, w, h, std::min(RADIUS, w / 2)); }

// The tile's face centred on the origin, `squeeze` of its width (0..1), with or without
// its letter.
void face(cairo_t* cr, double squeeze, const std::string& letter, Look look, uint32_t seed) {
  const double w = BODY * squeeze, h = BODY;
  if (w < 0.3) return;
  cairo_save(cr);
  body_path(cr, w, h);
  cairo_clip_preserve(cr);
  Rgb top = FACE_TOP, bottom = FACE_BOTTOM;
  if (look == Look::Lit) {
    top = rgb255(255, 246, 204);
    bottom = rgb255(244, 208, 124);
  }
  cairo_pattern_t* g = cairo_pattern_create_linear(-w / 2, -h / 2, w / 2, h / 2);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  grain(cr, -w / 2, -h / 2, w, h, seed, 0.025);
  // The glaze pools towards the rim; the lit face glows warm instead.
  inner_shade(cr, [w, h](cairo_t* c) { body_path(c, w, h); }, 4.5, look == Look::Lit ? 0.5 : 0.55,
              look == Look::Lit ? rgb255(222, 156, 56) : GLAZE);
  if (look != Look::Plain) {
    // A soft sheen from the top left.
    cairo_pattern_t* s = cairo_pattern_create_radial(-w * 0.22, -h * 0.3, 1, -w * 0.22, -h * 0.3, h * 0.62);
    const double a = look == Look::Lit ? 0.55 : 0.3;
    cairo_pattern_add_color_stop_rgba(s, 0, 1, 1, 1, a);
    cairo_pattern_add_color_stop_rgba(s, 1, 1, 1, 1, 0);
    cairo_set_source(cr, s);
    cairo_paint(cr);
    cairo_pattern_destroy(s);
  }
  if (!letter.empty()) {
    cairo_save(cr);
    cairo_scale(cr, squeeze, 1);
    // A faint light line under the ink, as if the letter were pressed into the glaze.
    text(cr, letter, 0, 1.2, LETTER_SIZE, IVORY, 0.8, FACE_REGULAR);
    text(cr, letter, 0, 0.6, LETTER_SIZE, look == Look::Lit ? shade(INK, 0.8) : INK, 1.0, FACE_REGULAR);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  // Rim: light along the top and left, darker along the bottom and right.
  cairo_save(cr);
  body_path(cr, w - 0.8, h - 0.8);
  cairo_set_line_width(cr, 0.8);
  cairo_pattern_t* rim = cairo_pattern_create_linear(-w / 2, -h / 2, w / 2, h / 2);
  cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.8);
  cairo_pattern_add_color_stop_rgba(rim, 1, RIM_DARK.r, RIM_DARK.g, RIM_DARK.b, 0.55);
  cairo_set_source(cr, rim);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  body_path(cr, w, h);
  set_color(cr, RIM_DARK, 0.5);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// One frame of the turn: `pos` 1..20 of the sequence. The tile turns half a turn about its
// upright axis: frames 1-10 show its blank back going edge on, frames 11-20 its face
// coming round, and it grows a little as it lifts towards the rack.
void turning_tile(cairo_t* cr, int pos, const std::string& letter) {
  const double theta = PI * pos / 20.0;
  const double c = std::cos(theta), side = 3.2 * std::sin(theta);
  const double squeeze = std::abs(c);
  const double grow = 0.93 + 0.07 * pos / 20.0;
  const bool front = c < 0;
  const double w = BODY * squeeze;
  // The side shows to the right while the back turns away, to the left as the face comes.
  const double edge_dir = front ? -1 : 1;
  cairo_save(cr);
  cairo_translate(cr, CENTRE_X, CENTRE_Y);
  cairo_scale(cr, grow, grow);
  auto silhouette = [w, side](cairo_t* m) {
    rounded_rect(m, -w / 2 - side / 2, -BODY / 2, w + side, BODY, std::min(RADIUS, (w + side) / 2));
  };
  soft_shadow(cr, silhouette, 0.7, 1.8, 2.4, 0.42);
  if (side > 0.2) {
    cairo_save(cr);
    cairo_translate(cr, edge_dir * w / 2, 0);
    rounded_rect(cr, -side / 2 - 1, -BODY / 2, side + 2, BODY, std::min(RADIUS, side / 2 + 1));
    set_color(cr, EDGE);
    cairo_fill_preserve(cr);
    set_color(cr, RIM_DARK, 0.5);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_translate(cr, -edge_dir * side / 2, 0);
  face(cr, squeeze, front ? letter : "", Look::Plain, 500 + static_cast<uint32_t>(pos));
  cairo_restore(cr);
}

// A tile at rest, face on, with its small shadow.
void resting_tile(cairo_t* cr, const std::string& letter, Look look, uint32_t seed) {
  cairo_save(cr);
  cairo_translate(cr, CENTRE_X, CENTRE_Y);
  soft_shadow(cr, [](cairo_t* m) { body_path(m, BODY, BODY); }, 0.7, 1.8, 2.4, 0.42);
  face(cr, 1.0, letter, look, seed);
  cairo_restore(cr);
}

std::string capital(int p) { return std::string(1, static_cast<char>('A' + p)); }

}  // namespace

// 270 frames of 50 x 50 on 850 x 800 (17 across, 16 down: 3400 x 3200 pixels at @4x).
// Frames 1-250: A..Y, ten each (the face coming round); 251-260: the blank back turning
// edge on; 261-270: Z.
ART_PRODUCT(words_tiles_turn) {
  art::draw_sheet(ctx, "graphics/tile_con_green_spin_raise.sprite.50.png", 50, 50, 270, 850, 800,
                  [](cairo_t* cr, int i) {
                    if (i < 250)
                      turning_tile(cr, 11 + i % 10, capital(i / 10));
                    else if (i < 260)
                      turning_tile(cr, 1 + (i - 250), "");
                    else
                      turning_tile(cr, 11 + (i - 260), "Z");
                  });
}

// 26 frames of 50 x 50 on 300 x 250 (6 across): A..Z.
ART_PRODUCT(words_tiles_faces) {
  art::draw_sheet(ctx, "graphics/tile_con_green_hi.sprite.50.png", 50, 50, 26, 300, 250, [](cairo_t* cr, int i) {
    resting_tile(cr, capital(i), Look::Sheen, 520 + static_cast<uint32_t>(i));
  });
  art::draw_sheet(ctx, "graphics/tile_con_green_f.sprite.50.png", 50, 50, 26, 300, 250, [](cairo_t* cr, int i) {
    resting_tile(cr, capital(i), Look::Lit, 520 + static_cast<uint32_t>(i));
  });
}

// 20 frames of 50 x 19 on 250 x 76 (5 across): the shadow on the table under a tile, paling
// and drawing in as the tile lifts away; the last frame is empty.
ART_PRODUCT(words_tiles_shadow) {
  art::draw_sheet(ctx, "graphics/tile_con_green_sha.sprite.19.png", 50, 19, 20, 250, 76, [](cairo_t* cr, int i) {
    const double t = i / 19.0;
    const double alpha = 0.6 * std::pow(1 - t, 1.4);
    if (alpha <= 0.002) return;
    const double rx = 21 * (1 - 0.3 * t), ry = 5 * (1 - 0.25 * t);
    soft_shadow(
        cr,
        [rx, ry](cairo_t* m) {
          cairo_save(m);
          cairo_translate(m, 25.5, 9.5);
          cairo_scale(m, rx, ry);
          cairo_arc(m, 0, 0, 1, 0, 2 * PI);
          cairo_restore(m);
        },
        0, 0, 2.2 + 2.5 * t, alpha);
  });
}
