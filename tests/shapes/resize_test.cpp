// A window resized after launch: the menu and the shapes game keep their layout, scaled to
// fit the new window and centred, and a piece is still dragged home with the mouse, whose
// window pixels map through the same transform.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "menus/mainmenu.h"
#include "tests/shapes/shapes_fixture.h"

namespace {

using namespace shapestest;

struct Picture {
  SDL_Surface* s = nullptr;
  explicit Picture(const std::string& path) {
    if (SDL_Surface* raw = IMG_Load(path.c_str())) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Picture() {
    if (s) SDL_FreeSurface(s);
  }
  bool black(int x, int y) const {
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return p[0] < 4 && p[1] < 4 && p[2] < 4;
  }
};

class Resized : public ::testing::Test, public Shapes {
 public:
  Resized() : Shapes(960, 640) {}
  // A content point as a window pixel, after the resize.
  eng::Point pixel_of(eng::Point c) {
    const eng::Letterbox b = engine->display_letterbox(engine->config().window_w, engine->config().window_h);
    return {b.offset_x + c.x * b.scale, b.offset_y + c.y * b.scale};
  }
  // The mouse: a touch at a window pixel, as the window's event loop sends it.
  void mouse(const std::string& phase, eng::Point px) {
    const eng::Point c = engine->window_to_content(px.x, px.y);
    driver->touch(phase, c.x, c.y);
  }
  // Drags a loose piece home with the mouse, in window pixels.
  void mouse_drag_home(sg::TangramPiece& p) {
    const eng::Point g = pixel_of(grip(p));
    const eng::Point h = home(p);
    const eng::Point to = pixel_of({grip(p).x + h.x - p.x(), grip(p).y + h.y - p.y()});
    mouse("began", g);
    for (int k = 1; k <= 4; ++k) {
      driver->advance(FRAME);
      mouse("moved", {g.x + (to.x - g.x) * k / 4, g.y + (to.y - g.y) * k / 4});
    }
    mouse("ended", to);
  }
  sg::TangramPiece* loose_piece_away_from_home() {
    for (auto& p : game()->pieces())
      if (!p.fixed && (p.x() != home(p).x || p.y() != home(p).y)) return &p;
    return nullptr;
  }
};

TEST_F(Resized, TheMenuKeepsItsLayoutAndItsTilesStillTakeTheMouse) {
  advance_to(2500);
  auto* menu = sg::find_mainmenu(*engine);
  ASSERT_TRUE(menu);
  const double column_right = engine->screen_origin_x() + engine->actual_content_width();
  engine->resize_window(1920, 1080);
  engine->advance(FRAME);
  ASSERT_TRUE(driver->screenshot(out("resize_menu_1920x1080.png")));
  Picture big(out("resize_menu_1920x1080.png"));
  ASSERT_TRUE(big.s);
  EXPECT_EQ(big.s->w, 1920);
  // The column's right edge is where the layout's right edge lands: 150 + 480 x 3.375.
  EXPECT_NEAR(pixel_of({column_right, 0}).x, 1770, 1e-9);
  EXPECT_FALSE(big.black(1900, 540)) << "the paper covers the sides";

  engine->resize_window(1200, 500);
  engine->advance(FRAME);
  ASSERT_TRUE(driver->screenshot(out("resize_menu_1200x500.png")));
  Picture wide(out("resize_menu_1200x500.png"));
  ASSERT_TRUE(wide.s);
  EXPECT_TRUE(wide.black(20, 250)) << "black beyond the backgrounds";
  EXPECT_TRUE(wide.black(1180, 250));
  EXPECT_FALSE(wide.black(600, 250));

  // A tile taken with the mouse starts its game.
  eng::Group* tile = menu->tile("shapes");
  ASSERT_TRUE(tile);
  const eng::Point px = pixel_of(tile->local_to_content({0, 0}));
  mouse("began", px);
  driver->advance(50);
  mouse("ended", px);
  engine->advance(1000);
  settle();
  EXPECT_EQ(engine->scenes().current_name(), sg::TANGRAM_SCENE);
}

TEST_F(Resized, APieceIsDraggedHomeAfterTheWindowGrowsAndAfterItWidens) {
  advance_to(2500);
  enter(10);
  engine->advance(1200);
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1200, 500}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine->resize_window(w, h);
    engine->advance(FRAME);
    ASSERT_TRUE(driver->screenshot(out("resize_shapes_" + std::to_string(w) + "x" + std::to_string(h) + ".png")));
    sg::TangramPiece* p = loose_piece_away_from_home();
    ASSERT_TRUE(p);
    mouse_drag_home(*p);
    EXPECT_DOUBLE_EQ(p->x(), home(*p).x);
    EXPECT_DOUBLE_EQ(p->y(), home(*p).y);
    EXPECT_EQ(plays_of(sg::TANGRAM_PLOP), w == 1920 ? 1 : 2) << "it snapped onto its cell";
  }
}

}  // namespace
