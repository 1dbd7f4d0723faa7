#pragma once
// The whole app on a headless engine, with helpers that play the logic game as a user
// would: balls dragged from the palette into the holes of the newest segment.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game.h"
#include "app/state_files.h"
#include "games/gamescreen_logic.h"
#include "tests/support/game_fixture.h"

namespace logictest {

using nlohmann::json;
constexpr double FRAME = 1000.0 / 60;

class Logic : public sgtest::GameFixture<sg::GamescreenLogic> {
 public:
  explicit Logic(int window_w = 480, int window_h = 320, bool confirm_pass = false)
      : GameFixture(sg::LOGIC_SCENE, window_w, window_h, sgtest::played_storage(3, true, confirm_pass)) {}

  void set_level(int level, bool workout = false) { set_level_of("logic", level, workout, {"shapes", "patterns", "spatial"}); }
  // Enters the game with no effect, waits for the first segment to slide in and, when a
  // code is given, sets it.
  void enter(int level, std::vector<std::string> code = {}, uint64_t seed = 7) {
    set_level(level);
    app->rng = std::make_unique<sg::SeededRandom>(seed);
    engine->scenes().go_to(sg::LOGIC_SCENE);
    engine->advance(FRAME);
    if (!code.empty()) game()->set_code(std::move(code));
    engine->advance(800);  // the first segment has slid in and turned
  }
  // Leaves for the main menu (which removes the game) and enters it afresh.
  void reenter(int level, std::vector<std::string> code = {}, uint64_t seed = 7) {
    engine->scenes().go_to("mainmenu");
    driver->advance(3 * FRAME);
    engine->scenes().remove_scene(sg::LOGIC_SCENE);
    enter(level, std::move(code), seed);
  }

  eng::Point centre_of(const sg::LogicBall& b) { return b.group->local_to_content({0, 0}); }
  // Drags from (x, y) to (tx, ty) in a few moves; `release` false ends it as cancelled.
  void drag(eng::Point from, eng::Point to, bool release = true) {
    driver->touch("began", from.x, from.y);
    for (int k = 1; k <= 4; ++k) {
      driver->advance(FRAME);
      driver->touch("moved", from.x + (to.x - from.x) * k / 4, from.y + (to.y - from.y) * k / 4);
    }
    driver->touch(release ? "ended" : "cancelled", to.x, to.y);
  }
  // Drags the palette's ball of a colour to a point.
  void drop(const std::string& colour, eng::Point at) {
    sg::LogicBall* b = game()->free_ball(colour);
    ASSERT_TRUE(b) << "no free " << colour << " ball";
    drag(centre_of(*b), at);
  }
  // Drops the palette's ball of a colour into slot s (0-based) of the current segment.
  void put(const std::string& colour, int s) { drop(colour, game()->slot_point(s)); }
  // A whole guess, slot by slot, then time for the balls to land.
  void guess(const std::vector<std::string>& colours, double settle_ms = 700) {
    for (size_t s = 0; s < colours.size(); ++s) put(colours[s], static_cast<int>(s));
    driver->advance(settle_ms);
  }
  std::vector<std::string> slot_colours(int round) {
    std::vector<std::string> out;
    const sg::LogicSegment* seg = game()->segment_of(round);
    if (!seg) return out;
    for (const auto& slot : seg->slots) {
      auto b = slot.ball.lock();
      out.push_back(b ? b->color : "");
    }
    return out;
  }
  int free_balls(const std::string& colour) {
    int n = 0;
    for (const auto& b : game()->balls()) n += b->free() && b->color == colour;
    return n;
  }
};

}  // namespace logictest
