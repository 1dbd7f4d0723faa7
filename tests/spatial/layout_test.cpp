// The spatial game's layout rules and its images, without a scene.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/random.h"
#include "games/gamescreen_cube.h"

namespace sg {
namespace {

// The name text is exact because the images are loaded by it, and the fold test scans slot, red,
// green and blue back out of a facelet's path. Colour 0 in slot 4 gives
// "cube.4__0.98_0_0.35.100.png".
TEST(SpatialLayout, ColourCodesAndFaceletImageNames) {
  EXPECT_EQ(cube_color_code(0), "0.98_0_0.35");
  EXPECT_EQ(cube_color_code(1), "1_0.91_0.32");
  EXPECT_EQ(cube_color_code(2), "0.06_0.76_0.7");
  EXPECT_EQ(cube_color_code(3), "0.42_0.13_0.76");
  EXPECT_EQ(cube_facelet_image(4, 0), "graphics/cube/cube.4__0.98_0_0.35.100.png");
  EXPECT_EQ(cube_facelet_image(12, 3), "graphics/cube/cube.12__0.42_0.13_0.76.100.png");
  EXPECT_EQ(cube_net_shadow_sheet(1), "graphics/cube/cube_flat_sh_1.sprite.340.png");
  EXPECT_EQ(cube_net_shadow_sheet(2), "graphics/cube/cube_flat_sh_2.sprite.340.png");
  // A net square is filled with its colour at 0.88 of full strength. The fold test divides the
  // drawn fill by the same 0.88 before comparing it with a facelet's colour, so the two must
  // change together.
  const eng::Color red = cube_net_fill(0);
  EXPECT_DOUBLE_EQ(red.r, 0.88 * 0.98);
  EXPECT_DOUBLE_EQ(red.g, 0);
  EXPECT_DOUBLE_EQ(red.b, 0.88 * 0.35);
}

// Each strip lies inside the folding face and touches the edge it shares with the face it folds
// toward. On net 1, face 1 ends at y = 30 where face 4 begins, so a strip 10 high is centred at y
// = 25 and covers 20 to 30. Turned by 90 for face 5, it is centred at x = 115 and covers 110 to
// 120, starting at face 4's right edge.
TEST(SpatialLayout, FoldShadingLiesOnTheFoldingFacesAgainstTheirEdge) {
  struct Case {
    int net, face, toward;
    double x, y, rotation;
  };
  // Squares are centred 20 apart, so a face's 2 x 2 block at column c, row r spans
  // 20c - 10 .. 20c + 30; a strip is 40 x 10 with its dark side on the shared edge.
  const Case cases[] = {
      {1, 1, 4, 90, 25, 0},     // above face 4: dark side down
      {1, 5, 4, 115, 50, 90},   // right of face 4: dark side left
      {1, 6, 4, 90, 75, 180},   // below face 4: dark side up
      {1, 3, 4, 65, 50, -90},   // left of face 4: dark side right
      {2, 1, 2, 25, 10, -90},   // face 2 to its right
      {2, 2, 3, 50, 25, 0},     // face 3 below it
      {2, 3, 4, 65, 50, -90},
      {2, 5, 4, 90, 75, 180},   // face 4 above it
      {2, 6, 5, 115, 90, 90},   // face 5 to its left
  };
  for (int net : {1, 2}) {
    auto strips = cube_fold_strips(net);
    ASSERT_EQ(strips.size(), net == 1 ? 4u : 5u);
    size_t k = 0;
    for (const Case& c : cases) {
      if (c.net != net) continue;
      ASSERT_LT(k, strips.size());
      // Strips are matched by position, so they must come in the order of the table's rows for
      // that net; k moves on only for rows of the net under test.
      const FoldStrip& s = strips[k++];
      EXPECT_EQ(s.face, c.face);
      EXPECT_EQ(s.toward, c.toward);
      EXPECT_DOUBLE_EQ(s.x, c.x) << "net " << net << " face " << c.face;
      EXPECT_DOUBLE_EQ(s.y, c.y) << "net " << net << " face " << c.face;
      EXPECT_DOUBLE_EQ(s.rotation, c.rotation) << "net " << net << " face " << c.face;
    }
  }
}

// Each letter owns two frames, starting at twice its place in the alphabet plus one, counting a as
// 0: c is 2, so 5 and 6. The eight mark frames that follow depend only on right or wrong.
TEST(SpatialLayout, LabelSequencesTakeTheLetterThenItsMark) {
  EXPECT_EQ(cube_label_frames('a', true), (std::vector<int>{1, 2, 15, 16, 17, 18, 19, 20, 21, 22}));
  EXPECT_EQ(cube_label_frames('c', false), (std::vector<int>{5, 6, 25, 26, 27, 28, 29, 30, 31, 32}));
  EXPECT_EQ(cube_label_frames('f', true).front(), 11);
  auto seqs = cube_label_sequences();
  // Six letters with two marks each, plus the shadow. Two entries per letter put e at 8 and 9,
  // which is why index 9 below is its wrong mark.
  ASSERT_EQ(seqs.size(), 13u);
  for (const auto& q : seqs) {
    EXPECT_DOUBLE_EQ(q.time_ms, 250) << q.name;
    EXPECT_EQ(q.loop_count, 1) << q.name;
  }
  EXPECT_EQ(seqs.back().name, "shadow");
  EXPECT_EQ(seqs.back().frames, (std::vector<int>{33, 34, 35, 36, 37, 38, 39, 40, 41, 42}));
  EXPECT_EQ(seqs[9].name, "e_wrong");
}

TEST(SpatialLayout, TheLevelTableGivesStyleNetAndWrongPictures) {
  struct Case {
    int level;
    CubeStyle style;
    bool either_net;
    int num_false;
  };
  const Case cases[] = {
      {1, CubeStyle::solid, false, 2}, {2, CubeStyle::solid, false, 3}, {3, CubeStyle::solid, true, 2},
      {5, CubeStyle::solid, true, 4},  {6, CubeStyle::multi, false, 2}, {7, CubeStyle::multi, false, 3},
      {9, CubeStyle::multi, true, 3},  {10, CubeStyle::multi, true, 4},
  };
  for (const Case& c : cases) {
    std::set<int> nets;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      SeededRandom rng(seed);
      CubeSetup s = cube_setup(c.level, rng);
      EXPECT_EQ(s.style, c.style) << c.level;
      EXPECT_EQ(s.num_false, c.num_false) << c.level;
      // Style and wrong-picture count must hold for every seed, while the net may vary, so the
      // nets met are gathered and judged after the loop.
      nets.insert(s.net);
    }
    EXPECT_EQ(nets.size(), c.either_net ? 2u : 1u) << c.level;
    // A level with a single net must use net 1; the set's size alone would also accept net 2
    // throughout.
    if (!c.either_net) {
      EXPECT_EQ(*nets.begin(), 1);
    }
  }
}

// Every image the scene loads, at its size and frame grid, at the three scales.
TEST(SpatialLayout, EveryImageExistsAtItsSizeAndScales) {
  struct Case {
    std::string path;
    int w, h;
  };
  std::vector<Case> cases = {
      {CUBE_PICTURE_SHADOW, 100, 100},           {CUBE_LABEL_SHEET, 700, 600},
      {CUBE_FOLD_SHADING, 40, 10},               {cube_net_shadow_sheet(1), 1700, 1700},
      {cube_net_shadow_sheet(2), 1700, 1700},    {CUBE_BACKGROUND, 570, 360},
  };
  for (int slot = 1; slot <= 12; ++slot)
    for (int color = 0; color < 4; ++color) cases.push_back({cube_facelet_image(slot, color), 100, 100});
  // Six single images and 12 slots in 4 colours: 6 + 48.
  ASSERT_EQ(cases.size(), 54u);
  const std::filesystem::path dir = SERENIGMA_RUNTIME_DIR;
  for (const Case& c : cases)
    for (int scale : {1, 2, 4}) {
      std::string rel = c.path;
      if (scale > 1) rel.insert(rel.rfind('.'), "@" + std::to_string(scale) + "x");
      SDL_Surface* s = IMG_Load((dir / rel).string().c_str());
      ASSERT_TRUE(s) << rel;
      if (c.path != CUBE_BACKGROUND) {
        EXPECT_EQ(s->w, c.w * scale) << rel;
        EXPECT_EQ(s->h, c.h * scale) << rel;
      }
      SDL_FreeSurface(s);
    }
  for (const char* sound : {CUBE_TILE_SOUND, CUBE_SUCCESS})
    EXPECT_TRUE(std::filesystem::exists(dir / sound)) << sound;
}

// The scene draws only each facelet image's box: nothing of the image may lie outside it.
TEST(SpatialLayout, EveryFaceletLiesInsideItsSlotsBox) {
  const std::filesystem::path dir = SERENIGMA_RUNTIME_DIR;
  for (int slot = 1; slot <= 12; ++slot)
    for (int color = 0; color < 4; ++color)
      for (int scale : {1, 4}) {
        std::string rel = cube_facelet_image(slot, color);
        if (scale > 1) rel.insert(rel.rfind('.'), "@4x");
        SDL_Surface* raw = IMG_Load((dir / rel).string().c_str());
        ASSERT_TRUE(raw) << rel;
        // Conversion fixes the byte order as red, green, blue, alpha, so alpha is byte 3 of each
        // pixel. It returns a new surface, so the loaded one can be freed at once.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        const CubeSlotBox& b = CUBE_SLOT_BOXES[static_cast<size_t>(slot - 1)];
        int outside = 0, inside = 0;
        for (int y = 0; y < s->h; ++y)
          for (int x = 0; x < s->w; ++x) {
            // Rows are stepped by pitch, which may be larger than four bytes times the width.
            const Uint8 a = static_cast<const Uint8*>(s->pixels)[y * s->pitch + 4 * x + 3];
            // Boxes are in pixels of the unscaled image, with the far edges excluded: an edge at
            // 25 is tested at 100 in the 4x file.
            const bool in = x >= b.x0 * scale && x < b.x1 * scale && y >= b.y0 * scale && y < b.y1 * scale;
            // Even the faintest pixel counts, as the scene would cut it off at the box's edge.
            if (a > 0) (in ? inside : outside) += 1;
          }
        SDL_FreeSurface(s);
        EXPECT_EQ(outside, 0) << rel;
        // Keeps a blank image from passing; the minimum grows with area, from 100 pixels to 1600
        // at 4x.
        EXPECT_GT(inside, 100 * scale * scale) << rel;
      }
}

}  // namespace
}  // namespace sg
