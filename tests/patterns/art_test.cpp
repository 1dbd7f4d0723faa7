// The patterns game's pictures as drawn by the art program: every file the scene puts
// together from parts exists at its size and scales, the five shapes differ in outline,
// and the five colours differ in lightness, also as a red-green colour-blind eye sees them.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "games/gamescreen_colorshapes.h"

namespace patternstest {
namespace {

namespace fs = std::filesystem;
const fs::path RUNTIME = SERENIGMA_RUNTIME_DIR;

std::string scaled(const std::string& rel, int k) {
  if (k == 1) return rel;
  const size_t dot = rel.rfind('.');
  return rel.substr(0, dot) + "@" + std::to_string(k) + "x" + rel.substr(dot);
}

// An RGBA copy of an image file; null when it does not load.
struct Pixels {
  SDL_Surface* s = nullptr;
  explicit Pixels(const fs::path& p) {
    if (SDL_Surface* raw = IMG_Load(p.c_str())) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Pixels() {
    if (s) SDL_FreeSurface(s);
  }
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;
  std::array<int, 4> at(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    const uint8_t* p = row + 4 * x;
    return {p[0], p[1], p[2], p[3]};
  }
};

TEST(PatternsArt, EveryPartOfThePebblesRopesAndSandAtItsSizeAndScales) {
  struct File {
    std::string path;
    int w, h;
  };
  std::vector<File> files = {{sg::PATTERNS_SYMBOLS, 300, 40}, {sg::PATTERNS_SAND, 55, 55}};
  for (const char* layer : {"emboss", "shadow", "gfree", "bfree"})
    for (int k = 0; k < sg::PEBBLE_OUTLINES; ++k) files.push_back({sg::pebble_image(layer, k), 45, 45});
  for (int n = 3; n <= 5; ++n) files.push_back({sg::rope_image(n), 10, 40 * n + 25});
  for (const File& f : files)
    for (int k : {1, 2, 4}) {
      Pixels px(RUNTIME / scaled(f.path, k));
      ASSERT_TRUE(px.s) << scaled(f.path, k);
      EXPECT_EQ(px.s->w, f.w * k) << scaled(f.path, k);
      EXPECT_EQ(px.s->h, f.h * k) << scaled(f.path, k);
    }
  for (const char* sound : {sg::PATTERNS_CLICK, sg::PATTERNS_SUCCESS})
    EXPECT_GT(fs::file_size(RUNTIME / sound), 1000u) << sound;
}

// The coverage mask of symbol frame f (0-based) on the @4x sheet: 80 x 80 pixels.
std::vector<bool> body_mask(const Pixels& sheet, int f) {
  std::vector<bool> mask;
  const int x0 = (f % 15) * 80, y0 = (f / 15) * 80;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) {
      const auto p = sheet.at(x0 + x, y0 + y);
      // The coloured body, not the pale inlay or halo round it.
      const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
      mask.push_back(p[3] > 200 && hi - lo > 40);
    }
  return mask;
}

TEST(PatternsArt, TheFiveShapesDifferInOutlineInEveryColour) {
  Pixels sheet(RUNTIME / scaled(sg::PATTERNS_SYMBOLS, 4));
  ASSERT_TRUE(sheet.s);
  for (int colour = 0; colour < 5; ++colour)
    for (int a = 0; a < 5; ++a)
      for (int b = a + 1; b < 5; ++b) {
        const auto ma = body_mask(sheet, 5 * colour + a), mb = body_mask(sheet, 5 * colour + b);
        int both = 0, either = 0;
        for (size_t i = 0; i < ma.size(); ++i) {
          both += ma[i] && mb[i];
          either += ma[i] || mb[i];
        }
        ASSERT_GT(either, 0);
        EXPECT_LT(static_cast<double>(both) / either, 0.8)
            << sg::PEBBLE_COLOURS[static_cast<size_t>(colour)] << " " << sg::PEBBLE_SHAPES[static_cast<size_t>(a)]
            << " and " << sg::PEBBLE_SHAPES[static_cast<size_t>(b)];
      }
}

double linear(double c) {
  c /= 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double lightness(std::array<double, 3> lin) {
  const double y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
  return y > 0.008856 ? 116 * std::cbrt(y) - 16 : 903.3 * y;
}

TEST(PatternsArt, TheFiveColoursDifferInLightnessAlsoToARedGreenBlindEye) {
  Pixels sheet(RUNTIME / scaled(sg::PATTERNS_SYMBOLS, 4));
  ASSERT_TRUE(sheet.s);
  // Full red-green colour blindness (deuteranopia, protanopia) on linear RGB.
  const double deutan[3][3] = {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
  const double protan[3][3] = {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
  auto seen = [](const double m[3][3], std::array<double, 3> c) {
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) out[static_cast<size_t>(i)] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    return out;
  };
  // The middle of each colour's circle.
  std::array<std::array<double, 3>, 5> lights{};
  for (int colour = 0; colour < 5; ++colour) {
    const int f = 5 * colour + 2;
    const auto p = sheet.at((f % 15) * 80 + 40, (f / 15) * 80 + 40);
    const std::array<double, 3> lin = {linear(p[0]), linear(p[1]), linear(p[2])};
    lights[static_cast<size_t>(colour)] = {lightness(lin), lightness(seen(deutan, lin)), lightness(seen(protan, lin))};
  }
  for (int a = 0; a < 5; ++a)
    for (int b = a + 1; b < 5; ++b) {
      const auto &la = lights[static_cast<size_t>(a)], &lb = lights[static_cast<size_t>(b)];
      const std::string pair = std::string(sg::PEBBLE_COLOURS[static_cast<size_t>(a)]) + " and " +
                               sg::PEBBLE_COLOURS[static_cast<size_t>(b)];
      EXPECT_GE(std::abs(la[0] - lb[0]), 10) << pair;
      // Blue keeps its own hue to a red-green blind eye; the other four lie on one axis
      // for it, so there they must differ in lightness too.
      if (a == 0) continue;
      EXPECT_GE(std::abs(la[1] - lb[1]), 12) << pair << " (deuteranopia)";
      EXPECT_GE(std::abs(la[2] - lb[2]), 12) << pair << " (protanopia)";
    }
}

}  // namespace
}  // namespace patternstest
