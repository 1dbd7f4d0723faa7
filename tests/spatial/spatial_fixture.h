#pragma once
// The whole app on a headless engine, with helpers that play the spatial game as a user
// would: taps at content points, the virtual clock, the scene's display tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/game.h"
#include "app/state_files.h"
#include "games/gamescreen_cube.h"
#include "tests/support/game_fixture.h"

namespace spatialtest {

using namespace eng::testing;
using nlohmann::json;

constexpr double FRAME = 1000.0 / 60;

inline std::shared_ptr<MemoryStorage> played_storage(bool confirm_pass = false) {
  return sgtest::played_storage(3, true, confirm_pass);
}

class Spatial : public sgtest::GameFixture<sg::GamescreenCube> {
 public:
  explicit Spatial(int window_w = 480, int window_h = 320, std::shared_ptr<MemoryStorage> st = nullptr)
      : GameFixture(sg::CUBE_SCENE, window_w, window_h, st ? std::move(st) : played_storage()) {}

  void set_level(int level, bool workout = false) { set_level_of("spatial", level, workout, {"shapes", "patterns", "memory"}); }
  // Enters the game with no effect (after removing any earlier one); returns the clock
  // time of its create.
  double enter(int level, uint64_t seed = 7) {
    leave();
    set_level(level);
    app->rng = std::make_unique<sg::SeededRandom>(seed);
    const double t = engine->now_ms();
    engine->scenes().go_to(sg::CUBE_SCENE);
    engine->advance(FRAME);
    return t;
  }
  // Goes to the menu and removes the game, when there is one.
  void leave() {
    if (!engine->scenes().get(sg::CUBE_SCENE)) return;
    engine->scenes().go_to("mainmenu");
    engine->advance(3 * FRAME);
    engine->scenes().remove_scene(sg::CUBE_SCENE);
  }
  // Taps a picture where a user would: on the middle of the cube.
  void tap_choice(const sg::CubeTile& t) {
    eng::Point c = t.group->local_to_content({0, 0});
    driver->tap(c.x, c.y);
  }
  sg::CubeTile* right_tile() {
    for (auto& t : game()->tiles())
      if (t.right) return &t;
    return nullptr;
  }
  std::vector<sg::CubeTile*> wrong_tiles() {
    std::vector<sg::CubeTile*> out;
    for (auto& t : game()->tiles())
      if (!t.right) out.push_back(&t);
    return out;
  }
  // Moves the clock to `t` ms after `t0`.
  void at(double t0, double t) { advance_to(t0 + t); }
};

}  // namespace spatialtest
