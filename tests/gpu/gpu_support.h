#pragma once
// What the GPU tests (and the GPU frame benchmarks) share: SDL's video started on the driver
// they run under, a GL renderer drawing into a texture it reads back, and how two pictures
// are compared.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/gpu_renderer.h"

namespace gputest {

// SDL's video for the length of a test (the engine's own windows start it again inside).
struct Video {
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  ~Video() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// A hidden window whose renderer is made as the engine makes it, with GL forced even on a
// CPU rasterizer, drawing into a w x h texture so that the frame can be read back.
class GlCanvas {
 public:
  GlCanvas(int w, int h) : w_(w), h_(h) {
    win_ = SDL_CreateWindow("gpu test", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!win_) {
      why_ = std::string("no GL window: ") + SDL_GetError();
      return;
    }
    gpu_ = eng::GpuRenderer::create(win_, true, why_);
    if (!gpu_) return;
    target_ = SDL_CreateTexture(gpu_->sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target_ || SDL_SetRenderTarget(gpu_->sdl(), target_) != 0) {
      why_ = std::string("no target texture: ") + SDL_GetError();
      gpu_.reset();
    }
  }
  ~GlCanvas() {
    if (target_) SDL_DestroyTexture(target_);
    gpu_.reset();
    if (win_) SDL_DestroyWindow(win_);
  }
  GlCanvas(const GlCanvas&) = delete;
  GlCanvas& operator=(const GlCanvas&) = delete;

  eng::GpuRenderer* gpu() { return gpu_.get(); }
  const std::string& why_not() const { return why_; }

  // The frame drawn by the GPU renderer and read back as 0xAARRGGBB; empty on failure.
  std::vector<uint32_t> draw(const eng::canvas::Frame& f) {
    std::vector<uint32_t> px;
    if (!gpu_ || !gpu_->draw(f, w_, h_)) return px;
    px.resize(static_cast<size_t>(w_) * static_cast<size_t>(h_));
    if (SDL_RenderReadPixels(gpu_->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w_ * 4) != 0) px.clear();
    return px;
  }

 private:
  int w_, h_;
  SDL_Window* win_ = nullptr;
  std::unique_ptr<eng::GpuRenderer> gpu_;
  SDL_Texture* target_ = nullptr;
  std::string why_;
};

// How far two pictures of one size stand apart: pixels with a channel more than 24 of 255
// off, as a share of all of them and of the worst 32 x 32 tile (where a missing or misplaced
// object shows even when the whole picture hides it).
struct Apart {
  double share = 0, worst_tile = 0;
};
inline Apart compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w, int h) {
  constexpr int TILE = 32, FAR = 24;
  Apart out;
  if (a.size() != b.size() || a.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return {1, 1};
  const int tw = (w + TILE - 1) / TILE, th = (h + TILE - 1) / TILE;
  std::vector<int> tiles(static_cast<size_t>(tw) * static_cast<size_t>(th), 0);
  size_t far = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      int d = 0;
      for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(static_cast<int>((a[i] >> s) & 0xFF) - static_cast<int>((b[i] >> s) & 0xFF)));
      if (d > FAR) {
        ++far;
        ++tiles[static_cast<size_t>(y / TILE) * static_cast<size_t>(tw) + static_cast<size_t>(x / TILE)];
      }
    }
  out.share = static_cast<double>(far) / static_cast<double>(a.size());
  for (int t : tiles) out.worst_tile = std::max(out.worst_tile, static_cast<double>(t) / (TILE * TILE));
  return out;
}

// Writes 0xAARRGGBB pixels as a PNG under renders/, for a person to look at.
inline void save(const std::vector<uint32_t>& px, int w, int h, const std::string& name) {
  if (px.empty()) return;
  std::filesystem::create_directories("renders");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  IMG_SavePNG(s, ("renders/" + name).c_str());
  SDL_FreeSurface(s);
}

}  // namespace gputest
