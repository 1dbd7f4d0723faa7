// Image textures: opaque images copied without blending give the same pixels as blended
// ones; the cache lets go of images no object names after its grace, loads them again when
// an object needs them, and keeps to its memory bound.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "engine/log.h"
#include "tests/support/picture_files.h"

using namespace eng;
using sgtest::jpeg_claiming;
using sgtest::png_claiming;
using sgtest::write_bytes;
namespace fs = std::filesystem;

namespace {

// A picture with detail in every pixel (so that any change of filtering or blending shows),
// with alpha 255 everywhere, or with a transparent border when `holes`.
SDL_Surface* make_picture(int w, int h, bool holes) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Uint8 a = holes && (x < 4 || y < 4) ? 0 : 255;
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
          SDL_MapRGBA(s->format, static_cast<Uint8>(x * 7 + y), static_cast<Uint8>(y * 5 + (x ^ y)),
                      static_cast<Uint8>((x * y) % 251), a);
    }
  return s;
}

class Textures : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("serenigma_texture_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "graphics");
    SDL_Surface* pic = make_picture(160, 100, false);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(pic, SDL_PIXELFORMAT_RGB24, 0);
    ASSERT_EQ(IMG_SaveJPG(rgb, (dir / "graphics/photo.jpg").c_str(), 90), 0);
    ASSERT_EQ(IMG_SavePNG(pic, (dir / "graphics/solid.png").c_str()), 0);
    SDL_Surface* holed = make_picture(160, 100, true);
    ASSERT_EQ(IMG_SavePNG(holed, (dir / "graphics/holed.png").c_str()), 0);
    for (auto* s : {pic, rgb, holed}) SDL_FreeSurface(s);
  }
  void TearDown() override {
    detail::set_force_image_blending(false);
    engine.reset();
    fs::remove_all(dir);
  }
  void start(int w, int h, size_t bound = 0, double grace_ms = 500) {
    EngineConfig cfg;
    cfg.window_w = w;
    cfg.window_h = h;
    cfg.asset_dir = dir.string();
    cfg.texture_memory_bound = bound;
    cfg.texture_grace_ms = grace_ms;
    engine = Engine::create_headless(cfg, {});
    // Something beneath every image, so that blending has a background to show.
    auto under = new_rect(&engine->top(), 240, 160, 480, 320);
    under->fill = Color::rgb255(40, 90, 160);
  }
  std::vector<Uint8> pixels() {
    const std::string path = (dir / "frame.png").string();
    EXPECT_TRUE(engine->render_png(path));
    SDL_Surface* raw = IMG_Load(path.c_str());
    EXPECT_NE(raw, nullptr);
    if (!raw) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<Uint8> out(static_cast<const Uint8*>(s->pixels), static_cast<const Uint8*>(s->pixels) + s->pitch * s->h);
    SDL_FreeSurface(raw);
    SDL_FreeSurface(s);
    return out;
  }
  void draw_twice() {
    engine->render_png("");
    engine->render_png("");
  }

  fs::path dir;
  std::unique_ptr<Engine> engine;
};

struct DrawCase {
  const char* name;
  const char* path;
  int window_w, window_h;
  std::function<void(Image&)> place;
  bool copied;  // drawn without blending
};

