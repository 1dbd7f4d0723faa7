// Drawing only what changed: a frame drawn in regions over the pixels of the frame before
// gives the very picture a full redraw gives, whatever was edited between the two.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/canvas.h"
#include "engine/frame_damage.h"

using namespace eng::canvas;

namespace {

constexpr int W = 173, H = 131;

struct Picture {
  std::vector<uint32_t> px;
  explicit Picture(uint32_t fill) : px(static_cast<size_t>(W) * H, fill) {}
  Target target() { return {px.data(), W, H, W}; }
};

Pixmap picture(uint32_t seed, bool opaque) {
  std::mt19937 r(seed);
  Pixmap p;
  p.w = 9 + static_cast<int>(r() % 20);
  p.h = 7 + static_cast<int>(r() % 20);
  for (int i = 0; i < p.w * p.h; ++i) {
    const uint32_t a = opaque ? 255 : r() % 256;
    p.px.push_back((a << 24) | ((a * (r() % 256) / 255) << 16) | ((a * (r() % 256) / 255) << 8) | (a * (r() % 256) / 255));
  }
  p.opaque = opaque;
  p.serial = new_serial();
  return p;
}

// One drawing of a scene: what a display object turns into.
struct Item {
  int kind = 0;  // 0 fill, 1 triangles, 2 textured, 3 blit
  float x = 0, y = 0, w = 10, h = 10, turn = 0;
  Color8 c;
  IRect clip{0, 0, 1 << 30, 1 << 30};
  size_t tex = 0;
  bool may_copy = true;
};

struct Scene {
  std::vector<Pixmap> pics;
  std::vector<Item> items;
  void record(Frame& f) const {
    f.clear_commands();
    f.clear(0xFF102030u);
    for (const Item& it : items) add(f, it);
  }
  // The same picture drawn one command at a time, each a frame of its own.
  void draw_one_by_one(const Target& t) const {
    Frame f;
    f.clear(0xFF102030u);
    f.run(t);
    for (const Item& it : items) {
      f.clear_commands();
      add(f, it);
      f.run(t);
    }
  }
  void add(Frame& f, const Item& it) const {
    f.set_clip(it.clip);
    const float cs = std::cos(it.turn), sn = std::sin(it.turn);
    auto at = [&](float px, float py, float u, float v) {
      return Vertex{it.x + px * it.w * cs - py * it.h * sn, it.y + px * it.w * sn + py * it.h * cs, u, v};
    };
    const Vertex quad[6] = {at(0, 0, 0, 0), at(1, 0, 1, 0), at(1, 1, 1, 1), at(0, 0, 0, 0), at(1, 1, 1, 1), at(0, 1, 0, 1)};
    const Pixmap* t = &pics[it.tex % pics.size()];
    switch (it.kind) {
      case 0: f.fill_rect(it.x, it.y, it.x + it.w, it.y + it.h, it.c); break;
      case 1: f.triangles(quad, 6, it.c); break;
      case 2: f.textured(t, quad, 6, it.c, it.may_copy); break;
      default: f.blit(t, {1, 1, t->w - 1, t->h}, it.x, it.y, it.x + it.w, it.y + it.h, it.c, it.may_copy); break;
    }
  }
};

Item random_item(std::mt19937& r, size_t pics) {
  std::uniform_real_distribution<float> pos(-20, 190), size(1, 60), turn(-0.6f, 0.6f);
  Item it;
  it.kind = static_cast<int>(r() % 4);
  it.x = pos(r), it.y = pos(r), it.w = size(r), it.h = size(r);
  if (it.kind == 1 || it.kind == 2) it.turn = r() % 2 ? turn(r) : 0;
  // Opaque white now and then: the copying paths.
  it.c = r() % 3 == 0 ? Color8{} : Color8{static_cast<uint8_t>(r()), static_cast<uint8_t>(r()), static_cast<uint8_t>(r()), static_cast<uint8_t>(r())};
  if (r() % 3 == 0) {
    const int x0 = static_cast<int>(r() % 120), y0 = static_cast<int>(r() % 90);
    it.clip = {x0, y0, x0 + 10 + static_cast<int>(r() % 80), y0 + 10 + static_cast<int>(r() % 60)};
  }
  it.tex = r() % pics;
  it.may_copy = r() % 4 != 0;
  return it;
}

// A change as a display tree makes them: one object moved, turned, recoloured, reclipped,
// shown, hidden, brought to the front or given new pixels; a few at once.
void edit(Scene& s, std::mt19937& r) {
  const int edits = 1 + static_cast<int>(r() % 3);
  for (int e = 0; e < edits; ++e) {
    if (s.items.empty()) {
      s.items.push_back(random_item(r, s.pics.size()));
      continue;
    }
    Item& it = s.items[r() % s.items.size()];
    switch (r() % 8) {
      case 0: it.x += static_cast<float>(r() % 21) - 10.3f; it.y += static_cast<float>(r() % 7) * 0.37f; break;
      case 1: it.turn += 0.05f; break;
      case 2: it.c.a = static_cast<uint8_t>(it.c.a / 2 + 1); break;
      case 3: it.clip = {it.clip.x0 + 3, it.clip.y0, it.clip.x1, it.clip.y1 - 2}; break;
      case 4: s.items.insert(s.items.begin() + static_cast<long>(r() % s.items.size()), random_item(r, s.pics.size())); break;
      case 5: s.items.erase(s.items.begin() + static_cast<long>(r() % s.items.size())); break;
      case 6: {
        const Item front = it;
        s.items.erase(s.items.begin() + (&it - s.items.data()));
        s.items.push_back(front);
        break;
      }
      default: {
        // New pixels for a picture (a text that changed): a new serial.
        Pixmap& p = s.pics[r() % s.pics.size()];
        for (uint32_t& px : p.px) px = (px & 0xFF000000u) | ((px + 0x00030507u) & 0x00FFFFFFu & (((px >> 24) * 0x010101u)));
        p.serial = new_serial();
        break;
      }
    }
  }
}

}  // namespace

