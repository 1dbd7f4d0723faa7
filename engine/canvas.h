#pragma once
// The engine's own compositor: pictures held as premultiplied 32-bit pixels, and a frame
// recorded as a list of drawing commands that is then carried out on horizontal bands of the
// target by several threads at once. Every pixel is computed by exactly one band with the
// same arithmetic, so the picture does not depend on the number of threads.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct SDL_Surface;
struct SDL_PixelFormat;

namespace eng::canvas {

// Pixels as 0xAARRGGBB with the colour already multiplied by the alpha.
struct Pixmap {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  bool opaque = false;  // every alpha is 255
  // Names these pixels: every pixmap made by from_surface or adopt gets a serial no other
  // pixmap had, so a cache of its pixels elsewhere (a texture, a drawn frame) can tell it
  // from a later picture at the same address. 0 for an empty pixmap.
  uint64_t serial = 0;
  size_t bytes() const { return px.size() * sizeof(uint32_t); }
};

// A copy of a surface (any format) as premultiplied pixels; an empty pixmap when the
// surface cannot be read.
Pixmap from_surface(SDL_Surface* s);
// Pixels of a 32-bit format, w x h with no gaps between rows, turned into a pixmap in their
// own memory; an empty pixmap when the format is not one of those.
Pixmap adopt(std::vector<uint32_t>&& px, int w, int h, const SDL_PixelFormat* format);
// A serial that no pixmap has had yet (for pixels changed in place after they were made).
uint64_t new_serial();

struct Color8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool white_opaque() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

struct IRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half open
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  IRect meet(const IRect& o) const;
};

struct Vertex {
  float x = 0, y = 0;  // pixels
  float u = 0, v = 0;  // 0..1 across the texture
};

// The target: 32-bit 0xAARRGGBB pixels (an opaque picture: alpha stays 255 wherever the
// clear left it so).
struct Target {
  uint32_t* pixels = nullptr;
  int w = 0, h = 0;
  int pitch = 0;  // in pixels
};

class Frame {
 public:
  void clear_commands();
  // Pixels with centres outside the clip are never touched.
  void set_clip(const IRect& clip) { clip_ = clip; }
  void clear(uint32_t argb);
  // A rectangle of one colour (straight alpha), in pixels.
  void fill_rect(float x0, float y0, float x1, float y1, Color8 c);
  // Triangles of one colour each (straight alpha): 3 vertices per triangle.
  void triangles(const Vertex* v, size_t n, Color8 c);
  // Triangles of a texture, modulated by c (straight alpha), sampled linearly; the
  // samples never reach past the source rectangle the vertices span.
  // An opaque texture drawn unmodulated replaces what lies beneath (copied, not blended)
  // unless `may_copy` is false; the picture is the same either way.
  void textured(const Pixmap* tex, const Vertex* v, size_t n, Color8 c, bool may_copy = true);
  // The source rectangle of a texture drawn upright onto the pixel rectangle
  // (x0, y0)-(x1, y1), modulated by c; copied pixel for pixel when the sizes agree.
  void blit(const Pixmap* tex, const IRect& src, float x0, float y0, float x1, float y1, Color8 c, bool may_copy = true);

  // Carries out every command on the target, on as many threads as pay.
  void run(const Target& t);
  // The same, touching only the pixels inside the regions (which must not overlap): every
  // pixel there gets exactly the value a full run gives it, the others keep theirs.
  void run(const Target& t, const std::vector<IRect>& regions);
  size_t size() const { return cmds_.size(); }

  // The recorded commands, for other ways of carrying them out (a GPU renderer, a diff of
  // two frames). A command's vertices are vertices()[first, first + count).
  enum class Op : uint8_t { Clear, Fill, Tris, Tex, Blit };
  struct Cmd {
    Op op = Op::Clear;
    bool may_copy = true;
    Color8 c;
    IRect clip;
    const Pixmap* tex = nullptr;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // fill, blit
    IRect src;                              // blit
    uint32_t first = 0, count = 0;          // vertices
    uint32_t argb = 0;                      // clear
  };
  const std::vector<Cmd>& commands() const { return cmds_; }
  const std::vector<Vertex>& vertices() const { return verts_; }

 private:
  Cmd command(Op op, Color8 c, bool may_copy = true) const;
  void add_with_vertices(Cmd c, const Vertex* v, size_t n);
  // Carries out every command on the pixels of `area`, a part of the target.
  void run_band(const Target& t, const IRect& area) const;
  void keep_resampled(const Target& t);
  IRect clip_{0, 0, 1 << 30, 1 << 30};
  std::vector<Cmd> cmds_;
  std::vector<Vertex> verts_;
  // Large scaled pictures kept from one run to the next as the samples they gave at the
  // target's pixels, so that one that stays where it was (a background behind things that
  // move) is copied again instead of sampled again. An entry is made for a picture drawn the
  // same way in two runs running; its rows are filled as they are drawn.
  struct Resampled {
    uint64_t serial = 0;
    IRect src, area;  // area: the target pixels kept
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<uint32_t> px;        // area's samples row by row; empty while seen once only
    std::vector<uint8_t> rows_done;  // per row of area: its samples are in px
  };
  mutable std::vector<Resampled> resampled_;
  std::vector<int> resampled_for_;  // per command: its entry, or -1
};

// Threads that carry out frames; 1 draws on the calling thread only. Tests use it to show
// the picture is the same either way.
void set_threads(int n);
int threads();
// Calls job(i) for every i in 0..n-1 on the compositor's threads; returns when all are done.
// The jobs must not touch anything another job touches.
void parallel_for(int n, const std::function<void(int)>& job);

}  // namespace eng::canvas
