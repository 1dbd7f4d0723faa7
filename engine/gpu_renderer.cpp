/*
 * Carries out a recorded canvas frame on SDL's renderer, turning each command into a filled
 * rectangle or triangles. create() sets up the renderer and turns down one that rasterizes on the
 * CPU unless told to accept it. draw() then walks the commands in order, gets pictures from
 * texture_of() and finishes in release_unused(), whether it succeeds or fails. Colours are
 * multiplied by their alpha beforehand, so one custom blend mode serves both plain shapes and
 * textures. Textures are kept by picture serial and aged by a frame counter that draw() advances.
 */
#include "engine/gpu_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/canvas.h"

namespace eng {

namespace {

using canvas::Color8;
using canvas::Frame;
using canvas::IRect;

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The GL_RENDERER string of the GL context current now ("" when there is none).
std::string current_gl_renderer() {
  if (!SDL_GL_GetCurrentContext()) return "";
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get) return "";
  constexpr unsigned GL_RENDERER_NAME = 0x1F01;
  const unsigned char* s = get(GL_RENDERER_NAME);
  return s ? reinterpret_cast<const char*>(s) : "";
}

// A straight-alpha colour as the premultiplied colour SDL multiplies into each vertex.
SDL_Color premultiplied(Color8 c) {
  // Adding 127 rounds to nearest: 200 at alpha 127 gives 25527 / 255 = 100, where plain division
  // gives 99. No channel can exceed alpha.
  auto m = [&](unsigned v) { return static_cast<Uint8>((v * c.a + 127) / 255); };
  return {m(c.r), m(c.g), m(c.b), c.a};
}

SDL_Color argb_color(uint32_t argb) {
  // The casts keep the low byte of each shift, so 0x80FF4020 becomes r 255, g 64, b 32, a 128.
  // Nothing is premultiplied here.
  return {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
}

// The first pixel whose centre lies at or past v (the compositor's rule for rectangles).
int first_in(float v) {
  // Only NaN differs from itself; it must not reach the cast to int, which would be undefined.
  if (!(v == v)) return 0;
  // Pixel 2 has its centre at 2.5, so 2.5 gives 2 and 2.6 gives 3. The clamp keeps huge values and
  // infinities within int.
  return static_cast<int>(std::ceil(std::clamp(v, -1e8f, 1e8f) - 0.5f));
}

SDL_Vertex vertex(float x, float y, SDL_Color c, float u = 0, float v = 0) { return {{x, y}, c, {u, v}}; }

// Two triangles sharing the diagonal 0-2, for corners listed in order around the rectangle.
constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

// The driver name must match whole, the GL string only in part, since it usually carries more than
// the bare name. An empty GL string matches nothing.
bool is_software_rasterizer(const std::string& driver, const std::string& gl_renderer) {
  if (lower(driver) == "software") return true;
  const std::string g = lower(gl_renderer);
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "swiftshader"})
    if (g.find(name) != std::string::npos) return true;
  return false;
}

