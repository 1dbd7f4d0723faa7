#pragma once
// The whole app launched on a headless engine, for the test folders that drive it as a
// user would. A folder's fixture derives from HeadlessApp and adds its own helpers.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/catalog.h"
#include "app/config.h"
#include "app/main.h"
#include "program/scenes.h"
#include "app/state_files.h"
#include "engine/headless.h"
#include "engine/services_test.h"

namespace sgtest {

// A storage whose general settings say the app was launched `num_plays` times before and
// every game was played once (so no game opens its help page by itself).
inline std::shared_ptr<eng::testing::MemoryStorage> played_storage(int num_plays, bool rated, bool confirm_pass) {
  auto st = std::make_shared<eng::testing::MemoryStorage>();
  nlohmann::json g = sg::default_general("5.3");
  g["num_plays"] = num_plays;
  g["rated"] = rated;
  g["confirm_pass"] = confirm_pass;
  nlohmann::json per = nlohmann::json::object();
  for (const auto& game : sg::ALL_GAMES) per[game] = 1;
  g["num_plays_per_game"] = per;
  st->files[sg::GENERAL_FILE] = g.dump();
  return st;
}

// What a fixture adds to the plain launch.
struct LaunchSteps {
  // Before the engine is made: platform values and the like.
  std::function<void(eng::Services&)> prepare;
  // Once the engine is made, before the app starts: scenes of the test's own.
  std::function<void(eng::Engine&)> before_start;
  // The first advance of the clock after the start.
  double first_ms = 1;
  // The folder the pictures are read from (empty: the build's).
  std::string asset_dir;
};

class HeadlessApp {
 public:
  // A window size of 0 keeps the size of the app's engine configuration; no storage
  // means an empty one.
  explicit HeadlessApp(int window_w, int window_h, std::shared_ptr<eng::testing::MemoryStorage> st = nullptr,
                       const LaunchSteps& steps = {}) {
    launch(window_w, window_h, std::move(st), steps);
  }
  ~HeadlessApp() { shut_down(); }
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  // The driver goes first, then the app, then the engine it ran on. Safe to call twice.
  void shut_down() {
    driver.reset();
    if (engine) sg::reset_app();
    engine.reset();
  }

  // Moves the clock to the time `ms` when that is still ahead.
  void advance_to(double ms) {
    if (ms > engine->now_ms()) engine->advance(ms - engine->now_ms());
  }
  // Runs frames until no scene change is under way (at most `limit_ms`).
  void settle(double limit_ms = 3000) {
    const double end = engine->now_ms() + limit_ms;
    do engine->advance(1000.0 / 60);
    while (engine->scenes().is_changing() && engine->now_ms() < end);
  }

  eng::testing::FakeAudio& audio() { return *std::static_pointer_cast<eng::testing::FakeAudio>(services.audio); }
  eng::testing::FakeAnalytics& analytics() {
    return *std::static_pointer_cast<eng::testing::FakeAnalytics>(services.analytics);
  }
  // How many times the sound at `path` was played.
  int plays_of(const std::string& path) {
    int n = 0;
    for (const auto& p : audio().plays)
      if (p.path == path) ++n;
    return n;
  }
  // A stored file, parsed.
  nlohmann::json file(const std::string& name) { return nlohmann::json::parse(storage->files.at(name)); }

  std::shared_ptr<eng::testing::MemoryStorage> storage;
  eng::Services services;
  std::unique_ptr<eng::Engine> engine;
  sg::App* app = nullptr;
  std::unique_ptr<eng::testing::Driver> driver;

 protected:
  // For fixtures that launch later (in SetUp, in the test, or once their own members are
  // ready for the steps to use).
  HeadlessApp() = default;

  void launch(int window_w, int window_h, std::shared_ptr<eng::testing::MemoryStorage> st = nullptr,
              const LaunchSteps& steps = {}) {
    services = eng::testing::make_test_services();
    storage = st ? std::move(st) : std::static_pointer_cast<eng::testing::MemoryStorage>(services.storage);
    services.storage = storage;
    if (steps.prepare) steps.prepare(services);
    eng::EngineConfig cfg = sg::engine_config_for(sg::content_config());
    if (window_w > 0) cfg.window_w = window_w;
    if (window_h > 0) cfg.window_h = window_h;
    cfg.asset_dir = steps.asset_dir.empty() ? std::string(SERENIGMA_RUNTIME_DIR) : steps.asset_dir;
    engine = eng::Engine::create_headless(cfg, services);
    if (steps.before_start) steps.before_start(*engine);
    app = &sg::start_app(*engine, sg::register_scenes);
    driver = std::make_unique<eng::testing::Driver>(*engine);
    engine->advance(steps.first_ms);
  }
};

}  // namespace sgtest
