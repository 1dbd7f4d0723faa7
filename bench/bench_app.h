#pragma once
// The whole app on a headless engine (960 x 640 unless another window size is given), launched as a later launch with every
// game played once (no prompt or help page opens), for the benchmarks that time its frames.
// Run from the build folder (graphics/ is there).
#include <memory>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/catalog.h"
#include "app/config.h"
#include "app/main.h"
#include "app/state_files.h"
#include "engine/services_test.h"

namespace benchapp {

class BenchApp {
 public:
  explicit BenchApp(bool rated, int window_w = 960, int window_h = 640) {
    services = eng::testing::make_test_services();
    auto storage = std::static_pointer_cast<eng::testing::MemoryStorage>(services.storage);
    nlohmann::json g = sg::default_general("5.3");
    g["num_plays"] = 10;
    g["rated"] = rated;
    nlohmann::json per = nlohmann::json::object();
    for (const auto& game : sg::ALL_GAMES) per[game] = 1;
    g["num_plays_per_game"] = per;
    storage->files[sg::GENERAL_FILE] = g.dump();

    eng::EngineConfig cfg = sg::engine_config_for(sg::content_config());
    cfg.window_w = window_w;
    cfg.window_h = window_h;
    engine = eng::Engine::create_headless(cfg, services);
    app = &sg::start_app(*engine);
  }
  ~BenchApp() {
    sg::reset_app();
    engine.reset();
  }
  BenchApp(const BenchApp&) = delete;
  BenchApp& operator=(const BenchApp&) = delete;

  eng::Services services;
  std::unique_ptr<eng::Engine> engine;
  sg::App* app = nullptr;
};

}  // namespace benchapp