TEST_F(Textures, OpaqueImagesGiveTheSamePixelsWithoutBlending) {
  const std::vector<DrawCase> cases = {
      {"jpeg at its size", "graphics/photo.jpg", 480, 320, [](Image&) {}, true},
      {"jpeg scaled up", "graphics/photo.jpg", 960, 640, [](Image& i) { i.xScale = 1.3; }, true},
      {"jpeg scaled down", "graphics/photo.jpg", 480, 320, [](Image& i) { i.w = 113, i.h = 71; }, true},
      {"jpeg rotated", "graphics/photo.jpg", 960, 640, [](Image& i) { i.rotation = 27; }, true},
      {"jpeg half off the screen", "graphics/photo.jpg", 960, 640, [](Image& i) { i.x = 10, i.y = 300; }, true},
      {"opaque png", "graphics/solid.png", 960, 640, [](Image& i) { i.yScale = 0.8; }, true},
      {"jpeg faded", "graphics/photo.jpg", 960, 640, [](Image& i) { i.alpha = 0.5; }, false},
      {"jpeg tinted", "graphics/photo.jpg", 960, 640, [](Image& i) { i.tint = Color::rgb255(255, 200, 200); }, false},
      {"png with transparent pixels", "graphics/holed.png", 960, 640, [](Image&) {}, false},
  };
  for (const auto& c : cases) {
    std::vector<Uint8> before, after;
    uint64_t copied = 0;
    for (bool blended : {true, false}) {
      detail::set_force_image_blending(blended);
      start(c.window_w, c.window_h);
      auto im = new_image(&engine->top(), c.path, 160, 100);
      im->x = 240;
      im->y = 160;
      c.place(*im);
      draw_twice();  // the second frame uses what the first one made
      (blended ? before : after) = pixels();
      if (!blended) copied = engine->texture_stats().opaque_draws;
    }
    ASSERT_FALSE(before.empty()) << c.name;
    EXPECT_TRUE(before == after) << c.name;
    EXPECT_EQ(copied > 0, c.copied) << c.name;
  }
}

TEST_F(Textures, AReleasedImageIsLoadedAgainWhenAnObjectNeedsIt) {
  start(960, 640, 0, 500);
  auto im = new_image(&engine->top(), "graphics/photo.jpg", 160, 100);
  im->x = 240;
  im->y = 160;
  const std::vector<Uint8> first = pixels();
  EXPECT_EQ(engine->texture_stats().loads, 1u);

  // Taken out and put back within the grace: nothing is loaded again.
  im->remove_self();
  engine->advance(300);
  draw_twice();
  engine->top().insert(im);
  engine->advance(300);
  draw_twice();
  EXPECT_EQ(engine->texture_stats().loads, 1u);
  EXPECT_EQ(engine->texture_stats().releases, 0u);

  // Out for longer than the grace: released, memory given back.
  im->remove_self();
  for (int i = 0; i < 4; ++i) {
    engine->advance(250);
    engine->render_png("");
  }
  EXPECT_EQ(engine->texture_stats().releases, 1u);
  EXPECT_EQ(engine->texture_stats().images, 0u);
  EXPECT_EQ(engine->texture_stats().bytes, 0u);

  // Needed again: loaded again, the same picture.
  engine->top().insert(im);
  EXPECT_TRUE(pixels() == first);
  EXPECT_EQ(engine->texture_stats().loads, 2u);
}

TEST_F(Textures, HiddenObjectsKeepTheirImages) {
  start(960, 640, 0, 300);
  auto im = new_image(&engine->top(), "graphics/photo.jpg", 160, 100);
  engine->render_png("");
  im->isVisible = false;
  for (int i = 0; i < 6; ++i) {
    engine->advance(250);
    engine->render_png("");
  }
  EXPECT_EQ(engine->texture_stats().releases, 0u);
  EXPECT_EQ(engine->texture_stats().images, 1u);
}

TEST_F(Textures, TheBoundLetsTheLeastRecentlyDrawnGo) {
  // Room for two of the three pictures (each 160 x 100 pixels: there are no @2x files).
  const size_t one = 160 * 100 * 4;
  start(960, 640, 2 * one + one / 2, 60000);
  std::vector<std::shared_ptr<Image>> ims;
  for (const char* p : {"graphics/photo.jpg", "graphics/solid.png", "graphics/holed.png"}) {
    auto im = new_image(&engine->top(), p, 160, 100);
    im->isVisible = false;
    ims.push_back(im);
  }
  auto show_only = [&](size_t k) {
    for (size_t i = 0; i < ims.size(); ++i) ims[i]->isVisible = i == k;
    engine->advance(20);
    return pixels();
  };
  const std::vector<Uint8> photo = show_only(0);
  show_only(1);
  show_only(2);  // the photo, drawn longest ago, goes
  const TextureStats s = engine->texture_stats();
  EXPECT_LE(s.bytes, s.bound);
  EXPECT_EQ(s.images, 2u);
  EXPECT_EQ(s.releases, 1u);
  EXPECT_TRUE(show_only(0) == photo);  // and comes back when shown
  EXPECT_EQ(engine->texture_stats().loads, 4u);
}

