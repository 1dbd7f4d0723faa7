// The art registry and the writers every product uses: PNG and JPEG at three scales, MP3.
#include "art/art.h"

#include <SDL_image.h>
#include <cairo-svg.h>
#include <lame/lame.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace art {

namespace {

// A static inside a function is built on first use, and C++ makes that first use thread-safe. One
// mutex serves every Context.
std::mutex& written_mutex() {
  static std::mutex m;
  return m;
}

// Product threads share ctx.written, so additions go through this lock. Callers add a path only
// after its file has been written without an error.
void note_written(Context& ctx, const std::string& rel_path) {
  std::lock_guard<std::mutex> lock(written_mutex());
  ctx.written.push_back(rel_path);
}

// The absolute path of a product file, with its folder created.
std::string prepare_path(const Context& ctx, const std::string& rel_path) {
  // Keeps products inside out_dir. The test for two dots covers the whole string, so a plain name
  // such as "a..b.png" is refused too.
  if (rel_path.empty() || rel_path.front() == '/' || rel_path.find("..") != std::string::npos)
    throw std::runtime_error("bad product path \"" + rel_path + "\"");
  std::filesystem::path full = std::filesystem::path(ctx.out_dir) / rel_path;
  std::error_code ec;
  std::filesystem::create_directories(full.parent_path(), ec);
  // Another product thread may have made the folder at the same moment.
  if (!std::filesystem::is_directory(full.parent_path()))
    throw std::runtime_error("cannot create folder for \"" + rel_path + "\": " + ec.message());
  return full.string();
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;

// The limit applies to the 1x size. At the largest scale, 4096 becomes 16384 pixels a side, still
// within the 32767 that a Cairo image surface allows.
void check_size(const std::string& rel_path, int w, int h) {
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096)
    throw std::runtime_error("bad size " + std::to_string(w) + "x" + std::to_string(h) + " for \"" + rel_path + "\"");
}

// Draws fn at `scale` into a fresh surface of the given format.
SurfacePtr render(cairo_format_t format, int w, int h, int scale, const DrawFn& fn, const std::string& rel_path) {
  SurfacePtr surface(cairo_image_surface_create(format, w * scale, h * scale));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create surface for \"" + rel_path + "\"");
  {
    // The inner block destroys the context before the surface is flushed and handed on, so no
    // drawing state is left on it.
    CairoPtr cr(cairo_create(surface.get()));
    if (format == CAIRO_FORMAT_RGB24) {
      // JPEG has no alpha: whatever the product leaves uncovered is white.
      cairo_set_source_rgb(cr.get(), 1, 1, 1);
      cairo_paint(cr.get());
    }
    // Products draw in 1x units at every scale: a 100 by 50 picture at scale 2 gets 200 by 100
    // pixels, and a line to (100, 50) still ends in the corner.
    cairo_scale(cr.get(), scale, scale);
    fn(cr.get());
    // A Cairo context keeps its first error and ignores later drawing calls, so one check after fn
    // covers everything it drew.
    cairo_status_t st = cairo_status(cr.get());
    if (st != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("drawing \"" + rel_path + "\" failed: " + cairo_status_to_string(st));
  }
  cairo_surface_flush(surface.get());
  return surface;
}

constexpr int SCALES[] = {1, 2, 4};

std::string suffix_for(int scale) { return scale == 1 ? "" : "@" + std::to_string(scale) + "x"; }

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// The rows of an ARGB32 surface as PNG wants them: straight (not premultiplied) RGBA, or
// RGB when every pixel is opaque. The same bytes Cairo's own PNG writer stores.
std::vector<unsigned char> png_rows(cairo_surface_t* surface, bool& with_alpha) {
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  auto pixel = [&](int x, int y) {
    uint32_t p;
    // Copying the four bytes into a uint32_t gives the native-endian word Cairo defines, so the
    // shifts below work on either byte order.
    std::memcpy(&p, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
    return p;
  };
  with_alpha = false;
  // The break leaves only the inner loop; the test of with_alpha here ends the outer one.
  for (int y = 0; y < h && !with_alpha; ++y)
    for (int x = 0; x < w; ++x)
      if ((pixel(x, y) >> 24) != 0xff) {
        with_alpha = true;
        break;
      }
  const size_t channels = with_alpha ? 4 : 3;
  std::vector<unsigned char> out(static_cast<size_t>(w) * static_cast<size_t>(h) * channels);
  unsigned char* o = out.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, o += channels) {
      const uint32_t p = pixel(x, y);
      const uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      if (!with_alpha) {
        o[0] = static_cast<unsigned char>(r);
        o[1] = static_cast<unsigned char>(g);
        o[2] = static_cast<unsigned char>(b);
      } else if (a == 0) {
        // Handled apart because the division below would be by zero; a fully transparent pixel has
        // no colour to recover.
        o[0] = o[1] = o[2] = o[3] = 0;
      } else {
        // Undoes the premultiplication; adding a / 2 rounds to nearest. With a = 128 and r = 64
        // this is (16320 + 64) / 128 = 128, the half-strength red restored.
        o[0] = static_cast<unsigned char>((r * 255 + a / 2) / a);
        o[1] = static_cast<unsigned char>((g * 255 + a / 2) / a);
        o[2] = static_cast<unsigned char>((b * 255 + a / 2) / a);
        o[3] = static_cast<unsigned char>(a);
      }
    }
  return out;
}

// PNG rows are stored unfiltered and deflated at level 3: such files inflate two to three
// times faster than ones written with the usual settings (adaptive filters, level 6), for
// about 15% more bytes. The art the first menu frame shows loads while the player waits.
constexpr int PNG_ZLIB_LEVEL = 3;

void write_png_file(cairo_surface_t* surface, const std::string& full, const std::string& rel) {
  cairo_surface_flush(surface);
  bool with_alpha = false;
  std::vector<unsigned char> pixels = png_rows(surface, with_alpha);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const size_t row_bytes = static_cast<size_t>(w) * (with_alpha ? 4 : 3);
  // The row pointers point into pixels, so that vector must not be resized or freed before
  // png_write_image is done.
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = pixels.data() + static_cast<size_t>(y) * row_bytes;

  std::unique_ptr<FILE, FileCloser> file(std::fopen(full.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write \"" + rel + "\": " + std::strerror(errno));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // Reached when either create call fails; png may be null here, which libpng accepts.
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("cannot start the PNG writer for \"" + rel + "\"");
  }
  // With no error handlers given, libpng reports a failure by jumping back here. The vectors and
  // the file are created above this line, so the jump skips none of their destructors and the
  // throw below cleans them up. Don't add an object with a destructor between here and
  // png_write_end.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write \"" + rel + "\"");
  }
  png_init_io(png, file.get());
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, PNG_ZLIB_LEVEL);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               with_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Only a hint for viewers on what to show behind transparent parts; the pixels themselves aren't
  // changed.
  png_color_16 white{};
  white.red = white.green = white.blue = white.gray = 255;
  png_set_bKGD(png, info, &white);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Data may still sit in the stdio buffer, so a full disk can show up only at this flush.
  // FileCloser ignores what fclose returns, which makes this the last chance to notice.
  if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
    throw std::runtime_error("cannot write \"" + rel + "\": " + std::strerror(errno));
}

