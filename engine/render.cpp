// Drawing the display tree: every object becomes commands of the engine's compositor under
// its full transform (content transform times the letterbox), coloured by tint and alpha;
// the compositor then fills the target on several threads.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "engine/log.h"
#include "engine/picture_file.h"

namespace eng::detail {

namespace {

using canvas::Color8;
using canvas::Pixmap;

struct ImageTex {
  Pixmap pix;
  bool loaded = false;  // tried: pix is empty when the file was missing or unreadable
  double ratio_x = 1, ratio_y = 1;  // texture pixels per plain-file pixel
  int w = 0, h = 0;
  size_t bytes = 0;
  std::string path, res;  // res: the resolution it was loaded for
  uint64_t last_drawn = 0;   // frame number
  double unused_since = -1;  // clock time from which no display object names it; -1: named
};

struct TextTex {
  Pixmap pix;
  int w = 0, h = 0;
  double last_used_ms = 0;  // clock time of its last draw
};

constexpr double TEXT_KEEP_MS = 3000;  // a text not drawn for this long is let go
constexpr double SWEEP_EVERY_MS = 200;  // how often the cache looks for images no longer named

Color8 to_c8(const Color& c, double alpha) {
  auto ch = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha)};
}

Color mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

double suffix_ratio(const std::string& suffix) {
  // "@2x" -> 2
  double v = 0;
  if (suffix.size() >= 3 && suffix[0] == '@' && std::sscanf(suffix.c_str() + 1, "%lfx", &v) == 1 && v > 0) return v;
  return 1;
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

namespace {

// The file of an image path at a resolution: under the asset folder unless absolute.
std::string asset_file(const EngineConfig& cfg, const std::string& path, const std::string& suffix) {
  const std::string rel = suffixed_path(path, suffix);
  return (!rel.empty() && rel[0] == '/') || cfg.asset_dir.empty() ? rel : cfg.asset_dir + "/" + rel;
}

}  // namespace

size_t automatic_texture_bound(double px_scale) {
  // Room for the menu with an overlay above it, or a busy game with the menu beneath it.
  constexpr double BYTES_PER_SQUARE_SCALE = 13.5 * 1024 * 1024;
  return static_cast<size_t>(BYTES_PER_SQUARE_SCALE * std::max(1.0, px_scale * px_scale));
}

// Image pictures by file and resolution, decoded when first drawn. A picture that no display
// object in the tree names any more is released after the grace period, and the cache never
// holds more than its bound: the least recently drawn go first. Texts by their look; texts
// unused for a while are let go.
struct TextureCache {
  std::map<std::string, ImageTex> images;  // by plain path + chosen suffix
  std::unordered_map<std::string, TextTex> texts;
  std::set<std::string> reported;
  uint64_t frame = 0;
  size_t bytes = 0;
  TextureStats stats;
  bool told_over_bound = false;
  double last_sweep = 0;
  bool released_since_trim = false;
  canvas::Frame commands;
  // Images a frame asked for that were not decoded yet: decoded together before the frame
  // is drawn again.
  struct Wanted {
    std::string key, path;
    std::string suffix, res;
    double px_scale = 1;      // pixels per point the texture is fitted to
    double window_scale = 1;  // the screen's pixels per point, which sets the memory bound
    std::optional<SpriteSheet> sheet;
    size_t largest = 0;  // bytes: a file that would decode to more is read at a lower resolution
  };
  std::vector<Wanted> wanted;

  TextureCache() { big_buffers_apart(); }

  size_t bound_for(const Engine& e, double px_scale) const {
    if (e.config().texture_memory_bound > 0) return e.config().texture_memory_bound;
    return automatic_texture_bound(px_scale);
  }

  void release(ImageTex& t) {
    if (!t.loaded) return;
    if (t.bytes > 0) {
      bytes -= t.bytes;
      ++stats.releases;
      released_since_trim = true;
    }
    t.pix = Pixmap{};
    t.bytes = 0;
    t.loaded = false;
  }

  // Makes room for `need` more bytes, least recently drawn first; what this frame drew stays.
  void make_room(size_t need, size_t bound) {
    while (bytes + need > bound) {
      auto victim = images.end();
      for (auto it = images.begin(); it != images.end(); ++it)
        if (it->second.bytes > 0 && it->second.last_drawn < frame &&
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

  static std::string key_of(const std::string& path, const std::string& res, const SpriteSheet* sheet) {
    std::string key = path + "\n" + res;
    if (sheet) key += "\n" + std::to_string(sheet->frame_w) + "x" + std::to_string(sheet->frame_h);
    return key;
  }

  // The picture of an image file for a screen of px_scale pixels per point, or nothing while
  // it is not decoded yet (it is then wanted, and decoded before the frame is drawn again).
  // No one picture may take more than this share of the texture memory bound.
  static constexpr size_t LARGEST_SHARE = 3;

  // Which file of a picture to draw, and the scale its texture is fitted to.
  struct Choice {
    std::string suffix;
    double px_scale = 1;
  };

  // Pictures drawn more than this much larger than their points take a higher resolution.
  static constexpr double LARGER_BY = 1.2;

  // The file for a picture drawn at `covered` screen pixels per point of its plain file, on
  // a screen of px_scale pixels per point whose own choice is window_suffix: that choice,
  // unless the picture is drawn larger than its points; then the resolutions above it, up to
  // the first that has a pixel for each pixel covered (or the highest there is), unfitted.
  static Choice choose_file(const std::vector<ImageSuffix>& table, const std::string& window_suffix, double px_scale,
                            double covered) {
    Choice c{window_suffix, px_scale};
    if (!(covered > px_scale * LARGER_BY)) return c;
    std::vector<double> ratios;
    for (const ImageSuffix& s : table) ratios.push_back(suffix_ratio(s.suffix));
    std::vector<size_t> order(table.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ratios[a] < ratios[b]; });
    double ratio = suffix_ratio(window_suffix);
    for (size_t i : order) {
      if (ratio >= covered) break;
      if (ratios[i] <= ratio) continue;
      c.suffix = table[i].suffix;
      ratio = ratios[i];
    }
    if (c.suffix != window_suffix) c.px_scale = ratio;
    return c;
  }

  // The plain file's size in points of each picture path (from a file's header), or nothing
  // when no file of it can be read.
  std::unordered_map<std::string, std::optional<std::pair<double, double>>> natural;

  const std::optional<std::pair<double, double>>& natural_size(const EngineConfig& cfg, const std::string& path) {
    auto it = natural.find(path);
    if (it != natural.end()) return it->second;
    std::optional<std::pair<double, double>> size;
    std::vector<std::string> suffixes{""};
    for (const ImageSuffix& s : cfg.image_suffixes) suffixes.push_back(s.suffix);
    for (const std::string& sfx : suffixes) {
      if (auto head = read_picture_header(asset_file(cfg, path, sfx)); head && head->w > 0 && head->h > 0) {
        const double r = suffix_ratio(sfx);
        size = std::pair<double, double>{head->w / r, head->h / r};
        break;
      }
    }
    return natural[path] = size;
  }

  // The file for an image or sprite drawn w x h points under m (screen pixels per local unit).
  Choice choose_for(const Engine& e, const DisplayObject& o, const Affine& m, const std::string& window_suffix, double px_scale) {
    double nat_w = 0, nat_h = 0, w = 0, h = 0;
    if (o.kind == Kind::Sprite) {
      const auto& sp = static_cast<const Sprite&>(o);
      nat_w = sp.sheet.frame_w, nat_h = sp.sheet.frame_h, w = sp.w, h = sp.h;
    } else if (o.kind == Kind::Image) {
      const auto& im = static_cast<const Image&>(o);
      w = im.w, h = im.h;
      if (im.source) {
        nat_w = im.source->xMax - im.source->xMin, nat_h = im.source->yMax - im.source->yMin;
      } else if (const auto& n = natural_size(e.config(), im.path)) {
        nat_w = n->first, nat_h = n->second;
      }
    }
    if (!(nat_w > 0 && nat_h > 0 && w > 0 && h > 0)) return {window_suffix, px_scale};
    const double covered = std::sqrt(std::abs(m.a * m.d - m.b * m.c)) * std::max(w / nat_w, h / nat_h);
    return choose_file(e.config().image_suffixes, window_suffix, px_scale, covered);
  }

  ImageTex* image(const std::string& path, const Choice& choice, double window_scale, size_t bound,
                  const SpriteSheet* sheet = nullptr) {
    const std::string& suffix = choice.suffix;
    const double px_scale = choice.px_scale;
    const std::string res = resolution(suffix, px_scale);
    std::string key = key_of(path, res, sheet);
    auto it = images.find(key);
    if (it != images.end()) {
      it->second.last_drawn = frame;
      it->second.unused_since = -1;
      return &it->second;
    }
    for (auto& w : wanted)
      if (w.key == key) return nullptr;
    Wanted w{key, path, suffix, res, px_scale, window_scale, {}, 0};
    if (sheet) w.sheet = *sheet;
    w.largest = bound / LARGEST_SHARE;
    wanted.push_back(std::move(w));
    return nullptr;
  }

  // What decoding one wanted image gives.
  struct Decoded {
    Pixmap pix;
    double ratio_x = 1, ratio_y = 1;
    std::string full;  // the file read; empty when none could be
    std::string passed_over;  // a higher resolution file too large to hold
    std::string refused;      // why the first file that could not be drawn was not
  };

  // About how many bytes decoding a wanted image holds at its height: the PNG header's size
  // of the first file it would read (files without one count as a megabyte).
  static uint64_t decoded_guess(const EngineConfig& cfg, const Wanted& w) {
    for (const std::string& s : {w.suffix, std::string()}) {
      if (auto head = read_picture_header(asset_file(cfg, w.path, s))) {
        const uint64_t bytes = uint64_t{head->w} * head->h * 4;
        return w.largest > 0 && bytes > w.largest ? w.largest : bytes;
      }
    }
    return 1 << 20;
  }

  // Decodes one image: the chosen file first, then the lower resolutions, then the plain
  // file. Runs on any thread: it touches nothing but its own surfaces.
  static Decoded decode(const EngineConfig& cfg, const Wanted& w) {
    Decoded out;
    std::vector<ImageSuffix> table = cfg.image_suffixes;
    std::sort(table.begin(), table.end(), [](const ImageSuffix& a, const ImageSuffix& b) { return a.min_scale > b.min_scale; });
    double chosen_min = INFINITY;
    for (auto& s : table)
      if (s.suffix == w.suffix) chosen_min = s.min_scale;
    std::vector<std::string> tries;
    if (!w.suffix.empty())
      for (auto& s : table)
        if (s.min_scale <= chosen_min) tries.push_back(s.suffix);
    tries.push_back("");
    for (size_t i = 0; i < tries.size(); ++i) {
      const std::string& s = tries[i];
      const std::string full = asset_file(cfg, w.path, s);
      const double file_ratio = suffix_ratio(s);
      if (i + 1 < tries.size() && w.largest > 0) {
        // (A file over the side bound is refused below, with its reason.)
        const auto head = read_picture_header(full);
        const uint32_t side = picture_side_bound(file_ratio);
        if (head && head->w <= side && head->h <= side && uint64_t{head->w} * head->h * 4 > w.largest) {
          out.passed_over = full + " (" + std::to_string((uint64_t{head->w} * head->h * 4) >> 20) + " MB)";
          continue;
        }
      }
      std::string why;
      SDL_Surface* surf = decode_picture_file(full, file_ratio, why);
      if (!surf) {
        if (out.refused.empty()) out.refused = why;
        continue;
      }
      if (make_texture(surf, file_ratio, w, out)) {
        out.full = full;
        break;
      }
      if (out.refused.empty()) out.refused = full + " is too large to decode (out of memory)";
    }
    return out;
  }

  // The texture of a decoded file, fitted to the screen where it shows fewer pixels; takes
  // the surface. False when memory ran out on the way.
  static bool make_texture(SDL_Surface* surf, double file_ratio, const Wanted& w, Decoded& out) {
    out.ratio_x = out.ratio_y = file_ratio;
    try {
      std::vector<uint32_t> store;
      if (w.px_scale < file_ratio * FIT_BELOW)
        surf = fit_to_screen(surf, w.px_scale / file_ratio, w.sheet ? &*w.sheet : nullptr, file_ratio, out.ratio_x, out.ratio_y, store);
      if (!store.empty() && surf->pixels == store.data()) {
        const int sw = surf->w, sh = surf->h;
        out.pix = canvas::adopt(std::move(store), sw, sh, surf->format);
      } else {
        out.pix = canvas::from_surface(surf);
      }
    } catch (const std::bad_alloc&) {
      SDL_FreeSurface(surf);
      out.pix = Pixmap{};
      return false;
    }
    SDL_FreeSurface(surf);
    return true;
  }

  // Decodes every wanted image, side by side on the compositor's threads, and files them.
  void decode_wanted(const Engine& e) {
    if (wanted.empty()) return;
    const EngineConfig& cfg = e.config();
    const size_t bound = bound_for(e, wanted.front().window_scale);
    // Side by side in waves whose decodes together hold at most a share of the bound (a
    // decode holds the file's full picture as well as the one kept), with room made in the
    // cache for what a wave keeps before it starts.
    std::vector<size_t> order(wanted.size());
    std::vector<uint64_t> file(wanted.size()), kept(wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
      order[i] = i;
      file[i] = decoded_guess(cfg, wanted[i]);
      const double k = std::min(1.0, wanted[i].px_scale / (suffix_ratio(wanted[i].suffix) * FIT_BELOW));
      kept[i] = static_cast<uint64_t>(static_cast<double>(file[i]) * k * k);
    }
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return file[a] > file[b]; });
    const uint64_t wave_bytes = bound / LARGEST_SHARE;
    std::vector<Decoded> done(wanted.size());
    for (size_t at = 0; at < order.size();) {
      std::vector<size_t> wave{order[at++]};
      uint64_t held = file[wave.front()] + kept[wave.front()], keep = kept[wave.front()];
      while (at < order.size() && held + file[order[at]] + kept[order[at]] <= wave_bytes) {
        held += file[order[at]] + kept[order[at]];
        keep += kept[order[at]];
        wave.push_back(order[at++]);
      }
      make_room(keep, bound);
      canvas::parallel_for(static_cast<int>(wave.size()), [&](int k) {
        const size_t i = wave[static_cast<size_t>(k)];
        done[i] = decode(cfg, wanted[i]);
      });
      for (size_t i : wave) file_decoded(e, wanted[i], done[i]);
    }
    wanted.clear();
  }

  void file_decoded(const Engine& e, const Wanted& w, Decoded& d) {
    ImageTex t;
    t.path = w.path;
    t.res = w.res;
    t.last_drawn = frame;
    t.loaded = true;
    if (!d.passed_over.empty()) d.passed_over += " is too large to hold";
    if (d.full.empty()) {
      // Drawn as missing: one line, with the first reason there was.
      const std::string& why = !d.refused.empty() ? d.refused : d.passed_over;
      if (reported.insert(w.path).second) log_line("Missing image " + w.path + (why.empty() ? "" : ": " + why));
      images[w.key] = std::move(t);
      return;
    }
    for (const std::string* why : {&d.passed_over, &d.refused})
      if (!why->empty() && reported.insert(*why).second) log_line("Textures: " + *why + "; a lower resolution is drawn instead");
    if (d.pix.w <= 0 || d.pix.h <= 0) {
      log_line("Cannot make a texture of " + d.full);
    } else {
      make_room(d.pix.bytes(), bound_for(e, w.window_scale));
      t.ratio_x = d.ratio_x;
      t.ratio_y = d.ratio_y;
      t.w = d.pix.w;
      t.h = d.pix.h;
      t.bytes = d.pix.bytes();
      t.pix = std::move(d.pix);
      bytes += t.bytes;
      ++stats.loads;
    }
    images[w.key] = std::move(t);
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
                                    double& ratio_x, double& ratio_y, std::vector<uint32_t>& store) {
    // The scaled picture is written into `store`, whose memory the kept picture then takes.
    // Out of memory there, the file itself is kept.
    auto surface_in_store = [&](int w, int h, Uint32 format) -> SDL_Surface* {
      try {
        store.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
      } catch (const std::bad_alloc&) {
        store.clear();
        return nullptr;
      }
      return SDL_CreateRGBSurfaceWithFormatFrom(store.data(), w, h, 32, w * 4, format);
    };
    SDL_Surface* src = s;
    // Any 32-bit format is scaled as it is (no full-size copy of a large picture first).
    if (s->format->BytesPerPixel != 4 || s->format->palette) {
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
      if (ok) out = surface_in_store(cols * ncw, rows * nch, src->format->format);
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
      out = surface_in_store(nw, nh, src->format->format);
      ok = out && SDL_SoftStretchLinear(src, nullptr, out, nullptr) == 0;
      if (ok) {
        ratio_x = file_ratio * nw / src->w;
        ratio_y = file_ratio * nh / src->h;
      }
    }
    if (!ok || !out) {
      if (out) SDL_FreeSurface(out);
      store.clear();
      return src;
    }
    SDL_FreeSurface(src);
    return out;
  }

  // Images no display object in the tree names (at the resolution it would be drawn at)
  // start their grace; once it is over they are released.
  void sweep(Engine& e, const std::string& window_suffix, double px_scale) {
    std::unordered_set<std::string> named;  // path + "\n" + resolution
    collect_named(e, e.stage(), Affine::scale(px_scale, px_scale), window_suffix, px_scale, named);
    const double now = e.now_ms();
    const double grace = e.config().texture_grace_ms;
    for (auto it = images.begin(); it != images.end();) {
      ImageTex& t = it->second;
      if (named.count(t.path + "\n" + t.res)) {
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

  // Every object in the tree, drawn or not, names its picture at the resolution it would be
  // drawn at under its transform.
  void collect_named(const Engine& e, DisplayObject& o, const Affine& parent, const std::string& window_suffix,
                     double px_scale, std::unordered_set<std::string>& out) {
    const Affine m = parent * o.local_transform();
    const std::string* path = nullptr;
    switch (o.kind) {
      case Kind::Group:
        for (auto& c : static_cast<Group&>(o).children()) collect_named(e, *c, m, window_suffix, px_scale, out);
        return;
      case Kind::Image: path = &static_cast<Image&>(o).path; break;
      case Kind::Sprite: path = &static_cast<Sprite&>(o).sheet.path; break;
      default: return;
    }
    const Choice c = choose_for(e, o, m, window_suffix, px_scale);
    out.insert(*path + "\n" + resolution(c.suffix, c.px_scale));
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
          out.pix = canvas::from_surface(block);
          out.w = out.pix.w;
          out.h = out.pix.h;
          SDL_FreeSurface(block);
        }
      }
      for (auto* s : rendered)
        if (s) SDL_FreeSurface(s);
    }
    return texts[key] = std::move(out);
  }

  void end_frame(Engine& e, const std::string& suffix, double px_scale) {
    ++frame;
    if (e.now_ms() - last_sweep >= SWEEP_EVERY_MS || e.now_ms() < last_sweep) {
      last_sweep = e.now_ms();
      sweep(e, suffix, px_scale);
      drop_stale_texts(e.now_ms());
      if (released_since_trim) give_back_freed_memory();
      released_since_trim = false;
    }
    stats.images = 0;
    for (const auto& [k, v] : images) stats.images += v.bytes > 0 ? 1 : 0;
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
      released_since_trim = true;
      it = texts.erase(it);
    }
  }
};

