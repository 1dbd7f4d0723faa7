// The help pages' illustrations: one small picture per game, showing the board the way the
// game looks in play, with the move the paragraph beside it explains.
#include <cmath>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/style.h"

using namespace art::style;

namespace {

constexpr double PI = 3.14159265358979323846;

// Row comes first, so the brace lists passed to piece read {row, column}, both counted down and
// right from the piece's origin. The net in spatial uses the opposite order.
struct Cell {
  int r, c;
};

const Rgb RED = rgb255(206, 92, 84);
const Rgb BLUE = rgb255(84, 128, 190);
const Rgb GREEN = rgb255(92, 160, 104);
const Rgb YELLOW = rgb255(232, 196, 86);
const Rgb PURPLE = rgb255(146, 104, 172);
const Rgb ORANGE = rgb255(230, 146, 74);

// Pictures written as JPEG have no transparency, so their drawing functions first cover the full w
// x h with paper, here or by calling paper directly. The PNG pictures (memory, planning, sets) lay
// no ground at all.
void paper_ground(cairo_t* cr, double w, double h, uint32_t seed) { paper(cr, 0, 0, w, h, seed, PAPER_CREAM, 0.18); }

// A polyomino of square cells of size s with its top-left cell corner at (x, y).
void piece(cairo_t* cr, const std::vector<Cell>& cells, double x, double y, double s, Rgb fill, uint32_t /*seed*/) {
  // Cells are placed relative to (x, y) and not to the piece's own bounding box, so pieces given
  // the same x, y and s fit together as on a shared grid. The same lambda serves the shadow and
  // the fill, which keeps their outlines equal.
  auto path = [&](cairo_t* c) {
    for (const auto& k : cells) cairo_rectangle(c, x + k.c * s, y + k.r * s, s, s);
  };
  soft_shadow(cr, path, 1, 1.5, 1.5, 0.3);
  path(cr);
  set_color(cr, fill);
  cairo_fill(cr);
  // A linear search is enough for pieces of three or four cells. Offsets outside the piece, such
  // as row -1, simply find no match and count as outside.
  auto has = [&](int r, int c) {
    for (const auto& k : cells)
      if (k.r == r && k.c == c) return true;
    return false;
  };
  // An edge is drawn where the neighbouring cell is not part of the piece, so the cells read as
  // one block. Three cells in a column have 12 sides, of which two pairs touch, leaving 8
  // segments. They go into one path and one stroke, so the 0.9 alpha does not build up where
  // segments meet at corners.
  set_color(cr, shade(fill, 0.6), 0.9);
  cairo_set_line_width(cr, 1);
  for (const auto& k : cells) {
    const double x0 = x + k.c * s, y0 = y + k.r * s;
    if (!has(k.r - 1, k.c)) { cairo_move_to(cr, x0, y0); cairo_line_to(cr, x0 + s, y0); }
    if (!has(k.r + 1, k.c)) { cairo_move_to(cr, x0, y0 + s); cairo_line_to(cr, x0 + s, y0 + s); }
    if (!has(k.r, k.c - 1)) { cairo_move_to(cr, x0, y0); cairo_line_to(cr, x0, y0 + s); }
    if (!has(k.r, k.c + 1)) { cairo_move_to(cr, x0 + s, y0); cairo_line_to(cr, x0 + s, y0 + s); }
  }
  cairo_stroke(cr);
  // A faint highlight on each cell's upper edge.
  set_color(cr, lighten(fill, 0.5), 0.5);
  for (const auto& k : cells) {
    cairo_move_to(cr, x + k.c * s + 2, y + k.r * s + 1.6);
    cairo_line_to(cr, x + k.c * s + s - 2, y + k.r * s + 1.6);
  }
  cairo_stroke(cr);
}

// A small curved arrow from a to b showing a move.
void move_arrow(cairo_t* cr, double ax, double ay, double bx, double by, double bend, Rgb colour = INK_BROWN) {
  // The control point is the midpoint moved sideways by bend times the distance from a to b; a
  // positive bend goes to the right of the direction of travel on screen. From (80, 100) to (76,
  // 62) with bend 0.3, the midpoint (78, 81) becomes (89.4, 79.8). Both Bezier handles use this
  // point, so the curve itself swings out three quarters of that way, and bend 0 gives a straight
  // line.
  const double mx = (ax + bx) / 2 - (by - ay) * bend, my = (ay + by) / 2 + (bx - ax) * bend;
  set_color(cr, colour, 0.85);
  cairo_set_line_width(cr, 1.2);
  // The round cap is not reset on return, so strokes the caller makes later on the same context
  // inherit it.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  double dash[] = {3, 2.5};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, ax, ay);
  cairo_curve_to(cr, mx, my, mx, my, bx, by);
  cairo_stroke(cr);
  // Dashes are switched off before the head is drawn, otherwise its two 5-unit strokes would be
  // broken up, and the caller's later lines would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  // A cubic curve ends in the direction from its second handle to its end point, so the angle is
  // taken from (mx, my) and not from a. The head then lines up with the curve however strongly it
  // bends. The two barbs lie 0.5 radians, about 29 degrees, to either side.
  const double ang = std::atan2(by - my, bx - mx);
  cairo_move_to(cr, bx, by);
  cairo_line_to(cr, bx - 5 * std::cos(ang - 0.5), by - 5 * std::sin(ang - 0.5));
  cairo_move_to(cr, bx, by);
  cairo_line_to(cr, bx - 5 * std::cos(ang + 0.5), by - 5 * std::sin(ang + 0.5));
  cairo_stroke(cr);
}

// ---- shapes: a frame almost filled with jade pieces, the last piece on its way in
void shapes(cairo_t* cr) {
  paper_ground(cr, 140, 140, 11);
  // The frame is 4 x 4 cells of 20, reaching from (30, 10) to (110, 90), which leaves the strip
  // below y = 90 for the waiting piece.
  const double s = 20, x = 30, y = 10;
  set_color(cr, STONE_GREY, 0.7);
  cairo_set_line_width(cr, 0.5);
  for (int i = 0; i <= 4; ++i) {
    cairo_move_to(cr, x + i * s, y);
    cairo_line_to(cr, x + i * s, y + 4 * s);
    cairo_move_to(cr, x, y + i * s);
    cairo_line_to(cr, x + 4 * s, y + i * s);
  }
  cairo_stroke(cr);
  set_color(cr, INK_SOFT, 0.9);
  cairo_set_line_width(cr, 1.4);
  cairo_rectangle(cr, x, y, 4 * s, 4 * s);
  cairo_stroke(cr);
  const Rgb j1 = JADE, j2 = mix(JADE, JADE_LIGHT, 0.5), j3 = mix(JADE, JADE_DARK, 0.4);
  // These four pieces share the frame's origin and cover 3 + 3 + 4 + 3 = 13 of the 16 cells. Cells
  // (1, 2), (2, 1) and (2, 2) stay open, which is the shape of the last piece moved by one row and
  // one column. When changing a piece, keep the cells disjoint and this gap equal to the last
  // piece.
  piece(cr, {{0, 0}, {1, 0}, {2, 0}}, x, y, s, j1, 1);
  piece(cr, {{0, 1}, {0, 2}, {1, 1}}, x, y, s, j3, 2);
  piece(cr, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}, x, y, s, j2, 3);
  piece(cr, {{3, 0}, {3, 1}, {3, 2}}, x, y, s, IVORY, 4);
  // The last piece, for the three cells still empty, lies below the frame.
  piece(cr, {{0, 1}, {1, 0}, {1, 1}}, 56, 98, s * 0.9, j1, 5);
  move_arrow(cr, 80, 100, 76, 62, 0.3);
}

