#pragma once
// The whole app on a headless engine, with helpers that play the patterns game as a user
// would: touches at content points, the virtual clock, the scene's display tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game.h"
#include "app/state_files.h"
#include "games/gamescreen_colorshapes.h"
#include "tests/support/game_fixture.h"

namespace patternstest {

using namespace eng::testing;
using nlohmann::json;
using sg::PatternsPebble;

constexpr double FRAME = 1000.0 / 60;

class Patterns : public sgtest::GameFixture<sg::GamescreenColorshapes> {
 public:
  explicit Patterns(int window_w = 480, int window_h = 320, bool confirm_pass = false)
      : GameFixture(sg::COLORSHAPES_SCENE, window_w, window_h, sgtest::played_storage(3, true, confirm_pass)) {}

  void set_level(const json& level, bool workout = false) { set_level_of("patterns", level, workout, {"shapes", "spatial", "memory"}); }
  // Enters the patterns game with no effect and waits for its show "did".
  void enter(const json& level, uint64_t seed = 7, bool workout = false) {
    set_level(level, workout);
    app->rng = std::make_unique<sg::SeededRandom>(seed);
    engine->scenes().go_to(sg::COLORSHAPES_SCENE);
    engine->advance(FRAME);
  }
  // Leaves for the main menu (which removes the game) and enters it afresh.
  void reenter(const json& level, uint64_t seed) {
    engine->scenes().go_to("mainmenu");
    driver->advance(3 * FRAME);
    engine->scenes().remove_scene(sg::COLORSHAPES_SCENE);
    enter(level, seed);
  }

  std::vector<PatternsPebble*> loose() {
    std::vector<PatternsPebble*> out;
    for (auto& p : game()->pebbles())
      if (!p.fixed) out.push_back(&p);
    return out;
  }
  std::vector<PatternsPebble*> fixed() {
    std::vector<PatternsPebble*> out;
    for (auto& p : game()->pebbles())
      if (p.fixed) out.push_back(&p);
    return out;
  }
  eng::Point home(const PatternsPebble& p) { return sg::cell_centre(game()->n(), p.home_row, p.home_col); }
  sg::PatternsCell& cell(int row, int col) {
    return game()->cells()[static_cast<size_t>(sg::cell_index(game()->n(), row, col))];
  }

  // Takes the pebble at its centre and drags it so that its centre ends at (x, y), in a
  // few moves; `release` false ends the touch as cancelled.
  void drag_to(const PatternsPebble& p, double x, double y, bool release = true) {
    const double gx = p.x(), gy = p.y();
    driver->touch("began", gx, gy);
    for (int k = 1; k <= 4; ++k) {
      driver->advance(FRAME);
      driver->touch("moved", gx + (x - gx) * k / 4, gy + (y - gy) * k / 4);
    }
    driver->touch(release ? "ended" : "cancelled", x, y);
  }
  // Drags every loose pebble to its solution cell, the last one left out when asked.
  void solve(bool all_but_last = false) {
    auto ps = loose();
    if (all_but_last && !ps.empty()) ps.pop_back();
    for (auto* p : ps) {
      const eng::Point h = home(*p);
      drag_to(*p, h.x, h.y);
    }
  }
};

}  // namespace patternstest
