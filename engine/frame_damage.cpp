#include "engine/frame_damage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace eng::canvas {

namespace {

// Edits beyond which two frames are not matched command by command: everything between the
// first and the last command that differ counts as changed.
constexpr int MAX_EDITS = 256;
// Pixels added around a command's bounds, against rounding at the edges of its shapes.
constexpr int MARGIN = 2;
// A frame whose regions would cover this much of the target is drawn whole.
constexpr double WHOLE_SHARE = 0.6;

using Key = std::array<uint32_t, 18>;

// Every parameter that decides what a command draws, bit for bit (the picture by its serial).
Key key_of(const Frame::Cmd& c, uint64_t serial) {
  auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
  auto u = [](int v) { return static_cast<uint32_t>(v); };
  return {static_cast<uint32_t>(c.op) | (c.may_copy ? 0x100u : 0u),
          (uint32_t{c.c.r} << 24) | (uint32_t{c.c.g} << 16) | (uint32_t{c.c.b} << 8) | c.c.a,
          u(c.clip.x0), u(c.clip.y0), u(c.clip.x1), u(c.clip.y1),
          static_cast<uint32_t>(serial), static_cast<uint32_t>(serial >> 32),
          bits(c.x0), bits(c.y0), bits(c.x1), bits(c.y1),
          u(c.src.x0), u(c.src.y0), u(c.src.x1), u(c.src.y1),
          c.count, c.argb};
}

uint64_t hash_of(const Key& k, const Vertex* v, uint32_t n) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint32_t w) {
    h ^= w;
    h *= 1099511628211ull;
  };
  for (uint32_t w : k) mix(w);
  for (uint32_t i = 0; i < n; ++i) {
    mix(std::bit_cast<uint32_t>(v[i].x));
    mix(std::bit_cast<uint32_t>(v[i].y));
    mix(std::bit_cast<uint32_t>(v[i].u));
    mix(std::bit_cast<uint32_t>(v[i].v));
  }
  return h;
}

// One side of the comparison: the commands of a frame with what tells them apart.
struct Side {
  std::vector<Key> keys;
  std::vector<uint64_t> hashes;
  std::vector<const Frame::Cmd*> cmds;
  const Vertex* verts = nullptr;
  std::vector<bool> changed;

  void add(const Frame::Cmd& c, uint64_t serial) {
    keys.push_back(key_of(c, serial));
    hashes.push_back(hash_of(keys.back(), verts + c.first, c.count));
    cmds.push_back(&c);
  }
};

bool same(const Side& a, size_t i, const Side& b, size_t j) {
  if (a.hashes[i] != b.hashes[j] || a.keys[i] != b.keys[j]) return false;
  // A picture without a serial cannot be told from another one.
  const Frame::Op op = a.cmds[i]->op;
  if ((op == Frame::Op::Tex || op == Frame::Op::Blit) && a.keys[i][6] == 0 && a.keys[i][7] == 0) return false;
  const Frame::Cmd& p = *a.cmds[i];
  const Frame::Cmd& q = *b.cmds[j];
  return p.count == 0 || std::memcmp(a.verts + p.first, b.verts + q.first, sizeof(Vertex) * p.count) == 0;
}

