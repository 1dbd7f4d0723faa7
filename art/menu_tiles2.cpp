// The game column's tile pictures, second half: the coin board (logic), the word pieces
// (wordshapes), the sliding block (planning) and the set cards (sets). The memory2 tile's
// disc is the game's own sheet (art/memory2_art.cpp).
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "art/art.h"
#include "art/menu_draw.h"

using namespace art::menu;

namespace {

void ball(cairo_t* cr, double x, double y, double r, Rgb c) {
  cairo_arc(cr, x, y, r, 0, 2 * PI);
  cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
  const Rgb hi = lighten(c, 0.5), lo = darker(c, 0.15);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void wood_block(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, uint64_t seed,
                bool vertical = false) {
  rounded_rect(cr, x, y, w, h, r);
  set_color(cr, base);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  wood_grain(cr, x, y, w, h, base, seed, vertical, 0.9);
  cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x, y + h);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.22);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.10);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  set_color(cr, darker(base, 0.3), 0.6);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
}

// ---- logic: the coin board ------------------------------------------------------------------

// Coin height above its seat and its turn for frame k (0-based) of 16: a hop with two turns,
// landing at frame 13, a little bounce at frame 15, at rest on frames 1, 14 and 16.
std::pair<double, double> coin_pose(int k) {
  if (k <= 12) {
    const double t = k / 12.0;
    return {13 * std::sin(PI * t), 2 * PI * 2 * ease_in_out(t)};
  }
  if (k == 14) return {1.6, 0};
  return {0, 0};
}

void coin(cairo_t* cr, double x, double y, double turn, bool silhouette_only) {
  const double sx = std::max(0.08, std::abs(std::cos(turn)));
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, sx, 1);
  cairo_arc(cr, 0, 0, 8, 0, 2 * PI);
  if (silhouette_only) {
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  set_color(cr, darker(GOLD, 0.1));
  cairo_fill(cr);
  cairo_arc(cr, 0, 0, 6.2, 0, 2 * PI);
  set_color(cr, lighten(GOLD, 0.25));
  cairo_fill(cr);
  if (sx > 0.5) {
    set_color(cr, darker(GOLD, 0.45), 0.9);
    text_centered(cr, "2", 0, 0, 9, "Lato");
  }
  cairo_restore(cr);
}

constexpr double BOARD_X = 14, BOARD_Y = 24, BOARD_W = 30, BOARD_H = 44;

void coin_board(cairo_t* cr, int k) {
  wood_block(cr, BOARD_X, BOARD_Y, BOARD_W, BOARD_H, 4, WOOD, 31, true);
  // four rows of three holes; the lower rows hold coloured balls
  const Rgb colours[4][3] = {{PINK, JADE, SKY}, {JADE, SAND, PINK}, {SKY, PINK, JADE}, {SAND, SAND, SAND}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      const double x = BOARD_X + 7 + c * 8, y = BOARD_Y + 36 - r * 9.5;
      cairo_arc(cr, x, y, 3.1, 0, 2 * PI);
      set_color(cr, darker(WOOD, 0.35), 0.8);
      cairo_fill(cr);
      if (r < 3) ball(cr, x, y - 0.3, 2.8, colours[r][c]);
    }
  // the coin's seat on top
  cairo_save(cr);
  cairo_translate(cr, BOARD_X + BOARD_W / 2, BOARD_Y + 1);
  cairo_scale(cr, 7, 1.6);
  cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
  cairo_restore(cr);
  set_color(cr, darker(WOOD, 0.4), 0.7);
  cairo_fill(cr);
  auto [h, turn] = coin_pose(k);
  coin(cr, BOARD_X + BOARD_W / 2, BOARD_Y - 7 - h, turn, false);
}

// ---- wordshapes: the word pieces --------------------------------------------------------------

struct Piece {
  std::vector<std::pair<int, int>> cells;  // row, column
  std::vector<const char*> letters;
  Rgb colour;
  double dx, dy;  // direction it moves apart in
};

std::vector<Piece> word_pieces() {
  return {
      {{{0, 0}, {0, 1}, {1, 0}}, {"G", "O", "A"}, WOOD_LIGHT, -1, -0.6},
      {{{1, 1}, {2, 0}, {2, 1}}, {"T", "W", "E"}, lighten(PINK, 0.15), 1, 0.6},
  };
}

