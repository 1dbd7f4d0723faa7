#pragma once
// The shared look of every image: a calm, soft, paper-and-wood style. Every art file draws
// with these helpers so that the app reads as one hand.
//
// Units: every helper works in the caller's user units (the points of the plain file; the
// context given to a DrawFn is already scaled for @2x / @4x). Pixel-level textures are
// computed at the device's real resolution from point coordinates, so a texture looks the
// same at 1x, 2x and 4x, only sharper. Everything is deterministic: the same seed gives the
// same picture on every run and in every thread (no hidden static state).
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art::style {

// ---------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------

// An RGB colour with components in [0, 1].
struct Rgb {
  double r = 0, g = 0, b = 0;
};
// A colour with alpha (not premultiplied), components in [0, 1].
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

// From 0..255 components.
constexpr Rgb rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// The palette. Paper and ink are warm; tints are soft; wood runs from honey to walnut.
constexpr Rgb PAPER_CREAM = rgb255(246, 239, 224);  // the paper of cards, dialogs, the menu
constexpr Rgb PAPER_WARM = rgb255(238, 226, 203);   // shaded paper, edges of cards
constexpr Rgb PAPER_SHADE = rgb255(214, 198, 172);  // paper in shadow, fibres
constexpr Rgb IVORY = rgb255(250, 246, 236);        // ivory pieces, highlights
constexpr Rgb INK_BROWN = rgb255(92, 64, 46);       // text and line work ("brown")
constexpr Rgb INK_SOFT = rgb255(140, 112, 90);      // secondary text, faint lines
constexpr Rgb INK_DARK = rgb255(54, 38, 28);        // the darkest ink, shadows of ink
constexpr Rgb PINK_TINT = rgb255(250, 180, 170);    // the soft pink the buttons are tinted with
constexpr Rgb PINK_DEEP = rgb255(214, 120, 122);    // blossoms, stamps
constexpr Rgb JADE = rgb255(96, 160, 132);          // jade pieces, accents
constexpr Rgb JADE_DARK = rgb255(52, 110, 88);
constexpr Rgb JADE_LIGHT = rgb255(170, 212, 188);
constexpr Rgb WOOD_LIGHT = rgb255(205, 160, 110);   // honey wood
constexpr Rgb WOOD_MID = rgb255(160, 110, 70);      // oak
constexpr Rgb WOOD_DARK = rgb255(100, 62, 38);      // walnut
constexpr Rgb WOOD_DEEP = rgb255(62, 38, 24);       // the darkest grain
constexpr Rgb BAMBOO_LIGHT = rgb255(222, 200, 146);
constexpr Rgb BAMBOO_DARK = rgb255(168, 138, 82);
constexpr Rgb LEAF_GREEN = rgb255(112, 146, 92);
constexpr Rgb MOSS_GREEN = rgb255(78, 110, 70);
constexpr Rgb SAND = rgb255(226, 216, 194);
constexpr Rgb STONE_GREY = rgb255(150, 146, 138);
constexpr Rgb SHADOW = rgb255(40, 28, 20);          // the colour of every drop shadow

// Linear blend: t = 0 gives a, t = 1 gives b.
Rgb mix(Rgb a, Rgb b, double t);
// Multiplies the colour by f (f < 1 darker), clamped to [0, 1].
Rgb shade(Rgb c, double f);
// Moves the colour towards white by t in [0, 1].
Rgb lighten(Rgb c, double t);
// Sets the source colour of cr.
void set_color(cairo_t* cr, Rgb c, double alpha = 1.0);

// ---------------------------------------------------------------------------------------
// Randomness and noise
// ---------------------------------------------------------------------------------------

// A small deterministic random generator (splitmix64); copyable, no global state.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next();
  // Uniform in [0, 1).
  double uniform();
  // Uniform in [lo, hi).
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  // Uniform whole number in [0, n) (0 when n <= 0).
  int below(int n);
  // Standard normal (mean 0, deviation 1).
  double normal();
  // True with probability p.
  bool chance(double p) { return uniform() < p; }

 private:
  uint64_t state_;
};