// ---- patterns: a 3 x 3 grid of pebbles, each colour and each shape once per row and column
void pebble(cairo_t* cr, double cx, double cy, double r, Rgb c, int shape, uint32_t seed) {
  // The shadow and the body pass the same radius, roughness and seed to blob, so the irregular
  // outline of one matches the other. A different seed in either call would let the shadow drift
  // away from its pebble.
  soft_shadow(cr, [&](cairo_t* k) { blob(k, cx, cy, r, 0.08, 5, seed); }, 1, 1.8, 2, 0.35);
  blob(cr, cx, cy, r, 0.08, 5, seed);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, r * 0.1, cx, cy, r);
  const Rgb a = lighten(c, 0.35), b = shade(c, 0.85);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // The mark is sized from the pebble's radius: 0 is a circle, 1 a triangle, 2 a square. Any other
  // value adds no path, and the pebble stays unmarked.
  const double q = r * 0.45;
  if (shape == 0) cairo_arc(cr, cx, cy, q, 0, 2 * PI);
  if (shape == 1) {
    cairo_move_to(cr, cx, cy - q * 1.1);
    cairo_line_to(cr, cx + q, cy + q * 0.8);
    cairo_line_to(cr, cx - q, cy + q * 0.8);
    cairo_close_path(cr);
  }
  if (shape == 2) cairo_rectangle(cr, cx - q * 0.85, cy - q * 0.85, q * 1.7, q * 1.7);
  set_color(cr, lighten(c, 0.7), 0.9);
  cairo_fill(cr);
}

