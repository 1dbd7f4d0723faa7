// Start-up of the app on a headless engine, first launch (files created) and a later one.
#include <benchmark/benchmark.h>

#include "app/config.h"
#include "app/main.h"
#include "program/scenes.h"
#include "engine/services_test.h"

namespace {

// Making the services inside the loop gives each iteration storage that no earlier launch has
// written to. Building them and tearing the app down count in the measured time too.
void BM_app_first_launch(benchmark::State& state) {
  for (auto _ : state) {
    auto services = eng::testing::make_test_services();
    auto engine = eng::Engine::create_headless(sg::engine_config_for(sg::content_config()), services);
    sg::start_app(*engine, sg::register_scenes);
    sg::reset_app();
  }
}
BENCHMARK(BM_app_first_launch);

void BM_app_later_launch(benchmark::State& state) {
  auto services = eng::testing::make_test_services();
  {
    // This untimed launch leaves its files in the services that the timed launches share; the
    // inner scope ends its engine before timing starts.
    auto engine = eng::Engine::create_headless(sg::engine_config_for(sg::content_config()), services);
    sg::start_app(*engine, sg::register_scenes);
    // The app goes before the engine it was started on.
    sg::reset_app();
  }
  for (auto _ : state) {
    auto engine = eng::Engine::create_headless(sg::engine_config_for(sg::content_config()), services);
    sg::start_app(*engine, sg::register_scenes);
    sg::reset_app();
  }
}
BENCHMARK(BM_app_later_launch);

}  // namespace