// Smooth value noise in [0, 1] at point (x, y), one lattice cell per unit; the same seed
// gives the same field.
double value_noise(double x, double y, uint32_t seed);
// Fractal sum of `octaves` value-noise layers, each twice as fine and half as strong,
// normalised to [0, 1]. `scale` is the size in points of the coarsest feature.
double fbm(double x, double y, double scale, int octaves, uint32_t seed);
// A hash of a lattice point in [0, 1] (white noise, for per-grain speckle).
double hash01(int64_t x, int64_t y, uint32_t seed);
// Value noise whose lattice repeats every `wrap_x` / `wrap_y` cells (0: no repeat): for
// textures that tile.
double value_noise_wrap(double x, double y, uint32_t seed, int wrap_x, int wrap_y);
// fbm that repeats every `period_x` / `period_y` points (0: no repeat); the feature size
// is rounded so that a whole number of cells fits the period.
double fbm_tiled(double x, double y, double scale, int octaves, uint32_t seed, double period_x, double period_y);

// Pixels per user unit of cr (1, 2 or 4 inside a DrawFn; more when the caller scaled).
double device_scale(cairo_t* cr);

// Paints a computed texture over the rectangle (x, y, w, h) in user units: `fn` is called
// once per device pixel with the pixel centre's user coordinates and returns its colour.
// The result is composited with OVER at the current clip. Use for grain, noise, terrain.
void paint_pixels(cairo_t* cr, double x, double y, double w, double h,
                  const std::function<Rgba(double ux, double uy)>& fn);

// ---------------------------------------------------------------------------------------
// Paths and shapes
// ---------------------------------------------------------------------------------------

// Adds a rounded rectangle to the path (r is clamped to half the smaller side).
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
// Adds a slightly irregular, hand-cut rounded rectangle (edges wobble by up to `wobble`).
void hand_rect(cairo_t* cr, double x, double y, double w, double h, double r, double wobble, uint32_t seed);
// Adds a smooth closed blob around (cx, cy): a circle of radius r whose radius varies by
// up to `irregularity` (0..1 of r), with `lobes` gentle bumps.
void blob(cairo_t* cr, double cx, double cy, double r, double irregularity, int lobes, uint32_t seed);

// ---------------------------------------------------------------------------------------
// Shadows and light
// ---------------------------------------------------------------------------------------

// A soft drop shadow of the shape that `shape` adds to the path (called on a scratch
// context with the same transform), offset by (dx, dy), blurred by `blur` user units and
// drawn in `color` at `alpha`. Draw it before the shape itself.
void soft_shadow(cairo_t* cr, const std::function<void(cairo_t*)>& shape, double dx, double dy, double blur,
                 double alpha, Rgb color = SHADOW);
// A soft shadow of whatever `paint` draws (in any colour, fills or strokes) inside the box
// (x, y, w, h): the drawing's coverage blurred by `blur` user units and painted in `color`
// at `alpha`, without offset. For shadows of several shapes or of line work.
void soft_shadow_of(cairo_t* cr, double x, double y, double w, double h, const std::function<void(cairo_t*)>& paint,
                    double blur, double alpha, Rgb color = SHADOW);
// An inner glow or shade along the inside edge of the current shape: `shape` adds the path,
// `width` is how far in it fades, drawn in `color` at `alpha`.
void inner_shade(cairo_t* cr, const std::function<void(cairo_t*)>& shape, double width, double alpha,
                 Rgb color = SHADOW);
// Darkens the edges of the rectangle softly (strength 0..1: the corners' darkening).
void vignette(cairo_t* cr, double x, double y, double w, double h, double strength, Rgb color = SHADOW);
// A gentle top-left light: a radial highlight over the rectangle (alpha at its brightest).
void soft_light(cairo_t* cr, double x, double y, double w, double h, double alpha);