void patterns(cairo_t* cr) {
  const double w = 133, h = 152;
  paper(cr, 0, 0, w, h, 21, SAND, 0.2);
  set_color(cr, shade(SAND, 0.85), 0.5);  // raked sand
  cairo_set_line_width(cr, 0.6);
  // Neighbouring furrows are 4 units apart and sway by 0.8 at most, so they cannot cross. The y /
  // 13 term shifts the wave a little from one line to the next, which keeps the furrows from
  // looking like copies of each other.
  for (double y = 3; y < h; y += 4) {
    cairo_move_to(cr, 0, y);
    for (double x = 0; x <= w; x += 3) cairo_line_to(cr, x, y + 0.8 * std::sin(x / 9 + y / 13));
  }
  cairo_stroke(cr);
  // Three cells of 36 take 108 of the 133 units of width, so 12.5 centres the grid. It ends at y =
  // 116, leaving room below for the waiting pebble.
  const double s = 36, x = 12.5, y = 8;
  set_color(cr, WOOD_MID, 0.9);  // ropes
  cairo_set_line_width(cr, 1.6);
  for (int i = 0; i <= 3; ++i) {
    cairo_move_to(cr, x + i * s, y);
    cairo_line_to(cr, x + i * s, y + 3 * s);
    cairo_move_to(cr, x, y + i * s);
    cairo_line_to(cr, x + 3 * s, y + i * s);
  }
  cairo_stroke(cr);
  // Colour (r + c) % 3 and shape (r + 2c) % 3 both run through all three values along any row or
  // column, because neither 1 nor 2 is a multiple of 3. Row 1, for example, has colours 1, 2, 0
  // and shapes 1, 0, 2. The two formulas together also give nine different pebbles, so no colour
  // and shape pair appears twice in the full grid.
  const Rgb colours[3] = {RED, BLUE, GREEN};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // The bottom right cell is left open. The formulas give it colour (2 + 2) % 3 = 1, blue, and
      // shape (2 + 4) % 3 = 0, a circle. The pebble below the grid is computed from the same
      // expressions, so a change to the formulas has to be made in both places.
      if (r == 2 && c == 2) continue;
      pebble(cr, x + c * s + s / 2, y + r * s + s / 2, 13, colours[(r + c) % 3], (r + 2 * c) % 3,
             static_cast<uint32_t>(r * 3 + c + 1));
    }
  // The missing pebble (red triangle... the one the empty place needs) waits below.
  pebble(cr, 100, 136, 12, colours[(2 + 2) % 3], (2 + 4) % 3, 40);
  move_arrow(cr, 96, 124, 103, 102, -0.3);
}

// ---- spatial: a cube's net above three folded cubes, the middle one the answer
void iso_cube(cairo_t* cr, double cx, double cy, double e, Rgb top, Rgb left, Rgb right) {
  // (cx, cy) is the corner where the three visible faces meet, not the top of the cube. The
  // slanted edges run at 30 degrees: 0.866 is its cosine and 0.5 its sine. With e = 20, a cube is
  // about 34.6 wide and reaches 20 above and 20 below cy.
  const double dx = e * 0.866, dy = e * 0.5;
  auto face = [&](std::vector<Pt> p, Rgb c) {
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
    cairo_close_path(cr);
    set_color(cr, c);
    cairo_fill_preserve(cr);
    set_color(cr, INK_BROWN, 0.8);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  };
  // The three faces get different brightness, lightest on top and darkest on the right, so the
  // cube looks solid. Swapping the left and right arguments therefore changes the shading as well
  // as the colours.
  face({{cx, cy}, {cx - dx, cy - dy}, {cx, cy - 2 * dy}, {cx + dx, cy - dy}}, lighten(top, 0.1));
  face({{cx, cy}, {cx - dx, cy - dy}, {cx - dx, cy - dy + e}, {cx, cy + e}}, shade(left, 0.9));
  face({{cx, cy}, {cx + dx, cy - dy}, {cx + dx, cy - dy + e}, {cx, cy + e}}, shade(right, 0.75));
}

