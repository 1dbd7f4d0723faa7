// The compositor. Rules every command follows:
// - a pixel belongs to a shape when its centre lies inside it (left and top edges in, right
//   and bottom edges out), so shapes that share an edge neither overlap nor leave a gap;
// - colours are blended premultiplied: out = src + dst * (1 - src alpha), which leaves an
//   opaque target opaque and gives a fully opaque source exactly;
// - a texture is sampled at the centre of each target pixel, blending the four nearest
//   texels, and never past the source rectangle.
#include "engine/canvas.h"

#include "engine/canvas_spans.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

namespace eng::canvas {

namespace {

// A modulation colour (straight alpha) as factors 0..256 on premultiplied channels.
spans::Mod modulation(Color8 c) {
  auto f = [](uint32_t v) { return v + (v >> 7); };  // 0..255 -> 0..256
  spans::Mod m;
  m.fa = f(c.a);
  m.fr = f((c.r * c.a + 127) / 255);
  m.fg = f((c.g * c.a + 127) / 255);
  m.fb = f((c.b * c.a + 127) / 255);
  m.identity = c.white_opaque();
  return m;
}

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
  try {
    out.px.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
  } catch (const std::bad_alloc&) {
    // The caller hears of it; the converted copy is not left behind.
    if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
    if (src != s) SDL_FreeSurface(src);
    throw;
  }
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
  resampled_for_.clear();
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

void Frame::keep_resampled(const Target& t) {
  resampled_for_.assign(cmds_.size(), -1);
  const size_t screen = static_cast<size_t>(t.w) * static_cast<size_t>(t.h);
  size_t budget = 2 * screen;  // pixels kept at most
  std::vector<Resampled> next;
  for (size_t i = 0; i < cmds_.size(); ++i) {
    const Cmd& c = cmds_[i];
    if (c.op != Op::Blit || c.tex->serial == 0) continue;
    const IRect dr = pixel_rect(c.x0, c.y0, c.x1, c.y1);
    if (dr.x1 - dr.x0 == c.src.x1 - c.src.x0 && dr.y1 - dr.y0 == c.src.y1 - c.src.y0) continue;  // copied as it is
    const IRect area = dr.meet(c.clip).meet({0, 0, t.w, t.h});
    if (area.empty()) continue;
    const size_t pixels = static_cast<size_t>(area.x1 - area.x0) * static_cast<size_t>(area.y1 - area.y0);
    if (pixels * 8 < screen) continue;  // only large pictures pay for their copy
    auto same = [&](const Resampled& e) {
      return e.serial == c.tex->serial && e.x0 == c.x0 && e.y0 == c.y0 && e.x1 == c.x1 && e.y1 == c.y1 && e.src.x0 == c.src.x0 &&
             e.src.y0 == c.src.y0 && e.src.x1 == c.src.x1 && e.src.y1 == c.src.y1 && e.area.x0 == area.x0 && e.area.y0 == area.y0 &&
             e.area.x1 == area.x1 && e.area.y1 == area.y1;
    };
    auto found = std::find_if(next.begin(), next.end(), same);
    if (found == next.end()) {
      auto old = std::find_if(resampled_.begin(), resampled_.end(), same);
      if (old != resampled_.end()) {
        // Seen in the last run too: from now on its samples are kept.
        if (old->px.empty() && pixels <= budget) {
          old->px.resize(pixels);
          old->rows_done.assign(static_cast<size_t>(area.y1 - area.y0), 0);
        }
        next.push_back(std::move(*old));
        old->serial = 0;  // taken
      } else {
        Resampled e;
        e.serial = c.tex->serial;
        e.src = c.src;
        e.area = area;
        e.x0 = c.x0, e.y0 = c.y0, e.x1 = c.x1, e.y1 = c.y1;
        next.push_back(std::move(e));
      }
      found = next.end() - 1;
    }
    budget -= std::min(budget, found->px.size());
    resampled_for_[i] = static_cast<int>(found - next.begin());
  }
  resampled_ = std::move(next);
}

void Frame::run(const Target& t) {
  if (!t.pixels || t.w <= 0 || t.h <= 0) return;
  keep_resampled(t);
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
  const spans::Kernels& k = spans::kernels();
  std::vector<int32_t> xs;
  std::vector<uint16_t> xw;
  std::vector<uint32_t> samples;
  // Two source rows of the blit being drawn, sampled across (see there).
  std::vector<uint32_t> across_rows[2];
  int across_row[2] = {-1, -1};
  const Cmd* across_tex[2] = {nullptr, nullptr};
  // Samples are written straight to the target when they replace it, else blended from a
  // row of their own.
  auto put = [&](uint32_t* d, int n, bool copy, const spans::Mod& mod, auto&& sample) {
    if (copy) {
      sample(d, n);
      return;
    }
    if (samples.size() < static_cast<size_t>(n)) samples.resize(static_cast<size_t>(n));
    sample(samples.data(), n);
    k.blend(d, samples.data(), n, mod);
  };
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
  for (size_t ci = first; ci < cmds_.size(); ++ci) {
    const Cmd& c = cmds_[ci];
    const IRect rows = c.clip.meet(band);
    const IRect clip = rows.meet(area);
    if (clip.empty()) continue;
    switch (c.op) {
      case Op::Clear: {
        // Pixels that the next command replaces whole (a background) need no clearing.
        const Cmd* after = &c + 1 < cmds_.data() + cmds_.size() ? &c + 1 : nullptr;
        if (after && after->op == Op::Blit && after->may_copy && after->tex->opaque && after->c.white_opaque()) {
          const IRect covered = pixel_rect(after->x0, after->y0, after->x1, after->y1).meet(after->clip).meet(band);
          if (covered.x0 <= clip.x0 && covered.y0 <= clip.y0 && covered.x1 >= clip.x1 && covered.y1 >= clip.y1) break;
        }
        for (int y = clip.y0; y < clip.y1; ++y) k.fill(row(y) + clip.x0, clip.x1 - clip.x0, c.argb);
        break;
      }
      case Op::Fill: {
        const IRect r = pixel_rect(c.x0, c.y0, c.x1, c.y1).meet(clip);
        if (r.empty()) break;
        const uint32_t p = premultiplied(c.c);
        for (int y = r.y0; y < r.y1; ++y) {
          uint32_t* d = row(y);
          if ((p >> 24) == 255) {
            k.fill(d + r.x0, r.x1 - r.x0, p);
          } else {
            k.fill_over(d + r.x0, r.x1 - r.x0, p);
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
              k.fill(d + x0, x1 - x0, p);
            } else {
              k.fill_over(d + x0, x1 - x0, p);
            }
          });
        }
        break;
      }
      case Op::Tex: {
        const Pixmap& tex = *c.tex;
        const spans::Mod mod = modulation(c.c);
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
          spans::AffineSample a{tex.px.data(), tex.w, 0, 0, to_fixed64(ua), to_fixed64(va), lx0 << 16, lx1 << 16, ly0 << 16, ly1 << 16,
                                lx1, ly1};
          triangle_rows(v[0], v[1], v[2], rows, [&](int y, int xstart, int xend) {
            // A span cut by the area goes on from where its whole row starts.
            const int xb = std::max(xstart, clip.x0), xe = std::min(xend, clip.x1);
            if (xb >= xe) return;
            const double cx = xstart + 0.5 - x0, cy = y + 0.5 - y0;
            a.su = to_fixed64(U0 + ua * cx + ub * cy) + (xb - xstart) * a.du;
            a.sv = to_fixed64(V0 + va * cx + vb * cy) + (xb - xstart) * a.dv;
            put(row(y) + xb, xe - xb, copy, mod, [&](uint32_t* out, int n) { k.affine_sample(out, n, a); });
          });
        }
        break;
      }
      case Op::Blit: {
        const Pixmap& tex = *c.tex;
        const IRect dr = pixel_rect(c.x0, c.y0, c.x1, c.y1);
        const IRect r = dr.meet(clip);
        if (r.empty()) break;
        const spans::Mod mod = modulation(c.c);
        const bool copy = c.may_copy && tex.opaque && mod.identity;
        const int sw = c.src.x1 - c.src.x0, sh = c.src.y1 - c.src.y0;
        const int n = r.x1 - r.x0;
        if (dr.x1 - dr.x0 == sw && dr.y1 - dr.y0 == sh) {
          // Pixel for pixel.
          for (int y = r.y0; y < r.y1; ++y) {
            const uint32_t* s = tex.px.data() + static_cast<size_t>(c.src.y0 + y - dr.y0) * static_cast<size_t>(tex.w) +
                                static_cast<size_t>(c.src.x0 + r.x0 - dr.x0);
            uint32_t* d = row(y) + r.x0;
            if (copy) {
              std::memcpy(d, s, static_cast<size_t>(n) * sizeof(uint32_t));
            } else {
              k.blend(d, s, n, mod);
            }
          }
          break;
        }
        // Scaled: each target pixel's centre mapped into the source rectangle.
        const double kx = sw / static_cast<double>(c.x1 - c.x0), ky = sh / static_cast<double>(c.y1 - c.y0);
        const int lx0 = c.src.x0, lx1 = c.src.x1 - 1, ly0 = c.src.y0, ly1 = c.src.y1 - 1;
        // Per column the left texel of the pair it blends and the right one's weight; a
        // column on the last texel blends it in full with the one before.
        // (Worked out when a row is first sampled: rows kept from the last run need none.)
        const bool one_column = lx1 == lx0;
        bool columns_ready = false;
        auto columns = [&] {
          xs.resize(static_cast<size_t>(n));
          xw.resize(static_cast<size_t>(n));
          for (int i = 0; i < n; ++i) {
            const double u = std::clamp(c.src.x0 + (r.x0 + i + 0.5 - c.x0) * kx - 0.5, static_cast<double>(lx0), static_cast<double>(lx1));
            const int32_t f = to_fixed(u);
            const int ix = f >> 16;
            const uint16_t fx = static_cast<uint16_t>((static_cast<uint32_t>(f) >> 8) & 0xFF);
            const bool last = ix == lx1 && !one_column;
            xs[static_cast<size_t>(i)] = last ? ix - 1 : ix;
            xw[static_cast<size_t>(i)] = last ? uint16_t{256} : fx;
          }
          columns_ready = true;
        };
        // Rows sampled across are kept: target rows next to each other mostly blend the same
        // pair of source rows.
        auto across = [&](int sy, int slot) -> const uint32_t* {
          if (across_row[slot] != sy || across_tex[slot] != &c) {
            if (!columns_ready) columns();
            const spans::RowSample rs{tex.px.data() + static_cast<size_t>(sy) * static_cast<size_t>(tex.w), xs.data(), xw.data(),
                                      one_column};
            across_rows[slot].resize(static_cast<size_t>(n));
            k.row_sample(across_rows[slot].data(), n, rs);
            across_row[slot] = sy;
            across_tex[slot] = &c;
          }
          return across_rows[slot].data();
        };
        Resampled* kept = ci < resampled_for_.size() && resampled_for_[ci] >= 0 ? &resampled_[static_cast<size_t>(resampled_for_[ci])] : nullptr;
        if (kept && (kept->px.empty() || kept->area.x0 != r.x0 || kept->area.x1 != r.x1)) kept = nullptr;
        for (int y = r.y0; y < r.y1; ++y) {
          uint32_t* d = row(y) + r.x0;
          uint32_t* kept_row = nullptr;
          if (kept) {
            const size_t ky_row = static_cast<size_t>(y - kept->area.y0);
            kept_row = kept->px.data() + ky_row * static_cast<size_t>(n);
            if (kept->rows_done[ky_row]) {
              if (copy) {
                std::memcpy(d, kept_row, static_cast<size_t>(n) * sizeof(uint32_t));
              } else {
                k.blend(d, kept_row, n, mod);
              }
              continue;
            }
            kept->rows_done[ky_row] = 1;
          }
          const double v = std::clamp(c.src.y0 + (y + 0.5 - c.y0) * ky - 0.5, static_cast<double>(ly0), static_cast<double>(ly1));
          const int32_t fv = to_fixed(v);
          const int iy = fv >> 16, iy1 = std::min(iy + 1, ly1);
          const uint32_t fy = (static_cast<uint32_t>(fv) >> 8) & 0xFF;
          // The slots go by the source row's parity, so the lower row of one target row is
          // found as the upper row of the next.
          const uint32_t* top = across(iy, iy & 1);
          const uint32_t* bottom = fy == 0 ? top : across(iy1, iy1 & 1);
          if (kept_row) {
            // Sampled into the kept row, then drawn from it.
            if (fy != 0) {
              k.lerp_rows(kept_row, top, bottom, n, fy);
            } else {
              std::memcpy(kept_row, top, static_cast<size_t>(n) * sizeof(uint32_t));
            }
            top = kept_row;
          }
          if (fy != 0 && !kept_row) {
            put(d, n, copy, mod, [&](uint32_t* out, int m) { k.lerp_rows(out, top, bottom, m, fy); });
          } else if (copy) {
            std::memcpy(d, top, static_cast<size_t>(n) * sizeof(uint32_t));
          } else {
            k.blend(d, top, n, mod);
          }
        }
        break;
      }
    }
  }
}

}  // namespace eng::canvas