// With the error_code overloads a missing or unreadable directory throws nothing; the loop ends
// and the answer is false.
bool has_render_node() {
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

// why_not is written only when nullptr is returned.
std::unique_ptr<GpuRenderer> GpuRenderer::create(SDL_Window* window, bool accept_software_rasterizer, std::string& why_not) {
  if (!window) {
    why_not = "no window";
    return nullptr;
  }
  // Draws are gathered into as few calls as the driver can take; textures are sampled linearly.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!r) {
    why_not = std::string("no hardware renderer (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Zeroed first, so that a failed query leaves a null name, reported as "?".
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  const std::string driver = info.name ? info.name : "?";
  // Covers "opengl" and "opengles2" alike; for other drivers the device stays empty and only the
  // driver name is judged.
  const std::string device = driver.rfind("opengl", 0) == 0 ? current_gl_renderer() : "";
  const std::string name = device.empty() ? driver : driver + " (" + device + ")";
  if (!accept_software_rasterizer && is_software_rasterizer(driver, device)) {
    // No GpuRenderer owns the renderer yet, so it is destroyed by hand; from the construction
    // below on, the destructor does it.
    SDL_DestroyRenderer(r);
    why_not = "the renderer " + name + " draws on the CPU";
    return nullptr;
  }
  std::unique_ptr<GpuRenderer> g(new GpuRenderer(r, name));
  // Not every SDL backend supports custom blend modes, so this is tried before any frame depends
  // on it.
  if (SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(g->blend_)) != 0) {
    why_not = "the renderer " + name + " cannot blend premultiplied colours (" + SDL_GetError() + ")";
    return nullptr;
  }
  return g;
}

GpuRenderer::GpuRenderer(SDL_Renderer* r, std::string name) : r_(r), name_(std::move(name)) {
  // Result = source + destination * (1 - source alpha), for colour and alpha alike. The source
  // factor is one because its alpha is already multiplied in.
  blend_ = static_cast<int>(SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                                       SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
}

// Textures go first: destroying the renderer frees its textures too, and their pointers would then
// dangle.
GpuRenderer::~GpuRenderer() {
  for (auto& [serial, held] : textures_) SDL_DestroyTexture(held.tex);
  for (SDL_Texture* t : this_frame_only_) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r_);
}

bool GpuRenderer::output_size(int& w, int& h) const { return SDL_GetRendererOutputSize(r_, &w, &h) == 0 && w > 0 && h > 0; }

// A hit does not look at the pixels, so changed pixels show only under a new serial. The texture
// stays owned by this object; nullptr means error_ holds the reason.
SDL_Texture* GpuRenderer::texture_of(const canvas::Pixmap& p) {
  if (p.serial != 0) {
    auto it = textures_.find(p.serial);
    if (it != textures_.end()) {
      it->second.last_frame = frame_;
      return it->second.tex;
    }
  }
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.w, p.h);
  if (!t) {
    error_ = "a texture of " + std::to_string(p.w) + "x" + std::to_string(p.h) + " cannot be made (" + SDL_GetError() + ")";
    return nullptr;
  }
  // Rows are tightly packed at four bytes per pixel.
  if (SDL_UpdateTexture(t, nullptr, p.px.data(), p.w * 4) != 0 || SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(blend_)) != 0) {
    error_ = std::string("a texture cannot be filled (") + SDL_GetError() + ")";
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  ++stats_.uploads;
  stats_.upload_bytes += p.bytes();
  // Without a serial there is nothing to find the picture by, so each use uploads it again.
  if (p.serial != 0) textures_[p.serial] = {t, frame_};
  else this_frame_only_.push_back(t);
  return t;
}

void GpuRenderer::release_unused() {
  for (SDL_Texture* t : this_frame_only_) SDL_DestroyTexture(t);
  this_frame_only_.clear();
  std::erase_if(textures_, [&](auto& kv) {
    // A picture drawn in this frame has age 0; it goes once its age reaches KEEP_FRAMES.
    if (frame_ - kv.second.last_frame < KEEP_FRAMES) return false;
    SDL_DestroyTexture(kv.second.tex);
    return true;
  });
}

