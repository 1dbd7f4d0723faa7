#pragma once
// The whole app on a headless engine, with helpers that play the shapes game as a user
// would: touches at content points, the virtual clock, the scene's display tree.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/catalog.h"
#include "app/config.h"
#include "app/game.h"
#include "app/main.h"
#include "app/state_files.h"
#include "engine/headless.h"
#include "engine/services_test.h"
#include "games/gamescreen_tangram.h"
#include "tests/support/game_fixture.h"

namespace shapestest {

using namespace eng::testing;
using nlohmann::json;

constexpr double FRAME = 1000.0 / 60;

// General settings of an app launched before, every game played once (so no help page
// opens by itself), with the pass confirmation as given.
inline std::shared_ptr<MemoryStorage> played_storage(bool confirm_pass = false) {
  return sgtest::played_storage(3, true, confirm_pass);
}

class Shapes : public sgtest::GameFixture<sg::GamescreenTangram> {
 public:
  explicit Shapes(int window_w = 480, int window_h = 320, std::shared_ptr<MemoryStorage> st = nullptr)
      : GameFixture(sg::TANGRAM_SCENE, window_w, window_h, st ? std::move(st) : played_storage()) {}

  void set_level(int level, bool workout = false) { set_level_of("shapes", level, workout, {"patterns", "spatial", "memory"}); }
  // Enters the shapes game with no effect and waits for its show "did"; returns the
  // clock time of its create.
  double enter(int level, uint64_t seed = 7) {
    set_level(level);
    app->rng = std::make_unique<sg::SeededRandom>(seed);
    const double t = engine->now_ms();
    engine->scenes().go_to(sg::TANGRAM_SCENE);
    engine->advance(FRAME);
    return t;
  }

  // A content point on the piece where a touch reaches it first (not under another
  // piece); {-1, -1} when there is none.
  eng::Point grip(const sg::TangramPiece& p) {
    for (const auto& seg : p.segments) {
      eng::Point c = seg.group->local_to_content({0, 0});
      for (eng::DisplayObject* o : engine->hit_test(c.x, c.y)) {
        if (!o->on_touch) continue;  // taps only (the crane): touches go on beneath
        if (o == seg.group.get()) return c;
        break;
      }
    }
    return {-1, -1};
  }
  // Drags the piece so that its position (the centre of its box's top-left cell) moves
  // to (x, y), in a few moves; `release` false ends the touch as cancelled.
  void drag_to(sg::TangramPiece& p, double x, double y, bool release = true) {
    eng::Point g = grip(p);
    ASSERT_GE(g.x, 0) << "piece " << p.num << " cannot be reached";
    const double dx = x - p.x(), dy = y - p.y();
    driver->touch("began", g.x, g.y);
    for (int k = 1; k <= 4; ++k) {
      driver->advance(FRAME);
      driver->touch("moved", g.x + dx * k / 4, g.y + dy * k / 4);
    }
    driver->touch(release ? "ended" : "cancelled", g.x + dx, g.y + dy);
  }
  // The home of a piece: the centre of the cell (minr, minc).
  eng::Point home(const sg::TangramPiece& p) {
    const auto& c = game()->cells()[static_cast<size_t>((p.minr - 1) * game()->cols() + (p.minc - 1))];
    return {c.x, c.y};
  }
  // Drags every loose piece home, the last one left out when `all_but_last`.
  void solve(bool all_but_last = false) {
    auto& ps = game()->pieces();
    std::vector<sg::TangramPiece*> loose;
    for (auto& p : ps)
      if (!p.fixed) loose.push_back(&p);
    if (all_but_last && !loose.empty()) loose.pop_back();
    for (auto* p : loose) {
      eng::Point h = home(*p);
      drag_to(*p, h.x, h.y);
    }
  }
  double max_flash_alpha() {
    double m = 0;
    for (auto& p : game()->pieces())
      for (auto& s : p.segments) m = std::max(m, s.flash->alpha);
    return m;
  }
};

}  // namespace shapestest
