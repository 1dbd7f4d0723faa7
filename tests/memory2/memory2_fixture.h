#pragma once
// The whole app on a headless engine, with helpers that play the memory2 game as a user
// would: taps at content points, the virtual clock, the scene's display tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/catalog.h"
#include "app/game.h"
#include "app/state_files.h"
#include "games/gamescreen_memory2.h"
#include "tests/support/game_fixture.h"

namespace memory2test {

using namespace eng::testing;
using nlohmann::json;

constexpr double FRAME = 1000.0 / 60;

inline std::shared_ptr<MemoryStorage> played_storage(bool confirm_pass = false) {
  return sgtest::played_storage(3, true, confirm_pass);
}

class Memory2 : public sgtest::GameFixture<sg::GamescreenMemory2> {
 public:
  explicit Memory2(int window_w = 480, int window_h = 320, std::shared_ptr<MemoryStorage> st = nullptr)
      : GameFixture(sg::MEMORY2_SCENE, window_w, window_h, st ? std::move(st) : played_storage()) {}

  void set_level(int level, bool workout = false) { set_level_of("memory2", level, workout, {"patterns", "spatial", "memory"}); }
  // Enters the game with no effect and runs frames until its first round has started;
  // returns the clock time of that start.
  double enter(int level, uint64_t seed = 7) {
    set_level(level);
    app->rng = std::make_unique<sg::SeededRandom>(seed);
    engine->scenes().go_to(sg::MEMORY2_SCENE);
    for (int k = 0; k < 120 && !(game() && game()->round_num() == 1); ++k) engine->advance(FRAME);
    return engine->now_ms();
  }
  // The centre of a tile's hit area, in content points.
  eng::Point tile_point(int n) {
    sg::Memory2Tile* t = game()->tile(n);
    if (!t) return {-1, -1};
    return t->hit->local_to_content({0, 0});
  }
  void tap_tile(int n) {
    eng::Point p = tile_point(n);
    driver->tap(p.x, p.y);
  }
  void tap_button() {
    eng::Point p = game()->show_pattern_button()->local_to_content({0, 0});
    driver->tap(p.x, p.y);
  }
  // Moves the clock to `ms` after `t0`.
  void at(double t0, double ms) { advance_to(t0 + ms); }
  // Taps the note once it has faded in and waits until the pattern has been shown and
  // turned down again; returns the time of the tap.
  double watch_pattern() {
    for (int k = 0; k < 60 && game()->show_pattern_button()->alpha < 1; ++k) driver->advance(FRAME);
    tap_button();
    const double t = engine->now_ms();
    advance_to(t + sg::MEMORY2_PLAY_DELAY + sg::MEMORY2_SHOW_AT + sg::MEMORY2_SHOW_FOR + 2 * FRAME);
    return t;
  }
  const std::vector<int>& pattern() { return game()->round_patterns()[static_cast<size_t>(game()->round_num() - 1)]; }
  // Tiles not in the current pattern, in number order.
  std::vector<int> others() {
    std::vector<int> out;
    for (int n = 1; n <= game()->N() * game()->N(); ++n)
      if (std::find(pattern().begin(), pattern().end(), n) == pattern().end()) out.push_back(n);
    return out;
  }
  // Chooses the given tiles one after the other; returns the time of the last tap.
  double choose(const std::vector<int>& tiles) {
    for (int n : tiles) {
      tap_tile(n);
      driver->advance(FRAME);
    }
    return engine->now_ms() - FRAME;
  }
  // The pattern with its last `wrong` tiles replaced by tiles outside it.
  std::vector<int> choice_with_errors(int wrong) {
    std::vector<int> c = pattern();
    std::vector<int> o = others();
    for (int k = 0; k < wrong && k < static_cast<int>(c.size()) && k < static_cast<int>(o.size()); ++k)
      c[c.size() - 1 - static_cast<size_t>(k)] = o[static_cast<size_t>(k)];
    return c;
  }
  // Plays the current round through: shows the pattern and chooses it, with `wrong` errors;
  // returns the time of the last choice.
  double play_round(int wrong) {
    watch_pattern();
    return choose(choice_with_errors(wrong));
  }
  // Runs frames until the next round has started (or `ms` have passed).
  void wait_round(int round, double ms = 6000) {
    const double end = engine->now_ms() + ms;
    while (game() && game()->round_num() < round && engine->now_ms() < end) driver->advance(FRAME);
  }
  int flipped_count() {
    int n = 0;
    for (auto& t : game()->tiles()) n += t.flipped;
    return n;
  }
  bool flipped(int n) { return game()->tile(n)->flipped; }
};

}  // namespace memory2test
