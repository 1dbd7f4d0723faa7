#pragma once
// A launch of the whole app on a headless engine, stopped on the main menu's first show.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app.h"
#include "app/config.h"
#include "app/main.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/services_test.h"
#include "app/catalog.h"
#include "app/state_files.h"
#include "menus/mainmenu.h"

namespace menutest {

using namespace eng::testing;

// A storage whose general settings say the app was launched `num_plays` times before
// and every game was played once (so no game opens its help page by itself).
inline std::shared_ptr<MemoryStorage> played_storage(int num_plays) {
  auto st = std::make_shared<MemoryStorage>();
  nlohmann::json g = sg::default_general("5.3");
  g["num_plays"] = num_plays;
  g["rated"] = false;
  nlohmann::json per = nlohmann::json::object();
  for (const auto& game : sg::ALL_GAMES) per[game] = 1;
  g["num_plays_per_game"] = per;
  st->files[sg::GENERAL_FILE] = g.dump();
  return st;
}

class Launch {
 public:
  explicit Launch(int window_w = 480, int window_h = 320, std::shared_ptr<MemoryStorage> st = nullptr) {
    storage = st ? st : std::make_shared<MemoryStorage>();
    services = make_test_services();
    services.storage = storage;
    eng::EngineConfig cfg = sg::engine_config_for(sg::content_config());
    cfg.window_w = window_w;
    cfg.window_h = window_h;
    cfg.asset_dir = SERENIGMA_RUNTIME_DIR;
    engine = eng::Engine::create_headless(cfg, services);
    app = &sg::start_app(*engine);
    driver = std::make_unique<Driver>(*engine);
    // The first frame enters the menu (no effect): its show "did" runs there.
    engine->advance(1);
    t0 = engine->now_ms();
    menu = sg::find_mainmenu(*engine);
  }
  ~Launch() {
    driver.reset();
    sg::reset_app();
    engine.reset();
  }
  // Moves the clock to `ms` after the menu's show "did".
  void at(double ms) {
    const double target = t0 + ms;
    if (target > engine->now_ms()) engine->advance(target - engine->now_ms());
  }
  double since_show() const { return engine->now_ms() - t0; }
  // Runs frames until no scene change is under way (at most `limit_ms`).
  void settle(double limit_ms = 3000) {
    const double end = engine->now_ms() + limit_ms;
    do engine->advance(1000.0 / 60);
    while (engine->scenes().is_changing() && engine->now_ms() < end);
  }
  // Enters the menu again as the home button does, and waits for its show "did".
  void go_home() {
    eng::SceneOptions o;
    o.effect = eng::Effect::SlideRight;
    o.time = 400;
    engine->scenes().go_to("mainmenu", o);
    settle();
  }
  FakeAudio& audio() { return *std::static_pointer_cast<FakeAudio>(services.audio); }
  FakeAnalytics& analytics() { return *std::static_pointer_cast<FakeAnalytics>(services.analytics); }
  std::string current() { return engine->scenes().current_name(); }
  // The content point of a column tile's centre (the column at rest).
  eng::Point tile_point(const std::string& game) {
    eng::Group* t = menu->tile(game);
    if (!t) return {-1000, -1000};
    return t->local_to_content({0, 0});
  }
  eng::Group* icon_of(const std::string& game) {
    eng::Group* t = menu->tile(game);
    if (!t || t->num_children() == 0) return nullptr;
    return static_cast<eng::Group*>(t->child(0).get());
  }
  int plays_of(const std::string& path) {
    int n = 0;
    for (const auto& p : audio().plays)
      if (p.path == path) ++n;
    return n;
  }

  std::shared_ptr<MemoryStorage> storage;
  eng::Services services;
  std::unique_ptr<eng::Engine> engine;
  sg::App* app = nullptr;
  std::unique_ptr<Driver> driver;
  sg::MainMenu* menu = nullptr;
  double t0 = 0;
};

}  // namespace menutest