void write_jpg_file(cairo_surface_t* surface, const std::string& full, const std::string& rel) {
  // Cairo's RGB24 is a native-endian 0x00RRGGBB word per pixel, which is SDL's RGB888.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
      cairo_image_surface_get_height(surface), 32, cairo_image_surface_get_stride(surface),
      SDL_PIXELFORMAT_RGB888);
  if (!s) throw std::runtime_error("cannot wrap \"" + rel + "\": " + SDL_GetError());
  int rc = IMG_SaveJPG(s, full.c_str(), 92);
  // The SDL surface only borrows Cairo's pixels, so freeing it leaves them to their owner, and the
  // Cairo surface must outlive the save.
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("cannot write \"" + rel + "\": " + IMG_GetError());
}

}  // namespace

// Goes through products() instead of a global list, so a Registrar that is itself a global can run
// before this file's own globals are set up. The list keeps the order of registration.
Registrar::Registrar(const char* name, ProductFn fn) { products().push_back({name, fn}); }

std::vector<Product>& products() {
  static std::vector<Product> list;
  return list;
}

std::string scaled_path(const std::string& rel_path, int scale) {
  std::string suffix = suffix_for(scale);
  size_t slash = rel_path.rfind('/');
  size_t dot = rel_path.rfind('.');
  // A dot that belongs to a folder name isn't an extension: "set.1/icon" at scale 2 becomes
  // "set.1/icon@2x".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return rel_path + suffix;
  return rel_path.substr(0, dot) + suffix + rel_path.substr(dot);
}