// A picture that alone would take more than a third of the bound is drawn from the file of
// the next lower resolution, scaled up, and the log says so once.
TEST_F(Textures, APictureTooLargeToHoldIsDrawnFromTheLowerResolution) {
  SDL_Surface* big = make_picture(320, 200, false);
  ASSERT_EQ(IMG_SavePNG(big, (dir / "graphics/sheet@2x.png").c_str()), 0);
  SDL_FreeSurface(big);
  SDL_Surface* small = make_picture(160, 100, false);
  ASSERT_EQ(IMG_SavePNG(small, (dir / "graphics/sheet.png").c_str()), 0);
  SDL_FreeSurface(small);
  const size_t plain = 160 * 100 * 4, high = 320 * 200 * 4;
  start(960, 640, 4 * high, 60000);  // room for the @2x file: it is drawn
  auto im = new_image(&engine->top(), "graphics/sheet.png", 160, 100);
  engine->render_png("");
  EXPECT_EQ(engine->texture_stats().bytes, high);
  engine.reset();
  start(960, 640, 2 * high, 60000);  // a third of the bound is less than the @2x file
  im = new_image(&engine->top(), "graphics/sheet.png", 160, 100);
  im->x = 240;
  im->y = 160;
  const std::vector<Uint8> px = pixels();
  EXPECT_EQ(engine->texture_stats().bytes, plain);
  EXPECT_EQ(engine->texture_stats().loads, 1u);
  // Drawn over its whole box all the same: the pixel at its middle is the picture's.
  const size_t mid = (static_cast<size_t>(320 + 100) * 960 + (480 + 160)) * 4;
  ASSERT_GT(px.size(), mid + 3);
  EXPECT_NE(px[mid + 2] | px[mid + 1] | px[mid], 0);
}

// A picture file that claims more pixels than any art has, or that is no picture at all, is
// never decoded: it is drawn as missing (or from a lower resolution that is fine), the log
// says why once, and the app goes on.
TEST_F(Textures, AHugeOrForeignPictureIsRefusedBeforeDecoding) {
  struct Case {
    const char* name;
    std::function<void()> make;  // writes graphics/menu_tile.png and its other resolutions
    int window_w, window_h;
    const char* logged;          // in the log line
    size_t bytes;                // the texture memory it leaves (0: drawn as missing)
  };
  const fs::path g = dir / "graphics";
  auto small_plain = [&] {
    SDL_Surface* p = make_picture(40, 30, false);
    ASSERT_EQ(IMG_SavePNG(p, (g / "menu_tile.png").c_str()), 0);
    SDL_FreeSurface(p);
  };
  const std::vector<Case> cases = {
      {"png claiming 20000 x 20000", [&] { write_bytes(g / "menu_tile.png", png_claiming(20000, 20000)); }, 480, 320,
       "claims 20000 x 20000 pixels", 0},
      {"png claiming a thin huge strip", [&] { write_bytes(g / "menu_tile.png", png_claiming(3000, 4)); }, 480, 320,
       "claims 3000 x 4 pixels, more than 2048 a side", 0},
      {"jpeg claiming 30000 x 30000", [&] { write_bytes(g / "menu_tile.png", jpeg_claiming(30000, 30000)); }, 480, 320,
       "claims 30000 x 30000 pixels", 0},
      {"no picture at all", [&] { write_bytes(g / "menu_tile.png", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}); }, 480, 320,
       "is not a PNG or JPEG picture", 0},
      {"a pipe in its place", [&] { ASSERT_EQ(::mkfifo((g / "menu_tile.png").c_str(), 0600), 0); }, 480, 320,
       "is not a regular file", 0},
      {"four-times file too wide, over a good plain one",
       [&] {
         small_plain();
         write_bytes(g / "menu_tile@4x.png", png_claiming(9000, 8));
       },
       1440, 960, "claims 9000 x 8 pixels, more than 8192 a side; a lower resolution is drawn instead", 40 * 30 * 4},
  };
  for (const Case& c : cases) {
    for (const char* f : {"menu_tile.png", "menu_tile@2x.png", "menu_tile@4x.png"}) fs::remove(g / f);
    c.make();
    start(c.window_w, c.window_h);
    take_log_capture();
    auto im = new_image(&engine->top(), "graphics/menu_tile.png", 40, 30);
    im->x = 240;
    im->y = 160;
    for (int i = 0; i < 3; ++i) {
      engine->advance(20);
      EXPECT_TRUE(engine->render_png((dir / "frame.png").string())) << c.name;
    }
    const std::string log = take_log_capture();
    EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << "\n" << log;
    EXPECT_EQ(log.find('\n'), log.rfind('\n')) << c.name << ": one line\n" << log;
    EXPECT_EQ(engine->texture_stats().bytes, c.bytes) << c.name;
    engine.reset();
  }
}

