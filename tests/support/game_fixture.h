#pragma once
// The whole app on a headless engine with one game scene to drive: the helpers every game's
// fixture uses to find the game, its controls and their texts, to tap them and to name a
// picture's file.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/game.h"
#include "tests/support/app_launch.h"

namespace sgtest {

template <class SceneT>
class GameFixture : public HeadlessApp {
 public:
  GameFixture(std::string scene, int window_w, int window_h, std::shared_ptr<eng::testing::MemoryStorage> st)
      : HeadlessApp(window_w, window_h, std::move(st)), scene_(std::move(scene)) {}

  // The game scene, while it exists.
  SceneT* game() { return dynamic_cast<SceneT*>(engine->scenes().get(scene_)); }
  // A control of the game's front group by name: its own children first, then deeper.
  eng::ObjPtr in_front(const std::string& name) {
    auto* g = game();
    if (!g || !g->front()) return nullptr;
    if (auto c = sg::child_named(*g->front(), name)) return c;
    return g->front()->find(name);
  }
  std::string text_of(const std::string& name) {
    auto t = std::dynamic_pointer_cast<eng::Text>(in_front(name));
    return t ? t->text() : "";
  }
  // Taps the middle of an object's bounds.
  void tap(const eng::ObjPtr& o) {
    ASSERT_TRUE(o);
    auto b = o->content_bounds();
    driver->tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  // Where a picture for a person to look at is written.
  static std::string out(const std::string& name) {
    std::filesystem::create_directories("renders");
    return "renders/" + name;
  }

 protected:
  // The level of `game` in practice, or in a daily workout where it is the first game and
  // `others` follow.
  void set_level_of(const std::string& game, const nlohmann::json& level, bool workout, std::vector<std::string> others) {
    sg::update_game(app->storage(), [&](nlohmann::json& g) { g[workout ? "wo_diff" : "pr_diff"][game] = level; });
    if (workout) {
      others.insert(others.begin(), game);
      app->scene_state.workout = others;
      app->scene_state.wo_game_num = 1;
    } else {
      app->scene_state.workout.clear();
    }
  }

  std::string scene_;
};

}  // namespace sgtest
