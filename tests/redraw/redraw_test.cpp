// The real app, frame after frame, drawn as the window draws it: only the regions that
// changed, over the pixels the window kept from the frame before. Every such frame must equal
// the full redraw pixel for pixel, through scrolling, overlays, scene changes and play.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <random>
#include <sstream>

#include "engine/canvas.h"
#include "engine/engine_internal.h"
#include "engine/frame_damage.h"
#include "games/gamescreen_concentration.h"
#include "games/gamescreen_conundra.h"
#include "games/gamescreen_logic.h"
#include "games/gamescreen_sets.h"
#include "games/gamescreen_slide.h"
#include "games/gamescreen_tangram.h"
#include "menus/instructions.h"
#include "menus/mainmenu.h"
#include "engine/services_test.h"
#include "tests/support/app_launch.h"

namespace {

using eng::canvas::IRect;
constexpr double FRAME = 1000.0 / 60;

class Redraw : public sgtest::HeadlessApp {
 public:
  Redraw(int w, int h) : HeadlessApp(w, h, sgtest::played_storage(3, true, false)), w_(w), h_(h) {
    kept_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF00FF00u);
  }
  ~Redraw() {
    eng::detail::free_texture_cache(cache_);
    shut_down();
  }

  // Draws the stage by regions onto the kept pixels and whole onto fresh ones, and compares.
  void frame(const std::string& what) {
    eng::canvas::Frame& f = eng::detail::record_stage(*cache_, *engine, w_, h_);
    const std::vector<IRect> regions = damage_.next(f, w_, h_);
    f.run({kept_.data(), w_, h_, w_}, regions);
    full_.assign(kept_.size(), 0xFF000000u);
    f.run({full_.data(), w_, h_, w_});
    eng::detail::finish_stage(*cache_, *engine, w_, h_);
    ++frames;
    if (regions.empty()) ++unchanged;
    else if (!eng::canvas::Damage::whole(regions, w_, h_)) ++partial;
    for (const IRect& r : regions) drawn_px += static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0);
    if (kept_ == full_) return;
    size_t bad = 0, first = 0;
    for (size_t i = 0; i < kept_.size(); ++i)
      if (kept_[i] != full_[i] && bad++ == 0) first = i;
    std::ostringstream where;
    where << what << ", frame " << frames << ": " << bad << " stale pixels, the first at " << first % static_cast<size_t>(w_)
          << "," << first / static_cast<size_t>(w_) << " with regions";
    for (const IRect& r : regions) where << " [" << r.x0 << "," << r.y0 << "-" << r.x1 << "," << r.y1 << ")";
    FAIL() << where.str();
  }
  // One frame of the clock, then its picture.
  void tick(const std::string& what, int n = 1) {
    for (int i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i) {
      engine->advance(FRAME);
      frame(what);
    }
  }
  // A finger down at a, along the points, up at the last one, a frame for each move.
  void swipe(const std::string& what, const std::vector<eng::Point>& path) {
    driver->touch("began", path[0].x, path[0].y);
    tick(what);
    for (size_t i = 1; i < path.size(); ++i) {
      driver->touch("moved", path[i].x, path[i].y);
      tick(what);
    }
    driver->touch("ended", path.back().x, path.back().y);
    tick(what);
  }
  // Share of the frames' pixels drawn.
  double drawn_share() const { return drawn_px / (static_cast<double>(frames) * w_ * h_); }

  int frames = 0, unchanged = 0, partial = 0;
  double drawn_px = 0;

 private:
  int w_, h_;
  eng::detail::TextureCache* cache_ = eng::detail::new_texture_cache();
  eng::canvas::Damage damage_;
  std::vector<uint32_t> kept_, full_;
};

// The main menu: the column dragged up and down and let go to glide, a help overlay
// zoomed in, paged and closed, and the menu idle.
TEST(Redraw, MenuScrollingAndOverlays) {
  Redraw r(720, 480);
  r.settle();
  r.tick("menu", 3);
  r.tick("idle menu", 3);
  EXPECT_GE(r.unchanged, 3) << "an idle menu draws nothing";
  for (int k = 0; k < 2 && !HasFatalFailure(); ++k) {
    std::vector<eng::Point> path;
    for (int i = 0; i <= 12; ++i) path.push_back({380, 260 - 14.5 * i});
    for (int i = 0; i <= 6; ++i) path.push_back({381, 86 + 21.3 * i});
    r.swipe("column dragged", path);
    r.tick("column gliding", 40);
  }
  eng::SceneOptions o;
  o.effect = eng::Effect::ZoomInOut;
  o.time = 200;
  o.modal = true;
  o.params = {{"game", "all"}};
  r.engine->scenes().show_overlay(sg::INSTRUCTIONS_SCENE, o);
  r.tick("help opening", 30);
  for (const char* name : {"next_btn", "next_btn", "prev_btn", "close"}) {
    if (auto b = r.driver->find(name)) {
      const auto c = b->content_bounds();
      r.swipe(std::string("help ") + name, {{(c.xMin + c.xMax) / 2, (c.yMin + c.yMax) / 2}});
      r.tick(std::string("after ") + name, 45);
    }
  }
  EXPECT_GT(r.partial, r.frames / 3) << "most frames redraw only a part";
  EXPECT_LT(r.drawn_share(), 0.6);
}