// Marks the commands of `a` and `b` that a shortest edit script deletes and inserts; false
// when it needs more than MAX_EDITS edits.
bool mark_edits(Side& a, Side& b, size_t lo, size_t hi_a, size_t hi_b) {
  const int n = static_cast<int>(hi_a - lo), m = static_cast<int>(hi_b - lo);
  const int max_d = std::min(n + m, MAX_EDITS);
  const int off = max_d + 1;
  std::vector<int> v(static_cast<size_t>(2 * max_d + 3), 0);
  std::vector<std::vector<int>> trace;
  auto eq = [&](int x, int y) { return same(a, lo + static_cast<size_t>(x), b, lo + static_cast<size_t>(y)); };
  for (int d = 0; d <= max_d; ++d) {
    trace.push_back(v);
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[off + k - 1] < v[off + k + 1])) ? v[off + k + 1] : v[off + k - 1] + 1;
      int y = x - k;
      while (x < n && y < m && eq(x, y)) ++x, ++y;
      v[off + k] = x;
      if (x < n || y < m) continue;
      // Back from the end: every step off the diagonal is a deletion or an insertion.
      for (int e = d; e > 0; --e) {
        const std::vector<int>& pv = trace[static_cast<size_t>(e)];
        const int kk = x - y;
        const bool down = kk == -e || (kk != e && pv[off + kk - 1] < pv[off + kk + 1]);
        const int pk = down ? kk + 1 : kk - 1;
        const int px = pv[off + pk], py = px - pk;
        if (down) {
          b.changed[lo + static_cast<size_t>(py)] = true;
        } else {
          a.changed[lo + static_cast<size_t>(px)] = true;
        }
        x = px;
        y = py;
      }
      return true;
    }
  }
  return false;
}

int floor_px(float v) { return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f))); }
int ceil_px(float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8f, 1e8f))); }

// The pixels a command can touch, within its clip and the target.
IRect bounds_of(const Frame::Cmd& c, const Vertex* verts, const IRect& target) {
  const IRect clip = c.clip.meet(target);
  float x0, y0, x1, y1;
  switch (c.op) {
    case Frame::Op::Clear: return clip;
    case Frame::Op::Fill:
    case Frame::Op::Blit:
      x0 = std::min(c.x0, c.x1), x1 = std::max(c.x0, c.x1);
      y0 = std::min(c.y0, c.y1), y1 = std::max(c.y0, c.y1);
      break;
    default: {
      if (c.count == 0) return {};
      const Vertex* v = verts + c.first;
      x0 = x1 = v[0].x;
      y0 = y1 = v[0].y;
      for (uint32_t i = 0; i < c.count; ++i) {
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return clip;
        x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
      }
    }
  }
  // Not numbers: the compositor's reading of them is not worth following.
  if (!(x0 == x0) || !(x1 == x1) || !(y0 == y0) || !(y1 == y1)) return clip;
  const IRect r{floor_px(x0) - MARGIN, floor_px(y0) - MARGIN, ceil_px(x1) + MARGIN, ceil_px(y1) + MARGIN};
  return r.meet(clip);
}

long long area(const IRect& r) { return r.empty() ? 0 : static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0); }
IRect unite(const IRect& a, const IRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
bool overlap(const IRect& a, const IRect& b) { return !a.meet(b).empty(); }

bool contains(const IRect& o, const IRect& r) { return o.x0 <= r.x0 && o.y0 <= r.y0 && o.x1 >= r.x1 && o.y1 >= r.y1; }

// Regions while a frame's damage is gathered: more than the frame is drawn in, fewer than
// make the gathering itself slow.
constexpr size_t GATHERED = 4 * Damage::MAX_REGIONS;

// Merges the two regions whose bounding box adds least, and every region that box then
// overlaps, until at most `most` are left.
void merge_down(std::vector<IRect>& out, size_t most) {
  while (out.size() > most) {
    size_t bi = 0, bj = 1;
    long long best = -1;
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = i + 1; j < out.size(); ++j) {
        const long long waste = area(unite(out[i], out[j])) - area(out[i]) - area(out[j]);
        if (best < 0 || waste < best) best = waste, bi = i, bj = j;
      }
    IRect u = unite(out[bi], out[bj]);
    out.erase(out.begin() + static_cast<long>(bj));
    out.erase(out.begin() + static_cast<long>(bi));
    for (auto hit = out.begin(); hit != out.end();) {
      if (overlap(*hit, u)) {
        u = unite(u, *hit);
        out.erase(hit);
        hit = out.begin();
      } else {
        ++hit;
      }
    }
    out.push_back(u);
  }
}

