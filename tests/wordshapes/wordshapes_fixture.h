#pragma once
// The whole app on a headless engine, with helpers that play the wordshapes game as a user
// would: touches at content points, the virtual clock, the scene's display tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/catalog.h"
#include "app/game.h"
#include "app/state_files.h"
#include "engine/headless.h"
#include "engine/services_test.h"
#include "games/gamescreen_wordshapes.h"
#include "tests/support/game_fixture.h"

namespace wordshapestest {

using namespace eng::testing;
using nlohmann::json;

constexpr double FRAME = 1000.0 / 60;

class Wordshapes : public sgtest::GameFixture<sg::GamescreenWordshapes> {
 public:
  explicit Wordshapes(int window_w = 480, int window_h = 320)
      : GameFixture(sg::WORDSHAPES_SCENE, window_w, window_h, sgtest::played_storage(3, true, false)) {}

  void set_level(int level) {
    sg::update_game(app->storage(), [&](json& g) { g["pr_diff"]["wordshapes"] = level; });
    app->scene_state.workout.clear();
  }
  // Enters the game afresh (no effect) and runs its first frame.
  void enter(int level, uint64_t seed = 7) {
    if (engine->scenes().get(sg::WORDSHAPES_SCENE)) {
      engine->scenes().go_to("mainmenu");
      driver->advance(3 * FRAME);
      engine->scenes().remove_scene(sg::WORDSHAPES_SCENE);
    }
    set_level(level);
    app->rng = std::make_unique<sg::SeededRandom>(seed);
    engine->scenes().go_to(sg::WORDSHAPES_SCENE);
    engine->advance(FRAME);
  }
  // A content point on the piece where a touch reaches it first; {-1, -1} when none.
  eng::Point grip(const sg::WordshapesPiece& p) {
    for (const auto& seg : p.segments) {
      eng::Point c = seg.group->local_to_content({0, 0});
      for (eng::DisplayObject* o : engine->hit_test(c.x, c.y)) {
        if (!o->on_touch) continue;
        if (o == seg.group.get()) return c;
        break;
      }
    }
    return {-1, -1};
  }
  // Drags the piece so that its position moves to (x, y).
  void drag_to(sg::WordshapesPiece& p, double x, double y) {
    eng::Point g = grip(p);
    ASSERT_GE(g.x, 0) << "piece " << p.num << " cannot be reached";
    const double dx = x - p.x(), dy = y - p.y();
    driver->touch("began", g.x, g.y);
    for (int k = 1; k <= 3; ++k) {
      driver->advance(FRAME);
      driver->touch("moved", g.x + dx * k / 3, g.y + dy * k / 3);
    }
    driver->touch("ended", g.x + dx, g.y + dy);
  }
  // The centre of board cell (i, j).
  eng::Point cell(int i, int j) {
    const auto& c = game()->cells()[static_cast<size_t>((i - 1) * game()->cols() + (j - 1))];
    return {c.x, c.y};
  }
  eng::Point home(const sg::WordshapesPiece& p) { return cell(p.minr, p.minc); }
  void solve() {
    for (auto& p : game()->pieces()) {
      if (p.cells.empty()) continue;
      eng::Point h = home(p);
      drag_to(p, h.x, h.y);
    }
  }
};

}  // namespace wordshapestest
