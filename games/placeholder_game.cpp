/*
 * Supplies a minimal scene for each game in WO_MAP whose scene name is still free. The registered
 * factory builds a PlaceholderGame, which shows the game's background with a home and a pass
 * button and hands a fixed winning result to do_win when pass is tapped. Registration skips names
 * already taken, so it has to run after the real scenes have registered.
 */
#include "games/placeholder_game.h"

#include <map>
#include <vector>

#include "app/app.h"
#include "app/catalog.h"
#include "app/game.h"
#include "app/winbox.h"
#include "engine/log.h"

namespace sg {

namespace {

class PlaceholderGame : public eng::Scene {
 public:
  explicit PlaceholderGame(std::string gamename) : game_(std::move(gamename)) {}

  void create(const nlohmann::json&) override {
    refresh_settings();
    const App& a = app();
    auto bg = eng::new_image(&view(), placeholder_background(game_), a.G.bgX, a.G.bgY2);
    bg->name = "placeholder_bg";
    bg->x = CX;
    bg->y = CY;
    front_ = eng::new_group(&view());
    front_->name = "front";
    add_home_button(*front_, nlohmann::json{{"gamename", game_}});
    // Held weakly, because a strong pointer in the handler of a button inside this group could
    // keep the group alive through its own child.
    std::weak_ptr<eng::Group> wf = front_;
    const std::string game = game_;
    bool* done = &done_;
    add_pass_button(*front_, [wf, game, done](eng::DisplayObject&, eng::TapEvent&) {
      auto f = wf.lock();
      // The group is checked first: `done` points into the scene, and the short circuit leaves it
      // unread once the group is gone.
      if (!f || *done) return true;
      *done = true;
      do_win(*f, placeholder_result(game));
      return true;
    });
  }
  void show(eng::Phase phase, const nlohmann::json&) override {
    // Dereferences front_, so create must have run first.
    if (phase == eng::Phase::Did) enter_scene(game_, *front_);
  }
  void hide(eng::Phase phase) override {
    if (phase == eng::Phase::Will) exit_scene(timers_, transitions_);
  }

  // A passed game, with every counter the result box may read for it.
  static nlohmann::json placeholder_result(const std::string& game) {
    return nlohmann::json{{"gamename", game},           {"pass", true},          {"spatial_num_errors", 0},
                          {"memory_symbols_missed", 0}, {"words_num_passes", 3}, {"numbers_num_passes", 3},
                          {"num_rounds", 1},            {"num_passes", 3},       {"num_loses", 0},
                          {"num_wins", 0},              {"under_limit", false}};
  }

 private:
  std::string game_;
  eng::GroupPtr front_;
  bool done_ = false;
  std::vector<eng::TimerHandle> timers_;
  std::vector<eng::TransitionHandle> transitions_;
};

}  // namespace

std::string placeholder_background(const std::string& gamename) {
  static const std::map<std::string, std::string> bgs = {
      {"shapes", "graphics/bamboo_mat.380.jpg"},  {"patterns", "graphics/zen_garden.360.jpg"},
      {"spatial", "graphics/bg_bonsai.360.jpg"},  {"memory", "graphics/retina_wood.256.jpg"},
      {"words", "graphics/green_bg.360.jpg"},     {"numbers", "graphics/bamboo_mat.380.jpg"},
      {"logic", "graphics/wood_floor.jpg"},       {"wordshapes", "graphics/GrassLarge3.jpg"},
      {"planning", "graphics/wood_floor.jpg"},    {"memory2", "graphics/wood_floor.jpg"},
      {"sets", "graphics/black_bamboo.jpg"}};
  auto it = bgs.find(gamename);
  return it == bgs.end() ? "graphics/paper_bg.360.jpg" : it->second;
}

std::unique_ptr<eng::Scene> make_placeholder_game(const std::string& gamename) {
  return std::make_unique<PlaceholderGame>(gamename);
}

void register_placeholder_games(eng::SceneManager& scenes) {
  for (const auto& [game, scene] : WO_MAP) {
    if (scenes.is_registered(scene)) continue;
    // The factory runs later than this loop, so it carries its own copy of the name. A plain local
    // is used because lambdas could not capture structured bindings before C++20.
    const std::string g = game;
    scenes.register_scene(scene, [g] { return make_placeholder_game(g); });
  }
}

}  // namespace sg
