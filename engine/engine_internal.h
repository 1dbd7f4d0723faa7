#pragma once
// Engine-internal helpers shared by the engine's own files (not for scenes).
#include <string>
#include <vector>

#include <SDL_ttf.h>

namespace eng::detail {

// Reference scale at which text is laid out, so that line breaks and sizes are the same at
// every window size.
constexpr double TEXT_LAYOUT_SCALE = 4.0;

// A font opened at a pixel size (cached for the program's life); nullptr when the font is
// unknown or its file cannot be opened (logged once).
TTF_Font* open_font(const std::string& font, int pixel_size);
// The lines of a text block after splitting at "\n" and wrapping at wrap_width points
// (0: no wrapping), laid out at the reference scale.
std::vector<std::string> layout_lines(const std::string& font, double size, const std::string& text, double wrap_width);
// Number of UTF-8 code points (used to estimate text without a font).
size_t utf8_length(const std::string& s);
// Firms up the coverage of rendered glyphs (a 32-bit surface whose alpha is coverage), so
// that thin strokes, which cover no pixel whole, do not wash out: partly covered pixels get
// more of the text's colour, whole ones and empty ones stay as they are.
void firm_glyph_coverage(SDL_Surface* surface);

}  // namespace eng::detail

namespace eng::canvas {
struct Target;
class Frame;
}

namespace eng {
class Engine;
struct TextureStats;
}

namespace eng::detail {

// Decoded pictures: images by resolved file, texts by their look. Made once and reused until
// they change; texts unused for a while are let go.
struct TextureCache;
TextureCache* new_texture_cache();
void free_texture_cache(TextureCache* c);
TextureStats texture_stats(const TextureCache& c);
// The bound on image texture memory when the configuration leaves it open, for a screen of
// px_scale pixels per content point.
size_t automatic_texture_bound(double px_scale);
// Tests: draw every image blended, as before opaque images were copied without blending.
void set_force_image_blending(bool on);
// Records the whole stage, letterboxed onto w x h pixels, as the compositor's commands. The
// frame and the pictures it names stay valid until finish_stage.
canvas::Frame& record_stage(TextureCache& cache, Engine& e, int w, int h);
// Ends a recorded frame once it has been carried out: pictures no longer drawn are let go.
void finish_stage(TextureCache& cache, Engine& e, int w, int h);
// Records the stage, carries it out on the target and ends the frame.
void draw_stage(TextureCache& cache, Engine& e, const canvas::Target& target);

// "graphics/a.40.png" + "@2x" -> "graphics/a.40@2x.png".
std::string suffixed_path(const std::string& path, const std::string& suffix);

}  // namespace eng::detail
