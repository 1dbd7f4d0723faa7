// The medals: one ribboned disc per badge level and one emblem per badge type, drawn to lie
// over the disc, each at 40 points (the menu's medal button) and 90 points (the badges
// overlay). Everything is drawn in the 90-point layout and scaled down.
#include <cmath>
#include <string>

#include "art/art.h"
#include "art/menu_draw.h"

using namespace art::menu;

namespace {

// Draws each medal as two separate pictures, a ribboned disc and an emblem, which line up when
// laid over one another because both are placed around the same centre. The product at the end
// loops over the sizes and scales the context, so the drawing functions work in 90-unit
// coordinates throughout. Discs are painted back to front in one pass. Emblems go through a shape
// function that lays down geometry in whatever source is current, called twice by a wrapper that
// picks the colours.
constexpr double CX = 45, CY = 40, R = 27;

void medal_disc(cairo_t* cr, Rgb metal, Rgb ribbon) {
  // Two ribbon tails behind the disc, each ending in a notch.
  for (int side = -1; side <= 1; side += 2) {
    // For side = 1 the tail runs from x 43..55 at y 50 to x 56..68 at y 76, with the notch at y
    // 72; side = -1 mirrors it. The top edge lies inside the disc, which later hides it.
    const double x0 = CX + side * 4, x1 = CX + side * 17;
    polygon(cr, {{x0 - 6, CY + 10}, {x0 + 6, CY + 10}, {x1 + 6, CY + 36}, {x1, CY + 32}, {x1 - 6, CY + 36}});
    set_color(cr, ribbon);
    cairo_fill_preserve(cr);
    set_color(cr, darker(ribbon, 0.25), 0.6);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  // Painted after the ribbons so that it falls on them, and before the disc, which covers all but
  // the offset edge.
  soft_shadow(cr, 0, 0, 90, 90, 2.5, SHADOW, 0.35, [](cairo_t* m) {
    cairo_arc(m, CX + 1.2, CY + 2, R, 0, 2 * PI);
    cairo_fill(m);
  });
  // The disc: a rim and a softly lit face.
  cairo_arc(cr, CX, CY, R, 0, 2 * PI);
  {
    // Lit from the upper left. The context holds its own reference to the pattern, so destroying
    // it after the fill releases only this one.
    cairo_pattern_t* g = cairo_pattern_create_linear(CX - R, CY - R, CX + R, CY + R);
    const Rgb a = lighten(metal, 0.35), b = darker(metal, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // Radius 23.5 leaves 3.5 units of the first gradient visible as the rim.
  cairo_arc(cr, CX, CY, R - 3.5, 0, 2 * PI);
  {
    cairo_pattern_t* g = cairo_pattern_create_radial(CX - 8, CY - 9, 2, CX, CY, R);
    const Rgb a = lighten(metal, 0.45), b = metal, c = darker(metal, 0.08);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 0.6, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // The fill used up the path, so the circle is laid again to outline the seam between face and
  // rim.
  cairo_arc(cr, CX, CY, R - 3.5, 0, 2 * PI);
  set_color(cr, darker(metal, 0.35), 0.45);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// Emblem shapes, filled with the current source, centred on (CX, CY), within radius ~17.
void emblem_shape(cairo_t* cr, const std::string& type) {
  // A type that matches no branch draws nothing. The caps and joins set here last until the
  // caller's group is popped.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Stroking clears the path, so each call draws everything added since the last fill or stroke,
  // at one width.
  auto stroke = [&](double w) {
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
  };
  if (type == "shapes") {  // a square of tangram pieces
    polygon(cr, {{CX - 12, CY - 12}, {CX + 12, CY - 12}, {CX + 12, CY + 12}, {CX - 12, CY + 12}});
    cairo_move_to(cr, CX - 12, CY - 12);
    cairo_line_to(cr, CX + 12, CY + 12);
    cairo_move_to(cr, CX + 12, CY - 12);
    cairo_line_to(cr, CX, CY);
    cairo_move_to(cr, CX - 12, CY + 12);
    cairo_line_to(cr, CX + 6, CY - 6);
    stroke(2.2);
    // Fills the piece between the two diagonals, against the top edge.
    polygon(cr, {{CX - 12, CY - 12}, {CX + 12, CY - 12}, {CX, CY}});
    cairo_fill(cr);
  } else if (type == "patterns") {  // a pebble with its shape
    // Points are transformed as they are added, so restoring before the stroke gives an oval
    // outline (14.3 by 12.35) with an even line. The cards and turned discs below rely on the same
    // order.
    cairo_save(cr);
    cairo_translate(cr, CX, CY);
    cairo_scale(cr, 1.1, 0.95);
    cairo_arc(cr, 0, 0, 13, 0, 2 * PI);
    cairo_restore(cr);
    stroke(2.4);
    polygon(cr, {{CX, CY - 6.5}, {CX + 6.5, CY + 5}, {CX - 6.5, CY + 5}});
    cairo_fill(cr);
  } else if (type == "spatial") {  // a cube
    const double r = 13;
    // y grows downwards, so -90 degrees is the top corner, (45, 27), and rising angles run
    // clockwise.
    auto p = [&](double deg) { return std::pair{CX + r * std::cos(deg * PI / 180), CY + r * std::sin(deg * PI / 180)}; };
    auto [ax, ay] = p(-90);
    auto [bx, by] = p(-30);
    auto [cx, cy] = p(30);
    auto [dx, dy] = p(90);
    auto [ex, ey] = p(150);
    auto [fx, fy] = p(210);
    polygon(cr, {{ax, ay}, {bx, by}, {CX, CY}, {fx, fy}});
    cairo_fill(cr);
    polygon(cr, {{ax, ay}, {bx, by}, {cx, cy}, {dx, dy}, {ex, ey}, {fx, fy}});
    // The only inner edge still to draw: the other two are borders of the filled top face.
    cairo_move_to(cr, CX, CY);
    cairo_line_to(cr, dx, dy);
    stroke(2.2);
  } else if (type == "logic") {  // a coin among three balls
    for (int i = -1; i <= 1; ++i) {
      cairo_arc(cr, CX + i * 9, CY + 7, 3.6, 0, 2 * PI);
      cairo_fill(cr);
    }
    // The ring's outer edge ends at y 42.6, just clear of the balls, whose tops are at 43.4.
    cairo_arc(cr, CX, CY - 6, 7.5, 0, 2 * PI);
    stroke(2.2);
    cairo_arc(cr, CX, CY - 6, 3.2, 0, 2 * PI);
    cairo_fill(cr);
  } else if (type == "overall" || type == "overall2") {  // the stretching figure
    cairo_arc(cr, CX, CY - 10, 3.4, 0, 2 * PI);
    cairo_fill(cr);
    cairo_move_to(cr, CX, CY - 4);
    cairo_line_to(cr, CX, CY + 5);
    // The torso is stroked alone because the limbs need a thinner line.
    stroke(4.4);
    cairo_move_to(cr, CX - 9, CY - 15);
    cairo_line_to(cr, CX - 3, CY - 4);
    cairo_move_to(cr, CX + 9, CY - 15);
    cairo_line_to(cr, CX + 3, CY - 4);
    cairo_move_to(cr, CX - 2, CY + 5);
    cairo_line_to(cr, CX - 4.5, CY + 15);
    cairo_move_to(cr, CX + 2, CY + 5);
    cairo_line_to(cr, CX + 4.5, CY + 15);
    stroke(2.6);
    if (type == "overall2") {  // within a ring of leaves
      for (int i = 0; i < 12; ++i) {
        // Angles run from 0.62 PI to 2.38 PI in steps of 0.16 PI, leaving a gap centred straight
        // down, below the feet.
        const double a = PI * (0.5 + 0.12 + i * (1.76 / 11.0));
        cairo_save(cr);
        cairo_translate(cr, CX + 18 * std::cos(a), CY + 18 * std::sin(a));
        // Turning by the leaf's own angle makes local y follow the ring, so the stretch gives a
        // leaf 1.3 deep and 2.86 long, each measured from its centre.
        cairo_rotate(cr, a);
        cairo_scale(cr, 1, 2.2);
        cairo_arc(cr, 0, 0, 1.3, 0, 2 * PI);
        cairo_restore(cr);
        cairo_fill(cr);
      }
    }
  } else if (type == "memory") {  // two cards
    cairo_save(cr);
    cairo_translate(cr, CX - 4, CY);
    cairo_rotate(cr, -0.25);
    rounded_rect(cr, -7, -10, 14, 20, 2);
    cairo_restore(cr);
    stroke(2);
    cairo_save(cr);
    cairo_translate(cr, CX + 5, CY + 1);
    cairo_rotate(cr, 0.2);
    rounded_rect(cr, -7, -10, 14, 20, 2);
    cairo_restore(cr);
    cairo_fill(cr);
  } else if (type == "words") {  // a letter tile
    rounded_rect(cr, CX - 12, CY - 12, 24, 24, 3.5);
    stroke(2.2);
    text_centered(cr, "W", CX, CY, 15, "Lato", true);
  } else if (type == "numbers") {  // plus and equals
    cairo_move_to(cr, CX - 14, CY);
    cairo_line_to(cr, CX - 2, CY);
    cairo_move_to(cr, CX - 8, CY - 6);
    cairo_line_to(cr, CX - 8, CY + 6);
    cairo_move_to(cr, CX + 3, CY - 3.5);
    cairo_line_to(cr, CX + 14, CY - 3.5);
    cairo_move_to(cr, CX + 3, CY + 3.5);
    cairo_line_to(cr, CX + 14, CY + 3.5);
    stroke(3);
  } else if (type == "wordshapes") {  // two letter pieces
    cairo_rectangle(cr, CX - 11, CY - 11, 10, 10);
    cairo_rectangle(cr, CX + 1, CY - 11, 10, 10);
    cairo_rectangle(cr, CX - 11, CY + 1, 10, 10);
    cairo_fill(cr);
    // Inset by half the line width, so the outlined square's outer size is 10, like the filled
    // ones.
    cairo_rectangle(cr, CX + 2, CY + 2, 8, 8);
    stroke(2);
  } else if (type == "memory2") {  // discs, one turned
    for (int i = 0; i < 2; ++i) {
      cairo_save(cr);
      cairo_translate(cr, CX + (i ? 6 : -6), CY + (i ? 5 : -5));
      cairo_scale(cr, 1, 0.7);
      cairo_arc(cr, 0, 0, 8, 0, 2 * PI);
      cairo_restore(cr);
      if (i) cairo_fill(cr); else stroke(2);
    }
  } else if (type == "planning") {  // a tray, a block and the ball
    rounded_rect(cr, CX - 13, CY - 13, 26, 26, 3);
    stroke(2);
    cairo_rectangle(cr, CX - 8, CY + 2, 12, 6);
    cairo_fill(cr);
    cairo_arc(cr, CX + 6, CY - 6, 3.2, 0, 2 * PI);
    cairo_fill(cr);
  } else if (type == "sets") {  // three different shapes
    cairo_arc(cr, CX - 10, CY, 4, 0, 2 * PI);
    cairo_fill(cr);
    polygon(cr, {{CX, CY - 4.5}, {CX + 4.8, CY + 4}, {CX - 4.8, CY + 4}});
    cairo_fill(cr);
    cairo_rectangle(cr, CX + 6.5, CY - 3.8, 7.6, 7.6);
    stroke(1.8);
  }
}

void emblem(cairo_t* cr, const std::string& type) {
  // Struck into the metal: a light edge below, the ink above.
  // Each layer is drawn opaque into a group, so overlapping strokes keep one tone.
  auto layer = [&](Rgb c, double alpha, double dx, double dy) {
    // Pushing the group saves the drawing state and popping restores it, so neither the offset nor
    // the colour carries into the next layer.
    cairo_push_group(cr);
    cairo_translate(cr, dx, dy);
    set_color(cr, c);
    emblem_shape(cr, type);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  };
  // The white copy goes first, shifted right and down; the ink then covers all but a thin sliver
  // of it.
  layer({1, 1, 1}, 0.45, 0.5, 0.7);
  layer(INK, 0.62, 0, 0);
}

}  // namespace

// Writes 3 discs and 13 emblems at 2 sizes, 32 files. Levels and types share the "medal_" prefix,
// so their names must stay distinct.
ART_PRODUCT(menu_medals) {
  struct Level {
    const char* name;
    Rgb metal, ribbon;
  };
  const Level levels[] = {{"bronze", BRONZE, PINK},
                          {"silver", SILVER, SKY},
                          {"gold", GOLD, lighten(JADE, 0.1)}};
  // Each name serves as both file name and branch key in emblem_shape; a new one needs a branch
  // there, or its picture comes out empty.
  const char* types[] = {"shapes",   "patterns", "spatial",    "logic",    "overall",  "memory", "words",
                         "numbers",  "wordshapes", "overall2", "memory2", "planning", "sets"};
  for (int size : {40, 90}) {
    // Dividing by 90.0 keeps the fraction: 40 gives 0.444, so the disc's radius of 27 becomes 12.
    // Line widths shrink with it.
    const double s = size / 90.0;
    const std::string suffix = "." + std::to_string(size) + ".png";
    for (const Level& l : levels)
      draw_png(ctx, "graphics/medals/medal_" + std::string(l.name) + suffix, size, size, [&](cairo_t* cr) {
        cairo_scale(cr, s, s);
        medal_disc(cr, l.metal, l.ribbon);
      });
    for (const char* t : types)
      draw_png(ctx, "graphics/medals/medal_" + std::string(t) + suffix, size, size, [&](cairo_t* cr) {
        cairo_scale(cr, s, s);
        emblem(cr, t);
      });
  }
}