bool GpuRenderer::draw(const Frame& f, int w, int h) {
  // Advanced before any lookup, so that texture_of() stamps textures with this frame's number.
  ++frame_;
  stats_ = {};
  error_.clear();
  const auto& verts = f.vertices();
  const SDL_BlendMode over = static_cast<SDL_BlendMode>(blend_);
  std::vector<SDL_Vertex> v;
  auto fail = [&](const std::string& what) {
    // A reason already left by texture_of() is more exact and is kept.
    if (error_.empty()) error_ = what + " (" + SDL_GetError() + ")";
    release_unused();
    return false;
  };
  const IRect target{0, 0, w, h};
  // Matches no real clip, so the first visible command always sets one.
  IRect clip_set{-1, -1, -1, -1};
  if (SDL_SetRenderDrawBlendMode(r_, over) != 0) return fail("the blend mode cannot be set");
  for (const Frame::Cmd& c : f.commands()) {
    const IRect clip = c.clip.meet(target);
    if (clip.empty()) continue;
    ++stats_.commands;
    if (clip.x0 != clip_set.x0 || clip.y0 != clip_set.y0 || clip.x1 != clip_set.x1 || clip.y1 != clip_set.y1) {
      const SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
      if (SDL_RenderSetClipRect(r_, &r) != 0) return fail("the clip cannot be set");
      clip_set = clip;
    }
    int rc = 0;
    switch (c.op) {
      case Frame::Op::Clear: {
        // Replaces what lies in the clip (SDL's own clear would ignore the clip).
        const SDL_Color col = argb_color(c.argb);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
        const SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
        rc = SDL_RenderFillRect(r_, &r);
        // Untextured geometry uses the renderer's own blend mode; left at NONE, later fills would
        // overwrite instead of blend.
        SDL_SetRenderDrawBlendMode(r_, over);
        break;
      }
      case Frame::Op::Fill: {
        const SDL_Color col = premultiplied(c.c);
        v = {vertex(c.x0, c.y0, col), vertex(c.x1, c.y0, col), vertex(c.x1, c.y1, col), vertex(c.x0, c.y1, col)};
        rc = SDL_RenderGeometry(r_, nullptr, v.data(), 4, QUAD, 6);
        break;
      }
      case Frame::Op::Tris:
      case Frame::Op::Tex: {
        SDL_Texture* t = nullptr;
        if (c.op == Frame::Op::Tex && !(t = texture_of(*c.tex))) return fail("a picture cannot be drawn");
        const SDL_Color col = premultiplied(c.c);
        v.resize(c.count);
        for (uint32_t i = 0; i < c.count; ++i) {
          const canvas::Vertex& p = verts[c.first + i];
          v[i] = vertex(p.x, p.y, col, p.u, p.v);
        }
        // Without indices every three vertices form one triangle.
        rc = SDL_RenderGeometry(r_, t, v.data(), static_cast<int>(c.count), nullptr, 0);
        break;
      }
      case Frame::Op::Blit: {
        SDL_Texture* t = texture_of(*c.tex);
        if (!t) return fail("a picture cannot be drawn");
        const canvas::Pixmap& p = *c.tex;
        float x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        // Pixel for pixel where the sizes agree, on the same pixels the compositor copies to.
        const int px0 = first_in(std::min(x0, x1)), px1 = first_in(std::max(x0, x1));
        const int py0 = first_in(std::min(y0, y1)), py1 = first_in(std::max(y0, y1));
        // With a 32-pixel source, 10.3 to 42.3 snaps to 10 to 42, so linear sampling does not blur
        // it. Mirrored blits are left out because px0 and px1 are sorted and would undo the flip.
        if (px1 - px0 == c.src.x1 - c.src.x0 && py1 - py0 == c.src.y1 - c.src.y0 && x0 <= x1 && y0 <= y1) {
          x0 = static_cast<float>(px0), x1 = static_cast<float>(px1), y0 = static_cast<float>(py0), y1 = static_cast<float>(py1);
        }
        const float u0 = static_cast<float>(c.src.x0) / static_cast<float>(p.w), u1 = static_cast<float>(c.src.x1) / static_cast<float>(p.w);
        const float v0 = static_cast<float>(c.src.y0) / static_cast<float>(p.h), v1 = static_cast<float>(c.src.y1) / static_cast<float>(p.h);
        const SDL_Color col = premultiplied(c.c);
        v = {vertex(x0, y0, col, u0, v0), vertex(x1, y0, col, u1, v0), vertex(x1, y1, col, u1, v1), vertex(x0, y1, col, u0, v1)};
        rc = SDL_RenderGeometry(r_, t, v.data(), 4, QUAD, 6);
        break;
      }
    }
    ++stats_.draw_calls;
    if (rc != 0) return fail("a drawing call failed");
  }
  // The clip would otherwise outlast the frame and limit whatever is drawn next.
  SDL_RenderSetClipRect(r_, nullptr);
  release_unused();
  stats_.textures = textures_.size();
  return true;
}

}  // namespace eng
