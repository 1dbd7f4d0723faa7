#pragma once
// The art program: every image, sound and the music are drawn here at build time.
// Each file of art/ registers the products it draws:
//
//   ART_PRODUCT(buttons) { draw_png(ctx, "graphics/home_button.40.png", 40, 40, [](cairo_t* cr) {...}); }
//
// draw_png writes the plain file at the given size and the "@2x" and "@4x" files at two and
// four times the pixels; the drawing function always draws in the plain size's units
// (the context is already scaled).
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

struct Context {
  std::string out_dir;        // the build folder: products go to out_dir/graphics/... etc.
  // Relative paths written so far. Products run in parallel threads, each with its own
  // Context (the program merges them), so a product must keep no unguarded static state.
  std::vector<std::string> written;
  std::string only;           // when set, only the product of this name runs
};

using DrawFn = std::function<void(cairo_t* cr)>;
using ProductFn = void (*)(Context&);

struct Registrar {
  Registrar(const char* name, ProductFn fn);
};
struct Product {
  const char* name;
  ProductFn fn;
};
std::vector<Product>& products();

#define ART_PRODUCT(ident)                                      \
  static void art_product_##ident(::art::Context& ctx);         \
  static ::art::Registrar art_registrar_##ident(#ident, art_product_##ident); \
  static void art_product_##ident([[maybe_unused]] ::art::Context& ctx)

// PNG at 1x, @2x and @4x ("graphics/a.40.png" -> "graphics/a.40@2x.png", ...).
void draw_png(Context& ctx, const std::string& rel_path, int w, int h, const DrawFn& fn);
// JPEG (through a PNG surface and the same three scales); rel_path ends in ".jpg".
void draw_jpg(Context& ctx, const std::string& rel_path, int w, int h, const DrawFn& fn);
// Only the plain size (for files whose drawn size is not in their name and are not scaled).
void draw_png_1x(Context& ctx, const std::string& rel_path, int w, int h, const DrawFn& fn);
// A scalable SVG of w x h units, drawn with the same calls (the drawing should keep to
// paths and gradients: blurs and pixel effects become embedded pictures).
void draw_svg(Context& ctx, const std::string& rel_path, int w, int h, const DrawFn& fn);
// A sprite sheet (PNG at the three scales): frames of fw x fh units, numbered left to right,
// top to bottom, on a sheet of sheet_w x sheet_h units. frame_fn gets the 0-based frame
// index and draws in the frame's own units (origin at its top-left corner), clipped to it.
void draw_sheet(Context& ctx, const std::string& rel_path, int fw, int fh, int frames, int sheet_w, int sheet_h,
                const std::function<void(cairo_t*, int)>& frame_fn);
// The name of the file at a scale: 1 -> rel_path, 2 -> "...@2x.ext", 4 -> "...@4x.ext".
std::string scaled_path(const std::string& rel_path, int scale);

// Sound: mono samples at 44.1 kHz in [-1, 1], encoded to MP3 at rel_path.
constexpr int SAMPLE_RATE = 44100;
void write_mp3(Context& ctx, const std::string& rel_path, const std::vector<float>& samples, bool stereo_from_mono = false);
void write_mp3_stereo(Context& ctx, const std::string& rel_path, const std::vector<float>& left, const std::vector<float>& right);

}  // namespace art