// A picture drawn larger than its points is read from the file of the next resolution up
// (as far as one covers the pixels it is drawn on); one drawn at its points, or a little
// larger, keeps the file the window's scale gives.
TEST_F(Textures, APictureDrawnLargerIsReadAtTheResolutionItCovers) {
  const fs::path g = dir / "graphics";
  for (const auto& [name, k] : std::vector<std::pair<std::string, int>>{{"dots.png", 1}, {"dots@2x.png", 2}, {"dots@4x.png", 4}}) {
    SDL_Surface* p = make_picture(40 * k, 30 * k, false);
    ASSERT_EQ(IMG_SavePNG(p, (g / name).c_str()), 0);
    SDL_FreeSurface(p);
  }
  const size_t plain = 40 * 30 * 4, twice = plain * 4, four = plain * 16;
  struct Case {
    const char* name;
    int window_w, window_h;
    double w, h, scale;  // drawn size in points, and the object's own scale
    bool sprite;         // two frames of 20 x 30 instead of the whole picture
    size_t bytes;
  };
  const std::vector<Case> cases = {
      {"at its points", 480, 320, 40, 30, 1, false, plain},
      {"a little larger", 480, 320, 44, 33, 1, false, plain},
      {"twice its points", 480, 320, 80, 60, 1, false, twice},
      {"scaled to twice", 480, 320, 40, 30, 2, false, twice},
      {"eight times: the highest there is", 480, 320, 320, 240, 1, false, four},
      {"twice on a double screen", 960, 640, 80, 60, 1, false, four},
      {"at its points on a double screen", 960, 640, 40, 30, 1, false, twice},
      {"a sprite frame drawn at twice", 480, 320, 40, 60, 1, true, twice},
  };
  for (const Case& c : cases) {
    start(c.window_w, c.window_h);
    std::shared_ptr<DisplayObject> o;
    if (c.sprite) {
      const SpriteSheet sheet{"graphics/dots.png", 20, 30, 2, 40, 30};
      o = new_sprite(&engine->top(), sheet, {{"a", {1}, 0, 1}}, c.w, c.h);
    } else {
      o = new_image(&engine->top(), "graphics/dots.png", c.w, c.h);
    }
    o->x = 240;
    o->y = 160;
    o->xScale = o->yScale = c.scale;
    draw_twice();
    EXPECT_EQ(engine->texture_stats().bytes, c.bytes) << c.name;
    EXPECT_EQ(engine->texture_stats().loads, 1u) << c.name;
    // Kept while drawn: the sweep finds it named at the resolution it is drawn at.
    for (int i = 0; i < 4; ++i) {
      engine->advance(250);
      engine->render_png("");
    }
    EXPECT_EQ(engine->texture_stats().releases, 0u) << c.name;
    EXPECT_EQ(engine->texture_stats().loads, 1u) << c.name;
    engine.reset();
  }
}

}  // namespace