// Frame k (0 to 7): the pieces stand k sevenths of the way apart.
void draw_word_pieces(cairo_t* cr, double ox, double oy, int k, bool silhouette_only) {
  const double cell = 15, gap = 0.6, spread = 4.0 * k / 7.0;
  for (const Piece& p : word_pieces()) {
    for (size_t i = 0; i < p.cells.size(); ++i) {
      const double x = ox + p.cells[i].second * cell + p.dx * spread;
      const double y = oy + p.cells[i].first * cell + p.dy * spread;
      if (silhouette_only) {
        rounded_rect(cr, x, y, cell - gap, cell - gap, 2.5);
        cairo_fill(cr);
        continue;
      }
      wood_block(cr, x, y, cell - gap, cell - gap, 2.5, p.colour, 40 + i);
      set_color(cr, INK, 0.85);
      text_centered(cr, p.letters[i], x + (cell - gap) / 2, y + (cell - gap) / 2, 9, "Lato");
    }
  }
}

// ---- planning: the sliding block --------------------------------------------------------------

constexpr double TRAY = 38;

void tray(cairo_t* cr, double x, double y) {
  wood_block(cr, x, y, TRAY, TRAY, 4, WOOD_DARK, 51);
  rounded_rect(cr, x + 3, y + 3, TRAY - 6, TRAY - 6, 2.5);
  set_color(cr, lighten(WOOD_LIGHT, 0.35));
  cairo_fill(cr);
}

// Frame k (0 to 15): the long block slides right to the tray's edge and back.
void draw_slide(cairo_t* cr, int k) {
  const double x = 4, y = 4.5;
  tray(cr, x, y);
  const double shift = 13 * std::sin(PI * ease_in_out(k / 15.0));
  // a fixed upright block, the ball and the sliding block
  wood_block(cr, x + 24, y + 4, 9, 17, 2, PINK, 52, true);
  ball(cr, x + 10, y + 11, 4, IVORY);
  cairo_arc(cr, x + 10, y + 11, 4, 0, 2 * PI);
  set_color(cr, WOOD_DARK, 0.4);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
  wood_block(cr, x + 4 + shift, y + 24, 17, 9, 2, JADE, 53);
}

// ---- sets: the set cards ----------------------------------------------------------------------

void card_symbols(cairo_t* cr, int which, double w, double h) {
  // which 0: one pink circle, 1: two jade triangles, 2: three sky squares
  const int n = which + 1;
  const Rgb c = which == 0 ? PINK_DARK : which == 1 ? JADE_DARK : SKY;
  for (int i = 0; i < n; ++i) {
    const double y = h / 2 + (i - (n - 1) / 2.0) * 10;
    set_color(cr, c, 0.9);
    if (which == 0) {
      cairo_arc(cr, w / 2, y, 4, 0, 2 * PI);
    } else if (which == 1) {
      polygon(cr, {{w / 2, y - 4}, {w / 2 + 4.6, y + 3.6}, {w / 2 - 4.6, y + 3.6}});
    } else {
      cairo_rectangle(cr, w / 2 - 3.6, y - 3.6, 7.2, 7.2);
    }
    cairo_fill(cr);
  }
}

// Frame k (0 to 15): the three cards fan out from a stack and close again.
double set_fan(int k) { return std::sin(PI * ease_in_out(k / 15.0)); }

void set_cards(cairo_t* cr, double px, double py, int k, bool silhouette_only) {
  const double w = 24, h = 36, fan = set_fan(k);
  const double angles[3] = {-0.30 * fan, 0.30 * fan, 0.0};
  const double lifts[3] = {0, 0, 2 * fan};
  const int order[3] = {0, 1, 2};  // left, right, then the middle card on top
  for (int i : order) {
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_rotate(cr, angles[i]);
    cairo_translate(cr, -w / 2, -h - lifts[i]);
    rounded_rect(cr, 0, 0, w, h, 3);
    if (silhouette_only) {
      cairo_fill(cr);
      cairo_restore(cr);
      continue;
    }
    set_color(cr, IVORY);
    cairo_fill_preserve(cr);
    set_color(cr, WOOD_DARK, 0.55);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    card_symbols(cr, i == 2 ? 1 : i == 0 ? 0 : 2, w, h);
    cairo_restore(cr);
  }
}

}  // namespace

