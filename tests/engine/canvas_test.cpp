// The compositor: shapes sharing an edge neither overlap nor leave a gap, the picture is the
// same on one thread or several, sampling never reaches past the source rectangle, and
// blending is premultiplied (no dark fringe around transparent pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/canvas.h"
#include "engine/canvas_spans.h"

using namespace eng::canvas;

namespace {

struct Picture {
  int w, h;
  std::vector<uint32_t> px;
  Picture(int w_, int h_, uint32_t fill = 0xFF000000u) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, fill) {}
  Target target() { return {px.data(), w, h, w}; }
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Pixmap solid(int w, int h, uint32_t argb) {
  Pixmap p;
  p.w = w;
  p.h = h;
  p.px.assign(static_cast<size_t>(w) * h, argb);
  p.opaque = (argb >> 24) == 255;
  return p;
}

int red(uint32_t p) { return (p >> 16) & 0xFF; }
int green(uint32_t p) { return (p >> 8) & 0xFF; }
int blue(uint32_t p) { return p & 0xFF; }

struct ThreadsBack {
  int before = threads();
  ~ThreadsBack() { set_threads(before); }
};

struct WidthBack {
  int before = spans::width();
  ~WidthBack() { spans::use_width(before); }
};

// A picture of random premultiplied texels (alpha 0, 255 and between).
Pixmap random_pixmap(std::mt19937& rng, int w, int h) {
  Pixmap p = solid(w, h, 0);
  for (uint32_t& px : p.px) {
    const uint32_t k = rng() % 4;
    const uint32_t a = k == 0 ? 0 : k == 1 ? 255 : static_cast<uint32_t>(rng() % 256);
    px = (a << 24) | ((rng() % (a + 1)) << 16) | ((rng() % (a + 1)) << 8) | (rng() % (a + 1));
  }
  p.opaque = false;
  return p;
}

}  // namespace

// A translucent disc made of a fan of thin triangles and a translucent square of two: every
// pixel is blended once or not at all, so it holds one of exactly two values.
TEST(Canvas, TrianglesSharingAnEdgeBlendEachPixelOnce) {
  Picture pic(160, 120);
  Frame f;
  std::vector<Vertex> fan;
  const int n = 90;
  for (int i = 0; i < n; ++i) {
    const double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
    fan.push_back({60.3f, 59.7f, 0, 0});
    fan.push_back({static_cast<float>(60.3 + 47.1 * std::cos(a0)), static_cast<float>(59.7 + 47.1 * std::sin(a0)), 0, 0});
    fan.push_back({static_cast<float>(60.3 + 47.1 * std::cos(a1)), static_cast<float>(59.7 + 47.1 * std::sin(a1)), 0, 0});
  }
  f.triangles(fan.data(), fan.size(), {255, 255, 255, 100});
  const Vertex quad[6] = {{123.2f, 2.7f}, {150.6f, 5.1f}, {148.4f, 33.3f}, {123.2f, 2.7f}, {148.4f, 33.3f}, {121.1f, 30.9f}};
  f.triangles(quad, 6, {255, 255, 255, 100});
  f.run(pic.target());
  int inside = 0;
  for (uint32_t p : pic.px) {
    ASSERT_TRUE(p == 0xFF000000u || red(p) == 100) << std::hex << p;
    inside += p != 0xFF000000u;
  }
  // The disc's area plus the square's, give or take the rim.
  EXPECT_NEAR(inside, M_PI * 47.1 * 47.1 + 27 * 29, 250);
}

// Scaled and turned drawings of one frame of a sheet: its neighbour's colour never shows.
TEST(Canvas, SamplingStaysInsideTheSourceRectangle) {
  Pixmap sheet = solid(16, 8, 0xFF00C000u);  // left frame green
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) sheet.px[static_cast<size_t>(y) * 16 + x] = 0xFFFF0000u;  // right frame red
  Picture pic(100, 100);
  Frame f;
  f.blit(&sheet, {0, 0, 8, 8}, 5.5f, 5.5f, 42.25f, 42.25f, {});
  const double c = std::cos(0.5), s = std::sin(0.5);
  auto at = [&](double x, double y, float u, float v) {
    return Vertex{static_cast<float>(70 + 30 * (c * x - s * y)), static_cast<float>(60 + 30 * (s * x + c * y)), u, v};
  };
  const Vertex a = at(0, 0, 0, 0), b = at(1, 0, 0.5f, 0), d = at(1, 1, 0.5f, 1), e = at(0, 1, 0, 1);
  const Vertex turned[6] = {a, b, d, a, d, e};
  f.textured(&sheet, turned, 6, {});
  f.run(pic.target());
  int drawn = 0;
  for (uint32_t p : pic.px) {
    EXPECT_EQ(red(p), 0);
    drawn += green(p) > 0;
  }
  EXPECT_GT(drawn, 37 * 37 + 600);
}

