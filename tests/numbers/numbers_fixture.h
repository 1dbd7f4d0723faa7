#pragma once
// The whole app on a headless engine, with helpers that play the numbers game as a user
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
#include "games/gamescreen_conmath.h"
#include "tests/support/game_fixture.h"

namespace numberstest {

using namespace eng::testing;
using nlohmann::json;

constexpr double FRAME = 1000.0 / 60;

class Numbers : public sgtest::GameFixture<sg::GamescreenConmath> {
 public:
  explicit Numbers(int window_w = 480, int window_h = 320, bool confirm_pass = false)
      : GameFixture(sg::CONMATH_SCENE, window_w, window_h, sgtest::played_storage(3, true, confirm_pass)) {}

  void set_level(int level, bool workout = false) { set_level_of("numbers", level, workout, {"patterns", "spatial", "memory"}); }
  // Enters the numbers game with no effect (a fresh scene) and runs its first frame;
  // returns the clock time of its create.
  double enter(int level, uint64_t seed = 7) {
    if (engine->scenes().get(sg::CONMATH_SCENE)) {
      engine->scenes().go_to("mainmenu");
      driver->advance(3 * FRAME);
      engine->scenes().remove_scene(sg::CONMATH_SCENE);
    }
    set_level(level);
    app->rng = std::make_unique<sg::SeededRandom>(seed);
    const double t = engine->now_ms();
    engine->scenes().go_to(sg::CONMATH_SCENE);
    engine->advance(FRAME);
    return t;
  }
  // Drags tile `t` so that its centre moves to (x, y), in a few moves; `release` false
  // ends the touch as cancelled.
  void drag_tile(int t, double x, double y, bool release = true) {
    sg::ConmathTile& tile = game()->tiles()[static_cast<size_t>(t)];
    const double gx = tile.x(), gy = tile.y();
    const double dx = x - gx, dy = y - gy;
    driver->touch("began", gx, gy);
    for (int k = 1; k <= 3; ++k) {
      driver->advance(FRAME);
      driver->touch("moved", gx + dx * k / 3, gy + dy * k / 3);
    }
    driver->touch(release ? "ended" : "cancelled", gx + dx, gy + dy);
  }
  // Drags tile `t` into number box `box` (0-based index among the row's boxes).
  void drop_in_box(int t, int box) {
    const auto& b = game()->boxes()[static_cast<size_t>(box)];
    drag_tile(t, b.x, b.y);
  }
  // Waits until the round's input opens (at most 3 s).
  void wait_unlocked() {
    const double end = engine->now_ms() + 3000;
    while (game() && game()->is_locked() && engine->now_ms() < end) driver->advance(FRAME);
  }
  // Lays every real tile in its own box.
  void solve_round() {
    wait_unlocked();
    auto& tiles = game()->tiles();
    for (size_t i = 0; i < tiles.size(); ++i)
      if (!tiles[i].fake) drop_in_box(static_cast<int>(i), tiles[i].home_box);
  }
};

}  // namespace numberstest