// The shapes game mid-play: pieces taken and dragged in circles, dropped, taken again.
TEST(Redraw, ShapesPiecesDraggedInCircles) {
  Redraw r(800, 480);
  r.engine->scenes().go_to(sg::TANGRAM_SCENE);
  r.settle();
  r.tick("shapes", 3);
  auto* game = dynamic_cast<sg::GamescreenTangram*>(r.engine->scenes().get(sg::TANGRAM_SCENE));
  ASSERT_NE(game, nullptr);
  int dragged = 0;
  for (auto& piece : game->pieces()) {
    if (HasFatalFailure() || dragged == 3) break;
    const eng::Point c = piece.segments.at(0).group->local_to_content({0, 0});
    std::vector<eng::Point> path{c};
    for (int i = 1; i <= 16; ++i) path.push_back({c.x + 30 * std::sin(i * 0.4), c.y + 24 - 24 * std::cos(i * 0.4)});
    r.swipe("piece dragged", path);
    r.tick("piece dropped", 20);
    ++dragged;
  }
  EXPECT_GT(r.partial, r.frames / 2);
}

// Taps and drags at random, starting in the menu and in games mid-play: scene changes,
// games' own animations, alerts, whatever comes.
TEST(Redraw, RandomTouchesAcrossTheApp) {
  const char* starts[] = {sg::MAINMENU_SCENE, sg::CONCENTRATION_SCENE, sg::SLIDE_SCENE, sg::CONUNDRA_SCENE, sg::SETS_SCENE,
                          sg::LOGIC_SCENE};
  uint32_t seed = 5;
  for (const char* start : starts) {
    Redraw r(480, 320);
    std::mt19937 rng(seed++);
    std::uniform_real_distribution<double> x(0, 480), y(0, 320);
    r.engine->scenes().go_to(start);
    r.settle();
    for (int n = 0; n < 20 && !HasFatalFailure(); ++n) {
      const eng::Point a{x(rng), y(rng)};
      std::vector<eng::Point> path{a};
      if (rng() % 2) path.push_back({a.x + x(rng) / 8 - 30, a.y + y(rng) / 6 - 25});
      const std::string what = std::string(start) + ", touch " + std::to_string(n);
      r.swipe(what, path);
      r.tick(what + " and after", static_cast<int>(rng() % 20));
    }
  }
}

// The app in a window of its own (SDL's offscreen video driver): scrolled, resized mid-scroll
// and scrolled on, the window's surface holds what a full redraw of the stage draws.
TEST(Redraw, TheWindowShowsWhatAFullRedrawDraws) {
  eng::Services services = eng::testing::make_test_services();
  services.storage = sgtest::played_storage(3, true, false);
  eng::EngineConfig cfg = sg::engine_config_for(sg::content_config());
  cfg.window_w = 720;
  cfg.window_h = 480;
  cfg.asset_dir = SERENIGMA_RUNTIME_DIR;
  cfg.renderer = eng::RendererChoice::Software;
  auto engine = eng::Engine::create_window(cfg, services);
  if (!engine) GTEST_SKIP() << "no window can be made here";
  sg::start_app(*engine, sg::register_scenes);
  struct AppGone {
    ~AppGone() { sg::reset_app(); }
  } app_gone;
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 1000 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  int frame = 0;
  engine->add_frame_listener([&](double) {
    const double y = frame < 60 ? 250 - 4.0 * (frame - 20) : 90 + 3.0 * (frame - 60);
    if (frame == 20) engine->inject_touch("began", 380, y);
    if (frame > 20) engine->inject_touch("moved", 380 + (frame % 3), y);
    if (frame == 40) SDL_SetWindowSize(window, 760, 500);
    // Mid-scroll: any stale pixel of the frames before is still there.
    if (frame == 75) engine->quit();
    ++frame;
  });
  ASSERT_EQ(engine->run(), 0);
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->w, 760);
  const std::string png = std::string(SERENIGMA_RUNTIME_DIR) + "/redraw_window_full.png";
  ASSERT_TRUE(engine->render_png(png));
  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* full = SDL_ConvertSurface(loaded, shown->format, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(full, nullptr);
  ASSERT_EQ(full->w, shown->w);
  ASSERT_EQ(full->h, shown->h);
  size_t bad = 0;
  for (int y = 0; y < shown->h; ++y)
    for (int x = 0; x < shown->w; ++x) {
      Uint8 r0, g0, b0, r1, g1, b1;
      SDL_GetRGB(static_cast<const Uint32*>(shown->pixels)[y * shown->pitch / 4 + x], shown->format, &r0, &g0, &b0);
      SDL_GetRGB(static_cast<const Uint32*>(full->pixels)[y * full->pitch / 4 + x], full->format, &r1, &g1, &b1);
      bad += r0 != r1 || g0 != g1 || b0 != b1;
    }
  SDL_FreeSurface(full);
  EXPECT_EQ(bad, 0u) << "stale pixels in the window";
}

}  // namespace