namespace {

using WriteFn = void (*)(cairo_surface_t*, const std::string& full_path, const std::string& rel);

// The file at 1x, @2x and @4x, each rendered in `format` and written by `write`.
void draw_scaled(Context& ctx, const std::string& rel_path, int w, int h, const DrawFn& fn, cairo_format_t format,
                 WriteFn write) {
  check_size(rel_path, w, h);
  // fn runs once per scale, so it must draw the same picture each time; a function that advances a
  // random source or a counter would give three different files.
  for (int scale : SCALES) {
    std::string rel = scaled_path(rel_path, scale);
    SurfacePtr s = render(format, w, h, scale, fn, rel);
    write(s.get(), prepare_path(ctx, rel), rel);
    note_written(ctx, rel);
  }
}

}  // namespace

void draw_png(Context& ctx, const std::string& rel_path, int w, int h, const DrawFn& fn) {
  draw_scaled(ctx, rel_path, w, h, fn, CAIRO_FORMAT_ARGB32, write_png_file);
}

void draw_jpg(Context& ctx, const std::string& rel_path, int w, int h, const DrawFn& fn) {
  draw_scaled(ctx, rel_path, w, h, fn, CAIRO_FORMAT_RGB24, write_jpg_file);
}

// For art needed at a single size: the same steps as draw_scaled, run once at scale 1, with the
// path left as given.
void draw_png_1x(Context& ctx, const std::string& rel_path, int w, int h, const DrawFn& fn) {
  check_size(rel_path, w, h);
  SurfacePtr s = render(CAIRO_FORMAT_ARGB32, w, h, 1, fn, rel_path);
  write_png_file(s.get(), prepare_path(ctx, rel_path), rel_path);
  note_written(ctx, rel_path);
}

void draw_svg(Context& ctx, const std::string& rel_path, int w, int h, const DrawFn& fn) {
  check_size(rel_path, w, h);
  // The folder must exist before the surface is created, since Cairo writes the SVG straight to
  // this path.
  const std::string full = prepare_path(ctx, rel_path);
  SurfacePtr surface(cairo_svg_surface_create(full.c_str(), w, h));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create the SVG \"" + rel_path + "\"");
  cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
  {
    CairoPtr cr(cairo_create(surface.get()));
    fn(cr.get());
    cairo_status_t st = cairo_status(cr.get());
    if (st != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("drawing \"" + rel_path + "\" failed: " + cairo_status_to_string(st));
  }
  // Finishing makes Cairo write out the rest of the document, so write errors show in the status
  // only after this call. The context is already destroyed by then.
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write \"" + rel_path + "\"");
  note_written(ctx, rel_path);
}

void draw_sheet(Context& ctx, const std::string& rel_path, int fw, int fh, int frames, int sheet_w, int sheet_h,
                const std::function<void(cairo_t*, int)>& frame_fn) {
  draw_png(ctx, rel_path, sheet_w, sheet_h, [&](cairo_t* cr) {
    // Frames fill rows from the left. With fw = 64 and sheet_w = 256 there are 4 across, so frame
    // 5 lands in column 1, row 1, at (64, fh). The inner max avoids dividing by zero, and the
    // outer one gives a sheet narrower than a frame one column.
    const int across = std::max(1, sheet_w / std::max(1, fw));
    for (int i = 0; i < frames; ++i) {
      // Save and restore undo the shift and the clip, so each frame starts from the sheet's own
      // origin, and the clip keeps it from painting over its neighbours.
      cairo_save(cr);
      cairo_translate(cr, (i % across) * fw, (i / across) * fh);
      cairo_rectangle(cr, 0, 0, fw, fh);
      cairo_clip(cr);
      frame_fn(cr, i);
      cairo_restore(cr);
    }
  });
}