// A white picture whose border is transparent black, scaled up over white: blending the
// premultiplied texels leaves every pixel white (straight colours would darken the rim).
TEST(Canvas, TransparentTexelsLeaveNoDarkFringe) {
  Pixmap p = solid(10, 10, 0xFFFFFFFFu);
  p.opaque = false;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if (x < 2 || y < 2 || x > 7 || y > 7) p.px[static_cast<size_t>(y) * 10 + x] = 0;
  Picture pic(80, 80, 0xFFFFFFFFu);
  Frame f;
  f.blit(&p, {0, 0, 10, 10}, 0, 0, 77, 77, {});
  f.run(pic.target());
  for (uint32_t px : pic.px) ASSERT_EQ(px, 0xFFFFFFFFu);
}

// Pixel for pixel, an opaque picture is copied exactly; a translucent tint blends it.
TEST(Canvas, CopiesAndTints) {
  Pixmap p = solid(4, 3, 0xFF000000u);
  for (size_t i = 0; i < p.px.size(); ++i) p.px[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0A1B2C);
  Picture pic(10, 10, 0xFF102030u);
  Frame f;
  f.blit(&p, {0, 0, 4, 3}, 2, 3, 6, 6, {});
  const Pixmap white = solid(1, 1, 0xFFFFFFFFu);
  f.blit(&white, {0, 0, 1, 1}, 7, 7, 8, 8, {255, 0, 0, 128});
  f.run(pic.target());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pic.at(2 + x, 3 + y), p.px[static_cast<size_t>(y) * 4 + x]);
  const uint32_t t = pic.at(7, 7);
  EXPECT_NEAR(red(t), 0x10 + (255 - 0x10) / 2, 1);
  EXPECT_NEAR(green(t), 0x20 / 2, 1);
  EXPECT_NEAR(blue(t), 0x30 / 2, 1);
  EXPECT_EQ(pic.at(8, 8), 0xFF102030u);
}

// Many overlapping commands of every kind give the same picture on one thread and on six.
TEST(Canvas, ThePictureDoesNotDependOnTheThreads) {
  ThreadsBack keep;
  std::mt19937 rng(7);
  Pixmap tex = solid(32, 32, 0);
  for (size_t i = 0; i < tex.px.size(); ++i) {
    const uint32_t a = static_cast<uint32_t>(rng() % 256);
    tex.px[i] = (a << 24) | ((a * (i % 7) / 7) << 16) | ((a * (i % 5) / 5) << 8) | (a * (i % 3) / 3);
  }
  auto build = [&](Frame& f) {
    std::mt19937 r(11);
    auto c8 = [&] { return Color8{static_cast<uint8_t>(r()), static_cast<uint8_t>(r()), static_cast<uint8_t>(r()), static_cast<uint8_t>(r())}; };
    std::uniform_real_distribution<float> p(-20, 320), u(0, 1);
    for (int i = 0; i < 60; ++i) {
      f.set_clip({static_cast<int>(r() % 50), static_cast<int>(r() % 50), 150 + static_cast<int>(r() % 150), 100 + static_cast<int>(r() % 150)});
      const float x = p(r), y = p(r);
      f.fill_rect(x, y, x + p(r) / 4, y + p(r) / 4, c8());
      const Vertex t[3] = {{p(r), p(r), u(r), u(r)}, {p(r), p(r), u(r), u(r)}, {p(r), p(r), u(r), u(r)}};
      f.triangles(t, 3, c8());
      f.textured(&tex, t, 3, c8());
      f.blit(&tex, {2, 3, 30, 31}, x, y, x + 10 + p(r) / 3, y + 10 + p(r) / 3, c8());
    }
  };
  Picture one(300, 250), six(300, 250);
  Frame f1, f6;
  build(f1);
  build(f6);
  set_threads(1);
  f1.run(one.target());
  set_threads(6);
  f6.run(six.target());
  EXPECT_TRUE(one.px == six.px);
}