// Pixels inside the regions come out exactly as a full run draws them (textured triangles
// cut anywhere along their rows too); those outside are not touched.
TEST(FrameDamage, RegionsDrawThePixelsOfAFullRun) {
  std::mt19937 r(3);
  Scene s;
  for (uint32_t i = 0; i < 4; ++i) s.pics.push_back(picture(i, i % 2 == 0));
  for (int i = 0; i < 80; ++i) s.items.push_back(random_item(r, s.pics.size()));
  // Opaque pictures and fills over the whole width, some clipped: what lies beneath is hidden.
  for (int i = 0; i < 4; ++i) {
    Item cover;
    cover.kind = i % 2 ? 0 : 3;
    cover.x = -10, cover.w = 200, cover.y = 15.0f + 25 * i, cover.h = 30;
    cover.tex = 0;
    if (i == 2) cover.clip = {20, 0, 150, 200};
    s.items.insert(s.items.begin() + 15 * (i + 1), cover);
  }
  Frame f;
  s.record(f);
  Picture full(0xFF000000u);
  f.run(full.target());
  // Nothing a frame leaves out as hidden would have shown.
  Picture one_by_one(0xFF000000u);
  s.draw_one_by_one(one_by_one.target());
  ASSERT_TRUE(full.px == one_by_one.px);
  for (int round = 0; round < 20; ++round) {
    std::vector<IRect> regions;
    // A grid of cells with ragged edges, some left out.
    const int cx = 1 + static_cast<int>(r() % 40), cy = 1 + static_cast<int>(r() % 40);
    for (int y = 0; y < H; y += cy)
      for (int x = 0; x < W; x += cx)
        if (r() % 3) regions.push_back({x, y, x + cx, y + cy});
    Picture part(0x12345678u);
    f.run(part.target(), regions);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        bool in = false;
        for (const IRect& g : regions) in = in || (x >= g.x0 && x < g.x1 && y >= g.y0 && y < g.y1);
        const size_t i = static_cast<size_t>(y) * W + x;
        ASSERT_EQ(part.px[i], in ? full.px[i] : 0x12345678u) << "round " << round << " at " << x << "," << y;
      }
  }
}

