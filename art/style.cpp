// The shared look: colours, noise, textures, shadows, cards, strokes and text.
#include "art/style.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace art::style {

namespace {

constexpr double PI = 3.14159265358979323846;

// A NaN fails both comparisons and comes back unchanged; anything else ends in 0..1.
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Eased step from 0 at a to 1 at b, flat at both ends. It divides by b - a, so the two must
// differ. With a = 0.55, b = 0.8 and x = 0.675, t is 0.5 and the result is 0.5.
double smoothstep(double a, double b, double x) {
  double t = clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

// These deleters let the early returns in masked_paint and paint_pixels release their cairo
// objects; unique_ptr skips the call for a null pointer.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;

// A rectangle in device pixels.
struct DevRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
  // A default DevRect is empty, so device_box returns {} to mean "nothing to draw" and its callers
  // test for that before making a surface.
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The device-pixel box covering a user rectangle, cut to the current clip.
DevRect device_box(cairo_t* cr, double x, double y, double w, double h, double pad_user = 0, bool clip = true) {
  // pad_user widens the rectangle on each side in user units. Pass clip = false when a blur must
  // see content beyond the clip, since what lies outside the box counts as blank.
  double cx0, cy0, cx1, cy1;
  if (clip) {
    // cairo reports the clip in user space, so the cut is made before the corners are transformed.
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    double nx0 = std::max(x - pad_user, cx0), ny0 = std::max(y - pad_user, cy0);
    double nx1 = std::min(x + w + pad_user, cx1), ny1 = std::min(y + h + pad_user, cy1);
    if (nx1 <= nx0 || ny1 <= ny0) return {};
    // The padding is already in the cut rectangle; clearing pad_user keeps it from being added a
    // second time below.
    x = nx0, y = ny0, w = nx1 - nx0, h = ny1 - ny0, pad_user = 0;
  }
  // All four corners are transformed because under a rotation any of them can be the outermost
  // one.
  double xs[4] = {x - pad_user, x + w + pad_user, x - pad_user, x + w + pad_user};
  double ys[4] = {y - pad_user, y - pad_user, y + h + pad_user, y + h + pad_user};
  double mnx = 1e18, mny = 1e18, mxx = -1e18, mxy = -1e18;
  for (int i = 0; i < 4; ++i) {
    double dx = xs[i], dy = ys[i];
    cairo_user_to_device(cr, &dx, &dy);
    mnx = std::min(mnx, dx), mny = std::min(mny, dy), mxx = std::max(mxx, dx), mxy = std::max(mxy, dy);
  }
  // Rounding outward keeps partly covered pixels: a span from 10.2 to 20.1 becomes 10 to 21.
  DevRect r{static_cast<int>(std::floor(mnx)), static_cast<int>(std::floor(mny)), static_cast<int>(std::ceil(mxx)),
            static_cast<int>(std::ceil(mxy))};
  // Never allocate absurd scratch surfaces.
  if (r.w() > 16384 || r.h() > 16384) return {};
  return r;
}

// Separable box blur, three passes (close to a Gaussian of deviation sigma).
void blur_a8(std::vector<float>& buf, int w, int h, double sigma) {
  // A blur this small would hardly show, and the smallest window used below is already three
  // pixels wide, so the buffer is left as it is.
  if (sigma < 0.3) return;
  // Three passes of a box n wide have a variance of (n * n - 1) / 4; solving that for sigma gives
  // this width. For sigma 4 it is sqrt(65), rounded to 8, so r is 4 and the real window 2r + 1 =
  // 9.
  int box = static_cast<int>(std::lround(std::sqrt(4 * sigma * sigma + 1)));
  int r = std::max(1, box / 2);
  // One scratch line serves rows and columns, hence the longer side. The pass writes over its
  // input, so it needs this copy to subtract the old values later.
  std::vector<float> tmp(std::max(w, h));
  auto pass = [&](float* line, int n, int stride) {
    // Running sum with clamped edges of zero.
    double sum = 0;
    for (int i = 0; i < n; ++i) tmp[i] = line[i * stride];
    // The window around pixel 0. Samples outside the line count as zero, so anything touching the
    // border fades there; callers pad their boxes to give the blur room.
    for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? tmp[i] : 0;
    double inv = 1.0 / (2 * r + 1);
    for (int i = 0; i < n; ++i) {
      line[i * stride] = static_cast<float>(sum * inv);
      // Slides the window from i to i + 1 by adding one sample and dropping one, after the result
      // for i is stored. The cost per pixel does not depend on the radius.
      int add = i + r + 1, sub = i - r;
      sum += (add < n ? tmp[add] : 0) - (sub >= 0 ? tmp[sub] : 0);
    }
  };
  for (int k = 0; k < 3; ++k) {
    for (int y = 0; y < h; ++y) pass(&buf[static_cast<size_t>(y) * w], w, 1);
    // A column is the same pass with a stride of one row.
    for (int x = 0; x < w; ++x) pass(&buf[x], h, w);
  }
}

// Renders `shape` filled into an alpha mask over the device box, runs fn on the float
// buffer, and masks `color` through it onto cr.
void masked_paint(cairo_t* cr, const DevRect& box, const std::function<void(cairo_t*)>& draw,
                  const std::function<void(std::vector<float>&, int, int)>& process, Rgb color, double alpha) {
  if (box.empty()) return;
  SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, box.w(), box.h()));
  if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return;
  {
    // The inner scope destroys this context before the pixels are read. The mask holds alpha only,
    // so the colours set by draw do not matter, just its coverage.
    CairoPtr m(cairo_create(mask.get()));
    cairo_matrix_t mat;
    cairo_get_matrix(cr, &mat);
    // Device space of the scratch surface starts at the box's corner.
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, -box.x0, -box.y0);
    // The order matters: first cr's user-to-device transform, then the shift. draw can so use the
    // same user coordinates as on cr, and with box.x0 = 100 device column 103 lands in column 3 of
    // the mask.
    cairo_matrix_multiply(&mat, &mat, &shift);
    cairo_set_matrix(m.get(), &mat);
    draw(m.get());
  }
  // cairo needs a flush before its pixels are touched directly and the mark_dirty call below after
  // they have been changed.
  cairo_surface_flush(mask.get());
  unsigned char* data = cairo_image_surface_get_data(mask.get());
  // Rows of the surface may be padded, so it is indexed by stride, while buf is packed at box.w()
  // per row.
  int stride = cairo_image_surface_get_stride(mask.get());
  // Working in floats keeps the repeated blur passes from rounding to whole bytes each time.
  std::vector<float> buf(static_cast<size_t>(box.w()) * box.h());
  for (int y = 0; y < box.h(); ++y)
    for (int x = 0; x < box.w(); ++x) buf[static_cast<size_t>(y) * box.w() + x] = data[y * stride + x] / 255.0f;
  process(buf, box.w(), box.h());
  for (int y = 0; y < box.h(); ++y)
    for (int x = 0; x < box.w(); ++x)
      data[y * stride + x] =
          static_cast<unsigned char>(std::lround(clamp01(buf[static_cast<size_t>(y) * box.w() + x]) * 255));
  cairo_surface_mark_dirty(mask.get());
  cairo_save(cr);
  // The box is in device pixels, so the mask is laid down one to one with no transform. The clip
  // on cr still applies, which inner_shade relies on.
  cairo_identity_matrix(cr);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
  cairo_mask_surface(cr, mask.get(), box.x0, box.y0);
  cairo_restore(cr);
}