TextureCache* new_texture_cache() { return new TextureCache(); }

void free_texture_cache(TextureCache* c) { delete c; }

TextureStats texture_stats(const TextureCache& c) { return c.stats; }

namespace {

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


// Triangles of one colour gathered before they are handed to the frame.
struct Batch {
  std::vector<canvas::Vertex> v;
  void add(Point p) { v.push_back({static_cast<float>(p.x), static_cast<float>(p.y), 0, 0}); }
  void tri(Point a, Point b, Point c) {
    add(a);
    add(b);
    add(c);
  }
  void flush(canvas::Frame& f, Color8 col) {
    if (!v.empty()) f.triangles(v.data(), v.size(), col);
    v.clear();
  }
};

void fan(Batch& b, const Affine& m, Point centre, const std::vector<Point>& pts) {
  const Point c = m.apply(centre);
  for (size_t i = 0; i + 1 < pts.size(); ++i) b.tri(c, m.apply(pts[i]), m.apply(pts[i + 1]));
  if (pts.size() > 2) b.tri(c, m.apply(pts.back()), m.apply(pts.front()));
}

void ring(Batch& b, const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner) {
  const size_t n = std::min(outer.size(), inner.size());
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const Point o0 = m.apply(outer[i]), o1 = m.apply(outer[j]), i0 = m.apply(inner[i]), i1 = m.apply(inner[j]);
    b.tri(o0, o1, i1);
    b.tri(o0, i1, i0);
  }
}