ART_PRODUCT(menu_tile_logic) {
  // Board: frames 58 x 72, 16 frames on 232 x 288 (4 by 4).
  draw_sheet(ctx, "graphics/mmind/icon_mmind.sprite.72.png", 58, 72, 16, 232, 288,
             [](cairo_t* cr, int k) { coin_board(cr, k); });
  // Shadow: frames 65 x 40 on 260 x 160, 3 right and 16 below the board's frame, shown at
  // alpha 1 (so it is faint of itself). The board's foot lies at y 36, its middle at x 32.
  draw_sheet(ctx, "graphics/mmind/icon_mmind_sha.sprite.40.png", 65, 40, 16, 260, 160, [](cairo_t* cr, int k) {
    auto [h, turn] = coin_pose(k);
    soft_shadow(cr, 0, 0, 65, 40, 2.2, SHADOW, 0.32, [&](cairo_t* m) {
      const double foot = 36, x0 = 32 - BOARD_W / 2 - 3, x1 = 32 + BOARD_W / 2 - 3;
      polygon(m, {{x0, foot}, {x1, foot}, {x1 + 20, foot - 15}, {x0 + 20, foot - 15}});
      cairo_fill(m);
      // the coin's shadow travels off as the coin hops
      cairo_save(m);
      cairo_translate(m, 32 - 3 + 24 + h * 0.5, foot - 19 - h * 0.25);
      const double s = std::max(0.4, std::abs(std::cos(turn))) * (1 - h / 40);
      cairo_scale(m, 6 * s, 3.2 * (1 - h / 40));
      cairo_arc(m, 0, 0, 1, 0, 2 * PI);
      cairo_restore(m);
      cairo_fill(m);
    });
  });
}

ART_PRODUCT(menu_tile_wordshapes) {
  // Pieces: frames 42 x 65, 8 frames on 168 x 130 (4 by 2); the block is 30 x 45.
  draw_sheet(ctx, "graphics/wordshapes/icon_wordshapes.sprite.800.png", 42, 65, 8, 168, 130,
             [](cairo_t* cr, int k) { draw_word_pieces(cr, 6, 10, k, false); });
  // Shadow: frames 57 x 70 on 228 x 140, 8 right and 2 below: the block sits at (7.5, 10).
  draw_sheet(ctx, "graphics/wordshapes/icon_wordshapes_sha.sprite.800.png", 57, 70, 8, 228, 140, [](cairo_t* cr, int k) {
    soft_shadow(cr, 0, 0, 57, 70, 2.5, SHADOW, 0.6, [k](cairo_t* m) { draw_word_pieces(m, 7.5, 10.5, k, true); });
  });
}

ART_PRODUCT(menu_tile_planning) {
  // Tray: frames 46 x 47, 16 frames on 184 x 188 (4 by 4).
  draw_sheet(ctx, "graphics/slide/icon_slide.sprite.240.png", 46, 47, 16, 184, 188,
             [](cairo_t* cr, int k) { draw_slide(cr, k); });
  // Shadow: one frame of 55 x 52, 5 right and 5 below; shown at alpha 1.
  draw_png(ctx, "graphics/slide/icon_slidesh_sha.sprite.240.png", 55, 52, [](cairo_t* cr) {
    soft_shadow(cr, 0, 0, 55, 52, 3, SHADOW, 0.35, [](cairo_t* m) {
      rounded_rect(m, 4.5 + 1, 2.5 + 1, TRAY, TRAY, 4);
      cairo_fill(m);
    });
  });
}

ART_PRODUCT(menu_tile_sets) {
  // Cards: frames 46 x 68, 16 frames on 184 x 272 (4 by 4); they fan about (23, 60).
  draw_sheet(ctx, "graphics/sets/icon_sets.sprite.380.png", 46, 68, 16, 184, 272,
             [](cairo_t* cr, int k) { set_cards(cr, 23, 60, k, false); });
  // Shadow: frames 55 x 36 on 220 x 144, 4 right and 17 below: the cards' pivot falls on
  // (23.5, 25.5). The fan laid flat behind the cards.
  draw_sheet(ctx, "graphics/sets/iconsh_sets_sha.sprite.190.png", 55, 36, 16, 220, 144, [](cairo_t* cr, int k) {
    soft_shadow(cr, 0, 0, 55, 36, 2.2, SHADOW, 0.6, [k](cairo_t* m) {
      cairo_save(m);
      cairo_translate(m, 25.5, 25);
      cairo_scale(m, 1, 0.45);
      cairo_translate(m, 0, 0);
      set_cards(m, 4, 8, k, true);
      cairo_restore(m);
    });
  });
}