void spatial(cairo_t* cr) {
  paper_ground(cr, 140, 140, 31);
  const double s = 13, x0 = 70 - 2 * s, y0 = 6;
  // Column comes first here, so {3, 1} means the fourth column of the second row.
  struct F { int c, r; Rgb col; };
  // Squares two apart in a straight strip end up opposite each other when folded: blue and purple
  // in the row, yellow and green in the row, red and orange in the column. Going clockwise around
  // blue, the net has red, green, orange, yellow. The middle cube, seen with blue on top, has
  // orange at the front right and then yellow at the front left, the same turn. Recolouring the
  // net means working out all three cubes again.
  const F net[] = {{1, 0, RED}, {0, 1, YELLOW}, {1, 1, BLUE}, {2, 1, GREEN}, {3, 1, PURPLE}, {1, 2, ORANGE}};
  for (const F& f : net) {
    cairo_rectangle(cr, x0 + f.c * s, y0 + f.r * s, s, s);
    set_color(cr, f.col);
    cairo_fill_preserve(cr);
    set_color(cr, INK_BROWN, 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  // Folded with blue on top: red, yellow, green and orange are its neighbours, purple lies
  // opposite. a and c show impossible neighbours.
  iso_cube(cr, 27, 86, 20, BLUE, YELLOW, PURPLE);   // yellow beside purple: wrong
  iso_cube(cr, 70, 86, 20, BLUE, YELLOW, ORANGE);   // right
  iso_cube(cr, 113, 86, 20, RED, ORANGE, BLUE);     // red beside orange: wrong
  const char* labels[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) text(cr, labels[i], 27 + 43 * i, 124, 11, INK_BROWN, 0.9, FACE_LIGHT);
  // The chosen answer is ringed in pencil.
  cairo_save(cr);
  // The circle is stretched to 1.15 vertically to fit around the cube, giving half-axes of 23 and
  // 26.45. The restore comes before the stroke, because the path keeps its shape but the pen would
  // be stretched too if the scale were still in force.
  cairo_translate(cr, 70, 92);
  cairo_scale(cr, 1.0, 1.15);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 23, 0, 2 * PI);
  cairo_restore(cr);
  set_color(cr, GREEN, 0.8);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

// ---- memory: a card table with a matching pair turned up
void blossom(cairo_t* cr, double cx, double cy, double r, Rgb c) {
  // Petal centres sit at 0.55 r and have a radius of 0.45 r, so their tips reach exactly r. Each
  // petal is filled by itself; several arcs in one path would be joined by straight lines. The
  // centre comes last to cover the place where the petals meet.
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * PI / 5 - PI / 2;
    cairo_arc(cr, cx + r * 0.55 * std::cos(a), cy + r * 0.55 * std::sin(a), r * 0.45, 0, 2 * PI);
    set_color(cr, c);
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, r * 0.25, 0, 2 * PI);
  set_color(cr, YELLOW);
  cairo_fill(cr);
}

void memory(cairo_t* cr) {
  auto table = [](cairo_t* c) { rounded_rect(c, 6, 6, 138, 138, 10); };
  soft_shadow(cr, table, 2, 3, 4, 0.35);
  cairo_save(cr);
  table(cr);
  cairo_clip(cr);
  WoodStyle ws;
  ws.light = mix(WOOD_LIGHT, WOOD_MID, 0.3);
  ws.dark = WOOD_DARK;
  wood(cr, 6, 6, 138, 138, 41, ws);
  cairo_restore(cr);
  // The origin is worked out from the table's centre at 75. The cards take 4 * 27 + 3 * 5 = 123 by
  // 3 * 36 + 2 * 6 = 120, so they begin at (13.5, 15). A change to the card size or the gaps keeps
  // them centred, but the table itself is fixed at 138 square.
  const double cw = 27, ch = 36, gx = 5, gy = 6, x0 = 75 - (4 * cw + 3 * gx) / 2, y0 = 75 - (3 * ch + 2 * gy) / 2;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      const double x = x0 + c * (cw + gx), y = y0 + r * (ch + gy);
      // The matching pair lies at row 0, column 1 and row 2, column 2. These cells and the
      // remembered one must stay distinct, since both marks would be drawn on a card that
      // satisfied the two conditions.
      const bool up = (r == 0 && c == 1) || (r == 2 && c == 2);
      const bool seen = r == 1 && c == 3;
      card(cr, x, y, cw, ch, static_cast<uint32_t>(50 + r * 4 + c),
           CardStyle{up || seen ? IVORY : JADE_LIGHT, 3, 0.35, 2, 0.8, 1.4, 0.1});
      if (up) blossom(cr, x + cw / 2, y + ch / 2, 9, PINK_DEEP);
      if (seen) {  // a card seen before, remembered
        cairo_arc(cr, x + cw / 2, y + ch / 2, 7, 0, 2 * PI);
        set_color(cr, BLUE, 0.9);
        cairo_fill(cr);
      }
      if (!up && !seen) {
        set_color(cr, JADE_DARK, 0.5);
        cairo_set_line_width(cr, 0.8);
        rounded_rect(cr, x + 4, y + 4, cw - 8, ch - 8, 2);
        cairo_stroke(cr);
      }
    }
}

// ---- words: letter tiles on a rack, one tile on its way to its place
void letter_tile(cairo_t* cr, double x, double y, double s, const std::string& letter, uint32_t seed) {
  // The letter's size and position follow from s, so words can use tiles of 22 and numbers tiles
  // of 20. The text sits one unit below the middle of the tile.
  card(cr, x, y, s, s, seed, CardStyle{IVORY, 3, 0.4, 2, 0.8, 1.5, 0.1});
  pressed_text(cr, letter, x + s / 2, y + s / 2 + 1, s * 0.55, INK_BROWN, 1.0, FACE_REGULAR);
}

void words(cairo_t* cr) {
  paper_ground(cr, 144, 84, 51);
  auto rack = [](cairo_t* c) { rounded_rect(c, 8, 56, 128, 14, 4); };
  soft_shadow(cr, rack, 1, 2, 2, 0.35);
  cairo_save(cr);
  rack(cr);
  cairo_clip(cr);
  wood(cr, 8, 56, 128, 14, 52);
  cairo_restore(cr);
  const char* letters[] = {"R", "D", "O", "W", "S"};
  const double s = 22;
  // Rack places are 24 apart for tiles of 22, a gap of 2. Index 1 is skipped so that its place,
  // from x = 38 to 60, stays empty for the tile drawn above the rack; that tile takes 61, the seed
  // this loop would have given it.
  for (int i = 0; i < 5; ++i) {
    if (i == 1) continue;
    letter_tile(cr, 14 + i * 24, 32, s, letters[i], static_cast<uint32_t>(60 + i));
  }
  letter_tile(cr, 24, 6, s, "D", 61);  // lifted off the rack
  move_arrow(cr, 47, 14, 88, 26, -0.25);
}

