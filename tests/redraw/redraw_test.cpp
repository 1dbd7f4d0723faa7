// The real app, frame after frame, drawn as the window draws it: only the regions that
// changed, over the pixels the window kept from the frame before. Every such frame must equal
// the full redraw pixel for pixel, through scrolling, overlays, scene changes and play.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "engine/canvas.h"
#include "engine/engine_internal.h"
#include "engine/frame_damage.h"
#include "games/gamescreen_tangram.h"
#include "menus/instructions.h"
#include "menus/mainmenu.h"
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

// Taps and drags at random all over the app, from the menu into games and back: scene
// changes, games' own animations, alerts, whatever comes.
TEST(Redraw, RandomTouchesAcrossTheApp) {
  for (uint32_t seed : {5u, 17u}) {
    Redraw r(600, 480);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(-40, 520), y(-20, 340);
    r.settle();
    for (int n = 0; n < 40 && !HasFatalFailure(); ++n) {
      const eng::Point a{x(rng), y(rng)};
      std::vector<eng::Point> path{a};
      if (rng() % 2) path.push_back({a.x + x(rng) / 8 - 30, a.y + y(rng) / 6 - 25});
      r.swipe("touch " + std::to_string(n) + " of seed " + std::to_string(seed), path);
      r.tick("after touch " + std::to_string(n), static_cast<int>(rng() % 20));
    }
  }
}

}  // namespace
