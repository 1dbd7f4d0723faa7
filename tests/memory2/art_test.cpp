// The memory2 pictures as the scene uses them: every file at the three scales, each the
// size its sheet or its drawn size expects, so that no frame is cut from the wrong place.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>

#include "memory2_fixture.h"

namespace memory2test {
namespace {

// Pixel size of a file in the build folder; {0, 0} when it cannot be read.
std::array<int, 2> size_of(const std::string& rel) {
  SDL_Surface* s = IMG_Load((std::string(SERENIGMA_RUNTIME_DIR) + "/" + rel).c_str());
  if (!s) return {0, 0};
  std::array<int, 2> out{s->w, s->h};
  SDL_FreeSurface(s);
  return out;
}

// "graphics/a.40.png" at scale 2: "graphics/a.40@2x.png".
std::string at_scale(const std::string& path, int k) {
  if (k == 1) return path;
  const size_t dot = path.find_last_of('.');
  return path.substr(0, dot) + "@" + std::to_string(k) + "x" + path.substr(dot);
}

void expect_scales(const std::string& path, int w, int h) {
  for (int k : {1, 2, 4}) {
    const std::string rel = at_scale(path, k);
    EXPECT_EQ(size_of(rel), (std::array<int, 2>{w * k, h * k})) << rel;
  }
}

TEST(Memory2Art, SheetsMatchTheirFilesAtEveryScale) {
  // Level 1 has the largest tiles (the large disc sheet), level 7 tiles of the small one.
  for (int level : {1, 7}) {
    Memory2 s;
    s.enter(level);
    const sg::Memory2Tile& t = s.game()->tiles().front();
    for (const eng::SpriteSheet* sh : {&t.disc->sheet, &t.shadow->sheet, &t.cross->sheet}) {
      expect_scales(sh->path, sh->sheet_w, sh->sheet_h);
      EXPECT_EQ(sh->sheet_w % sh->frame_w, 0) << sh->path;
      EXPECT_EQ((sh->sheet_w / sh->frame_w) * (sh->sheet_h / sh->frame_h), sh->num_frames) << sh->path;
    }
    EXPECT_EQ(t.disc->sheet.columns(), 8);
    EXPECT_EQ(t.disc->sheet.num_frames, 48);
    EXPECT_EQ(t.shadow->sheet.columns(), 8);
    EXPECT_EQ(t.cross->sheet.columns(), 8);
    EXPECT_EQ(t.cross->sheet.num_frames, 8);
    EXPECT_EQ(t.shadow->sheet.frame_w, 60);
    if (level == 7) {
      // The menu's tile cuts the same small disc and shadow sheets into the same frames.
      EXPECT_EQ(t.disc->sheet.path, sg::MEMORY2_DISC_SHEET);
      EXPECT_EQ(t.disc->sheet.frame_w, 40);
      EXPECT_EQ(t.disc->sheet.frame_h, 44);
    }
  }
}

TEST(Memory2Art, BoardsNoteAndSounds) {
  for (int n = 2; n <= 8; ++n) {
    const std::string k = std::to_string(n);
    expect_scales("graphics/memory2/reversi_board_" + k + "x" + k + ".1600.png", 293, 330);
  }
  expect_scales(sg::MEMORY2_BOARD, 293, 330);
  expect_scales(sg::MEMORY2_PAPER, 205, 58);
  expect_scales(sg::MEMORY2_PAPER_SHADOW, 222, 63);
  for (const char* snd : {sg::MEMORY2_TILE_SOUND, sg::MEMORY2_CROSS_SOUND, sg::MEMORY2_SUCCESS})
    EXPECT_TRUE(std::filesystem::exists(std::string(SERENIGMA_RUNTIME_DIR) + "/" + snd)) << snd;
}

}  // namespace
}  // namespace memory2test
