#pragma once
// The whole app on a headless engine, with helpers that play the memory game as a user
// would: taps on cards at content points, the virtual clock, the scene's display tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game.h"
#include "app/state_files.h"
#include "games/gamescreen_concentration.h"
#include "tests/support/game_fixture.h"

namespace memorytest {

using nlohmann::json;

constexpr double FRAME = 1000.0 / 60;

class Memory : public sgtest::GameFixture<sg::GamescreenConcentration> {
 public:
  explicit Memory(int window_w = 480, int window_h = 320, bool confirm_pass = false)
      : GameFixture(sg::CONCENTRATION_SCENE, window_w, window_h, sgtest::played_storage(3, true, confirm_pass)) {}

  void set_level(int level, bool workout = false) { set_level_of("memory", level, workout, {"patterns", "spatial", "shapes"}); }
  // Enters the game with no effect (a fresh scene) and waits for its show "did".
  void enter(int level, uint64_t seed = 7) {
    engine->scenes().go_to("mainmenu");
    engine->advance(3 * FRAME);
    engine->scenes().remove_scene(sg::CONCENTRATION_SCENE);
    set_level(level);
    app->rng = std::make_unique<sg::SeededRandom>(seed);
    engine->scenes().go_to(sg::CONCENTRATION_SCENE);
    engine->advance(FRAME);
  }
  // Taps the card at `index` (0-based) in the middle.
  void tap_card(int index) { tap(game()->cards().at(static_cast<size_t>(index)).sprite); }
  void tap_pass() { tap(in_front("pass_button")); }

  // The indices of the cards with this symbol.
  std::vector<int> with_symbol(int symbol) {
    std::vector<int> out;
    auto& cs = game()->cards();
    for (size_t i = 0; i < cs.size(); ++i)
      if (cs[i].symbol == symbol) out.push_back(static_cast<int>(i));
    return out;
  }
  // A card on the table and face down whose symbol differs from the card at `index`, other
  // than those in `not_these`.
  int other_than(int index, const std::vector<int>& not_these = {}) {
    auto& cs = game()->cards();
    for (size_t i = 0; i < cs.size(); ++i) {
      if (cs[i].symbol == cs[static_cast<size_t>(index)].symbol || game()->board().cards()[i].tapped) continue;
      if (std::find(not_these.begin(), not_these.end(), static_cast<int>(i)) != not_these.end()) continue;
      return static_cast<int>(i);
    }
    return -1;
  }
  // Turns every pair, the cards numbered 1 and 2, 3 and 4, ... (no misses).
  void clear_table(size_t leave_pairs = 0) {
    const size_t n = game()->cards().size();
    for (size_t k = 0; k + 2 * leave_pairs < n; k += 2) {
      tap_card(static_cast<int>(k));
      tap_card(static_cast<int>(k + 1));
    }
  }
  // The sheet frame the card shows and whether it is still turning.
  int frame_of(int index) { return game()->cards().at(static_cast<size_t>(index)).sprite->sheet_frame(); }
  bool face_up(int index) {
    auto& c = game()->cards().at(static_cast<size_t>(index));
    return c.sprite->sheet_frame() == 5 * c.symbol + 5;
  }
  bool face_down(int index) { return frame_of(index) == 1; }

};

}  // namespace memorytest