// ---- numbers: boxes between operators, tiles around them
void numbers(cairo_t* cr) {
  paper_ground(cr, 150, 81, 61);
  const double s = 20, y = 31;
  auto box = [&](double x) {
    rounded_rect(cr, x, y, s, s, 2.5);
    set_color(cr, PAPER_SHADE, 0.45);
    cairo_fill_preserve(cr);
    set_color(cr, INK_SOFT, 0.8);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  };
  // The boxes are 20 wide and 34 apart, leaving 14 between them. The operators are placed at the
  // middle of those gaps: 35 lies between 28 and 42, and 69 between 62 and 76.
  const double xs[] = {8, 42, 76};
  for (double x : xs) box(x);
  text(cr, "+", 35, y + s / 2, 14, INK_BROWN);
  text(cr, "\u00D7", 69, y + s / 2, 14, INK_BROWN);
  text(cr, "= 14", 122, y + s / 2, 15, INK_BROWN);
  // The first two tiles use the coordinates of their boxes and cover them, so they have to be
  // drawn after the boxes. The third box stays visible as the place to fill.
  letter_tile(cr, 8, y, s, "4", 62);
  letter_tile(cr, 42, y, s, "5", 63);
  // (4 + 5) x 2 would be 18; 4 + 5 x 2 is 14: the 2 goes in the last box.
  letter_tile(cr, 96, 4, s, "2", 64);
  // The spare tiles do not solve the sum: 4 + 5 x 7 is 39 and 4 + 5 x 3 is 19. Check this again
  // when changing a number, so that the tile with the arrow remains the single answer.
  letter_tile(cr, 20, 58, s, "7", 65);
  letter_tile(cr, 60, 58, s, "3", 66);
  move_arrow(cr, 100, 20, 88, 32, 0.3);
}

// ---- logic: rows of guesses, each scored by a gold and a silver coin
void ball(cairo_t* cr, double cx, double cy, double r, Rgb c) {
  // The shadow is a plain disc, slightly offset, and must be painted before the ball. The arcs are
  // added without starting a new path, so the caller has to arrive with an empty one, or a line
  // from its last point would become part of the fill.
  cairo_arc(cr, cx + 0.6, cy + 1, r, 0, 2 * PI);
  set_color(cr, SHADOW, 0.3);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * PI);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, r * 0.1, cx, cy, r);
  const Rgb a = lighten(c, 0.5), b = shade(c, 0.8);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void coin(cairo_t* cr, double cx, double cy, double r, Rgb metal, const std::string& n) {
  // The rim is what remains of the darker disc after a lighter one, 1.3 smaller in radius, is laid
  // over it; r must therefore be larger than 1.3.
  cairo_arc(cr, cx, cy, r, 0, 2 * PI);
  set_color(cr, shade(metal, 0.8));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r - 1.3, 0, 2 * PI);
  set_color(cr, lighten(metal, 0.15));
  cairo_fill(cr);
  text(cr, n, cx, cy, r * 1.2, INK_DARK, 0.9, FACE_REGULAR);
}

void logic(cairo_t* cr) {
  const double w = 135, h = 174;
  paper_ground(cr, w, h, 71);
  auto board = [](cairo_t* c) { rounded_rect(c, 8, 6, 84, 124, 6); };
  soft_shadow(cr, board, 1, 2, 3, 0.35);
  cairo_save(cr);
  board(cr);
  cairo_clip(cr);
  WoodStyle ws;
  ws.horizontal = false;
  wood(cr, 8, 6, 84, 124, 72, ws);
  cairo_restore(cr);
  const Rgb GOLD_C = rgb255(222, 180, 80), SILVER_C = rgb255(196, 198, 204);
  // The last row is the solution, and the coin numbers below are typed in to match it, not
  // computed. Gold counts balls in the right place, silver right colours in the wrong place. Row 1
  // against red, blue, yellow, green: red fits in place, one blue is misplaced, so 1 and 1. Row 2
  // has red and green in place and yellow and blue swapped, so 2 and 2. A changed ball needs its
  // row's scores worked out again, and all rows if it is in the last one.
  const Rgb guesses[3][4] = {{RED, RED, BLUE, BLUE}, {RED, YELLOW, BLUE, GREEN}, {RED, BLUE, YELLOW, GREEN}};
  const char* golds[] = {"1", "2", "4"};
  const char* silvers[] = {"1", "2", "0"};
  for (int r = 0; r < 3; ++r) {
    const double y = 26 + r * 40;
    for (int c = 0; c < 4; ++c) {
      cairo_arc(cr, 20 + c * 20, y, 7.5, 0, 2 * PI);
      set_color(cr, WOOD_DEEP, 0.45);
      cairo_fill(cr);
      ball(cr, 20 + c * 20, y, 7, guesses[r][c]);
    }
    coin(cr, 106, y - 8, 8, GOLD_C, golds[r]);
    coin(cr, 122, y + 6, 8, SILVER_C, silvers[r]);
  }
  // The palette.
  const Rgb palette[] = {RED, rgb255(120, 150, 70), BLUE, YELLOW};
  rounded_rect(cr, 8, 142, 119, 24, 6);
  set_color(cr, PAPER_SHADE, 0.5);
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) ball(cr, 24 + i * 29, 154, 8, palette[i]);
}

