#pragma once
// The whole app on a headless engine, with helpers that play the sets game as a user
// would: taps at content points, the virtual clock, the scene's display tree.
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
#include "games/gamescreen_sets.h"
#include "tests/support/game_fixture.h"

namespace setstest {

using namespace eng::testing;
using nlohmann::json;

constexpr double FRAME = 1000.0 / 60;

class Sets : public sgtest::GameFixture<sg::GamescreenSets> {
 public:
  explicit Sets(int window_w = 480, int window_h = 320)
      : GameFixture(sg::SETS_SCENE, window_w, window_h, sgtest::played_storage(3, true, false)) {}

  // Enters the game afresh (no effect) and runs its first frame.
  void enter(int level, uint64_t seed = 7) {
    if (engine->scenes().get(sg::SETS_SCENE)) {
      engine->scenes().go_to("mainmenu");
      driver->advance(3 * FRAME);
      engine->scenes().remove_scene(sg::SETS_SCENE);
    }
    sg::update_game(app->storage(), [&](json& g) { g["pr_diff"]["sets"] = level; });
    app->scene_state.workout.clear();
    app->rng = std::make_unique<sg::SeededRandom>(seed);
    engine->scenes().go_to(sg::SETS_SCENE);
    engine->advance(FRAME);
  }
  // Taps card n (its deal position, from 1) at its place in the grid.
  void tap_card(int n) {
    const auto& c = game()->cards()[static_cast<size_t>(n - 1)];
    driver->tap(c.origx, c.origy, 20);
  }
  // Taps the three cards of a set key.
  void tap_key(const std::string& key) {
    auto p = sg::sets_key_positions(key);
    ASSERT_TRUE(p);
    for (int n : *p) tap_card(n);
  }
  int num_rows() {
    int n = 0;
    for (const auto& c : game()->column()->group().children()) n += c->name.rfind("sets_found_row_", 0) == 0;
    return n;
  }
};

}  // namespace setstest