namespace {

struct LameDeleter {
  void operator()(lame_global_flags* g) const { lame_close(g); }
};

// NaN and infinity become silence and the rest is held to -1..1, the full range of LAME's float
// input.
std::vector<float> clean(const std::vector<float>& in) {
  std::vector<float> out(in.size());
  std::transform(in.begin(), in.end(), out.begin(), [](float v) {
    if (!std::isfinite(v)) return 0.0f;
    return std::clamp(v, -1.0f, 1.0f);
  });
  return out;
}

void encode_mp3(Context& ctx, const std::string& rel_path, const std::vector<float>& left,
                const std::vector<float>* right) {
  // A null right means mono. The loop below reads both channels at offsets taken from the left
  // one, so a shorter right channel would be read past its end.
  if (right && right->size() != left.size())
    throw std::runtime_error("\"" + rel_path + "\": left and right differ in length");
  std::unique_ptr<lame_global_flags, LameDeleter> gf(lame_init());
  if (!gf) throw std::runtime_error("cannot start the MP3 encoder");
  const int channels = right ? 2 : 1;
  lame_set_in_samplerate(gf.get(), SAMPLE_RATE);
  lame_set_out_samplerate(gf.get(), SAMPLE_RATE);
  lame_set_num_channels(gf.get(), channels);
  lame_set_mode(gf.get(), channels == 2 ? JOINT_STEREO : MONO);
  lame_set_VBR(gf.get(), vbr_default);
  lame_set_VBR_q(gf.get(), 4);
  lame_set_bWriteVbrTag(gf.get(), 1);
  // Must come after all the settings above and before the first encode call, because it checks
  // them and sets up the encoder.
  if (lame_init_params(gf.get()) < 0) throw std::runtime_error("bad MP3 encoder settings");

  std::vector<float> l = clean(left);
  std::vector<float> r = right ? clean(*right) : std::vector<float>{};
  std::string full = prepare_path(ctx, rel_path);
  // Opened for reading as well as writing, since lame_mp3_tags_fid goes back into the finished
  // file to fill in its first frame.
  std::unique_ptr<FILE, FileCloser> f(std::fopen(full.c_str(), "w+b"));
  if (!f) throw std::runtime_error("cannot open \"" + rel_path + "\" for writing");

  constexpr size_t CHUNK = 8192;
  // LAME's worst case for n samples is 1.25 * n + 7200 bytes, here 10240 + 7200 = 17440. Raising
  // CHUNK resizes the buffer with it.
  std::vector<unsigned char> buf(CHUNK * 5 / 4 + 7200);
  // A negative n is an encoder error. Zero is normal: LAME holds samples back until it has a full
  // frame.
  auto put = [&](int n) {
    if (n < 0) throw std::runtime_error("MP3 encoding of \"" + rel_path + "\" failed");
    if (n > 0 && std::fwrite(buf.data(), 1, static_cast<size_t>(n), f.get()) != static_cast<size_t>(n))
      throw std::runtime_error("cannot write \"" + rel_path + "\"");
  };
  for (size_t at = 0; at < l.size(); at += CHUNK) {
    int n = static_cast<int>(std::min(CHUNK, l.size() - at));
    put(lame_encode_buffer_ieee_float(gf.get(), l.data() + at, right ? r.data() + at : nullptr, n, buf.data(),
                                      static_cast<int>(buf.size())));
  }
  // Writes out the samples LAME still holds; without it the end of the sound would be lost. It has
  // to come before the tag, which describes the whole stream.
  put(lame_encode_flush(gf.get(), buf.data(), static_cast<int>(buf.size())));
  // The VBR header in the first frame tells players the exact length.
  lame_mp3_tags_fid(gf.get(), f.get());
  if (std::fflush(f.get()) != 0) throw std::runtime_error("cannot write \"" + rel_path + "\"");
  note_written(ctx, rel_path);
}

}  // namespace

// With stereo_from_mono the same samples serve as both channels, giving a two-channel file with
// identical sides.
void write_mp3(Context& ctx, const std::string& rel_path, const std::vector<float>& samples, bool stereo_from_mono) {
  if (stereo_from_mono)
    encode_mp3(ctx, rel_path, samples, &samples);
  else
    encode_mp3(ctx, rel_path, samples, nullptr);
}

void write_mp3_stereo(Context& ctx, const std::string& rel_path, const std::vector<float>& left,
                      const std::vector<float>& right) {
  encode_mp3(ctx, rel_path, left, &right);
}

}  // namespace art
