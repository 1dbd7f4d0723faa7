#pragma once
// The whole app on a headless engine, with helpers that play the words game as a user
// would: touches at content points, the virtual clock, the scene's display tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/game.h"
#include "app/state_files.h"
#include "engine/services_test.h"
#include "games/gamescreen_conundra.h"
#include "tests/support/game_fixture.h"

namespace wordstest {

using namespace eng::testing;
using nlohmann::json;

constexpr double FRAME = 1000.0 / 60;
// From the round's build until the tiles have risen and the rack takes touches.
constexpr double RISE = sg::CONUNDRA_RISE_DELAY_MS + sg::CONUNDRA_RISE_MS;

inline std::shared_ptr<MemoryStorage> played_storage(bool confirm_pass = false) {
  return sgtest::played_storage(3, true, confirm_pass);
}

class Words : public sgtest::GameFixture<sg::GamescreenConundra> {
 public:
  explicit Words(int window_w = 480, int window_h = 320, std::shared_ptr<MemoryStorage> st = nullptr)
      : GameFixture(sg::CONUNDRA_SCENE, window_w, window_h, st ? std::move(st) : played_storage()) {}

  void set_level(int level, bool workout = false) { set_level_of("words", level, workout, {"patterns", "spatial", "memory"}); }
  // Enters the words game with no effect; returns the clock time of its create (the first
  // round is built then).
  double enter(int level, uint64_t seed = 7) {
    set_level(level);
    app->rng = std::make_unique<sg::SeededRandom>(seed);
    engine->scenes().go_to(sg::CONUNDRA_SCENE);
    const double t = engine->now_ms();
    engine->advance(FRAME);
    return t;
  }
  // Enters and waits until the first rack takes touches.
  void enter_risen(int level, uint64_t seed = 7) {
    enter(level, seed);
    driver->advance(RISE + 4 * FRAME);
  }
  // Leaves for the main menu (which removes the game) and enters it afresh.
  void reenter(int level, uint64_t seed) {
    engine->scenes().go_to("mainmenu");
    driver->advance(3 * FRAME);
    engine->scenes().remove_scene(sg::CONUNDRA_SCENE);
    enter(level, seed);
  }
  sg::ConundraRound& round() { return *game()->current_round(); }
  // The letters the current rack spells ('_' for the gap).
  std::string spelled() { return sg::rack_word(round().array, round().letters); }
  sg::ConundraTile& tile_in(int slot) {
    auto& r = round();
    return r.tiles[static_cast<size_t>(r.array[static_cast<size_t>(slot - 1)])];
  }
  // Drags the tile in slot `from` to over slot `to` in `moves` steps and lets go there.
  void drag_slot(int from, int to, int moves = 1, bool release = true) {
    const int n = static_cast<int>(round().array.size());
    const double x0 = sg::slot_x(n, from), x1 = sg::slot_x(n, to), y = sg::rack_line_y();
    driver->touch("began", x0, y);
    for (int k = 1; k <= moves; ++k) {
      driver->advance(FRAME);
      driver->touch("moved", x0 + (x1 - x0) * k / moves, y + 3);
    }
    driver->touch(release ? "ended" : "cancelled", x1, y + 3);
  }
  // Lays out `target` (a word of the rack's letters) by drags, slot by slot from the left,
  // letting each tile settle before the next drag; returns at the end of the last drag.
  void arrange(const std::string& target) {
    const int n = static_cast<int>(target.size());
    bool first = true;
    for (int i = 1; i <= n; ++i) {
      const std::string now = spelled();
      if (now[static_cast<size_t>(i - 1)] == target[static_cast<size_t>(i - 1)]) continue;
      int j = i + 1;
      while (j <= n && now[static_cast<size_t>(j - 1)] != target[static_cast<size_t>(i - 1)]) ++j;
      ASSERT_LE(j, n) << "the rack holds no " << target[static_cast<size_t>(i - 1)];
      if (!first) driver->advance(sg::CONUNDRA_SLIDE_MS + 2 * FRAME);
      first = false;
      drag_slot(j, i);
    }
  }
  void solve_by_hand() { arrange(round().word); }
};

}  // namespace wordstest
