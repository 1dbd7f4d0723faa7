// Resident memory over a scripted session, twice in one run: the menu, the help pager page by
// page, the badges overlay, the settings panel with the time picker, every game by its scene
// name (a stand-in until the game's own scene lands) passed to its result box and left for
// the menu, and a whole daily workout. Frames are drawn offscreen as a window would draw them
// (every second one, to keep the run short). Counters: the peak of each session and what is
// resident at the end of each, in MB.
#include <benchmark/benchmark.h>

#include <fstream>

#include "app/catalog.h"
#include "bench/bench_app.h"
#include "engine/headless.h"
#include "menus/instructions.h"
#include "menus/mainmenu.h"
#include "menus/mainmenu_settings.h"
#include "menus/mm_badges.h"

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;

class Session {
 public:
  Session(benchapp::BenchApp& launch) : launch_(launch), e_(*launch.engine), driver_(e_) {}

  void run() {
    play(1500);
    help_pager();
    badges();
    settings();
    for (const auto& game : sg::ALL_GAMES) practice(sg::WO_MAP.at(game));
    workout();
  }

 private:
  // The clock moves ms, drawing every second frame.
  void play(double ms) {
    for (double t = 0; t < ms; t += FRAME_MS) {
      e_.advance(FRAME_MS);
      if (++frame_ % 2 == 0) e_.render_png("");
    }
  }
  bool tap(const std::string& name) {
    auto o = driver_.find(name);
    if (!o) return false;
    e_.dispatch_tap(*o);
    return true;
  }
  void help_pager() {
    eng::SceneOptions o;
    o.effect = eng::Effect::ZoomInOut;
    o.time = 200;
    o.modal = true;
    o.params = {{"game", "all"}};
    e_.scenes().show_overlay(sg::INSTRUCTIONS_SCENE, o);
    play(600);
    for (int page = 2; page <= sg::NUM_HELP_PAGES; ++page) {
      tap("next_btn");
      play(1100);
    }
    tap("close");
    play(800);
  }
  void badges() {
    eng::SceneOptions o;
    o.effect = eng::Effect::ZoomInOut;
    o.time = 200;
    o.modal = true;
    e_.scenes().show_overlay(sg::BADGES_SCENE, o);
    play(1500);
    e_.scenes().hide_overlay(eng::Effect::CrossFade, 300);
    play(600);
  }
  void settings() {
    sg::show_settings();
    play(500);
    sg::open_time_picker();
    play(800);
    sg::accept_time();
    play(500);
    sg::hide_settings();
    play(500);
  }
  // Passes until the result box shows (a game of rounds passes one round at a time).
  void pass_to_result() {
    for (int i = 0; i < 12 && !driver_.find("winbox_mainmenu"); ++i) {
      tap("pass_button");
      play(1500);
    }
  }
  // Into a game, passed, its result box, back to the menu.
  void practice(const std::string& scene) {
    launch_.app->scene_state.workout.clear();
    eng::SceneOptions o;
    o.effect = eng::Effect::SlideLeft;
    o.time = 400;
    e_.scenes().go_to(scene, o);
    play(2000);
    entered += e_.scenes().current_name() == scene;
    pass_to_result();
    tap("winbox_mainmenu");
    play(1500);
  }
  void workout() {
    sg::MainMenu* menu = sg::find_mainmenu(e_);
    if (!menu || !menu->workout_tile()) return;
    if (auto hit = menu->workout_tile()->find("gsil_hit")) e_.dispatch_tap(*hit);
    play(6000);  // the popup, then the first game
    for (int game = 1; game <= 4; ++game) {
      play(1000);
      entered += e_.scenes().current_name() != sg::MAINMENU_SCENE;
      pass_to_result();
      tap(game < 4 ? "winbox_next" : "winbox_mainmenu");
      play(1500);
    }
    play(1000);
    back_home += e_.scenes().current_name() == sg::MAINMENU_SCENE;
  }

 public:
  int entered = 0, back_home = 0;  // game scenes seen running; sessions that ended on the menu

 private:
  benchapp::BenchApp& launch_;
  eng::Engine& e_;
  eng::testing::Driver driver_;
  long frame_ = 0;
};

// Forgets the peak resident memory so far (the kernel's high-water mark starts again from
// what is resident now).
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_SessionMemory(benchmark::State& state) {
  for (auto _ : state) {
    benchapp::BenchApp launch(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    sg::update_general(launch.app->storage(), [](nlohmann::json& g) { g["confirm_pass"] = false; });
    Session session(launch);
    const char* names[2][2] = {{"first_peak_MB", "first_end_MB"}, {"second_peak_MB", "second_end_MB"}};
    for (auto& name : names) {
      reset_peak();
      session.run();
      state.counters[name[0]] = benchapp::resident().peak_mb;
      state.counters[name[1]] = benchapp::resident().now_mb;
    }
    state.counters["games_entered"] = session.entered;
    state.counters["ended_on_menu"] = session.back_home;
    state.counters["texture_MB"] = static_cast<double>(launch.engine->texture_stats().bytes) / (1024.0 * 1024.0);
    state.counters["texture_bound_MB"] = static_cast<double>(launch.engine->texture_stats().bound) / (1024.0 * 1024.0);
  }
}
BENCHMARK(BM_SessionMemory)->Args({960, 640})->Args({1920, 1080})->Args({3840, 2160})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