// User-space extents of the path a shape function adds.
void shape_extents(cairo_t* cr, const std::function<void(cairo_t*)>& shape, double* x0, double* y0, double* x1,
                   double* y1) {
  cairo_save(cr);
  // cairo_save does not cover the current path, so it is cleared by hand before and after. A path
  // the caller has begun is lost, so the effects that measure a shape must run before the caller
  // builds one.
  cairo_new_path(cr);
  shape(cr);
  // An empty shape gives all zeros, which callers catch with x1 <= x0.
  cairo_fill_extents(cr, x0, y0, x1, y1);
  cairo_new_path(cr);
  cairo_restore(cr);
}

}  // namespace

// --- colours -------------------------------------------------------------------------

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// f above 1 brightens, with each channel held at 1. mix has no such limit and extrapolates when t
// leaves 0..1.
Rgb shade(Rgb c, double f) { return {clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f)}; }
Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, clamp01(t)); }
void set_color(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// --- randomness ----------------------------------------------------------------------

uint64_t Rng::next() {
  // The state moves by a fixed odd step, so it passes through all 2^64 values before repeating.
  // The lines below only scramble a copy, which makes the sequence depend on state_ alone.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result can be
// 0 but never 1.
double Rng::uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
// As uniform() stays below 1, the result is at most n - 1: n = 2 and a draw of 0.7 give 1. For n
// <= 0 nothing is drawn, so the sequence does not advance.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(uniform() * n); }
double Rng::normal() {
  // Box-Muller transform of two uniform draws. The floor on u1 keeps the logarithm finite when
  // uniform() gives 0 and limits the result to about 7.4 deviations.
  double u1 = std::max(uniform(), 1e-12), u2 = uniform();
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * PI * u2);
}

// A hash without state: the same cell and seed give the same value in [0, 1) whatever the call
// order. Neighbouring noise cells rely on this to agree on their shared corners. Negative
// coordinates wrap to unsigned and work as well.
double hash01(int64_t x, int64_t y, uint32_t seed) {
  uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B185EBCA87ull ^ static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
               (static_cast<uint64_t>(seed) + 0x165667B19E3779F9ull) * 0xD6E8FEB86659FD93ull;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return (h >> 11) * (1.0 / 9007199254740992.0);
}

// Blends the hashed values at the four corners of the cell around (x, y), so the result stays
// within the range of hash01 and is continuous across cells.
double value_noise(double x, double y, uint32_t seed) {
  // floor, not a plain cast, keeps cells even across zero: x = -0.3 lies in cell -1 at 0.7, where
  // a cast would give cell 0 and a negative fraction.
  double fx = std::floor(x), fy = std::floor(y);
  int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
  double tx = x - fx, ty = y - fy;
  // Eases the blend so that its slope is zero at cell borders and the lattice does not show as
  // creases. A fraction of 0.25 becomes 0.0625 * 2.5 = 0.156.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
  double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// value_noise with its lattice repeating every wrap_x by wrap_y cells; 0 or less leaves that axis
// unwrapped.
double value_noise_wrap(double x, double y, uint32_t seed, int wrap_x, int wrap_y) {
  double fx = std::floor(x), fy = std::floor(y);
  int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
  double tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // % keeps the sign in C++, so the second step brings negatives back into range: with wrap_x = 4,
  // cell -1 becomes 3. The right neighbour of cell 3 becomes cell 0, which is what closes the
  // seam.
  auto wx = [wrap_x](int64_t v) { return wrap_x > 0 ? ((v % wrap_x) + wrap_x) % wrap_x : v; };
  auto wy = [wrap_y](int64_t v) { return wrap_y > 0 ? ((v % wrap_y) + wrap_y) % wrap_y : v; };
  double a = hash01(wx(ix), wy(iy), seed), b = hash01(wx(ix + 1), wy(iy), seed);
  double c = hash01(wx(ix), wy(iy + 1), seed), d = hash01(wx(ix + 1), wy(iy + 1), seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Octaves of wrapped noise that repeat exactly over period_x and period_y; a period of 0 leaves
// that axis free.
double fbm_tiled(double x, double y, double scale, int octaves, uint32_t seed, double period_x, double period_y) {
  double sum = 0, amp = 1, norm = 0, s = std::max(scale, 1e-6);
  for (int o = 0; o < octaves; ++o) {
    // Noise tiles only when a whole number of cells fits the period, so the scale is bent to the
    // nearest fit. A period of 200 at scale 60 gets 3 cells, and the next octave, at 30, gets 7.
    int cx = period_x > 0 ? std::max(1, static_cast<int>(std::lround(period_x / s))) : 0;
    int cy = period_y > 0 ? std::max(1, static_cast<int>(std::lround(period_y / s))) : 0;
    double fx = cx ? cx / period_x : 1 / s, fy = cy ? cy / period_y : 1 / s;
    sum += amp * value_noise_wrap(x * fx, y * fy, seed + o * 101, cx, cy);
    norm += amp;
    amp *= 0.5;
    s /= 2;
  }
  // Dividing by the sum of the weights, 1.75 for three octaves, brings the result back to 0..1.
  // With no octaves it is the neutral 0.5.
  return norm > 0 ? sum / norm : 0.5;
}

double fbm(double x, double y, double scale, int octaves, uint32_t seed) {
  double sum = 0, amp = 1, norm = 0, f = 1.0 / std::max(scale, 1e-6);
  for (int o = 0; o < octaves; ++o) {
    // Each octave has its own seed and a shifted lattice; without the shift the cell corners of
    // all octaves would coincide at the origin.
    sum += amp * value_noise(x * f + o * 17.3, y * f - o * 9.1, seed + o * 101);
    norm += amp;
    amp *= 0.5;
    f *= 2;
  }
  return norm > 0 ? sum / norm : 0.5;
}

// Device pixels per user unit, measured along the x axis. The distance transform leaves out
// translation, and hypot keeps the result right under rotation.
double device_scale(cairo_t* cr) {
  double dx = 1, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  return std::hypot(dx, dy);
}

// Calls fn once per device pixel inside the rectangle and the clip. fn gets user coordinates, so a
// pattern stays in place when the clip changes and gains detail, not size, at a higher resolution.
void paint_pixels(cairo_t* cr, double x, double y, double w, double h,
                  const std::function<Rgba(double ux, double uy)>& fn) {
  DevRect box = device_box(cr, x, y, w, h);
  if (box.empty()) return;
  SurfacePtr surf(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w(), box.h()));
  if (cairo_surface_status(surf.get()) != CAIRO_STATUS_SUCCESS) return;
  cairo_surface_flush(surf.get());
  unsigned char* data = cairo_image_surface_get_data(surf.get());
  int stride = cairo_image_surface_get_stride(surf.get());
  cairo_matrix_t inv;
  cairo_get_matrix(cr, &inv);
  if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return;
  for (int j = 0; j < box.h(); ++j) {
    auto* row = reinterpret_cast<uint32_t*>(data + j * stride);
    for (int i = 0; i < box.w(); ++i) {
      // Samples at the pixel's centre, so points just outside the rectangle can occur where the
      // box was rounded outward. fn must cope with them.
      double ux = box.x0 + i + 0.5, uy = box.y0 + j + 0.5;
      cairo_matrix_transform_point(&inv, &ux, &uy);
      Rgba c = fn(ux, uy);
      double a = clamp01(c.a);
      // ARGB32 wants colour already multiplied by alpha. Pure red at alpha 0.25 is stored as 64 in
      // both the alpha and the red byte. As v is clamped first, no channel can exceed its alpha.
      auto ch = [a](double v) { return static_cast<uint32_t>(std::lround(clamp01(v) * a * 255)); };
      row[i] = (static_cast<uint32_t>(std::lround(a * 255)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
    }
  }
  cairo_surface_mark_dirty(surf.get());
  cairo_save(cr);
  cairo_new_path(cr);
  // The clip is set while the user transform still holds; it trims the pixels that the
  // outward-rounded box has beyond the rectangle. Only then does the matrix become identity, to
  // place the surface pixel for pixel.
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, surf.get(), box.x0, box.y0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// --- paths ---------------------------------------------------------------------------

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is held to half the shorter side so that the corner arcs cannot overlap: 100 by 30
  // with r = 20 uses 15.
  r = std::max(0.0, std::min(r, std::min(w, h) / 2));
  // Without a new sub-path, cairo_arc would draw a line from the current point to the first
  // corner. The function only adds to the path; filling or stroking is left to the caller.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
  cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
  cairo_close_path(cr);
}

void hand_rect(cairo_t* cr, double x, double y, double w, double h, double r, double wobble, uint32_t seed) {
  r = std::max(0.0, std::min(r, std::min(w, h) / 2));
  // Walk the rounded rectangle's outline and push each point out or in along its normal.
  std::vector<Pt> pts;
  const int per_side = 24, per_corner = 8;
  auto add = [&](double px, double py, double nx, double ny) {
    // Steps of 0.37 put two or three points in each noise cell, so the offset drifts along the
    // outline instead of jittering. It stays within wobble on either side.
    double t = pts.size() * 0.37;
    double off = (value_noise(t, 0.5, seed) - 0.5) * 2 * wobble;
    pts.push_back({px + nx * off, py + ny * off});
  };
  auto corner = [&](double cx, double cy, double a0) {
    // Corners and sides stop one step short of their end; the next piece starts on that very
    // point, so none is doubled.
    for (int i = 0; i < per_corner; ++i) {
      double a = a0 + (PI / 2) * i / per_corner;
      add(cx + r * std::cos(a), cy + r * std::sin(a), std::cos(a), std::sin(a));
    }
  };
  for (int i = 0; i < per_side; ++i) add(x + r + (w - 2 * r) * i / per_side, y, 0, -1);
  corner(x + w - r, y + r, -PI / 2);
  for (int i = 0; i < per_side; ++i) add(x + w, y + r + (h - 2 * r) * i / per_side, 1, 0);
  corner(x + w - r, y + h - r, 0);
  for (int i = 0; i < per_side; ++i) add(x + w - r - (w - 2 * r) * i / per_side, y + h, 0, 1);
  corner(x + r, y + h - r, PI / 2);
  for (int i = 0; i < per_side; ++i) add(x, y + h - r - (h - 2 * r) * i / per_side, -1, 0);
  corner(x + r, y + r, PI);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  cairo_close_path(cr);
}

void blob(cairo_t* cr, double cx, double cy, double r, double irregularity, int lobes, uint32_t seed) {
  // A local generator makes the outline depend on the arguments alone. soft_shadow and inner_shade
  // run a shape function more than once and need the same path each time.
  Rng rng(seed);
  std::vector<double> phase(4), amp(4);
  // Higher waves get smaller amplitudes. Together they reach at most 1 + 1/2 + 1/3 + 1/4 = 2.08,
  // so an irregularity of 0.12 moves the radius by no more than 12.5%.
  for (int k = 0; k < 4; ++k) phase[k] = rng.range(0, 2 * PI), amp[k] = rng.range(0.3, 1.0) / (k + 1);
  const int n = 96;
  cairo_new_sub_path(cr);
  for (int i = 0; i <= n; ++i) {
    double a = 2 * PI * i / n;
    double d = 0;
    // Whole-number frequencies make the radius at a full turn equal to that at angle 0, so the
    // outline closes without a step.
    for (int k = 0; k < 4; ++k) d += amp[k] * std::sin(a * (std::max(1, lobes) + k) + phase[k]);
    double rr = r * (1 + irregularity * d * 0.5);
    double px = cx + rr * std::cos(a), py = cy + rr * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, px, py);
    else
      cairo_line_to(cr, px, py);
  }
  cairo_close_path(cr);
}

// --- shadows and light ---------------------------------------------------------------

void soft_shadow(cairo_t* cr, const std::function<void(cairo_t*)>& shape, double dx, double dy, double blur,
                 double alpha, Rgb color) {
  double x0, y0, x1, y1;
  shape_extents(cr, shape, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return;
  // Room for the blur to fade out. With blur 6 at two pixels per unit, sigma is 6 pixels and the
  // three passes reach 18, while the pad is 26.
  double pad = blur * 2 + 1;
  DevRect box = device_box(cr, x0 + dx, y0 + dy, x1 - x0, y1 - y0, pad);
  double sigma = blur * device_scale(cr) / 2;
  masked_paint(
      cr, box,
      [&](cairo_t* m) {
        // Only the scratch context is moved; the box was shifted by the same dx and dy above.
        cairo_translate(m, dx, dy);
        shape(m);
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        cairo_fill(m);
      },
      [&](std::vector<float>& buf, int w, int h) { blur_a8(buf, w, h, sigma); }, color, alpha);
}

void soft_shadow_of(cairo_t* cr, double x, double y, double w, double h, const std::function<void(cairo_t*)>& paint,
                    double blur, double alpha, Rgb color) {
  if (w <= 0 || h <= 0) return;
  // The rectangle gets no padding, so the caller must include room for the blur in it. The clip is
  // ignored to let content outside it still cast its share of shadow inside.
  DevRect box = device_box(cr, x, y, w, h, 0, false);
  double sigma = blur * device_scale(cr) / 2;
  masked_paint(
      cr, box,
      [&](cairo_t* m) {
        // A default for paint functions that set no source. Any colour they set counts through its
        // alpha only.
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        paint(m);
      },
      [&](std::vector<float>& buf, int bw, int bh) { blur_a8(buf, bw, bh, sigma); }, color, alpha);
}

void inner_shade(cairo_t* cr, const std::function<void(cairo_t*)>& shape, double width, double alpha, Rgb color) {
  double x0, y0, x1, y1;
  shape_extents(cr, shape, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return;
  double pad = width * 2 + 1;
  // The full padded box is needed even where the clip hides it: were it cut, the blur would find
  // blank instead of solid surroundings and the shade would thin out there.
  DevRect box = device_box(cr, x0, y0, x1 - x0, y1 - y0, pad, false);
  double sigma = width * device_scale(cr) / 2;
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  // Keeps the shade inside the shape; the blurred surroundings beyond its outline are discarded.
  cairo_clip(cr);
  masked_paint(
      cr, box,
      [&](cairo_t* m) {
        cairo_save(m);
        cairo_identity_matrix(m);
        // Fills the whole mask, then clears the shape out of it. Blurring lets the solid
        // surroundings leak into the hole, which gives a shade strongest at the rim and fading
        // inward.
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        cairo_paint(m);
        cairo_restore(m);
        shape(m);
        cairo_set_operator(m, CAIRO_OPERATOR_CLEAR);
        cairo_fill(m);
      },
      [&](std::vector<float>& buf, int w, int h) { blur_a8(buf, w, h, sigma); }, color, alpha);
  cairo_restore(cr);
}

void vignette(cairo_t* cr, double x, double y, double w, double h, double strength, Rgb color) {
  if (w <= 0 || h <= 0 || strength <= 0) return;
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, std::sqrt(2.0));
  cairo_pattern_add_color_stop_rgba(p, 0.0, color.r, color.g, color.b, 0);
  // Clear up to 0.55 of the way to a corner. The middle of a side lies at 1 / sqrt(2) = 0.71,
  // between this stop and the next, and gets about 0.24 of strength; the corners get all of it.
  cairo_pattern_add_color_stop_rgba(p, 0.55, color.r, color.g, color.b, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.85, color.r, color.g, color.b, strength * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1.0, color.r, color.g, color.b, strength);
  cairo_matrix_t m;
  // A pattern matrix maps user space to pattern space. The translation acts first, so the
  // rectangle's centre goes to the origin, its sides to 1 and its corners to sqrt(2), the
  // gradient's radius. The glow so takes the rectangle's proportions.
  cairo_matrix_init_scale(&m, 2 / w, 2 / h);
  cairo_matrix_translate(&m, -(x + w / 2), -(y + h / 2));
  cairo_pattern_set_matrix(p, &m);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
}

void soft_light(cairo_t* cr, double x, double y, double w, double h, double alpha) {
  double r = std::hypot(w, h);
  // Centred towards the upper left and fading out over 0.8 of the diagonal: a 100 by 75 rectangle
  // gets a radius of 100. Both stops share one colour, so only the opacity changes.
  cairo_pattern_t* p = cairo_pattern_create_radial(x + w * 0.3, y + h * 0.2, 0, x + w * 0.3, y + h * 0.2, r * 0.8);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.96, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.96, 0);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
}

// --- materials -----------------------------------------------------------------------

void grain(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, double amount) {
  paint_pixels(cr, x, y, w, h, [&](double ux, double uy) {
    // Each speck is a half-unit square in user space, so its size follows the drawing's scale.
    double n = hash01(static_cast<int64_t>(std::floor(ux * 2)), static_cast<int64_t>(std::floor(uy * 2)), seed);
    double v = (n - 0.5) * 2;
    // Half the specks lighten and half darken on average, which leaves the overall tone about
    // level. For n = 0.8 and amount 0.05 the speck is white at 0.03.
    return v > 0 ? Rgba{1, 1, 1, v * amount} : Rgba{0, 0, 0, -v * amount};
  });
}

void paper_fibres(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, double density, Rgb color,
                  double alpha) {
  Rng rng(seed ^ 0xF1B3u);
  // The count follows the area: 200 by 100 at density 0.9 gives 18 fibres.
  int n = static_cast<int>(w * h / 1000.0 * density);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, w, h);
  // Fibres start inside the rectangle but can run past its edge.
  cairo_clip(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < n; ++i) {
    // The draws per fibre have a fixed order and number; adding or moving one changes every later
    // fibre for the same seed.
    double px = x + rng.uniform() * w, py = y + rng.uniform() * h;
    double len = rng.range(2, 9), a = rng.range(0, 2 * PI), bend = rng.range(-0.8, 0.8);
    // The midpoint pushed sideways by up to 1.2 units; used for both control points, it bends the
    // fibre into a simple arc.
    double mx = px + std::cos(a) * len / 2 + std::cos(a + PI / 2) * bend * 1.5;
    double my = py + std::sin(a) * len / 2 + std::sin(a + PI / 2) * bend * 1.5;
    cairo_move_to(cr, px, py);
    cairo_curve_to(cr, mx, my, mx, my, px + std::cos(a) * len, py + std::sin(a) * len);
    bool light = rng.chance(0.4);
    set_color(cr, light ? IVORY : color, alpha * rng.range(0.4, 1.0));
    cairo_set_line_width(cr, rng.range(0.18, 0.45));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void paper(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, Rgb base, double vignette_strength) {
  paint_pixels(cr, x, y, w, h, [&](double ux, double uy) {
    double cloud = fbm(ux, uy, 70, 3, seed) - 0.5;          // large soft blotches
    double mottle = fbm(ux, uy, 9, 2, seed + 7) - 0.5;      // pulp texture
    double fine = hash01(static_cast<int64_t>(std::floor(ux * 2.5)), static_cast<int64_t>(std::floor(uy * 2.5)),
                         seed + 13) - 0.5;                  // grain
    // Each noise is centred on zero, so the base colour stays the average. The three weights
    // together change the brightness by at most about 8% either way.
    double f = 1 + cloud * 0.07 + mottle * 0.05 + fine * 0.035;
    return Rgba{base.r * f, base.g * f, base.b * (f - cloud * 0.02), 1};
  });
  // The pixels above are opaque, so fibres and vignette have to come after them.
  paper_fibres(cr, x, y, w, h, seed, 0.9);
  if (vignette_strength > 0) vignette(cr, x, y, w, h, vignette_strength * 0.6, mix(PAPER_SHADE, WOOD_MID, 0.4));
}

void wood(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, const WoodStyle& st) {
  struct Knot {
    double u, v, r;
  };
  Rng rng(seed ^ 0x3C6Fu);
  // From here u runs along the grain and v across it, which lets one set of formulas serve both
  // directions.
  double along = st.horizontal ? w : h, across = st.horizontal ? h : w;
  const double period = st.period;
  std::vector<Knot> knots;
  // The random part turns a fraction into a chance: an expected 1.3 knots gives two in about 30%
  // of seeds and one otherwise.
  int n_knots = static_cast<int>(std::floor(w * h / 10000.0 * st.knots + rng.uniform()));
  for (int i = 0; i < n_knots; ++i)
    knots.push_back({rng.uniform() * along, rng.uniform() * across, rng.range(2.5, 6.0) * st.grain_scale});
  // Per-plank end joints (staggered) and tints.
  struct Plank {
    double tint, joint0, joint_len;
  };
  std::vector<Plank> planks;
  // The small subtraction stops rounding noise from adding a plank when the boards fit exactly.
  int n_planks = st.plank > 0 ? static_cast<int>(std::ceil(across / st.plank - 1e-9)) : 1;
  n_planks = std::max(1, n_planks);
  for (int i = 0; i < n_planks; ++i) {
    // In tiled wood a board is the whole period or half of it, so its joints fall in the same
    // places in each repeat.
    double len = period > 0 ? period / (1 + rng.below(2)) : rng.range(220, 420);
    planks.push_back({rng.range(-1, 1), rng.range(0, len), len});
  }
  const double gs = st.grain_scale;
  // Tiling is along the grain only; across it the noise never wraps.
  auto noise2 = [&](double u, double v, double scale, int oct, uint32_t s) {
    return period > 0 ? fbm_tiled(u, v, scale, oct, s, period, 0) : fbm(u, v, scale, oct, s);
  };
  // Pores are about 3 units long, adjusted to fit the period in whole cells: a period of 100 gives
  // 33 cells of 3.03.
  const int pore_cells = period > 0 ? std::max(1, static_cast<int>(std::lround(period / 3.0))) : 0;
  const double pore_w = period > 0 ? period / pore_cells : 3.0;
  paint_pixels(cr, x, y, w, h, [&](double ux, double uy) {
    double u = st.horizontal ? ux - x : uy - y;
    double v = st.horizontal ? uy - y : ux - x;
    // Pixel centres can lie just outside the rectangle, which would give plank -1 or n_planks; the
    // clamp keeps the index valid for planks[pi].
    int pi = st.plank > 0 ? std::clamp(static_cast<int>(std::floor(v / st.plank)), 0, n_planks - 1) : 0;
    double pv = st.plank > 0 ? v - pi * st.plank : v;
    uint32_t ps = seed + pi * 7919u;
    double uu = period > 0 ? u : u + pi * 137.0;
    double warp = (noise2(uu, v, 110 * gs, 3, ps) - 0.5) * 26 * gs;
    double knot_dark = 0;
    for (const Knot& k : knots) {
      double du = u - k.u;
      // Measures to the nearest repeat of the knot: with a period of 200, u = 195 and a knot at 5,
      // the distance 190 becomes -10.
      if (period > 0) du -= period * std::round(du / period);
      // Shrinking the distance along the grain stretches the knot to nearly three times its width.
      du *= 0.35;
      double dv = v - k.v;
      double d2 = (du * du + dv * dv) / (k.r * k.r);
      // Beyond four radii the bend has faded to almost nothing, so the exponentials are skipped.
      if (d2 < 16) {
        // The sign flips across the knot's axis, so the grain lines bend in opposite directions on
        // its two sides.
        warp += k.r * 2.2 * std::exp(-d2 * 0.5) * (dv >= 0 ? 1 : -1);
        knot_dark += std::exp(-d2 * 2.5);
      }
    }
    double ring = (v + warp) / (3.6 * gs);
    double fr = ring - std::floor(ring);
    // The band is zero at both ends of fr, so nothing jumps where one ring gives way to the next.
    double late = smoothstep(0.55, 0.8, fr) * (1 - smoothstep(0.85, 1.0, fr));  // dark late-wood band
    // The factor on v cancels down to a frequency of 1.4 / gs, which gives cells 45 * gs long but
    // only about 0.7 * gs wide.
    double streak = noise2(uu, v * 1.4 / gs * 45 * gs, 45 * gs, 1, ps + 3);      // long fibres
    int64_t pcell = static_cast<int64_t>(std::floor(uu / pore_w));
    // Wraps the pore index so that the pores on both sides of the tile's seam match.
    if (pore_cells) pcell = ((pcell % pore_cells) + pore_cells) % pore_cells;
    double pore = hash01(pcell, static_cast<int64_t>(std::floor(v * 3)), ps + 5);
    double coarse = noise2(uu, v, 60 * gs, 2, ps + 9);
    // The weights add up to 0.95, so plain grain seldom reaches the darkest tone, and knots are
    // added on top before clamping.
    double t = 0.42 * late + 0.22 * streak + 0.25 * coarse + 0.06 * pore;
    t = clamp01(t + knot_dark * 0.6);
    Rgb c = mix(st.light, st.dark, t);
    double f = 1 + planks[pi].tint * 0.07;
    if (st.plank > 0) {
      // Seams between boards and at the staggered board ends.
      double edge = std::min(pv, st.plank - pv);
      // A thin dark line inside a wider faint one. Right on a seam the factor is 1 - 0.45 - 0.08 =
      // 0.47; from 3 units away it is 1.
      f *= 1 - 0.45 * (1 - smoothstep(0.0, 0.9, edge)) - 0.08 * (1 - smoothstep(0.0, 3.0, edge));
      double jl = planks[pi].joint_len;
      double jp = std::fmod(u - planks[pi].joint0, jl);
      // fmod keeps the sign of its first argument, so positions before the first joint are moved
      // up into the range 0 to jl.
      if (jp < 0) jp += jl;
      double jd = std::min(jp, jl - jp);
      f *= 1 - 0.4 * (1 - smoothstep(0.0, 0.8, jd));
    }
    return Rgba{c.r * f, c.g * f, c.b * f, 1};
  });
}

// --- cards and strokes ---------------------------------------------------------------

void card(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, const CardStyle& st) {
  // One outline serves the shadow, the clip and the inner shade, so their edges coincide. The
  // steps run from back to front: the opaque paper covers the part of the shadow that lies under
  // the card.
  auto shape = [&](cairo_t* c) { rounded_rect(c, x, y, w, h, st.radius); };
  if (st.shadow_alpha > 0) soft_shadow(cr, shape, st.shadow_dx, st.shadow_dy, st.shadow_blur, st.shadow_alpha);
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  paper(cr, x, y, w, h, seed, st.base, st.vignette);
  cairo_restore(cr);
  inner_shade(cr, shape, std::min(w, h) * 0.04 + 1, 0.18, WOOD_MID);
  cairo_save(cr);
  cairo_new_path(cr);
  // Inset by half a unit, with the radius cut to match, so the 0.8 wide highlight lies just inside
  // the card's edge.
  rounded_rect(cr, x + 0.5, y + 0.5, w - 1, h - 1, std::max(0.0, st.radius - 0.5));
  set_color(cr, IVORY, 0.55);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

namespace {

// Catmull-Rom samples through the points, evenly spread in parameter.
std::vector<Pt> spline(const std::vector<Pt>& p, int per_segment) {
  std::vector<Pt> out;
  if (p.size() < 2) return out;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    // The curve needs a neighbour on either side of each segment; at the two ends the end point
    // itself stands in for the missing one.
    Pt p0 = i > 0 ? p[i - 1] : p[i], p1 = p[i], p2 = p[i + 1], p3 = i + 2 < p.size() ? p[i + 2] : p[i + 1];
    // t stops short of 1 because the next segment starts there, and the very last point is added
    // after the loop. Three points at 24 per segment give 49 samples.
    for (int s = 0; s < per_segment; ++s) {
      double t = static_cast<double>(s) / per_segment, t2 = t * t, t3 = t2 * t;
      out.push_back({0.5 * ((2 * p1.x) + (-p0.x + p2.x) * t + (2 * p0.x - 5 * p1.x + 4 * p2.x - p3.x) * t2 +
                            (-p0.x + 3 * p1.x - 3 * p2.x + p3.x) * t3),
                     0.5 * ((2 * p1.y) + (-p0.y + p2.y) * t + (2 * p0.y - 5 * p1.y + 4 * p2.y - p3.y) * t2 +
                            (-p0.y + 3 * p1.y - 3 * p2.y + p3.y) * t3)});
    }
  }
  out.push_back(p.back());
  return out;
}

}  // namespace

void brush_stroke(cairo_t* cr, const std::vector<Pt>& pts, double width, Rgb color, double alpha, uint32_t seed) {
  std::vector<Pt> s = spline(pts, 24);
  // Fewer than two points give an empty spline and draw nothing. The check also keeps n - 1 from
  // being zero below.
  if (s.size() < 2) return;
  size_t n = s.size();
  std::vector<double> wid(n);
  std::vector<Pt> nor(n);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / (n - 1);
    // A pressed start, a full belly and a long dry taper.
    double press = std::pow(std::sin(PI * std::min(1.0, t * 1.15 + 0.02)), 0.45);
    // The sine falls to zero at t = 0.85, so the 0.06 floor is what gives the last part of the
    // stroke its thin tail. The noise varies the width by up to 9%.
    wid[i] = width * 0.5 * std::max(0.06, press) * (1 + (value_noise(t * 6, 0.3, seed) - 0.5) * 0.18);
    const Pt& a = s[i > 0 ? i - 1 : 0];
    const Pt& b = s[i + 1 < n ? i + 1 : n - 1];
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // The unit normal comes from the two neighbouring samples. Where they coincide, as with
    // repeated points, a fixed direction avoids a division by zero.
    nor[i] = len > 0 ? Pt{-dy / len, dx / len} : Pt{0, 1};
  }
  cairo_save(cr);
  // The stroke is built in a group of its own, so the streaks erase paint from the stroke and not
  // from the picture beneath it.
  cairo_push_group(cr);
  cairo_new_path(cr);
  for (size_t i = 0; i < n; ++i) {
    double px = s[i].x + nor[i].x * wid[i], py = s[i].y + nor[i].y * wid[i];
    if (i == 0)
      cairo_move_to(cr, px, py);
    else
      cairo_line_to(cr, px, py);
  }
  // Returns along the other side to close the outline. The decrement sits in the test because i is
  // unsigned and could not go below 0.
  for (size_t i = n; i-- > 0;) cairo_line_to(cr, s[i].x - nor[i].x * wid[i], s[i].y - nor[i].y * wid[i]);
  cairo_close_path(cr);
  set_color(cr, color, 1);
  cairo_fill(cr);
  // Dry-brush streaks: thin gaps along the stroke, more of them towards its end.
  Rng rng(seed);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  int streaks = 7;
  for (int k = 0; k < streaks; ++k) {
    // A fraction of the half-width, so a streak follows the stroke's taper and stays off its very
    // edge.
    double off = rng.range(-0.85, 0.85);
    // Each streak starts 25% to 70% along and runs to the end, so they gather towards the tail.
    size_t start = static_cast<size_t>(n * rng.range(0.25, 0.7));
    cairo_new_path(cr);
    for (size_t i = start; i < n; ++i) {
      double px = s[i].x + nor[i].x * wid[i] * off, py = s[i].y + nor[i].y * wid[i] * off;
      if (i == start)
        cairo_move_to(cr, px, py);
      else
        cairo_line_to(cr, px, py);
    }
    // With DEST_OUT only the alpha counts: each streak removes 35% to 80% of the paint under it.
    cairo_set_source_rgba(cr, 0, 0, 0, rng.range(0.35, 0.8));
    cairo_set_line_width(cr, width * rng.range(0.03, 0.08));
    cairo_stroke(cr);
  }
  cairo_pop_group_to_source(cr);
  // Opacity is applied once to the finished stroke, so places where it crosses itself do not come
  // out darker.
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void ink_dot(cairo_t* cr, double cx, double cy, double r, Rgb color, double alpha, uint32_t seed) {
  cairo_save(cr);
  cairo_new_path(cr);
  blob(cr, cx, cy, r, 0.12, 3, seed);
  // The inner circle is off centre, so the paler, thinner ink sits up and to the left and the rim
  // is darker and denser.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.2, cy - r * 0.2, 0, cx, cy, r * 1.1);
  Rgb edge = shade(color, 0.85);
  cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, alpha * 0.85);
  cairo_pattern_add_color_stop_rgba(p, 1, edge.r, edge.g, edge.b, alpha);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// --- text ----------------------------------------------------------------------------

namespace {

void select_face(cairo_t* cr, const char* face, double size) {
  cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  // Without hinting, glyph shapes and advances are not snapped to pixels, so text keeps its
  // proportions at any scale and measured widths match what is drawn.
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

}  // namespace

double text_width(cairo_t* cr, const std::string& s, double size, const char* face) {
  cairo_save(cr);
  select_face(cr, face, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_restore(cr);
  // The advance, not the inked width, so trailing spaces count. It uses the same face setup as
  // text, so the two agree on a string's length.
  return e.x_advance;
}

void text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb color, double alpha,
          const char* face, Align align, bool middle) {
  cairo_save(cr);
  select_face(cr, face, size);
  cairo_text_extents_t e, xe;
  cairo_text_extents(cr, s.c_str(), &e);
  double bx = x;
  if (align == Align::Centre) bx = x - e.x_advance / 2;
  if (align == Align::Right) bx = x - e.x_advance;
  // y is the baseline unless middle is set.
  double by = y;
  if (middle) {
    // Centres on the height of an "x" and not on the string's own, so labels with and without tall
    // letters share a baseline. An x 10 high puts it 5 below y.
    cairo_text_extents(cr, "x", &xe);
    by = y + xe.height / 2;
  }
  cairo_new_path(cr);
  cairo_move_to(cr, bx, by);
  set_color(cr, color, alpha);
  cairo_show_text(cr, s.c_str());
  cairo_restore(cr);
}

void pressed_text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb color, double alpha,
                  const char* face, Align align) {
  // The pale copy goes first and half a unit lower; the main text covers all but a thin lower edge
  // of it, which reads as light on a pressed rim.
  text(cr, s, x, y + 0.5, size, IVORY, alpha * 0.6, face, align);
  text(cr, s, x, y, size, color, alpha, face, align);
}

}  // namespace art::style
