// The compositor. Rules every command follows:
// - a pixel belongs to a shape when its centre lies inside it (left and top edges in, right
//   and bottom edges out), so shapes that share an edge neither overlap nor leave a gap;
// - colours are blended premultiplied: out = src + dst * (1 - src alpha), which leaves an
//   opaque target opaque and gives a fully opaque source exactly;
// - a texture is sampled at the centre of each target pixel, blending the four nearest
//   texels, and never past the source rectangle.
#include "engine/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace eng::canvas {

namespace {

// p * f / 256 on every channel, f in 0..256.
inline uint32_t scale4(uint32_t p, uint32_t f) {
  const uint32_t rb = (((p & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  const uint32_t ag = (((p >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// src over dst, both premultiplied.
inline uint32_t over(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0 && src == 0) return dst;
  return src + scale4(dst, 256 - a);
}

// a + (b - a) * f / 256 on every channel, f in 0..256.
inline uint32_t lerp4(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t g = 256 - f;
  const uint32_t rb = ((((a & 0xFF00FFu) * g) + ((b & 0xFF00FFu) * f)) >> 8) & 0xFF00FFu;
  const uint32_t ag = ((((a >> 8) & 0xFF00FFu) * g) + (((b >> 8) & 0xFF00FFu) * f)) & 0xFF00FF00u;
  return rb | ag;
}

// A modulation colour (straight alpha) as factors 0..256 on premultiplied channels.
struct Mod {
  uint32_t fa = 256, fr = 256, fg = 256, fb = 256;
  bool identity = true;
  explicit Mod(Color8 c) {
    auto f = [](uint32_t v) { return v + (v >> 7); };  // 0..255 -> 0..256
    fa = f(c.a);
    fr = f((c.r * c.a + 127) / 255);
    fg = f((c.g * c.a + 127) / 255);
    fb = f((c.b * c.a + 127) / 255);
    identity = c.white_opaque();
  }
  uint32_t apply(uint32_t p) const {
    if (identity) return p;
    const uint32_t a = ((p >> 24) * fa) >> 8;
    const uint32_t r = (((p >> 16) & 0xFF) * fr) >> 8;
    const uint32_t g = (((p >> 8) & 0xFF) * fg) >> 8;
    const uint32_t b = ((p & 0xFF) * fb) >> 8;
    return (a << 24) | (r << 16) | (g << 8) | b;
  }
};

uint32_t premultiplied(Color8 c) {
  auto m = [&](uint32_t v) { return (v * c.a + 127) / 255; };
  return (uint32_t{c.a} << 24) | (m(c.r) << 16) | (m(c.g) << 8) | m(c.b);
}

// The first pixel whose centre lies at or past the edge at coordinate v.
// Coordinates far off any target (or not numbers) are held to a range that converts safely.
inline int first_in(float v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::ceil(std::clamp(v, -1e8f, 1e8f) - 0.5f));
}

inline IRect pixel_rect(float x0, float y0, float x1, float y1) {
  return {first_in(std::min(x0, x1)), first_in(std::min(y0, y1)), first_in(std::max(x0, x1)), first_in(std::max(y0, y1))};
}

// The bilinear sample of a premultiplied texture at texel coordinate (sx, sy) in 16.16 fixed
// point, already clamped to the source rectangle's texel centres.
inline uint32_t sample(const Pixmap& t, int32_t sx, int32_t sy, int lx1, int ly1) {
  const int ix = sx >> 16, iy = sy >> 16;
  const uint32_t fx = (static_cast<uint32_t>(sx) >> 8) & 0xFF, fy = (static_cast<uint32_t>(sy) >> 8) & 0xFF;
  const int ix1 = std::min(ix + 1, lx1), iy1 = std::min(iy + 1, ly1);
  const uint32_t* r0 = t.px.data() + static_cast<size_t>(iy) * static_cast<size_t>(t.w);
  const uint32_t* r1 = t.px.data() + static_cast<size_t>(iy1) * static_cast<size_t>(t.w);
  const uint32_t top = lerp4(r0[ix], r0[ix1], fx);
  const uint32_t bot = lerp4(r1[ix], r1[ix1], fx);
  return lerp4(top, bot, fy);
}

// 16.16 fixed point of any coordinate, held far beyond any texture (not a number: 0).
inline int64_t to_fixed64(double v) {
  if (!(v == v)) return 0;
  return static_cast<int64_t>(std::floor(std::clamp(v, -1e9, 1e9) * 65536.0));
}
// The same for a coordinate already within a texture.
inline int32_t to_fixed(double v) { return static_cast<int32_t>(std::clamp<int64_t>(to_fixed64(v), INT32_MIN, INT32_MAX)); }

// One triangle's rows: for each pixel row in [y0, y1) of the clip, the span of pixel centres
// inside the triangle, handed to `span(y, x_begin, x_end)`.
template <class Span>
void triangle_rows(const Vertex& a, const Vertex& b, const Vertex& c, const IRect& clip, Span&& span) {
  const float ymin = std::min({a.y, b.y, c.y}), ymax = std::max({a.y, b.y, c.y});
  const int ry0 = std::max(clip.y0, first_in(ymin)), ry1 = std::min(clip.y1, first_in(ymax));
  if (ry0 >= ry1) return;
  const float xmin = std::min({a.x, b.x, c.x}), xmax = std::max({a.x, b.x, c.x});
  if (first_in(xmax) <= clip.x0 || first_in(xmin) >= clip.x1) return;
  // Edges in a fixed order of their end points, so that two triangles sharing an edge
  // compute the same crossings.
  struct Edge {
    float x0, y0, x1, y1, k;
  };
  Edge e[3];
  int ne = 0;
  auto add = [&](const Vertex& p, const Vertex& q) {
    if (p.y == q.y) return;
    const bool swap = p.y > q.y || (p.y == q.y && p.x > q.x);
    const Vertex& s = swap ? q : p;
    const Vertex& t = swap ? p : q;
    e[ne++] = {s.x, s.y, t.x, t.y, (t.x - s.x) / (t.y - s.y)};
  };
  add(a, b);
  add(b, c);
  add(c, a);
  for (int y = ry0; y < ry1; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    float xs[3];
    int n = 0;
    for (int i = 0; i < ne; ++i)
      if (yc >= e[i].y0 && yc < e[i].y1) xs[n++] = e[i].x0 + (yc - e[i].y0) * e[i].k;
    if (n < 2) continue;
    float lo = xs[0], hi = xs[1];
    if (n == 3) {
      lo = std::min({xs[0], xs[1], xs[2]});
      hi = std::max({xs[0], xs[1], xs[2]});
    }
    if (lo > hi) std::swap(lo, hi);
    const int xb = std::max(clip.x0, first_in(lo)), xe = std::min(clip.x1, first_in(hi));
    if (xb < xe) span(y, xb, xe);
  }
}

// ---- Threads

class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
  }

  void set_threads(int n) {
    std::lock_guard<std::mutex> run(run_);
    wanted_ = std::clamp(n, 1, 64);
  }
  int threads() const { return wanted_; }

  // Calls job(i) for i in 0..n-1, spread over the threads; returns when every call is done.
  void run(int n, const std::function<void(int)>& job) {
    std::lock_guard<std::mutex> run(run_);
    if (wanted_ <= 1 || n <= 1) {
      for (int i = 0; i < n; ++i) job(i);
      return;
    }
    start_workers(wanted_ - 1);
    {
      std::lock_guard<std::mutex> l(m_);
      job_ = &job;
      count_ = n;
      next_.store(0);
      left_ = n;
      ++generation_;
    }
    wake_.notify_all();
    work();
    std::unique_lock<std::mutex> l(m_);
    done_.wait(l, [&] { return left_ == 0; });
    job_ = nullptr;
  }

 private:
  void start_workers(int n) {
    while (static_cast<int>(workers_.size()) < n) workers_.emplace_back([this] { loop(); });
  }
  void work() {
    int finished = 0;
    for (;;) {
      const int i = next_.fetch_add(1);
      if (i >= count_) break;
      (*job_)(i);
      ++finished;
    }
    if (finished == 0) return;
    std::lock_guard<std::mutex> l(m_);
    left_ -= finished;
    if (left_ == 0) done_.notify_all();
  }
  void loop() {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> l(m_);
        wake_.wait(l, [&] { return stop_ || (generation_ != seen && job_ != nullptr); });
        if (stop_) break;
        seen = generation_;
      }
      work();
    }
    // What SDL keeps for this thread (its error text of a failed decode) goes with it.
    SDL_TLSCleanup();
  }

  std::mutex run_;  // one frame at a time
  std::mutex m_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> workers_;
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0, left_ = 0;
  std::atomic<int> next_{0};
  uint64_t generation_ = 0;
  bool stop_ = false;
  int wanted_ = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

void set_threads(int n) { pool().set_threads(n); }
void parallel_for(int n, const std::function<void(int)>& job) { pool().run(n, job); }
int threads() { return pool().threads(); }

IRect IRect::meet(const IRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

namespace {

// One pixel of a 32-bit or 24-bit format (as read into the low bytes) as premultiplied
// 0xAARRGGBB.
struct PixelReader {
  uint32_t rs, gs, bs, as;
  bool has_alpha;
  explicit PixelReader(const SDL_PixelFormat* f)
      : rs(f->Rshift), gs(f->Gshift), bs(f->Bshift), as(f->Ashift), has_alpha(f->Amask != 0) {}
  uint32_t operator()(uint32_t p, bool& opaque) const {
    const uint32_t r = (p >> rs) & 0xFF, g = (p >> gs) & 0xFF, b = (p >> bs) & 0xFF;
    const uint32_t a = has_alpha ? (p >> as) & 0xFF : 255;
    if (a == 255) return 0xFF000000u | (r << 16) | (g << 8) | b;
    opaque = false;
    if (a == 0) return 0;
    auto m = [&](uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (m(r) << 16) | (m(g) << 8) | m(b);
  }
};

bool readable_directly(const SDL_PixelFormat* f) {
  return (f->BytesPerPixel == 4 || f->BytesPerPixel == 3) && !f->palette && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
         (f->Amask == 0 || f->Aloss == 0);
}

}  // namespace

uint64_t new_serial() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Pixmap from_surface(SDL_Surface* s) {
  Pixmap out;
  if (!s || s->w <= 0 || s->h <= 0) return out;
  // 32-bit and 24-bit pixels are read in place, channel by channel from the format's
  // shifts (no second full-size copy of a large picture); others are converted first.
  SDL_Surface* src = readable_directly(s->format) ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!src) return out;
  if (SDL_MUSTLOCK(src) && SDL_LockSurface(src) != 0) {
    if (src != s) SDL_FreeSurface(src);
    return out;
  }
  const PixelReader read(src->format);
  const int bpp = src->format->BytesPerPixel;
  out.w = src->w;
  out.h = src->h;
  out.px.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
  bool opaque = true;
  for (int y = 0; y < out.h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(src->pixels) + static_cast<ptrdiff_t>(y) * src->pitch;
    uint32_t* o = out.px.data() + static_cast<size_t>(y) * static_cast<size_t>(out.w);
    for (int x = 0; x < out.w; ++x) {
      uint32_t p;
      if (bpp == 4) {
        std::memcpy(&p, row + static_cast<ptrdiff_t>(x) * 4, 4);
      } else {
        const uint8_t* q = row + static_cast<ptrdiff_t>(x) * 3;
        p = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (uint32_t{q[0]} | (uint32_t{q[1]} << 8) | (uint32_t{q[2]} << 16))
                                            : ((uint32_t{q[0]} << 16) | (uint32_t{q[1]} << 8) | uint32_t{q[2]});
      }
      o[x] = read(p, opaque);
    }
  }
  out.opaque = opaque;
  out.serial = new_serial();
  if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
  if (src != s) SDL_FreeSurface(src);
  return out;
}

Pixmap adopt(std::vector<uint32_t>&& px, int w, int h, const SDL_PixelFormat* format) {
  Pixmap out;
  if (w <= 0 || h <= 0 || px.size() != static_cast<size_t>(w) * static_cast<size_t>(h) || !format ||
      format->BytesPerPixel != 4 || !readable_directly(format))
    return out;
  const PixelReader read(format);
  bool opaque = true;
  for (uint32_t& p : px) p = read(p, opaque);
  out.w = w;
  out.h = h;
  out.px = std::move(px);
  out.opaque = opaque;
  out.serial = new_serial();
  return out;
}

void Frame::clear_commands() {
  cmds_.clear();
  verts_.clear();
  clip_ = {0, 0, 1 << 30, 1 << 30};
}

Frame::Cmd Frame::command(Op op, Color8 col, bool may_copy) const {
  Cmd c;
  c.op = op;
  c.may_copy = may_copy;
  c.clip = clip_;
  c.c = col;
  return c;
}

void Frame::add_with_vertices(Cmd c, const Vertex* v, size_t n) {
  c.first = static_cast<uint32_t>(verts_.size());
  c.count = static_cast<uint32_t>(n - n % 3);
  verts_.insert(verts_.end(), v, v + c.count);
  cmds_.push_back(c);
}

void Frame::clear(uint32_t argb) {
  Cmd c = command(Op::Clear, {});
  c.argb = argb;
  cmds_.push_back(c);
}

void Frame::fill_rect(float x0, float y0, float x1, float y1, Color8 col) {
  if (col.a == 0) return;
  Cmd c = command(Op::Fill, col);
  c.x0 = x0, c.y0 = y0, c.x1 = x1, c.y1 = y1;
  cmds_.push_back(c);
}

void Frame::triangles(const Vertex* v, size_t n, Color8 col) {
  if (col.a == 0 || n < 3) return;
  add_with_vertices(command(Op::Tris, col), v, n);
}

void Frame::textured(const Pixmap* tex, const Vertex* v, size_t n, Color8 col, bool may_copy) {
  if (!tex || tex->w <= 0 || tex->h <= 0 || col.a == 0 || n < 3) return;
  Cmd c = command(Op::Tex, col, may_copy);
  c.tex = tex;
  add_with_vertices(c, v, n);
}

void Frame::blit(const Pixmap* tex, const IRect& src, float x0, float y0, float x1, float y1, Color8 col, bool may_copy) {
  if (!tex || col.a == 0) return;
  const IRect s = src.meet({0, 0, tex->w, tex->h});
  if (s.empty()) return;
  Cmd c = command(Op::Blit, col, may_copy);
  c.tex = tex;
  c.src = s;
  c.x0 = x0, c.y0 = y0, c.x1 = x1, c.y1 = y1;
  cmds_.push_back(c);
}

void Frame::run(const Target& t) {
  if (!t.pixels || t.w <= 0 || t.h <= 0) return;
  // Bands of a few dozen rows: enough of them that threads finishing early take more.
  const int n = std::clamp(t.h / 24, 1, 64);
  if (threads() <= 1 || n == 1) {
    run_band(t, {0, 0, t.w, t.h});
    return;
  }
  pool().run(n, [&](int i) { run_band(t, {0, t.h * i / n, t.w, t.h * (i + 1) / n}); });
}

void Frame::run(const Target& t, const std::vector<IRect>& regions) {
  if (!t.pixels || t.w <= 0 || t.h <= 0) return;
  // Each region in bands of about as many pixels as a band of a full run holds.
  std::vector<IRect> parts;
  const long band_px = 24L * t.w;
  for (const IRect& g : regions) {
    const IRect r = g.meet({0, 0, t.w, t.h});
    if (r.empty()) continue;
    const long rows = std::max(4L, band_px / (r.x1 - r.x0));
    for (long y = r.y0; y < r.y1; y += rows) parts.push_back({r.x0, static_cast<int>(y), r.x1, static_cast<int>(std::min<long>(r.y1, y + rows))});
  }
  if (threads() <= 1 || parts.size() <= 1) {
    for (const IRect& a : parts) run_band(t, a);
    return;
  }
  pool().run(static_cast<int>(parts.size()), [&](int i) { run_band(t, parts[static_cast<size_t>(i)]); });
}

void Frame::run_band(const Target& t, const IRect& area) const {
  // Whole rows of the band: what a textured span starts from does not depend on the area's
  // left edge, so a pixel comes out the same whatever part of its row is drawn.
  const IRect band{0, area.y0, t.w, area.y1};
  auto row = [&](int y) { return t.pixels + static_cast<ptrdiff_t>(y) * t.pitch; };
  std::vector<int32_t> xs;
  std::vector<uint8_t> xf;
  // What lies beneath the last command that paints every pixel of the area without reading
  // them cannot show.
  auto covers = [&](const Cmd& c) {
    IRect r;
    if (c.op == Op::Clear) {
      r = c.clip;
    } else if ((c.op == Op::Fill && c.c.a == 255) || (c.op == Op::Blit && c.may_copy && c.tex->opaque && c.c.white_opaque())) {
      r = pixel_rect(c.x0, c.y0, c.x1, c.y1).meet(c.clip);
    } else {
      return false;
    }
    return r.x0 <= area.x0 && r.y0 <= area.y0 && r.x1 >= area.x1 && r.y1 >= area.y1;
  };
  size_t first = cmds_.size();
  while (first > 0 && !covers(cmds_[first - 1])) --first;
  if (first > 0) --first;
  for (size_t i = first; i < cmds_.size(); ++i) {
    const Cmd& c = cmds_[i];
    const IRect rows = c.clip.meet(band);
    const IRect clip = rows.meet(area);
    if (clip.empty()) continue;
    switch (c.op) {
      case Op::Clear: {
        for (int y = clip.y0; y < clip.y1; ++y) std::fill(row(y) + clip.x0, row(y) + clip.x1, c.argb);
        break;
      }
      case Op::Fill: {
        const IRect r = pixel_rect(c.x0, c.y0, c.x1, c.y1).meet(clip);
        if (r.empty()) break;
        const uint32_t p = premultiplied(c.c);
        for (int y = r.y0; y < r.y1; ++y) {
          uint32_t* d = row(y);
          if ((p >> 24) == 255) {
            std::fill(d + r.x0, d + r.x1, p);
          } else {
            for (int x = r.x0; x < r.x1; ++x) d[x] = over(p, d[x]);
          }
        }
        break;
      }
      case Op::Tris: {
        const uint32_t p = premultiplied(c.c);
        const bool solid = (p >> 24) == 255;
        for (uint32_t i = 0; i < c.count; i += 3) {
          const Vertex* v = verts_.data() + c.first + i;
          triangle_rows(v[0], v[1], v[2], clip, [&](int y, int x0, int x1) {
            uint32_t* d = row(y);
            if (solid) {
              std::fill(d + x0, d + x1, p);
            } else {
              for (int x = x0; x < x1; ++x) d[x] = over(p, d[x]);
            }
          });
        }
        break;
      }
      case Op::Tex: {
        const Pixmap& tex = *c.tex;
        const Mod mod(c.c);
        const bool copy = c.may_copy && tex.opaque && mod.identity;
        for (uint32_t i = 0; i < c.count; i += 3) {
          const Vertex* v = verts_.data() + c.first + i;
          // Screen to texel coordinates (texel centres at whole numbers), an affine map.
          const double x0 = v[0].x, y0 = v[0].y, x1 = v[1].x, y1 = v[1].y, x2 = v[2].x, y2 = v[2].y;
          const double det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
          if (std::abs(det) < 1e-9) continue;
          const double U0 = v[0].u * tex.w - 0.5, U1 = v[1].u * tex.w - 0.5, U2 = v[2].u * tex.w - 0.5;
          const double V0 = v[0].v * tex.h - 0.5, V1 = v[1].v * tex.h - 0.5, V2 = v[2].v * tex.h - 0.5;
          const double ua = ((U1 - U0) * (y2 - y0) - (U2 - U0) * (y1 - y0)) / det;
          const double ub = ((U2 - U0) * (x1 - x0) - (U1 - U0) * (x2 - x0)) / det;
          const double va = ((V1 - V0) * (y2 - y0) - (V2 - V0) * (y1 - y0)) / det;
          const double vb = ((V2 - V0) * (x1 - x0) - (V1 - V0) * (x2 - x0)) / det;
          // The source rectangle the vertices span, as texel indices.
          const float umin = std::min({v[0].u, v[1].u, v[2].u}), umax = std::max({v[0].u, v[1].u, v[2].u});
          const float vmin = std::min({v[0].v, v[1].v, v[2].v}), vmax = std::max({v[0].v, v[1].v, v[2].v});
          const int lx0 = std::clamp(static_cast<int>(std::lround(umin * tex.w)), 0, tex.w - 1);
          const int lx1 = std::clamp(static_cast<int>(std::lround(umax * tex.w)) - 1, lx0, tex.w - 1);
          const int ly0 = std::clamp(static_cast<int>(std::lround(vmin * tex.h)), 0, tex.h - 1);
          const int ly1 = std::clamp(static_cast<int>(std::lround(vmax * tex.h)) - 1, ly0, tex.h - 1);
          const int32_t fx0 = lx0 << 16, fx1 = lx1 << 16, fy0 = ly0 << 16, fy1 = ly1 << 16;
          const int64_t dux = to_fixed64(ua), dvx = to_fixed64(va);
          triangle_rows(v[0], v[1], v[2], rows, [&](int y, int xs, int xend) {
            const int xb = std::max(xs, clip.x0), xe = std::min(xend, clip.x1);
            if (xb >= xe) return;
            uint32_t* d = row(y);
            const double cx = xs + 0.5 - x0, cy = y + 0.5 - y0;
            int64_t su = to_fixed64(U0 + ua * cx + ub * cy) + (xb - xs) * dux, sv = to_fixed64(V0 + va * cx + vb * cy) + (xb - xs) * dvx;
            for (int x = xb; x < xe; ++x, su += dux, sv += dvx) {
              const int32_t cu = static_cast<int32_t>(std::clamp<int64_t>(su, fx0, fx1));
              const int32_t cv = static_cast<int32_t>(std::clamp<int64_t>(sv, fy0, fy1));
              const uint32_t s = sample(tex, cu, cv, lx1, ly1);
              d[x] = copy ? s : over(mod.apply(s), d[x]);
            }
          });
        }
        break;
      }
      case Op::Blit: {
        const Pixmap& tex = *c.tex;
        const IRect dr = pixel_rect(c.x0, c.y0, c.x1, c.y1);
        const IRect r = dr.meet(clip);
        if (r.empty()) break;
        const Mod mod(c.c);
        const bool copy = c.may_copy && tex.opaque && mod.identity;
        const int sw = c.src.x1 - c.src.x0, sh = c.src.y1 - c.src.y0;
        if (dr.x1 - dr.x0 == sw && dr.y1 - dr.y0 == sh) {
          // Pixel for pixel.
          for (int y = r.y0; y < r.y1; ++y) {
            const uint32_t* s = tex.px.data() + static_cast<size_t>(c.src.y0 + y - dr.y0) * static_cast<size_t>(tex.w) +
                                static_cast<size_t>(c.src.x0 + r.x0 - dr.x0);
            uint32_t* d = row(y) + r.x0;
            const int n = r.x1 - r.x0;
            if (copy) {
              std::memcpy(d, s, static_cast<size_t>(n) * sizeof(uint32_t));
            } else if (mod.identity) {
              for (int x = 0; x < n; ++x) d[x] = over(s[x], d[x]);
            } else {
              for (int x = 0; x < n; ++x) d[x] = over(mod.apply(s[x]), d[x]);
            }
          }
          break;
        }
        // Scaled: each target pixel's centre mapped into the source rectangle.
        const double kx = sw / static_cast<double>(c.x1 - c.x0), ky = sh / static_cast<double>(c.y1 - c.y0);
        const int lx0 = c.src.x0, lx1 = c.src.x1 - 1, ly0 = c.src.y0, ly1 = c.src.y1 - 1;
        const int n = r.x1 - r.x0;
        xs.resize(static_cast<size_t>(n));
        xf.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
          const double u = std::clamp(c.src.x0 + (r.x0 + i + 0.5 - c.x0) * kx - 0.5, static_cast<double>(lx0), static_cast<double>(lx1));
          const int32_t f = to_fixed(u);
          xs[static_cast<size_t>(i)] = f >> 16;
          xf[static_cast<size_t>(i)] = static_cast<uint8_t>((static_cast<uint32_t>(f) >> 8) & 0xFF);
        }
        for (int y = r.y0; y < r.y1; ++y) {
          const double v = std::clamp(c.src.y0 + (y + 0.5 - c.y0) * ky - 0.5, static_cast<double>(ly0), static_cast<double>(ly1));
          const int32_t fv = to_fixed(v);
          const int iy = fv >> 16, iy1 = std::min(iy + 1, ly1);
          const uint32_t fy = (static_cast<uint32_t>(fv) >> 8) & 0xFF;
          const uint32_t* r0 = tex.px.data() + static_cast<size_t>(iy) * static_cast<size_t>(tex.w);
          const uint32_t* r1 = tex.px.data() + static_cast<size_t>(iy1) * static_cast<size_t>(tex.w);
          uint32_t* d = row(y) + r.x0;
          for (int i = 0; i < n; ++i) {
            const int ix = xs[static_cast<size_t>(i)], ix1 = std::min(ix + 1, lx1);
            const uint32_t fx = xf[static_cast<size_t>(i)];
            const uint32_t s = lerp4(lerp4(r0[ix], r0[ix1], fx), lerp4(r1[ix], r1[ix1], fx), fy);
            d[i] = copy ? s : over(mod.apply(s), d[i]);
          }
        }
        break;
      }
    }
  }
}

}  // namespace eng::canvas