// ---- wordshapes: a slate board of row words cut into wooden pieces
void wordshapes(cairo_t* cr) {
  const double w = 131, h = 118;
  paper(cr, 0, 0, w, h, 81, rgb255(88, 92, 96), 0.3);
  const char* rows[] = {"CALM", "AREA", "REST", "EASY"};
  // Which piece each cell belongs to.
  const int id[4][4] = {{0, 0, 1, 1}, {0, 2, 2, 1}, {3, 3, 2, 4}, {3, 5, 5, 4}};
  const double s = 23, x0 = (w - 4 * s) / 2, y0 = (h - 4 * s) / 2;
  // The numbers in id index this list, so it needs an entry for the highest one, 5. Shades differ
  // a little from piece to piece to help tell them apart.
  const Rgb woods[] = {rgb255(214, 172, 120), rgb255(196, 150, 98), rgb255(222, 186, 136), rgb255(188, 140, 92),
                       rgb255(208, 164, 112), rgb255(226, 194, 146)};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // The piece of "EA" (id 5) is lifted a little out of place.
      const double lift = id[r][c] == 5 ? 6 : 0;
      // Piece 5, the letters A and S of the bottom row, moves 6 units right and down, uncovering a
      // strip of slate. The border loop repeats this calculation and must use the same lift, or
      // the outline would no longer lie on the piece.
      const double x = x0 + c * s + lift, y = y0 + r * s + lift;
      cairo_rectangle(cr, x, y, s, s);
      set_color(cr, woods[id[r][c]]);
      cairo_fill(cr);
      grain(cr, x, y, s, s, static_cast<uint32_t>(90 + r * 4 + c), 0.05);
      text(cr, std::string(1, rows[r][c]), x + s / 2, y + s / 2 + 1, 13, INK_DARK, 0.9, FACE_REGULAR);
    }
  // Piece borders.
  set_color(cr, WOOD_DEEP, 0.9);
  // Borders get a second pass over the board because a cell filled later would paint over half of
  // a line already drawn along its edge.
  cairo_set_line_width(cr, 1.3);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const double lift = id[r][c] == 5 ? 6 : 0;
      const double x = x0 + c * s + lift, y = y0 + r * s + lift;
      // The range tests come first and stop the evaluation before id is read outside its 4 x 4
      // bounds. The board's rim thus counts as a different piece and gets a border.
      auto other = [&](int rr, int cc) { return rr < 0 || rr > 3 || cc < 0 || cc > 3 || id[rr][cc] != id[r][c]; };
      if (other(r - 1, c)) { cairo_move_to(cr, x, y); cairo_line_to(cr, x + s, y); }
      if (other(r + 1, c)) { cairo_move_to(cr, x, y + s); cairo_line_to(cr, x + s, y + s); }
      if (other(r, c - 1)) { cairo_move_to(cr, x, y); cairo_line_to(cr, x, y + s); }
      if (other(r, c + 1)) { cairo_move_to(cr, x + s, y); cairo_line_to(cr, x + s, y + s); }
    }
  cairo_stroke(cr);
}

// ---- planning: blocks with grooves on a board, one gap, the ball at the entry
enum Track { H, V, NE, NW, SE, SW, NONE };

// The two-letter tracks name the sides they join, with north at the top. A bend is a quarter
// circle around the corner between those sides, with radius s / 2, so it ends at the middle of
// both: NE, centred on the top right corner, runs from the middle of the right side to the middle
// of the top. Straight tracks end at the same points, which is what makes neighbouring grooves
// meet.
void block(cairo_t* cr, double x, double y, double s, Track t, uint32_t seed) {
  auto shape = [&](cairo_t* c) { rounded_rect(c, x + 1, y + 1, s - 2, s - 2, 3); };
  soft_shadow(cr, shape, 0.8, 1.3, 1.5, 0.35);
  cairo_save(cr);
  shape(cr);
  cairo_clip(cr);
  wood(cr, x, y, s, s, seed);
  cairo_restore(cr);
  const double m = s / 2;
  // Square-cut ends stop the groove exactly at the block's edge. The groove is stroked after the
  // clip is lifted, so round caps would spill onto the neighbouring block or the gap.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  auto groove = [&]() {
    switch (t) {
      case H: cairo_move_to(cr, x, y + m); cairo_line_to(cr, x + s, y + m); break;
      case V: cairo_move_to(cr, x + m, y); cairo_line_to(cr, x + m, y + s); break;
      case NE: cairo_arc(cr, x + s, y, m, PI / 2, PI); break;
      case NW: cairo_arc(cr, x, y, m, 0, PI / 2); break;
      case SE: cairo_arc(cr, x + s, y + s, m, PI, 1.5 * PI); break;
      case SW: cairo_arc(cr, x, y + s, m, 1.5 * PI, 2 * PI); break;
      case NONE: break;
    }
  };
  // The path is built twice because cairo_stroke clears it. The wide dark stroke goes first, and
  // the narrower, lighter one on top leaves dark walls on both sides of the groove.
  groove();
  set_color(cr, WOOD_DEEP, 0.8);
  cairo_set_line_width(cr, s * 0.28);
  cairo_stroke(cr);
  groove();
  set_color(cr, WOOD_DARK, 0.6);
  cairo_set_line_width(cr, s * 0.16);
  cairo_stroke(cr);
}

