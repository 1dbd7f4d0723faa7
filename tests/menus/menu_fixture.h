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
#include "tests/support/app_launch.h"

namespace menutest {

using namespace eng::testing;

// A storage whose general settings say the app was launched `num_plays` times before
// and every game was played once (so no game opens its help page by itself).
inline std::shared_ptr<MemoryStorage> played_storage(int num_plays) {
  return sgtest::played_storage(num_plays, false, true);
}

class Launch : public sgtest::HeadlessApp {
 public:
  // The first frame enters the menu (no effect): its show "did" runs there.
  explicit Launch(int window_w = 480, int window_h = 320, std::shared_ptr<MemoryStorage> st = nullptr)
      : HeadlessApp(window_w, window_h, std::move(st)) {
    t0 = engine->now_ms();
    menu = sg::find_mainmenu(*engine);
  }
  // Moves the clock to `ms` after the menu's show "did".
  void at(double ms) { advance_to(t0 + ms); }
  double since_show() const { return engine->now_ms() - t0; }
  // Enters the menu again as the home button does, and waits for its show "did".
  void go_home() {
    eng::SceneOptions o;
    o.effect = eng::Effect::SlideRight;
    o.time = 400;
    engine->scenes().go_to("mainmenu", o);
    settle();
  }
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

  sg::MainMenu* menu = nullptr;
  double t0 = 0;
};

}  // namespace menutest
