// Drawing the display tree with an SDL renderer: every object becomes triangles under its
// full transform (content transform times the letterbox), coloured by tint and alpha.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "engine/log.h"

namespace eng::detail {

namespace {

struct ImageTex {
  SDL_Texture* tex = nullptr;
  double ratio = 1;  // loaded pixels per plain-file pixel
  int w = 0, h = 0;
};

struct TextTex {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  uint64_t last_used = 0;
};

constexpr uint64_t TEXT_KEEP_FRAMES = 600;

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

}  // namespace

std::string suffixed_path(const std::string& path, const std::string& suffix) {
  if (suffix.empty()) return path;
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

struct TextureCache {
  SDL_Renderer* r = nullptr;
  std::map<std::string, ImageTex> images;  // by plain path + chosen suffix
  std::unordered_map<std::string, TextTex> texts;
  std::set<std::string> reported;
  uint64_t frame = 0;

  ~TextureCache() {
    for (auto& [k, v] : images)
      if (v.tex) SDL_DestroyTexture(v.tex);
    for (auto& [k, v] : texts)
      if (v.tex) SDL_DestroyTexture(v.tex);
  }

  const ImageTex& image(const Engine& e, const std::string& path, const std::string& suffix) {
    std::string key = path + "\n" + suffix;
    auto it = images.find(key);
    if (it != images.end()) return it->second;
    ImageTex out;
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
      out.tex = SDL_CreateTextureFromSurface(r, surf);
      out.w = surf->w;
      out.h = surf->h;
      SDL_FreeSurface(surf);
      if (!out.tex) {
        log_line("Cannot make a texture of " + full + ": " + SDL_GetError());
        break;
      }
      SDL_SetTextureBlendMode(out.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(out.tex, SDL_ScaleModeLinear);
      out.ratio = suffix_ratio(s);
      break;
    }
    if (!out.tex && reported.insert(path).second) log_line("Missing image " + path);
    return images[key] = out;
  }

  const TextTex& text(const Text& t, double px_scale) {
    const int px = std::max(1, static_cast<int>(std::lround(t.size() * px_scale)));
    std::string key = t.font() + "\n" + std::to_string(px) + "\n" + std::to_string(t.wrap_width) + "\n" + t.align + "\n" + t.text();
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.last_used = frame;
      return it->second;
    }
    TextTex out;
    out.last_used = frame;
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

  void end_frame() {
    ++frame;
    if (frame % 60 != 0) return;
    for (auto it = texts.begin(); it != texts.end();) {
      if (it->second.last_used + TEXT_KEEP_FRAMES < frame) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }
};

TextureCache* new_texture_cache(SDL_Renderer* r) {
  auto* c = new TextureCache;
  c->r = r;
  return c;
}

void free_texture_cache(TextureCache* c) { delete c; }

namespace {

struct Batch {
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  void clear() {
    v.clear();
    idx.clear();
  }
  int add(Point p, SDL_Color c, float u = 0, float w = 0) {
    v.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, w}});
    return static_cast<int>(v.size()) - 1;
  }
  void tri(int a, int b, int c) {
    idx.push_back(a);
    idx.push_back(b);
    idx.push_back(c);
  }
  void flush(SDL_Renderer* r, SDL_Texture* tex = nullptr) {
    if (!idx.empty()) SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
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

  void draw_image_rect(SDL_Texture* tex, int tw, int th, const Affine& m, double w, double h, DisplayObject::Bounds src,
                       SDL_Color col) {
    if (!tex || tw <= 0 || th <= 0) return;
    b.flush(r);
    quad_tex(b, m, 0, 0, w, h, col, src.xMin / tw, src.yMin / th, src.xMax / tw, src.yMax / th);
    b.flush(r, tex);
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
          auto pts = rect_outline(0, 0, rc.w, rc.h, rc.corner_radius, seg);
          fan(b, m, {rc.w / 2, rc.h / 2}, pts, to_sdl(mul(*rc.fill, rc.tint), a));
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
        const ImageTex& t = cache.image(e, im.path, suffix);
        if (!t.tex) return;
        DisplayObject::Bounds src{0, 0, static_cast<double>(t.w), static_cast<double>(t.h)};
        if (im.source) src = {im.source->xMin * t.ratio, im.source->yMin * t.ratio, im.source->xMax * t.ratio, im.source->yMax * t.ratio};
        draw_image_rect(t.tex, t.w, t.h, m, im.w, im.h, src, to_sdl(im.tint, a));
        return;
      }
      case Kind::Sprite: {
        auto& sp = static_cast<Sprite&>(o);
        const ImageTex& t = cache.image(e, sp.sheet.path, suffix);
        if (!t.tex) return;
        auto f = sp.sheet.frame_rect(sp.sheet_frame());
        DisplayObject::Bounds src{f.xMin * t.ratio, f.yMin * t.ratio, f.xMax * t.ratio, f.yMax * t.ratio};
        draw_image_rect(t.tex, t.w, t.h, m, sp.w, sp.h, src, to_sdl(sp.tint, a));
        return;
      }
      case Kind::Text: {
        auto& tx = static_cast<Text&>(o);
        if (tx.text().empty()) return;
        const TextTex& t = cache.text(tx, px_scale);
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
  cache.end_frame();
}

}  // namespace eng::detail