// A region under a command that paints all of it over what lies beneath is drawn from that
// command on; under anything that lets the pixels beneath show through, from the start.
TEST(FrameDamage, RegionsUnderATranslucentCoverKeepWhatLiesBeneath) {
  const Pixmap opaque = picture(7, true), clear = picture(8, false);
  struct Case {
    const char* what;
    int kind;  // 0 fill, 1 blit
    const Pixmap* tex;
    Color8 c;
    IRect clip;
  } cases[] = {
      {"opaque picture", 1, &opaque, {}, {0, 0, 1 << 30, 1 << 30}},
      {"opaque picture, tinted", 1, &opaque, {200, 150, 100, 255}, {0, 0, 1 << 30, 1 << 30}},
      {"opaque picture, translucent", 1, &opaque, {255, 255, 255, 120}, {0, 0, 1 << 30, 1 << 30}},
      {"picture with holes", 1, &clear, {}, {0, 0, 1 << 30, 1 << 30}},
      {"opaque picture clipped short", 1, &opaque, {}, {0, 0, 1 << 30, 15}},
      {"opaque fill", 0, nullptr, {30, 60, 90, 255}, {0, 0, 1 << 30, 1 << 30}},
      {"translucent fill", 0, nullptr, {30, 60, 90, 140}, {0, 0, 1 << 30, 1 << 30}},
  };
  for (const Case& c : cases) {
    Frame f;
    f.clear(0xFF204060u);
    f.fill_rect(0, 0, 60, 60, {250, 10, 10, 160});
    f.set_clip(c.clip);
    if (c.kind == 0) {
      f.fill_rect(2, 3, 50, 40, c.c);
    } else {
      f.blit(c.tex, {0, 0, c.tex->w, c.tex->h}, 2, 3, 50, 40, c.c);
    }
    Picture full(0xFF000000u), part(0x12345678u);
    f.run(full.target());
    f.run(part.target(), {{10, 10, 30, 30}});
    for (int y = 10; y < 30; ++y)
      for (int x = 10; x < 30; ++x) ASSERT_EQ(part.px[static_cast<size_t>(y) * W + x], full.px[static_cast<size_t>(y) * W + x]) << c.what;
  }
}

// Random edits, frame after frame: drawing only the damage onto the last frame's pixels
// always leaves the picture a full redraw gives, and a frame that draws the same shows none.
TEST(FrameDamage, DrawingTheDamageGivesTheFullPicture) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    std::mt19937 r(seed);
    Scene s;
    for (uint32_t i = 0; i < 5; ++i) s.pics.push_back(picture(seed * 10 + i, i % 2 == 0));
    for (int i = 0; i < 40; ++i) s.items.push_back(random_item(r, s.pics.size()));
    Damage damage;
    Frame f;
    Picture kept(0xFF00FF00u);
    size_t partial = 0;
    for (int step = 0; step < 60; ++step) {
      if (step % 7 != 3) edit(s, r);
      s.record(f);
      const std::vector<IRect> regions = damage.next(f, W, H);
      if (step == 0) {
        ASSERT_TRUE(Damage::whole(regions, W, H));
      } else if (step % 7 == 3) {
        ASSERT_TRUE(regions.empty()) << "nothing changed at step " << step;
      }
      ASSERT_LE(regions.size(), Damage::MAX_REGIONS);
      for (size_t i = 0; i < regions.size(); ++i)
        for (size_t j = i + 1; j < regions.size(); ++j) ASSERT_TRUE(regions[i].meet(regions[j]).empty());
      partial += !regions.empty() && !Damage::whole(regions, W, H);
      f.run(kept.target(), regions);
      Picture full(0xFF000000u);
      f.run(full.target());
      ASSERT_TRUE(kept.px == full.px) << "seed " << seed << " step " << step;
    }
    EXPECT_GT(partial, 20u) << "seed " << seed << ": most frames should redraw only a part";
  }
}

// When what the target holds is not known, or the picture does not start from a clear of
// the whole target, the frame is drawn whole.
TEST(FrameDamage, UnknownTargetsAreDrawnWhole) {
  Scene s;
  s.pics.push_back(picture(1, true));
  Item it;
  it.kind = 3;
  s.items.push_back(it);
  Frame f;
  s.record(f);
  struct Case {
    const char* what;
    int w, h;
    bool forget, no_clear, whole;
  } cases[] = {
      {"the same frame", W, H, false, false, false},
      {"after forget", W, H, true, false, true},
      {"another size", W + 1, H, false, false, true},
      {"no clear first", W, H, false, true, true},
  };
  for (const Case& c : cases) {
    Damage d;
    d.next(f, W, H);
    if (c.forget) d.forget();
    Frame g;
    if (c.no_clear) {
      g.fill_rect(0, 0, 5, 5, {});
    } else {
      s.record(g);
    }
    const auto regions = d.next(g, c.w, c.h);
    EXPECT_EQ(Damage::whole(regions, c.w, c.h), c.whole) << c.what;
    if (!c.whole) {
      EXPECT_TRUE(regions.empty()) << c.what;
    }
  }
  // A picture that cannot name its pixels is never taken for the same one.
  Pixmap anon = picture(2, true);
  anon.serial = 0;
  Frame a;
  a.clear(0);
  a.blit(&anon, {0, 0, anon.w, anon.h}, 4, 4, 4 + anon.w, 4 + anon.h, {});
  Damage d;
  d.next(a, W, H);
  const auto regions = d.next(a, W, H);
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_FALSE(Damage::whole(regions, W, H));
  EXPECT_LE(regions[0].x0, 4);
  EXPECT_GE(regions[0].x1, 4 + anon.w);
}