void planning(cairo_t* cr) {
  // The paragraph and the "prev" button overlap the picture's sides: the board keeps to
  // the middle.
  const double s = 30, x0 = 52, y0 = 25;
  auto board = [&](cairo_t* c) { rounded_rect(c, x0 - 6, y0 - 6, 4 * s + 12, 3 * s + 12, 6); };
  soft_shadow(cr, board, 1.5, 2.5, 3, 0.35);
  cairo_save(cr);
  board(cr);
  cairo_clip(cr);
  WoodStyle ws;
  ws.light = WOOD_MID;
  ws.dark = WOOD_DARK;
  wood(cr, x0 - 6, y0 - 6, 4 * s + 12, 3 * s + 12, 101, ws);
  cairo_restore(cr);
  // The middle row is the track to complete: two horizontal grooves, the gap at column 2, then
  // another horizontal one. The block below the gap is horizontal as well, so moving it up one
  // cell joins entry and exit. Changing either of those blocks would make the arrow show a move
  // that does not solve the board.
  const Track grid[3][4] = {{SE, H, SW, V}, {H, H, NONE, H}, {NE, V, H, NW}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      if (grid[r][c] != NONE) block(cr, x0 + c * s, y0 + r * s, s, grid[r][c], static_cast<uint32_t>(110 + r * 4 + c));
  // The gap, and the block below it that slides up to close the track.
  cairo_rectangle(cr, x0 + 2 * s + 1, y0 + s + 1, s - 2, s - 2);
  set_color(cr, WOOD_DEEP, 0.55);
  cairo_fill(cr);
  // With bend 0 the arrow is straight. It starts inside the lower block and ends at the centre of
  // the gap, so it has to be drawn after the blocks and the gap to remain visible.
  move_arrow(cr, x0 + 2.5 * s, y0 + 2.6 * s, x0 + 2.5 * s, y0 + 1.5 * s, 0.0, IVORY);
  // Entry and exit on row 2, the ball waiting at the entry.
  ball(cr, x0 - 13, y0 + 1.5 * s, 6.5, rgb255(226, 226, 232));
  set_color(cr, INK_BROWN, 0.7);
  cairo_set_line_width(cr, 1.2);
  cairo_move_to(cr, x0 + 4 * s + 7, y0 + 1.5 * s - 5);
  cairo_line_to(cr, x0 + 4 * s + 13, y0 + 1.5 * s);
  cairo_line_to(cr, x0 + 4 * s + 7, y0 + 1.5 * s + 5);
  cairo_stroke(cr);
}

// ---- memory2: a board of two-sided discs, the pattern turned over
void memory2(cairo_t* cr) {
  const double w = 145, h = 147;
  paper_ground(cr, w, h, 121);
  auto board = [](cairo_t* c) { rounded_rect(c, 8, 9, 129, 129, 8); };
  soft_shadow(cr, board, 1.5, 2.5, 3, 0.35);
  cairo_save(cr);
  board(cr);
  cairo_clip(cr);
  WoodStyle ws;
  ws.light = JADE;
  ws.dark = JADE_DARK;
  ws.knots = 0;
  wood(cr, 8, 9, 129, 129, 122, ws);
  cairo_restore(cr);
  // True marks a disc showing its pink side. There are four of them among the sixteen.
  const bool pattern[4][4] = {{false, true, false, false}, {false, false, false, true},
                              {true, false, true, false}, {false, false, false, false}};
  // 72.5 and 73.5 are the board's centre, 8 + 129 / 2 and 9 + 129 / 2, so the 4 x 4 grid of
  // 30-unit cells is centred on the wood. Discs of radius 12 leave 6 units between them.
  const double s = 30, x0 = 72.5 - 2 * s, y0 = 73.5 - 2 * s;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const double cx = x0 + c * s + s / 2, cy = y0 + r * s + s / 2;
      cairo_arc(cr, cx + 0.8, cy + 1.4, 12, 0, 2 * PI);
      set_color(cr, SHADOW, 0.35);
      cairo_fill(cr);
      cairo_arc(cr, cx, cy, 12, 0, 2 * PI);
      const Rgb face = pattern[r][c] ? PINK_DEEP : IVORY;
      cairo_pattern_t* g = cairo_pattern_create_radial(cx - 4, cy - 4, 1, cx, cy, 12);
      const Rgb a = lighten(face, 0.3), b = shade(face, 0.9);
      cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
      cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
}

// ---- sets: two sets of three cards
void symbol(cairo_t* cr, double cx, double cy, double r, int shape) {
  // This adds the outline to the current path without painting it, so set_card can fill, clip or
  // stroke the same shape. Values other than 0 and 1 give the square.
  if (shape == 0) {
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r * 1.05, cy + r * 0.8);
    cairo_line_to(cr, cx - r * 1.05, cy + r * 0.8);
    cairo_close_path(cr);
  } else if (shape == 1) {
    cairo_arc(cr, cx, cy, r * 0.9, 0, 2 * PI);
  } else {
    cairo_rectangle(cr, cx - r * 0.85, cy - r * 0.85, r * 1.7, r * 1.7);
  }
}