double scale_of(const Affine& m) { return std::sqrt(std::abs(m.a * m.d - m.b * m.c)); }

struct Painter {
  TextureCache& cache;
  Engine& e;
  canvas::Frame& f;
  double px_scale;
  std::string suffix;
  size_t bound;  // texture memory
  Batch b;
  canvas::IRect clip_;  // the clip rectangle in force, in pixels

  static bool upright(const Affine& m) { return m.b == 0 && m.c == 0; }

  // Whether the box (0, 0)-(w, h) under m lies wholly outside the clip in force (the visible
  // screen, a scroll view): such an object shows no pixel.
  bool outside_clip(const Affine& m, double w, double h) const {
    const Point q[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({0, h}), m.apply({w, h})};
    double x0 = q[0].x, y0 = q[0].y, x1 = q[0].x, y1 = q[0].y;
    for (const auto& p : q) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const canvas::IRect& c = clip_;
    return x1 < c.x0 - 1 || y1 < c.y0 - 1 || x0 > c.x1 + 1 || y0 > c.y1 + 1;
  }

  // A rectangle of one colour, in local units: a rectangle when upright, else two triangles.
  void fill_rect(const Affine& m, double x0, double y0, double x1, double y1, Color8 col) {
    if (!upright(m)) {
      Batch q;
      const Point a = m.apply({x0, y0}), c = m.apply({x1, y0}), d = m.apply({x1, y1}), g = m.apply({x0, y1});
      q.tri(a, c, d);
      q.tri(a, d, g);
      q.flush(f, col);
      return;
    }
    const Point p = m.apply({x0, y0}), q = m.apply({x1, y1});
    f.fill_rect(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(q.x), static_cast<float>(q.y), col);
  }

