#pragma once
// Carrying out a compositor frame through SDL's renderer: every command becomes textured or
// solid geometry, blended premultiplied "over" (src + dst * (1 - src alpha)) like the
// compositor, each pixmap uploaded once as a texture and kept by its serial.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace eng::canvas {
class Frame;
struct Pixmap;
}  // namespace eng::canvas

namespace eng {

// What the last frame asked of the renderer.
struct GpuFrameStats {
  size_t commands = 0;    // compositor commands carried out
  size_t draw_calls = 0;  // geometry and clear calls handed to SDL
  size_t uploads = 0;     // textures made and filled this frame
  size_t upload_bytes = 0;
  size_t textures = 0;    // textures held after the frame
};

// True when a renderer is really a rasterizer on the CPU: SDL's own software renderer, or a
// GL driver whose GL_RENDERER names one of Mesa's or SwiftShader.
bool is_software_rasterizer(const std::string& driver, const std::string& gl_renderer);
// Whether the machine has a GPU render node at all (a cheap look before any GL is made).
bool has_render_node();

class GpuRenderer {
 public:
  // A hardware renderer for the window, or nullptr with the reason in `why_not`. A software
  // rasterizer is refused unless `accept_software_rasterizer`.
  static std::unique_ptr<GpuRenderer> create(SDL_Window* window, bool accept_software_rasterizer, std::string& why_not);
  ~GpuRenderer();
  GpuRenderer(const GpuRenderer&) = delete;
  GpuRenderer& operator=(const GpuRenderer&) = delete;

  SDL_Renderer* sdl() const { return r_; }
  // The SDL driver and, for GL drivers, the GL_RENDERER string: "opengl (Mesa ...)".
  const std::string& name() const { return name_; }
  // The pixel size of what the renderer draws into (its current target); false on failure.
  bool output_size(int& w, int& h) const;

  // Carries out the frame on the renderer's current target of w x h pixels. False when it
  // cannot (a texture that cannot be made, a call that fails), with the reason in error();
  // what was drawn of the frame is then incomplete.
  bool draw(const canvas::Frame& f, int w, int h);
  const std::string& error() const { return error_; }
  const GpuFrameStats& last_frame() const { return stats_; }

  // A texture not drawn in this many frames is let go (its pixmap may be gone; only its
  // serial is kept, never the pixmap's address).
  static constexpr uint64_t KEEP_FRAMES = 120;

 private:
  explicit GpuRenderer(SDL_Renderer* r, std::string name);
  SDL_Texture* texture_of(const canvas::Pixmap& p);
  void release_unused();

  struct Held {
    SDL_Texture* tex = nullptr;
    uint64_t last_frame = 0;
  };
  SDL_Renderer* r_ = nullptr;
  std::string name_, error_;
  int blend_ = 0;  // the premultiplied "over" blend mode (an SDL_BlendMode)
  uint64_t frame_ = 0;
  std::unordered_map<uint64_t, Held> textures_;  // by pixmap serial
  std::vector<SDL_Texture*> this_frame_only_;    // pixmaps without a serial
  GpuFrameStats stats_;
};

}  // namespace eng