// Adds what of r the disjoint regions do not cover yet, as disjoint rectangles: the parts of
// r around a region it overlaps, or r in place of the regions it contains.
void add_region(std::vector<IRect>& out, const IRect& r) {
  std::vector<IRect> todo{r};
  while (!todo.empty()) {
    const IRect q = todo.back();
    todo.pop_back();
    if (q.empty()) continue;
    auto hit = std::find_if(out.begin(), out.end(), [&](const IRect& o) { return overlap(o, q); });
    if (hit == out.end()) {
      out.push_back(q);
      if (out.size() > GATHERED) merge_down(out, Damage::MAX_REGIONS);
      continue;
    }
    const IRect o = *hit;
    if (contains(o, q)) continue;
    if (contains(q, o)) {
      out.erase(hit);
      todo.push_back(q);
      continue;
    }
    const int y0 = std::max(q.y0, o.y0), y1 = std::min(q.y1, o.y1);
    todo.push_back({q.x0, q.y0, q.x1, o.y0});
    todo.push_back({q.x0, o.y1, q.x1, q.y1});
    todo.push_back({q.x0, y0, o.x0, y1});
    todo.push_back({o.x1, y0, q.x1, y1});
  }
}

}  // namespace

bool Damage::whole(const std::vector<IRect>& regions, int w, int h) {
  return regions.size() == 1 && regions[0].x0 <= 0 && regions[0].y0 <= 0 && regions[0].x1 >= w && regions[0].y1 >= h;
}

std::vector<IRect> Damage::next(const Frame& f, int w, int h) {
  const IRect target{0, 0, w, h};
  const auto& cmds = f.commands();
  // The picture is only known when the frame starts from a clean target.
  const bool starts_clean = !cmds.empty() && cmds[0].op == Frame::Op::Clear && cmds[0].clip.x0 <= 0 && cmds[0].clip.y0 <= 0 &&
                            cmds[0].clip.x1 >= w && cmds[0].clip.y1 >= h;
  std::vector<IRect> out;
  if (!valid_ || !starts_clean || w != w_ || h != h_) {
    if (w > 0 && h > 0) out.push_back(target);
  } else {
    Side was, now;
    was.verts = verts_.data();
    for (const Kept& k : cmds_) was.add(k.cmd, k.serial);
    now.verts = f.vertices().data();
    for (const Frame::Cmd& c : cmds) now.add(c, c.tex ? c.tex->serial : 0);
    // What both frames begin and end with is left out of the search.
    const size_t na = was.cmds.size(), nb = now.cmds.size();
    size_t lo = 0;
    while (lo < na && lo < nb && same(was, lo, now, lo)) ++lo;
    size_t ea = na, eb = nb;
    while (ea > lo && eb > lo && same(was, ea - 1, now, eb - 1)) --ea, --eb;
    was.changed.assign(na, false);
    now.changed.assign(nb, false);
    if (!mark_edits(was, now, lo, ea, eb)) {
      for (size_t i = lo; i < ea; ++i) was.changed[i] = true;
      for (size_t i = lo; i < eb; ++i) now.changed[i] = true;
    }
    long long total = 0;
    for (const Side* s : {&was, &now})
      for (size_t i = 0; i < s->cmds.size(); ++i)
        if (s->changed[i]) add_region(out, bounds_of(*s->cmds[i], s->verts, target));
    merge_down(out, MAX_REGIONS);
    for (const IRect& r : out) total += area(r);
    if (static_cast<double>(total) >= WHOLE_SHARE * static_cast<double>(area(target))) out.assign(1, target);
  }
  // This frame is what the target holds now.
  cmds_.clear();
  for (const Frame::Cmd& c : cmds) {
    Kept k{c, c.tex ? c.tex->serial : 0};
    k.cmd.tex = nullptr;
    cmds_.push_back(k);
  }
  verts_ = f.vertices();
  w_ = w;
  h_ = h;
  valid_ = w > 0 && h > 0;
  return out;
}

}  // namespace eng::canvas