  // The part src (texture pixels) of a texture drawn w x h local units under m.
  void draw_texture(const Pixmap& t, const Affine& m, double w, double h, DisplayObject::Bounds src, Color8 col) {
    if (t.w <= 0 || t.h <= 0) return;
    if (!force_blending) {
      ++((t.opaque && col.white_opaque()) ? cache.stats.opaque_draws : cache.stats.blended_draws);
    } else {
      ++cache.stats.blended_draws;
    }
    if (upright(m) && m.a > 0 && m.d > 0) {
      const Point p0 = m.apply({0, 0}), p1 = m.apply({w, h});
      const canvas::IRect s{static_cast<int>(std::lround(src.xMin)), static_cast<int>(std::lround(src.yMin)),
                            static_cast<int>(std::lround(src.xMax)), static_cast<int>(std::lround(src.yMax))};
      f.blit(&t, s, static_cast<float>(p0.x), static_cast<float>(p0.y), static_cast<float>(p1.x), static_cast<float>(p1.y), col,
             !force_blending);
      return;
    }
    const float u0 = static_cast<float>(src.xMin / t.w), v0 = static_cast<float>(src.yMin / t.h);
    const float u1 = static_cast<float>(src.xMax / t.w), v1 = static_cast<float>(src.yMax / t.h);
    auto at = [&](double x, double y, float u, float v) {
      const Point p = m.apply({x, y});
      return canvas::Vertex{static_cast<float>(p.x), static_cast<float>(p.y), u, v};
    };
    const canvas::Vertex a = at(0, 0, u0, v0), c = at(w, 0, u1, v0), d = at(w, h, u1, v1), g = at(0, h, u0, v1);
    const canvas::Vertex v[6] = {a, c, d, a, d, g};
    f.textured(&t, v, 6, col, !force_blending);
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
        canvas::IRect box{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), static_cast<int>(std::lround(x1)),
                          static_cast<int>(std::lround(y1))};
        box = box.meet(clip_);
        if (box.empty()) return;
        const canvas::IRect outer = clip_;
        clip_ = box;
        f.set_clip(box);
        for (auto& c : g.children()) draw(*c, m, a);
        clip_ = outer;
        f.set_clip(outer);
        return;
      }
      case Kind::Rect: {
        auto& rc = static_cast<Rect&>(o);
        const double s = scale_of(m);
        const int seg = rc.corner_radius > 0 ? std::clamp(static_cast<int>(rc.corner_radius * s / 2), 3, 16) : 1;
        if (rc.fill) {
          const Color8 col = to_c8(mul(*rc.fill, rc.tint), a);
          const double cr = std::max(0.0, std::min(rc.corner_radius, std::min(rc.w, rc.h) / 2));
          if (cr <= 0) {
            fill_rect(m, 0, 0, rc.w, rc.h, col);
          } else {
            fan(b, m, {rc.w / 2, rc.h / 2}, rect_outline(0, 0, rc.w, rc.h, rc.corner_radius, seg));
            b.flush(f, col);
          }
        }
        if (rc.stroke && rc.stroke_width > 0) {
          const double hw = rc.stroke_width / 2;
          auto outer = rect_outline(-hw, -hw, rc.w + hw, rc.h + hw, rc.corner_radius > 0 ? rc.corner_radius + hw : 0, seg);
          auto inner = rect_outline(hw, hw, rc.w - hw, rc.h - hw, std::max(0.0, rc.corner_radius - hw), seg);
          ring(b, m, outer, inner);
          b.flush(f, to_c8(mul(*rc.stroke, rc.tint), a));
        }
        return;
      }
      case Kind::Circle: {
        auto& c = static_cast<Circle&>(o);
        const double s = scale_of(m);
        const int n = std::clamp(static_cast<int>((c.radius + c.stroke_width) * s), 16, 128);
        if (c.fill) {
          fan(b, m, {c.radius, c.radius}, circle_outline(c.radius, c.radius, c.radius, n));
          b.flush(f, to_c8(mul(*c.fill, c.tint), a));
        }
        if (c.stroke && c.stroke_width > 0) {
          const double hw = c.stroke_width / 2;
          ring(b, m, circle_outline(c.radius, c.radius, c.radius + hw, n), circle_outline(c.radius, c.radius, std::max(0.0, c.radius - hw), n));
          b.flush(f, to_c8(mul(*c.stroke, c.tint), a));
        }
        return;
      }
      case Kind::Line: {
        auto& l = static_cast<Line&>(o);
        const Color8 col = to_c8(mul(l.color, l.tint), a);
        const double hw = l.stroke_width / 2;
        for (size_t i = 0; i + 1 < l.points.size(); ++i) {
          Point p = l.points[i], q = l.points[i + 1];
          double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
          if (len <= 0) continue;
          double nx = -dy / len * hw, ny = dx / len * hw;
          const Point p0 = m.apply({p.x + nx, p.y + ny}), p1 = m.apply({q.x + nx, q.y + ny});
          const Point p2 = m.apply({q.x - nx, q.y - ny}), p3 = m.apply({p.x - nx, p.y - ny});
          b.tri(p0, p1, p2);
          b.tri(p0, p2, p3);
          if (i > 0 && hw * scale_of(m) > 1) fan(b, m, p, circle_outline(p.x, p.y, hw, 12));
          // Each piece on its own: a translucent line's pieces blend where they meet.
          b.flush(f, col);
        }
        return;
      }
      case Kind::Image: {
        auto& im = static_cast<Image&>(o);
        if (outside_clip(m, im.w, im.h)) return;  // not drawn, so not loaded either
        ImageTex* t = cache.image(im.path, cache.choose_for(e, im, m, suffix, px_scale), px_scale, bound);
        if (!t || t->w <= 0) return;
        DisplayObject::Bounds src{0, 0, static_cast<double>(t->w), static_cast<double>(t->h)};
        if (im.source)
          src = {im.source->xMin * t->ratio_x, im.source->yMin * t->ratio_y, im.source->xMax * t->ratio_x, im.source->yMax * t->ratio_y};
        draw_texture(t->pix, m, im.w, im.h, src, to_c8(im.tint, a));
        return;
      }
      case Kind::Sprite: {
        auto& sp = static_cast<Sprite&>(o);
        if (outside_clip(m, sp.w, sp.h)) return;
        ImageTex* t = cache.image(sp.sheet.path, cache.choose_for(e, sp, m, suffix, px_scale), px_scale, bound, &sp.sheet);
        if (!t || t->w <= 0) return;
        auto fr = sp.sheet.frame_rect(sp.sheet_frame());
        DisplayObject::Bounds src{fr.xMin * t->ratio_x, fr.yMin * t->ratio_y, fr.xMax * t->ratio_x, fr.yMax * t->ratio_y};
        draw_texture(t->pix, m, sp.w, sp.h, src, to_c8(sp.tint, a));
        return;
      }
      case Kind::Text: {
        auto& tx = static_cast<Text&>(o);
        if (tx.text().empty()) return;
        const TextTex& t = cache.text(tx, px_scale, e.now_ms());
        if (t.w <= 0) return;
        const double tw = t.w / px_scale, th = t.h / px_scale;
        const double bw = tx.width(), bh = tx.height();
        double ox = tx.align == "left" ? 0 : tx.align == "right" ? bw - tw : (bw - tw) / 2;
        double oy = (bh - th) / 2;
        draw_texture(t.pix, m * Affine::translate(ox, oy), tw, th, {0, 0, static_cast<double>(t.w), static_cast<double>(t.h)},
                     to_c8(mul(tx.color, tx.tint), a));
        return;
      }
    }
  }
};

}  // namespace