// ---------------------------------------------------------------------------------------
// Materials
// ---------------------------------------------------------------------------------------

// Paper over the rectangle: `base` colour with fine grain, soft cloudy blotches, fibres and
// (vignette > 0) darker edges. `seed` picks the sheet. Opaque.
void paper(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, Rgb base = PAPER_CREAM,
           double vignette_strength = 0.25);
// Scattered paper fibres (short curved hairs) over the rectangle; `density` per 1000 sq pt.
void paper_fibres(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, double density = 1.0,
                  Rgb color = PAPER_SHADE, double alpha = 0.35);
// Fine grain only (for tinting another surface): lightens and darkens by up to `amount`.
void grain(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, double amount = 0.04);

// Wood over the rectangle: planks `plank` points wide along x (horizontal = true: boards
// run left to right) with grain lines, knots and slight plank-to-plank colour changes.
// plank <= 0: one piece of wood without seams. Opaque.
struct WoodStyle {
  Rgb light = WOOD_LIGHT;
  Rgb dark = WOOD_MID;
  double plank = 0;          // plank width in points (0: no seams)
  bool horizontal = true;    // grain direction
  double grain_scale = 1.0;  // >1 coarser grain
  double knots = 0.3;        // expected knots per 10,000 sq pt
  // > 0: the texture tiles with this period along the grain (the rectangle's length along
  // the grain should equal it, and its width across should be a whole number of planks).
  double period = 0;
};
void wood(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, const WoodStyle& style = {});

// ---------------------------------------------------------------------------------------
// Cards and strokes
// ---------------------------------------------------------------------------------------

// A rounded paper card: soft shadow, paper fill, a faint lighter rim and darker inner edge.
struct CardStyle {
  Rgb base = PAPER_CREAM;
  double radius = 8;
  double shadow_alpha = 0.35;
  double shadow_blur = 5;
  double shadow_dx = 1.5, shadow_dy = 2.5;
  double vignette = 0.2;
};
void card(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, const CardStyle& style = {});

// A brush stroke through `pts` (at least two points, in user units): a smooth curve whose
// width swells to `width` in the middle and tapers at both ends, with dry-brush streaks.
struct Pt {
  double x = 0, y = 0;
};
void brush_stroke(cairo_t* cr, const std::vector<Pt>& pts, double width, Rgb color, double alpha, uint32_t seed);
// A soft ink dot (a round brush press) of radius r.
void ink_dot(cairo_t* cr, double cx, double cy, double r, Rgb color, double alpha, uint32_t seed);

// ---------------------------------------------------------------------------------------
// Text (Cairo toy text in the Lato family)
// ---------------------------------------------------------------------------------------

// Faces: "Lato Hairline", "Lato Thin", "Lato Light", "Lato", "Lato Medium", "Lato Bold".
constexpr const char* FACE_HAIRLINE = "Lato Hairline";
constexpr const char* FACE_LIGHT = "Lato Light";
constexpr const char* FACE_REGULAR = "Lato";
constexpr const char* FACE_BOLD = "Lato Bold";

enum class Align { Left, Centre, Right };
// Draws `text` with its baseline-centre (Align::Centre), left or right end at (x, y), at
// `size` user units, in `color` at `alpha`. The vertical position is the optical middle
// of lower-case letters when `middle` is true, else the baseline.
void text(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb color, double alpha = 1.0,
          const char* face = FACE_LIGHT, Align align = Align::Centre, bool middle = true);
// The advance width of `text` at `size` in `face`.
double text_width(cairo_t* cr, const std::string& text, double size, const char* face = FACE_LIGHT);
// Text with a faint letterpress look: a light 0.5 pt offset copy under the ink.
void pressed_text(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb color,
                  double alpha = 1.0, const char* face = FACE_LIGHT, Align align = Align::Centre);

}  // namespace art::style
