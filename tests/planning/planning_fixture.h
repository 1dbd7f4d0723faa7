#pragma once
// The whole app on a headless engine, with helpers that play the planning game as a user
// would: taps and drags at content points, the virtual clock, the scene's display tree.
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
#include "games/gamescreen_slide.h"
#include "tests/support/game_fixture.h"

namespace planningtest {

using namespace eng::testing;
using nlohmann::json;

constexpr double FRAME = 1000.0 / 60;

class Planning : public sgtest::GameFixture<sg::GamescreenSlide> {
 public:
  explicit Planning(int window_w = 480, int window_h = 320, bool confirm_pass = false)
      : GameFixture(sg::SLIDE_SCENE, window_w, window_h, sgtest::played_storage(3, true, confirm_pass)) {}

  // Enters the game afresh (no effect), runs until it has shown and, unless `wait_drop`
  // is false, until every block has landed.
  void enter(int level, uint64_t seed = 7, bool wait_drop = true) {
    if (engine->scenes().get(sg::SLIDE_SCENE)) {
      engine->scenes().go_to("mainmenu");
      driver->advance(3 * FRAME);
      engine->scenes().remove_scene(sg::SLIDE_SCENE);
    }
    sg::update_game(app->storage(), [&](json& g) { g["pr_diff"]["planning"] = level; });
    app->scene_state.workout.clear();
    app->rng = std::make_unique<sg::SeededRandom>(seed);
    engine->scenes().go_to(sg::SLIDE_SCENE);
    driver->advance(3 * FRAME);
    if (wait_drop) driver->advance(1300);
  }
  void tap(const eng::ObjPtr& o) {
    ASSERT_TRUE(o);
    auto b = o->content_bounds();
    driver->tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, 20);
  }
  void tap_obj(eng::DisplayObject* o) {
    ASSERT_TRUE(o);
    auto b = o->content_bounds();
    driver->tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, 20);
  }
  // The content point of a cell's centre.
  eng::Point cell_point(int x, int y) {
    const eng::Point p = sg::slide_cell_point(x, y);
    return game()->board_group()->local_to_content(p);
  }
  // Taps the block at cell (x, y).
  void tap_cell(int x, int y) {
    const eng::Point p = cell_point(x, y);
    driver->tap(p.x, p.y, 20);
  }
  // The cell of the block that move number k slides into the gap.
  sg::data::Cell move_cell(int k) {
    const auto g = game()->gap();
    const auto m = sg::data::SLIDE_MOVES[static_cast<size_t>(k)];
    return {g.x + m.x, g.y + m.y};
  }
  // A neighbour of the gap that holds a block.
  sg::data::Cell movable_cell() {
    for (int k = 0; k < 4; ++k) {
      const auto c = move_cell(k);
      if (game()->block_at(c.x, c.y) >= 0) return c;
    }
    return {0, 0};
  }
  // Plays the stored solution by taps, each slide waited for.
  void solve_by_taps() {
    for (int k : game()->board().mv) {
      const auto c = move_cell(k);
      tap_cell(c.x, c.y);
      driver->advance(300);
    }
  }
};

}  // namespace planningtest