canvas::Frame& record_stage(TextureCache& cache, Engine& e, int w, int h) {
  Letterbox box = e.display_letterbox(w, h);
  const std::string suffix = choose_image_suffix(e.config().image_suffixes, box.scale);
  // Nothing is drawn past the visible screen (the window beyond a screen limit stays black).
  const double sx0 = box.offset_x + box.screen_origin_x * box.scale;
  const double sy0 = box.offset_y + box.screen_origin_y * box.scale;
  const int px0 = static_cast<int>(std::lround(sx0)), py0 = static_cast<int>(std::lround(sy0));
  canvas::IRect screen_px{px0, py0, px0 + static_cast<int>(std::lround(box.actual_w * box.scale)),
                          py0 + static_cast<int>(std::lround(box.actual_h * box.scale))};
  screen_px = screen_px.meet({0, 0, w, h});
  const Affine screen = Affine::translate(box.offset_x, box.offset_y) * Affine::scale(box.scale, box.scale);
  canvas::Frame& f = cache.commands;
  // The images this frame shows that are not decoded yet are decoded together, then the
  // frame is put together again with them.
  for (int pass = 0; pass < 2; ++pass) {
    f.clear_commands();
    f.clear(0xFF000000u);
    Painter p{cache, e, f, box.scale, suffix, cache.bound_for(e, box.scale), {}, screen_px};
    f.set_clip(screen_px);
    p.draw(e.stage(), screen, 1.0);
    if (cache.wanted.empty()) break;
    cache.decode_wanted(e);
  }
  return f;
}

void finish_stage(TextureCache& cache, Engine& e, int w, int h) {
  Letterbox box = e.display_letterbox(w, h);
  cache.end_frame(e, choose_image_suffix(e.config().image_suffixes, box.scale), box.scale);
}

void draw_stage(TextureCache& cache, Engine& e, const canvas::Target& target) {
  record_stage(cache, e, target.w, target.h).run(target);
  finish_stage(cache, e, target.w, target.h);
}

}  // namespace eng::detail