// Coordinates far beyond the target, or not numbers at all (a scale of zero, a transform
// gone wrong), draw what lies on the target and nothing else, without overflow.
TEST(Canvas, WildCoordinatesAreHeldSafe) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const Pixmap tex = solid(8, 8, 0xFF00FF00u);
  Picture pic(40, 30);
  Frame f;
  const Vertex wild[6] = {{-3e20f, 5, 0, 0}, {3e20f, 5, 1, 0}, {0, 2e30f, 0, 1}, {nan, 1, 0, 0}, {inf, 2, 1, 1}, {4, -inf, 0, 1}};
  f.triangles(wild, 6, {255, 0, 0, 255});
  f.textured(&tex, wild, 6, {});
  const Vertex thin[3] = {{1, 1, 0, 0}, {30, 1.0000001f, 1e-7f, 1}, {1, 1.0000002f, 1, 1e-7f}};
  f.textured(&tex, thin, 3, {});
  f.fill_rect(-1e30f, nan, 1e30f, 3, {0, 0, 255, 255});
  f.blit(&tex, {0, 0, 8, 8}, -inf, 10, inf, 12, {});
  f.run(pic.target());
  // The wide triangle covers the rows below y = 5 across the whole width.
  EXPECT_EQ(pic.at(20, 20) & 0x00FFFFFFu, 0x00FF00u);
}

// Every width of the inner loops (plain, and SSE2 where the processor has it) draws exactly
// the plain picture: spans of every length, scaled and turned pictures up to the last texel of
// their memory, one texel wide or high, opaque and translucent, tinted or not, over a target
// of random pixels.
TEST(Canvas, EveryVectorWidthDrawsThePlainPicture) {
  WidthBack keep;
  std::mt19937 rng(3);
  const Pixmap clear = random_pixmap(rng, 37, 23);
  Pixmap opaque = random_pixmap(rng, 29, 31);
  for (uint32_t& p : opaque.px) p |= 0xFF000000u;
  opaque.opaque = true;
  Pixmap column = random_pixmap(rng, 1, 9), row = random_pixmap(rng, 9, 1);
  const Pixmap* texs[] = {&clear, &opaque, &column, &row};
  const Color8 tints[] = {{}, {255, 255, 255, 128}, {200, 100, 50, 255}, {10, 240, 130, 77}};
  auto build = [&](Frame& f) {
    std::mt19937 r(5);
    std::uniform_real_distribution<float> p(-30, 230), u(0, 1), len(0.2f, 90);
    for (int i = 0; i < 240; ++i) {
      const Pixmap& t = *texs[i % 4];
      const Color8 c = tints[(i / 4) % 4];
      const float x = p(r), y = p(r), w = len(r) * (i % 7 == 0 ? -1.0f : 1.0f), h = len(r);
      const int sx = static_cast<int>(r() % static_cast<unsigned>(t.w)), sy = static_cast<int>(r() % static_cast<unsigned>(t.h));
      switch (i % 5) {
        case 0:  // to the last texel, scaled
          f.blit(&t, {sx, sy, t.w, t.h}, x, y, x + w, y + h, c);
          break;
        case 1:  // pixel for pixel
          f.blit(&t, {sx, sy, t.w, t.h}, std::floor(x), std::floor(y), std::floor(x) + (t.w - sx), std::floor(y) + (t.h - sy), c);
          break;
        case 2: {
          const Vertex v[6] = {{x, y, u(r), u(r)}, {x + w, y, u(r), u(r)}, {x + w, y + h, 1, 1},
                               {x, y, 0, 0},       {p(r), p(r), u(r), u(r)}, {x, y + h, u(r), 1}};
          f.textured(&t, v, 6, c);
          break;
        }
        case 3:
          f.fill_rect(x, y, x + w, y + h, {static_cast<uint8_t>(r()), static_cast<uint8_t>(r()), static_cast<uint8_t>(r()),
                                           static_cast<uint8_t>(r())});
          break;
        default: {
          const Vertex v[3] = {{x, y}, {x + w, y + h / 3}, {x + w / 2, y + h}};
          f.triangles(v, 3, {static_cast<uint8_t>(r()), 90, 200, static_cast<uint8_t>(r() % 255)});
          break;
        }
      }
    }
    // Each whole picture turned and enlarged: its edges sample its last column and row.
    for (int j = 0; j < 4; ++j) {
      const float x = 8.5f + 50 * j, y = 130.25f;
      const Vertex a{x, y, 0, 0}, b{x + 44, y + 6, 1, 0}, d{x + 38, y + 70, 1, 1}, e{x - 6, y + 64, 0, 1};
      const Vertex quad[6] = {a, b, d, a, d, e};
      f.textured(texs[j], quad, 6, tints[j]);
    }
  };
  std::mt19937 bg(9);
  Picture base(211, 203);
  for (uint32_t& px : base.px) px = 0xFF000000u | (bg() & 0xFFFFFFu);
  std::vector<uint32_t> plain;
  for (int w = spans::PLAIN; w <= spans::widest(); ++w) {
    ASSERT_EQ(spans::use_width(w), w);
    Picture pic = base;
    Frame f;
    build(f);
    f.run(pic.target());
    if (w == spans::PLAIN) {
      plain = pic.px;
      continue;
    }
    size_t differ = 0;
    for (size_t i = 0; i < plain.size(); ++i) differ += plain[i] != pic.px[i];
    EXPECT_EQ(differ, 0u) << "width " << w;
  }
}


