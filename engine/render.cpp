// Drawing the display tree with an SDL renderer: every object becomes triangles under its
// full transform (content transform times the letterbox), coloured by tint and alpha.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <malloc.h>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "engine/log.h"

namespace eng::detail {

namespace {

struct ImageTex {
  SDL_Texture* tex = nullptr;
  double ratio_x = 1, ratio_y = 1;  // texture pixels per plain-file pixel
  int w = 0, h = 0;
  size_t bytes = 0;
  bool opaque = false;  // no pixel lets anything beneath show through
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  std::string path, res;  // res: the resolution it was loaded for
  uint64_t last_drawn = 0;   // frame number
  double unused_since = -1;  // clock time from which no display object names it; -1: named
  // Copies scaled to the pixel size they are drawn at (software renderers only).
  struct Scaled {
    SDL_Rect src{};
    int w = 0, h = 0;
    SDL_Texture* tex = nullptr;  // made once the size has been asked for on two frames
    uint64_t last_asked = 0;
  };
  std::vector<Scaled> scaled;
  // Copies of the image turned (and scaled) as drawn, on the pixel box around it (software
  // renderers only): an object that stays turned the same way is then copied, not turned
  // again every frame. The key is the drawing's transform within its pixel box.
  struct Turned {
    SDL_Rect src{};
    double w = 0, h = 0;                  // the drawn size in local units
    double a = 1, b = 0, c = 0, d = 1;    // the transform's linear part
    double fx = 0, fy = 0;                // its offset within the pixel box
    int bw = 0, bh = 0;                   // the pixel box
    SDL_Texture* tex = nullptr;
    uint64_t last_asked = 0;
  };
  std::vector<Turned> turned;
};

// A scaled copy not drawn for this many frames is let go.
constexpr uint64_t SCALED_KEEP_FRAMES = 30;

struct TextTex {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  double last_used_ms = 0;  // clock time of its last draw
};

constexpr double TEXT_KEEP_MS = 3000;  // a text not drawn for this long is let go
constexpr double SWEEP_EVERY_MS = 200;  // how often the cache looks for images no longer named

SDL_Color to_sdl(const Color& c, double alpha) {
  auto ch = [](double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha)};
}

Color mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

double suffix_ratio(const std::string& suffix) {
  // "@2x" -> 2
  double v = 0;
  if (suffix.size() >= 3 && suffix[0] == '@' && std::sscanf(suffix.c_str() + 1, "%lfx", &v) == 1 && v > 0) return v;
  return 1;
}

// Whether every pixel of a decoded image is fully opaque: no alpha channel and no colour
// key, or an alpha channel that is 255 everywhere.
bool surface_is_opaque(SDL_Surface* s) {
  if (SDL_HasColorKey(s)) return false;
  const SDL_PixelFormat* f = s->format;
  if (f->palette) {
    for (int i = 0; i < f->palette->ncolors; ++i)
      if (f->palette->colors[i].a != 255) return false;
    return true;
  }
  if (f->Amask == 0) return true;
  if (f->BytesPerPixel != 4) return false;  // not looked into: drawn blended, as always safe
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

bool force_blending = false;  // tests: draw every image blended, as before the opaque path

// Pixel buffers of a megabyte and more get memory of their own from the system, which takes
// it back when they are freed; otherwise released textures leave holes in the heap that new
// ones do not fit, and resident memory only grows from scene to scene.
void big_buffers_apart() {
#ifdef __GLIBC__
  static const bool done = mallopt(M_MMAP_THRESHOLD, 1024 * 1024) != 0;
  (void)done;
#endif
}

// Hands what the heap holds free back to the system after textures were released.
void give_back_freed_memory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

void set_force_image_blending(bool on) { force_blending = on; }

std::string suffixed_path(const std::string& path, const std::string& suffix) {
  if (suffix.empty()) return path;
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

size_t automatic_texture_bound(double px_scale) {
  // Room for the menu with an overlay above it, or a busy game with the menu beneath it.
  constexpr double BYTES_PER_SQUARE_SCALE = 13.5 * 1024 * 1024;
  return static_cast<size_t>(BYTES_PER_SQUARE_SCALE * std::max(1.0, px_scale * px_scale));
}

// Image textures by file and resolution, loaded when first drawn. A texture that no display
// object in the tree names any more is released after the grace period, and the cache never
// holds more than its bound: the least recently drawn go first. Texts by their look; texts
// unused for a while are let go.
struct TextureCache {
  SDL_Renderer* r = nullptr;
  bool software = false;  // scales by hand: scaled copies pay
  std::map<std::string, ImageTex> images;  // by plain path + chosen suffix
  std::unordered_map<std::string, TextTex> texts;
  std::set<std::string> reported;
  uint64_t frame = 0;
  size_t bytes = 0;
  TextureStats stats;
  bool told_over_bound = false;
  double last_sweep = 0;
  bool released_since_trim = false;

  ~TextureCache() {
    for (auto& [k, v] : images) release(v);
    for (auto& [k, v] : texts)
      if (v.tex) SDL_DestroyTexture(v.tex);
  }

  size_t bound_for(const Engine& e, double px_scale) const {
    if (e.config().texture_memory_bound > 0) return e.config().texture_memory_bound;
    return automatic_texture_bound(px_scale);
  }

  void release(ImageTex& t) {
    for (auto& c : t.scaled) drop_scaled(c);
    t.scaled.clear();
    for (auto& c : t.turned) drop_turned(c);
    t.turned.clear();
    if (!t.tex) return;
    SDL_DestroyTexture(t.tex);
    t.tex = nullptr;
    bytes -= t.bytes;
    ++stats.releases;
    released_since_trim = true;
  }

  void drop_scaled(ImageTex::Scaled& c) {
    if (!c.tex) return;
    SDL_DestroyTexture(c.tex);
    c.tex = nullptr;
    bytes -= static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4;
  }

  // A new w x h texture, cleared to transparent, with what `draw` renders into it; the
  // renderer's target, clip and draw blend mode are as they were afterwards. Nothing when
  // the texture cannot be made.
  SDL_Texture* draw_into_new_texture(int w, int h, const std::function<void()>& draw) {
    SDL_Texture* out = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!out) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(r);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(r, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(r);
    if (SDL_SetRenderTarget(r, out) != 0) {
      SDL_DestroyTexture(out);
      return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    draw();
    SDL_SetRenderTarget(r, before);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
    return out;
  }

  // The part `src` of the image scaled to w x h pixels, made the second time that size is
  // asked for in a row: a software renderer then copies it pixel for pixel instead of
  // scaling the image again every frame. Nothing while the size is new (or cannot be made).
  SDL_Texture* scaled_copy(ImageTex& t, const SDL_Rect& src, int w, int h, size_t bound) {
    ImageTex::Scaled* c = nullptr;
    for (auto& s : t.scaled)
      if (s.w == w && s.h == h && SDL_RectEquals(&s.src, &src)) c = &s;
    if (!c) {
      t.scaled.push_back({src, w, h, nullptr, frame});
      return nullptr;
    }
    const bool steady = c->last_asked + 1 >= frame;
    c->last_asked = frame;
    if (c->tex || !steady) return c->tex;
    // Copies only use room that is free: no image is let go to make one.
    const size_t need = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (bytes + need > bound) return nullptr;
    SDL_Texture* out = draw_into_new_texture(w, h, [&] {
      SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(r, t.tex, &src, nullptr);
      SDL_SetTextureBlendMode(t.tex, t.mode);
    });
    if (!out) return nullptr;
    SDL_SetTextureScaleMode(out, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(out, t.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    c->tex = out;
    bytes += need;
    ++stats.scaled_copies;
    return out;
  }

  void drop_stale_scaled() {
    for (auto& [k, t] : images) {
      std::erase_if(t.scaled, [&](ImageTex::Scaled& c) {
        if (c.last_asked + SCALED_KEEP_FRAMES >= frame) return false;
        drop_scaled(c);
        return true;
      });
      std::erase_if(t.turned, [&](ImageTex::Turned& c) {
        if (c.last_asked + SCALED_KEEP_FRAMES >= frame) return false;
        drop_turned(c);
        return true;
      });
    }
  }

  void drop_turned(ImageTex::Turned& c) {
    if (!c.tex) return;
    SDL_DestroyTexture(c.tex);
    c.tex = nullptr;
    bytes -= static_cast<size_t>(c.bw) * static_cast<size_t>(c.bh) * 4;
  }

  // The part `src` of the image drawn w x h under the pixel transform m, as a copy on the
  // pixel box (x0, y0) around it, made the second frame running that the same drawing is
  // asked for: drawn 1:1 at (x0, y0), the copy gives the pixels the drawing would. Nothing
  // while the drawing is new (or the copy cannot be made).
  SDL_Texture* turned_copy(ImageTex& t, const Affine& m, double w, double h, const SDL_Rect& src, int& x0, int& y0,
                           int& bw, int& bh, size_t bound) {
    const Point q[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
    double lx = q[0].x, ly = q[0].y, hx = q[0].x, hy = q[0].y;
    for (const auto& p : q) {
      lx = std::min(lx, p.x), ly = std::min(ly, p.y);
      hx = std::max(hx, p.x), hy = std::max(hy, p.y);
    }
    x0 = static_cast<int>(std::floor(lx));
    y0 = static_cast<int>(std::floor(ly));
    bw = static_cast<int>(std::ceil(hx)) - x0;
    bh = static_cast<int>(std::ceil(hy)) - y0;
    if (bw <= 0 || bh <= 0 || bw > 1024 || bh > 1024) return nullptr;
    const double fx = m.tx - x0, fy = m.ty - y0;
    ImageTex::Turned* c = nullptr;
    for (auto& k : t.turned)
      if (k.w == w && k.h == h && k.a == m.a && k.b == m.b && k.c == m.c && k.d == m.d && k.fx == fx && k.fy == fy &&
          SDL_RectEquals(&k.src, &src))
        c = &k;
    if (!c) {
      // A drawing that moves every frame makes a new key each time: keep only a few.
      if (t.turned.size() >= 32) {
        auto oldest = std::min_element(t.turned.begin(), t.turned.end(),
                                       [](const auto& x, const auto& y) { return x.last_asked < y.last_asked; });
        drop_turned(*oldest);
        t.turned.erase(oldest);
      }
      t.turned.push_back({src, w, h, m.a, m.b, m.c, m.d, fx, fy, bw, bh, nullptr, frame});
      return nullptr;
    }
    const bool steady = c->last_asked + 1 >= frame;
    c->last_asked = frame;
    if (c->tex || !steady) return c->tex;
    const size_t need = static_cast<size_t>(bw) * static_cast<size_t>(bh) * 4;
    if (bytes + need > bound) return nullptr;
    SDL_Texture* out = draw_into_new_texture(bw, bh, [&] {
      // The same triangles at the same place within the pixel box, unblended and unmodulated.
      Affine inbox = m;
      inbox.tx = fx;
      inbox.ty = fy;
      const SDL_Color white{255, 255, 255, 255};
      const float u0 = static_cast<float>(src.x) / static_cast<float>(t.w), v0 = static_cast<float>(src.y) / static_cast<float>(t.h);
      const float u1 = static_cast<float>(src.x + src.w) / static_cast<float>(t.w),
                  v1 = static_cast<float>(src.y + src.h) / static_cast<float>(t.h);
      const Point p[4] = {inbox.apply({0, 0}), inbox.apply({w, 0}), inbox.apply({w, h}), inbox.apply({0, h})};
      const SDL_Vertex v[4] = {{{static_cast<float>(p[0].x), static_cast<float>(p[0].y)}, white, {u0, v0}},
                               {{static_cast<float>(p[1].x), static_cast<float>(p[1].y)}, white, {u1, v0}},
                               {{static_cast<float>(p[2].x), static_cast<float>(p[2].y)}, white, {u1, v1}},
                               {{static_cast<float>(p[3].x), static_cast<float>(p[3].y)}, white, {u0, v1}}};
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_NONE);
      SDL_RenderGeometry(r, t.tex, v, 4, idx, 6);
      SDL_SetTextureBlendMode(t.tex, t.mode);
    });
    if (!out) return nullptr;
    SDL_SetTextureScaleMode(out, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    c->tex = out;
    bytes += need;
    ++stats.scaled_copies;
    return out;
  }

  // Makes room for `need` more bytes, least recently drawn first; what this frame drew stays.
  void make_room(size_t need, size_t bound) {
    while (bytes + need > bound) {
      auto victim = images.end();
      for (auto it = images.begin(); it != images.end(); ++it)
        if (it->second.tex && it->second.last_drawn < frame &&
            (victim == images.end() || it->second.last_drawn < victim->second.last_drawn))
          victim = it;
      if (victim == images.end()) {
        if (!told_over_bound) {
          told_over_bound = true;
          log_line("Textures: one frame needs " + std::to_string((bytes + need) >> 20) + " MB, over the bound of " +
                   std::to_string(bound >> 20) + " MB");
        }
        return;
      }
      release(victim->second);
      images.erase(victim);
    }
  }

  // The texture of an image file for a screen of px_scale pixels per point, loaded from the
  // file of `suffix` (or a lower resolution) when first asked for. A sprite's sheet keeps its
  // frame grid when it is scaled down.
  ImageTex& image(const Engine& e, const std::string& path, const std::string& suffix, double px_scale,
                  const SpriteSheet* sheet = nullptr) {
    const std::string res = resolution(suffix, px_scale);
    std::string key = path + "\n" + res;
    if (sheet) key += "\n" + std::to_string(sheet->frame_w) + "x" + std::to_string(sheet->frame_h);
    auto it = images.find(key);
    if (it != images.end()) {
      it->second.last_drawn = frame;
      it->second.unused_since = -1;
      return it->second;
    }
    ImageTex out;
    out.path = path;
    out.res = res;
    out.last_drawn = frame;
    // The chosen file first, then the lower resolutions, then the plain file.
    std::vector<ImageSuffix> table = e.config().image_suffixes;
    std::sort(table.begin(), table.end(), [](const ImageSuffix& a, const ImageSuffix& b) { return a.min_scale > b.min_scale; });
    double chosen_min = INFINITY;
    for (auto& s : table)
      if (s.suffix == suffix) chosen_min = s.min_scale;
    std::vector<std::string> tries;
    if (!suffix.empty())
      for (auto& s : table)
        if (s.min_scale <= chosen_min) tries.push_back(s.suffix);
    tries.push_back("");
    const std::string dir = e.config().asset_dir;
    for (auto& s : tries) {
      std::string rel = suffixed_path(path, s);
      std::string full = (!rel.empty() && rel[0] == '/') || dir.empty() ? rel : dir + "/" + rel;
      SDL_Surface* surf = IMG_Load(full.c_str());
      if (!surf) continue;
      const double file_ratio = suffix_ratio(s);
      out.opaque = surface_is_opaque(surf);
      out.ratio_x = out.ratio_y = file_ratio;
      if (px_scale < file_ratio * FIT_BELOW) surf = fit_to_screen(surf, px_scale / file_ratio, sheet, file_ratio, out.ratio_x, out.ratio_y);
      const size_t need = static_cast<size_t>(surf->w) * static_cast<size_t>(surf->h) * 4;
      make_room(need, bound_for(e, px_scale));
      out.tex = SDL_CreateTextureFromSurface(r, surf);
      out.w = surf->w;
      out.h = surf->h;
      SDL_FreeSurface(surf);
      if (!out.tex) {
        log_line("Cannot make a texture of " + full + ": " + SDL_GetError());
        break;
      }
      out.bytes = need;
      bytes += need;
      ++stats.loads;
      SDL_SetTextureBlendMode(out.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(out.tex, SDL_ScaleModeLinear);
      break;
    }
    if (!out.tex && reported.insert(path).second) log_line("Missing image " + path);
    return images[key] = std::move(out);
  }

  // Art is scaled down at load when the screen shows less than this share of its pixels.
  static constexpr double FIT_BELOW = 0.95;

  static std::string resolution(const std::string& suffix, double px_scale) {
    const double file_ratio = suffix_ratio(suffix);
    if (px_scale >= file_ratio * FIT_BELOW) return suffix;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s~%.3f", suffix.c_str(), px_scale);
    return buf;
  }

  // The decoded file scaled by k (< 1) to the screen's pixel scale: less memory, and frames
  // copy it instead of scaling it down each time. A sheet is scaled frame by frame onto a grid
  // of whole pixels, so that no frame takes in an edge of its neighbour. Takes the decoded
  // file and returns what to make the texture of (the file itself when it cannot be scaled).
  static SDL_Surface* fit_to_screen(SDL_Surface* s, double k, const SpriteSheet* sheet, double file_ratio,
                                    double& ratio_x, double& ratio_y) {
    SDL_Surface* src = s;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
      src = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      if (!src) return s;
      SDL_FreeSurface(s);  // the file's own decoding is not needed any more
    }
    SDL_Surface* out = nullptr;
    bool ok = true;
    if (sheet && sheet->frame_w > 0 && sheet->frame_h > 0) {
      const int cols = std::max(1, sheet->columns()), rows = std::max(1, sheet->sheet_h / sheet->frame_h);
      const int cw = static_cast<int>(std::lround(sheet->frame_w * file_ratio));
      const int ch = static_cast<int>(std::lround(sheet->frame_h * file_ratio));
      const int ncw = std::max(1, static_cast<int>(std::lround(sheet->frame_w * file_ratio * k)));
      const int nch = std::max(1, static_cast<int>(std::lround(sheet->frame_h * file_ratio * k)));
      ok = cols * cw <= src->w && rows * ch <= src->h;
      if (ok) out = SDL_CreateRGBSurfaceWithFormat(0, cols * ncw, rows * nch, 32, SDL_PIXELFORMAT_ARGB8888);
      for (int row = 0; ok && out && row < rows; ++row)
        for (int col = 0; ok && col < cols; ++col) {
          SDL_Rect from{col * cw, row * ch, cw, ch}, to{col * ncw, row * nch, ncw, nch};
          ok = SDL_SoftStretchLinear(src, &from, out, &to) == 0;
        }
      if (ok && out) {
        ratio_x = static_cast<double>(ncw) / sheet->frame_w;
        ratio_y = static_cast<double>(nch) / sheet->frame_h;
      }
    } else {
      const int nw = std::max(1, static_cast<int>(std::lround(src->w * k)));
      const int nh = std::max(1, static_cast<int>(std::lround(src->h * k)));
      out = SDL_CreateRGBSurfaceWithFormat(0, nw, nh, 32, SDL_PIXELFORMAT_ARGB8888);
      ok = out && SDL_SoftStretchLinear(src, nullptr, out, nullptr) == 0;
      if (ok) {
        ratio_x = file_ratio * nw / src->w;
        ratio_y = file_ratio * nh / src->h;
      }
    }
    if (!ok || !out) {
      if (out) SDL_FreeSurface(out);
      return src;
    }
    SDL_FreeSurface(src);
    return out;
  }

  // The blend mode for one draw: an opaque image at full opacity and untinted replaces what
  // lies beneath it, so it is copied without blending (the same pixels, far cheaper).
  void set_mode_for(ImageTex& t, SDL_Color col) {
    const bool plain = t.opaque && !force_blending && col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
    const SDL_BlendMode mode = plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (mode != t.mode) {
      SDL_SetTextureBlendMode(t.tex, mode);
      t.mode = mode;
    }
    ++(plain ? stats.opaque_draws : stats.blended_draws);
  }

  // Images no display object in the tree names (at the current resolution) start their
  // grace; once it is over they are released.
  void sweep(Engine& e, const std::string& res) {
    std::unordered_set<std::string> named;
    collect_paths(e.stage(), named);
    const double now = e.now_ms();
    const double grace = e.config().texture_grace_ms;
    for (auto it = images.begin(); it != images.end();) {
      ImageTex& t = it->second;
      if (t.res == res && named.count(t.path)) {
        t.unused_since = -1;
        ++it;
        continue;
      }
      if (t.unused_since < 0) t.unused_since = now;
      if (now - t.unused_since >= grace) {
        release(t);
        it = images.erase(it);
      } else {
        ++it;
      }
    }
  }

  static void collect_paths(DisplayObject& o, std::unordered_set<std::string>& out) {
    switch (o.kind) {
      case Kind::Group:
        for (auto& c : static_cast<Group&>(o).children()) collect_paths(*c, out);
        break;
      case Kind::Image: out.insert(static_cast<Image&>(o).path); break;
      case Kind::Sprite: out.insert(static_cast<Sprite&>(o).sheet.path); break;
      default: break;
    }
  }

  const TextTex& text(const Text& t, double px_scale, double now_ms) {
    const int px = std::max(1, static_cast<int>(std::lround(t.size() * px_scale)));
    std::string key = t.font() + "\n" + std::to_string(px) + "\n" + std::to_string(t.wrap_width) + "\n" + t.align + "\n" + t.text();
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.last_used_ms = now_ms;
      return it->second;
    }
    TextTex out;
    out.last_used_ms = now_ms;
    TTF_Font* f = open_font(t.font(), px);
    auto lines = layout_lines(t.font(), t.size(), t.text(), t.wrap_width);
    if (f) {
      const int skip = TTF_FontLineSkip(f);
      std::vector<SDL_Surface*> rendered;
      int w = 0;
      for (auto& l : lines) {
        SDL_Surface* s = l.empty() ? nullptr : TTF_RenderUTF8_Blended(f, l.c_str(), SDL_Color{255, 255, 255, 255});
        rendered.push_back(s);
        if (s) w = std::max(w, s->w);
      }
      const int h = skip * static_cast<int>(lines.size());
      if (w > 0 && h > 0) {
        SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (block) {
          SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
          for (size_t i = 0; i < rendered.size(); ++i) {
            SDL_Surface* s = rendered[i];
            if (!s) continue;
            int x = t.align == "left" ? 0 : t.align == "right" ? w - s->w : (w - s->w) / 2;
            SDL_Rect dst{x, static_cast<int>(i) * skip, s->w, s->h};
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(s, nullptr, block, &dst);
          }
          firm_glyph_coverage(block);
          out.tex = SDL_CreateTextureFromSurface(r, block);
          out.w = w;
          out.h = h;
          SDL_FreeSurface(block);
          if (out.tex) {
            SDL_SetTextureBlendMode(out.tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(out.tex, SDL_ScaleModeLinear);
          }
        }
      }
      for (auto* s : rendered)
        if (s) SDL_FreeSurface(s);
    }
    return texts[key] = out;
  }

  void end_frame(Engine& e, const std::string& suffix, double px_scale) {
    drop_stale_scaled();
    ++frame;
    if (e.now_ms() - last_sweep >= SWEEP_EVERY_MS || e.now_ms() < last_sweep) {
      last_sweep = e.now_ms();
      sweep(e, resolution(suffix, px_scale));
      drop_stale_texts(e.now_ms());
      if (released_since_trim) give_back_freed_memory();
      released_since_trim = false;
    }
    stats.images = 0;
    for (const auto& [k, v] : images) stats.images += v.tex ? 1 : 0;
    stats.bytes = bytes;
    stats.bound = bound_for(e, px_scale);
  }

  void drop_stale_texts(double now) {
    for (auto it = texts.begin(); it != texts.end();) {
      TextTex& t = it->second;
      if (now < t.last_used_ms) t.last_used_ms = now;  // a clock set back
      if (now - t.last_used_ms <= TEXT_KEEP_MS) {
        ++it;
        continue;
      }
      if (t.tex) SDL_DestroyTexture(t.tex);
      released_since_trim = true;
      it = texts.erase(it);
    }
  }
};

TextureCache* new_texture_cache(SDL_Renderer* r) {
  big_buffers_apart();
  auto* c = new TextureCache;
  c->r = r;
  SDL_RendererInfo info{};
  c->software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) && SDL_RenderTargetSupported(r);
  return c;
}

void free_texture_cache(TextureCache* c) { delete c; }

TextureStats texture_stats(const TextureCache& c) { return c.stats; }

namespace {

struct Batch {
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  bool translucent = false;  // some vertex lets what lies beneath show through
  void clear() {
    v.clear();
    idx.clear();
    translucent = false;
  }
  int add(Point p, SDL_Color c, float u = 0, float w = 0) {
    v.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, w}});
    translucent |= c.a < 255;
    return static_cast<int>(v.size()) - 1;
  }
  void tri(int a, int b, int c) {
    idx.push_back(a);
    idx.push_back(b);
    idx.push_back(c);
  }
  void flush(SDL_Renderer* r, SDL_Texture* tex = nullptr) {
    if (!idx.empty()) {
      // Shapes of opaque colours replace what lies beneath: no blending, the same pixels.
      if (!tex) SDL_SetRenderDrawBlendMode(r, translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    }
    clear();
  }
};

// Outline of a (rounded) rectangle, clockwise; always 4 * (seg + 1) points.
std::vector<Point> rect_outline(double x0, double y0, double x1, double y1, double r, int seg) {
  std::vector<Point> pts;
  r = std::max(0.0, std::min(r, std::min(x1 - x0, y1 - y0) / 2));
  const Point centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
  const double start[4] = {-M_PI / 2, 0, M_PI / 2, M_PI};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= seg; ++i) {
      double a = start[c] + (M_PI / 2) * i / seg;
      pts.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
    }
  return pts;
}

std::vector<Point> circle_outline(double cx, double cy, double r, int n) {
  std::vector<Point> pts;
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

void fan(Batch& b, const Affine& m, Point centre, const std::vector<Point>& pts, SDL_Color col) {
  int c = b.add(m.apply(centre), col);
  int first = static_cast<int>(b.v.size());
  for (auto& p : pts) b.add(m.apply(p), col);
  int n = static_cast<int>(pts.size());
  for (int i = 0; i < n; ++i) b.tri(c, first + i, first + (i + 1) % n);
}

void ring(Batch& b, const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner, SDL_Color col) {
  int n = static_cast<int>(std::min(outer.size(), inner.size()));
  int o = static_cast<int>(b.v.size());
  for (int i = 0; i < n; ++i) b.add(m.apply(outer[static_cast<size_t>(i)]), col);
  int in = static_cast<int>(b.v.size());
  for (int i = 0; i < n; ++i) b.add(m.apply(inner[static_cast<size_t>(i)]), col);
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    b.tri(o + i, o + j, in + j);
    b.tri(o + i, in + j, in + i);
  }
}

void quad_tex(Batch& b, const Affine& m, double x0, double y0, double x1, double y1, SDL_Color col, double u0, double v0,
              double u1, double v1) {
  int a = b.add(m.apply({x0, y0}), col, static_cast<float>(u0), static_cast<float>(v0));
  int c = b.add(m.apply({x1, y0}), col, static_cast<float>(u1), static_cast<float>(v0));
  int d = b.add(m.apply({x1, y1}), col, static_cast<float>(u1), static_cast<float>(v1));
  int e = b.add(m.apply({x0, y1}), col, static_cast<float>(u0), static_cast<float>(v1));
  b.tri(a, c, d);
  b.tri(a, d, e);
}

double scale_of(const Affine& m) { return std::sqrt(std::abs(m.a * m.d - m.b * m.c)); }

struct Painter {
  TextureCache& cache;
  Engine& e;
  SDL_Renderer* r;
  double px_scale;
  std::string suffix;
  Batch b;
  std::optional<SDL_Rect> clip_;  // the clip rectangle in force, in pixels

  static bool upright(const Affine& m) { return m.b == 0 && m.c == 0; }

  // Whether the box (0, 0)-(w, h) under m lies wholly outside the clip in force (the visible
  // screen, a scroll view): such an object shows no pixel.
  bool outside_clip(const Affine& m, double w, double h) const {
    if (!clip_) return false;
    const Point q[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({0, h}), m.apply({w, h})};
    double x0 = q[0].x, y0 = q[0].y, x1 = q[0].x, y1 = q[0].y;
    for (const auto& p : q) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const SDL_Rect& c = *clip_;
    return x1 < c.x - 1 || y1 < c.y - 1 || x0 > c.x + c.w + 1 || y0 > c.y + c.h + 1;
  }

  // A rectangle of one colour, in local units. Upright, the renderer fills it as a rectangle
  // (far cheaper than two triangles on a software renderer); otherwise two triangles.
  void fill_rect(const Affine& m, double x0, double y0, double x1, double y1, SDL_Color col) {
    if (!upright(m)) {
      quad_tex(b, m, x0, y0, x1, y1, col, 0, 0, 0, 0);
      return;
    }
    const Point p = m.apply({x0, y0}), q = m.apply({x1, y1});
    const SDL_FRect rect{static_cast<float>(std::min(p.x, q.x)), static_cast<float>(std::min(p.y, q.y)),
                         static_cast<float>(std::abs(q.x - p.x)), static_cast<float>(std::abs(q.y - p.y))};
    if (rect.w <= 0 || rect.h <= 0) return;
    b.flush(r);
    SDL_SetRenderDrawBlendMode(r, col.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(r, &rect);
  }

  void draw_image_rect(ImageTex& t, const Affine& m, double w, double h, DisplayObject::Bounds src, SDL_Color col) {
    if (!t.tex || t.w <= 0 || t.h <= 0) return;
    b.flush(r);
    cache.set_mode_for(t, col);
    if (cache.software && upright(m) && m.a > 0 && m.d > 0) {
      // Upright: the pixel rectangle the renderer would fill, and the source pixels.
      const Point p0 = m.apply({0, 0}), p1 = m.apply({w, h});
      const float fx0 = static_cast<float>(p0.x), fy0 = static_cast<float>(p0.y);
      const float fx1 = static_cast<float>(p1.x), fy1 = static_cast<float>(p1.y);
      const int dx = static_cast<int>(fx0), dy = static_cast<int>(fy0);
      const int dw = static_cast<int>(fx1 - fx0), dh = static_cast<int>(fy1 - fy0);
      const SDL_Rect s{static_cast<int>(std::lround(src.xMin)), static_cast<int>(std::lround(src.yMin)),
                       static_cast<int>(std::lround(src.xMax - src.xMin)), static_cast<int>(std::lround(src.yMax - src.yMin))};
      if (dw > 0 && dh > 0 && (dw != s.w || dh != s.h)) {
        if (SDL_Texture* copy = cache.scaled_copy(t, s, dw, dh, cache.bound_for(e, px_scale))) {
          SDL_SetTextureBlendMode(copy, t.mode);
          const Affine px = Affine::translate(dx, dy);
          quad_tex(b, px, 0, 0, dw, dh, col, 0, 0, 1, 1);
          b.flush(r, copy);
          return;
        }
      }
    }
    if (cache.software && !upright(m)) {
      const SDL_Rect s{static_cast<int>(std::lround(src.xMin)), static_cast<int>(std::lround(src.yMin)),
                       static_cast<int>(std::lround(src.xMax - src.xMin)), static_cast<int>(std::lround(src.yMax - src.yMin))};
      int x0 = 0, y0 = 0, bw = 0, bh = 0;
      if (SDL_Texture* copy = cache.turned_copy(t, m, w, h, s, x0, y0, bw, bh, cache.bound_for(e, px_scale))) {
        const SDL_Rect dst{x0, y0, bw, bh};
        SDL_SetTextureColorMod(copy, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(copy, col.a);
        SDL_RenderCopy(r, copy, nullptr, &dst);
        return;
      }
    }
    quad_tex(b, m, 0, 0, w, h, col, src.xMin / t.w, src.yMin / t.h, src.xMax / t.w, src.yMax / t.h);
    b.flush(r, t.tex);
  }

  void draw(DisplayObject& o, const Affine& parent, double parent_alpha) {
    if (!o.isVisible) return;
    const double a = parent_alpha * o.alpha;
    if (a <= 0) return;
    const Affine m = parent * o.local_transform();
    switch (o.kind) {
      case Kind::Group: {
        auto& g = static_cast<Group&>(o);
        if (!g.clip) {
          for (auto& c : g.children()) draw(*c, m, a);
          return;
        }
        // Clipped: the pixel box around the clip rectangle, within any outer clip.
        const auto& k = *g.clip;
        Point q[4] = {m.apply({k.xMin, k.yMin}), m.apply({k.xMax, k.yMin}), m.apply({k.xMin, k.yMax}), m.apply({k.xMax, k.yMax})};
        double x0 = q[0].x, y0 = q[0].y, x1 = q[0].x, y1 = q[0].y;
        for (auto& pt : q) {
          x0 = std::min(x0, pt.x);
          y0 = std::min(y0, pt.y);
          x1 = std::max(x1, pt.x);
          y1 = std::max(y1, pt.y);
        }
        SDL_Rect box{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
        box.w = std::max(0, static_cast<int>(std::lround(x1)) - box.x);
        box.h = std::max(0, static_cast<int>(std::lround(y1)) - box.y);
        const std::optional<SDL_Rect> outer = clip_;
        if (outer) {
          SDL_Rect both{};
          if (!SDL_IntersectRect(&box, &*outer, &both)) return;
          box = both;
        }
        if (box.w <= 0 || box.h <= 0) return;
        b.flush(r);
        clip_ = box;
        SDL_RenderSetClipRect(r, &box);
        for (auto& c : g.children()) draw(*c, m, a);
        b.flush(r);
        clip_ = outer;
        SDL_RenderSetClipRect(r, outer ? &*outer : nullptr);
        return;
      }
      case Kind::Rect: {
        auto& rc = static_cast<Rect&>(o);
        const double s = scale_of(m);
        const int seg = rc.corner_radius > 0 ? std::clamp(static_cast<int>(rc.corner_radius * s / 2), 3, 16) : 1;
        if (rc.fill) {
          const SDL_Color col = to_sdl(mul(*rc.fill, rc.tint), a);
          const double cr = std::max(0.0, std::min(rc.corner_radius, std::min(rc.w, rc.h) / 2));
          if (cr <= 0) {
            fill_rect(m, 0, 0, rc.w, rc.h, col);
          } else if (upright(m) && col.a == 255) {
            // Opaque and upright: three rectangles and four quarter discs (overlapping by a
            // pixel, which an opaque colour does not show).
            const double px = 1 / std::max(1e-9, std::abs(m.a));
            fill_rect(m, 0, cr - px, rc.w, rc.h - cr + px, col);
            fill_rect(m, cr - px, 0, rc.w - cr + px, cr, col);
            fill_rect(m, cr - px, rc.h - cr, rc.w - cr + px, rc.h, col);
            auto pts = rect_outline(0, 0, rc.w, rc.h, cr, seg);
            const size_t per = pts.size() / 4;
            const Point centres[4] = {{rc.w - cr, cr}, {rc.w - cr, rc.h - cr}, {cr, rc.h - cr}, {cr, cr}};
            for (size_t c = 0; c < 4; ++c) {
              std::vector<Point> arc(pts.begin() + static_cast<long>(c * per), pts.begin() + static_cast<long>((c + 1) * per));
              fan(b, m, centres[c], arc, col);
            }
          } else {
            auto pts = rect_outline(0, 0, rc.w, rc.h, rc.corner_radius, seg);
            fan(b, m, {rc.w / 2, rc.h / 2}, pts, col);
          }
        }
        if (rc.stroke && rc.stroke_width > 0) {
          const double hw = rc.stroke_width / 2;
          auto outer = rect_outline(-hw, -hw, rc.w + hw, rc.h + hw, rc.corner_radius > 0 ? rc.corner_radius + hw : 0, seg);
          auto inner = rect_outline(hw, hw, rc.w - hw, rc.h - hw, std::max(0.0, rc.corner_radius - hw), seg);
          ring(b, m, outer, inner, to_sdl(mul(*rc.stroke, rc.tint), a));
        }
        return;
      }
      case Kind::Circle: {
        auto& c = static_cast<Circle&>(o);
        const double s = scale_of(m);
        const int n = std::clamp(static_cast<int>((c.radius + c.stroke_width) * s), 16, 128);
        if (c.fill) fan(b, m, {c.radius, c.radius}, circle_outline(c.radius, c.radius, c.radius, n), to_sdl(mul(*c.fill, c.tint), a));
        if (c.stroke && c.stroke_width > 0) {
          const double hw = c.stroke_width / 2;
          ring(b, m, circle_outline(c.radius, c.radius, c.radius + hw, n),
               circle_outline(c.radius, c.radius, std::max(0.0, c.radius - hw), n), to_sdl(mul(*c.stroke, c.tint), a));
        }
        return;
      }
      case Kind::Line: {
        auto& l = static_cast<Line&>(o);
        SDL_Color col = to_sdl(mul(l.color, l.tint), a);
        const double hw = l.stroke_width / 2;
        for (size_t i = 0; i + 1 < l.points.size(); ++i) {
          Point p = l.points[i], q = l.points[i + 1];
          double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
          if (len <= 0) continue;
          double nx = -dy / len * hw, ny = dx / len * hw;
          int i0 = b.add(m.apply({p.x + nx, p.y + ny}), col);
          int i1 = b.add(m.apply({q.x + nx, q.y + ny}), col);
          int i2 = b.add(m.apply({q.x - nx, q.y - ny}), col);
          int i3 = b.add(m.apply({p.x - nx, p.y - ny}), col);
          b.tri(i0, i1, i2);
          b.tri(i0, i2, i3);
          if (i > 0 && hw * scale_of(m) > 1) fan(b, m, p, circle_outline(p.x, p.y, hw, 12), col);
        }
        return;
      }
      case Kind::Image: {
        auto& im = static_cast<Image&>(o);
        if (outside_clip(m, im.w, im.h)) return;  // not drawn, so not loaded either
        ImageTex& t = cache.image(e, im.path, suffix, px_scale);
        if (!t.tex) return;
        DisplayObject::Bounds src{0, 0, static_cast<double>(t.w), static_cast<double>(t.h)};
        if (im.source)
          src = {im.source->xMin * t.ratio_x, im.source->yMin * t.ratio_y, im.source->xMax * t.ratio_x, im.source->yMax * t.ratio_y};
        draw_image_rect(t, m, im.w, im.h, src, to_sdl(im.tint, a));
        return;
      }
      case Kind::Sprite: {
        auto& sp = static_cast<Sprite&>(o);
        if (outside_clip(m, sp.w, sp.h)) return;
        ImageTex& t = cache.image(e, sp.sheet.path, suffix, px_scale, &sp.sheet);
        if (!t.tex) return;
        auto f = sp.sheet.frame_rect(sp.sheet_frame());
        DisplayObject::Bounds src{f.xMin * t.ratio_x, f.yMin * t.ratio_y, f.xMax * t.ratio_x, f.yMax * t.ratio_y};
        draw_image_rect(t, m, sp.w, sp.h, src, to_sdl(sp.tint, a));
        return;
      }
      case Kind::Text: {
        auto& tx = static_cast<Text&>(o);
        if (tx.text().empty()) return;
        const TextTex& t = cache.text(tx, px_scale, e.now_ms());
        if (!t.tex) return;
        const double tw = t.w / px_scale, th = t.h / px_scale;
        const double bw = tx.width(), bh = tx.height();
        double ox = tx.align == "left" ? 0 : tx.align == "right" ? bw - tw : (bw - tw) / 2;
        double oy = (bh - th) / 2;
        b.flush(r);
        quad_tex(b, m, ox, oy, ox + tw, oy + th, to_sdl(mul(tx.color, tx.tint), a), 0, 0, 1, 1);
        b.flush(r, t.tex);
        return;
      }
    }
  }
};

}  // namespace

void draw_stage(TextureCache& cache, Engine& e, int pixel_w, int pixel_h) {
  SDL_Renderer* r = cache.r;
  Letterbox box = e.display_letterbox(pixel_w, pixel_h);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  Painter p{cache, e, r, box.scale, choose_image_suffix(e.config().image_suffixes, box.scale), {}};
  // Nothing is drawn past the visible screen (the window beyond a screen limit stays black).
  const double sx0 = box.offset_x + box.screen_origin_x * box.scale;
  const double sy0 = box.offset_y + box.screen_origin_y * box.scale;
  SDL_Rect screen_px{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                     static_cast<int>(std::lround(box.actual_w * box.scale)),
                     static_cast<int>(std::lround(box.actual_h * box.scale))};
  p.clip_ = screen_px;
  SDL_RenderSetClipRect(r, &screen_px);
  Affine screen = Affine::translate(box.offset_x, box.offset_y) * Affine::scale(box.scale, box.scale);
  p.draw(e.stage(), screen, 1.0);
  p.b.flush(r);
  SDL_RenderSetClipRect(r, nullptr);
  cache.end_frame(e, p.suffix, p.px_scale);
}

}  // namespace eng::detail
