/*
 * Holds the one App of the process in g_app: make_app and reset_app replace or destroy it, and
 * app() hands it out or throws logic_error while there is none. The sizes, fonts, page address and
 * badge captions are worked out from arguments and constant tables, without touching g_app.
 */
#include "app/app.h"

#include "app/catalog.h"
#include "app/state_files.h"
#include "app/util.h"
#include "engine/log.h"
#include "engine/services.h"

namespace sg {

namespace {
std::unique_ptr<App> g_app;
}  // namespace

App::App(eng::Engine& e) : engine(e), rng(std::make_unique<SeededRandom>(1)) {}

App::~App() {
  // The engine must outlive the App, because the listeners are taken off it here by their ids.
  eng::set_state_notice_hook({});
  for (int id : system_listeners) engine.remove_system_listener(id);
  for (int id : frame_listeners) engine.remove_frame_listener(id);
}

App& app() {
  if (!g_app) throw std::logic_error("sg::app() called before the app was started");
  return *g_app;
}

bool has_app() { return g_app != nullptr; }

App& make_app(eng::Engine& engine) {
  // Destroys the old App first; the assignment alone would build the new one while the old one
  // still existed.
  g_app.reset();
  g_app = std::make_unique<App>(engine);
  return *g_app;
}

void reset_app() { g_app.reset(); }

Random& default_random() {
  // Without an App, or with an empty rng, draws come from one shared fallback that starts at seed
  // 1 and continues its sequence across calls.
  if (g_app && g_app->rng) return *g_app->rng;
  static SeededRandom fallback(1);
  return fallback;
}

BackgroundSizes background_sizes(double actual_w, double actual_h) {
  // The comparison is strict: 800 x 320 gives the wide sizes (800 > 640), while exactly 2:1, such
  // as 640 x 320, does not.
  if (actual_w > 2 * actual_h) return {693, 360, 437};
  return {570, 360, 360};
}

void choose_fonts_and_page(const Device& device, const AppSettings& settings, Globals& G, SceneState& s) {
  if (device.isWindowsPhone) {
    s.font_HNUL = "HelveticaNeue-UltraLight.ttf#Helvetica Neue";
    s.font_HNL = "HelveticaNeue-Light.ttf#HelveticaNeue-Light";
    s.font_HN = "HelveticaNeue.ttf#HelveticaNeue";
  } else {
    s.font_HNUL = "HelveticaNeue-UltraLight";
    s.font_HNL = "HelveticaNeue-Light";
    s.font_HN = "HelveticaNeue";
  }
  // The order decides: device_from flags a desktop as Android too, so the desktop and Amazon tests
  // must come before isAndroid. font_HNX copies a name set above.
  if (G.isMACOSX) {
    s.font_HNX = s.font_HNL;
    G.lvplay_url = settings.web_home;
  } else if (G.sgAMAZON) {
    s.font_HNX = s.font_HN;
    G.lvplay_url = settings.web_amazon;
  } else if (device.isAndroid) {
    s.font_HNX = s.font_HN;
    G.lvplay_url = settings.web_android;
  } else if (device.isApple) {
    s.font_HNX = s.font_HNL;
    G.lvplay_url = settings.web_apple;
  } else {
    s.font_HNX = s.font_HNL;
    G.lvplay_url = settings.web_home;
  }
}

std::map<std::string, std::array<std::string, 2>> make_medal_info() {
  const std::map<std::string, std::string> first = {
      {"shapes", "3 in a row"},         {"patterns", "3 in a row"},      {"wordshapes", "3 in a row"},
      {"memory2", "3 in a row"},        {"sets", "3 in a row"},          {"spatial", "3 with no mistakes"},
      {"memory", "no mistakes made"},   {"words", "no words skipped"},   {"numbers", "no puzzles skipped"},
      {"logic", "code solved"},         {"planning", "win with minimal moves"}};
  const std::array<std::string, 3> second = {"on an easy level", "on a medium level", "on a hard level"};
  std::map<std::string, std::array<std::string, 2>> info;
  // Eleven types times three levels: "silver_logic" gets {"code solved", "on a medium level"}.
  for (const auto& [type, line] : first)
    for (size_t k = 0; k < 3; ++k) info[BADGE_LEVELS[k] + "_" + type] = {line, second[k]};
  const std::array<std::string, 3> overall = {"5 daily workouts", "25 daily workouts", "50 daily workouts"};
  const std::array<std::string, 3> overall2 = {"100 daily workouts", "200 daily workouts", "365 daily workouts"};
  for (size_t k = 0; k < 3; ++k) {
    info[BADGE_LEVELS[k] + "_overall"] = {overall[k], ""};
    info[BADGE_LEVELS[k] + "_overall2"] = {overall2[k], ""};
  }
  return info;
}

}  // namespace sg