// fill: 0 solid, 1 striped, 2 open.
void set_card(cairo_t* cr, double x, double y, double w, double h, Rgb col, int shape, int fill, int count,
              uint32_t seed) {
  card(cr, x, y, w, h, seed, CardStyle{IVORY, 4, 0.35, 2.5, 1, 1.8, 0.1});
  const double r = 7, gap = 20;
  for (int i = 0; i < count; ++i) {
    // The symbols are spread evenly around the card's middle: one sits at 0, two at -10 and +10,
    // three at -20, 0 and +20. Dividing by 2.0 matters, since integer division would put a pair at
    // 0 and +20. Three symbols reach 27 units from the middle of a card whose half height is 36.
    const double cy = y + h / 2 + (i - (count - 1) / 2.0) * gap;
    const double cx = x + w / 2;
    if (fill == 0) {
      symbol(cr, cx, cy, r, shape);
      set_color(cr, col);
      cairo_fill(cr);
    } else if (fill == 1) {
      // The clip trims the stripes to the symbol and also hides the outer half of its outline, so
      // about 0.7 of the 1.4 width shows. Save and restore must enclose this for each symbol:
      // clips intersect, and a clip left over from the first symbol would hide the next one.
      cairo_save(cr);
      symbol(cr, cx, cy, r, shape);
      cairo_clip_preserve(cr);
      set_color(cr, col);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke_preserve(cr);
      // The outline was kept for the clip and the stroke and has to be dropped here, or it would
      // be stroked again along with the stripes.
      cairo_new_path(cr);
      cairo_set_line_width(cr, 0.9);
      for (double sx = cx - r - 2; sx < cx + r + 2; sx += 3) {
        cairo_move_to(cr, sx, cy - r - 2);
        cairo_line_to(cr, sx, cy + r + 2);
      }
      cairo_stroke(cr);
      cairo_restore(cr);
    } else {
      symbol(cr, cx, cy, r, shape);
      set_color(cr, col);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
  }
}

void sets(cairo_t* cr) {
  // The page's paragraph and its "prev" button overlap the picture's sides: the cards keep
  // to the middle.
  const double w = 42, h = 72, gx = 8, x0 = 20;
  // Everything different: colour, shape, pattern and number.
  set_card(cr, x0, 18, w, h, RED, 0, 0, 1, 131);
  set_card(cr, x0 + w + gx, 18, w, h, GREEN, 1, 1, 2, 132);
  set_card(cr, x0 + 2 * (w + gx), 18, w, h, PURPLE, 2, 2, 3, 133);
  // Same colour, shape and pattern; different numbers.
  set_card(cr, x0, 100, w, h, BLUE, 0, 1, 1, 134);
  set_card(cr, x0 + w + gx, 100, w, h, BLUE, 0, 1, 2, 135);
  set_card(cr, x0 + 2 * (w + gx), 100, w, h, BLUE, 0, 1, 3, 136);
}

}  // namespace

ART_PRODUCT(help_games) {
  // The sizes here repeat the measurements written inside the drawing functions, which do not
  // receive them as arguments. A new size needs the matching change there, or the ground and
  // layout no longer fit the image.
  draw_jpg(ctx, "graphics/instruct_shapes.jpg", 140, 140, shapes);
  draw_jpg(ctx, "graphics/instruct_patterns.jpg", 133, 152, patterns);
  draw_jpg(ctx, "graphics/instruct_spatial.jpg", 140, 140, spatial);
  // This output and the one made by memory2 have the same base name and differ by extension alone:
  // the .png is the card table, the .jpg the board of discs. Changing the format of either could
  // make one overwrite the other.
  draw_png(ctx, "graphics/instruct_memory2.png", 150, 150, memory);
  draw_jpg(ctx, "graphics/instruct_words.jpg", 144, 84, words);
  draw_jpg(ctx, "graphics/instruct_numbers.jpg", 150, 81, numbers);
  draw_jpg(ctx, "graphics/instruct_logic.jpg", 135, 174, logic);
  draw_jpg(ctx, "graphics/instruct_wordshapes.jpg", 131, 118, wordshapes);
  draw_png(ctx, "graphics/instruct_planning.png", 217, 140, planning);
  draw_jpg(ctx, "graphics/instruct_memory2.jpg", 145, 147, memory2);
  draw_png(ctx, "graphics/instruct_sets.png", 190, 190, sets);
}