// One frame object drawing a run of frames (a large scaled background kept, moved, changed,
// tinted and clipped, with a sprite moving over it) gives each frame exactly the picture a
// new frame object gives it: nothing of an earlier frame shows through.
TEST(Canvas, FramesDrawnAgainMatchFreshOnes) {
  ThreadsBack keep;
  std::mt19937 rng(21);
  Pixmap back = random_pixmap(rng, 64, 40);
  for (uint32_t& p : back.px) p |= 0xFF000000u;
  back.opaque = true;
  back.serial = new_serial();
  Pixmap other = back;
  for (uint32_t& p : other.px) p ^= 0x00FFFFFFu;
  other.serial = new_serial();
  const Pixmap sprite = random_pixmap(rng, 9, 7);
  struct Step {
    const Pixmap* tex;
    float x0, y0, x1, y1;
    Color8 tint;
    IRect clip;
  };
  const IRect all{0, 0, 1 << 30, 1 << 30};
  const Step steps[] = {
      {&back, -0.3f, 0.2f, 150.4f, 101.1f, {}, all},                     // first seen
      {&back, -0.3f, 0.2f, 150.4f, 101.1f, {}, all},                     // kept
      {&back, -0.3f, 0.2f, 150.4f, 101.1f, {}, all},                     // drawn from what was kept
      {&other, -0.3f, 0.2f, 150.4f, 101.1f, {}, all},                    // other pixels in its place
      {&back, 3.6f, -0.2f, 150.4f, 100.6f, {}, all},                       // moved: the clear shows round it
      {&other, 3.6f, -0.2f, 150.4f, 100.6f, {}, all},
      {&other, 3.6f, -0.2f, 150.4f, 100.6f, {}, all},                      // kept again
      {&other, 3.6f, -0.2f, 150.4f, 100.6f, {255, 200, 100, 160}, all},    // tinted
      {&other, 3.6f, -0.2f, 150.4f, 100.6f, {}, {10, 20, 120, 80}},        // clipped
      {&other, 3.6f, -0.2f, 150.4f, 100.6f, {}, all},
  };
  Frame again;
  int i = 0;
  for (const Step& s : steps) {
    auto build = [&](Frame& f) {
      f.clear_commands();
      f.clear(0xFF203040u);
      f.set_clip(s.clip);
      f.blit(s.tex, {0, 0, s.tex->w, s.tex->h}, s.x0, s.y0, s.x1, s.y1, s.tint);
      f.set_clip(all);
      f.blit(&sprite, {0, 0, 9, 7}, 10.5f + 7 * i, 20.25f, 30.5f + 7 * i, 35.75f, {});
    };
    set_threads(i % 2 ? 6 : 1);
    // A colour nothing draws: every pixel is cleared or drawn over.
    const uint32_t unset = 0xFF999999u;
    Picture kept(150, 100, unset), fresh(150, 100, unset);
    build(again);
    again.run(kept.target());
    Frame f;
    build(f);
    f.run(fresh.target());
    EXPECT_TRUE(kept.px == fresh.px) << "frame " << i;
    EXPECT_EQ(std::count(fresh.px.begin(), fresh.px.end(), unset), 0) << "frame " << i;
    ++i;
  }
}
